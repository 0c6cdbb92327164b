#!/usr/bin/env python3
"""Fails when a file under src/ includes a layer its own layer may not use, when a folder of src/ belongs
to no layer, or when includes go round in a circle (file to file, or layer to layer).

usage: tools/check-layers.py [SRC_DIR]     (default: the src/ beside tools/)
       tools/check-layers.py --self-test   (checks that each kind of fault above is caught)
"""
import os
import re
import sys
import tempfile

# Each layer: the folders of src/ it holds, and the layers its files may include (besides its own). This
# is the one table of allowed arrows; the CMake libraries link the same way.
LAYERS = {
    "platform": (["platform"], []),
    "headless": (["backends/headless"], ["platform"]),
    "sdl": (["backends/sdl"], ["platform"]),
    "gl": (["backends/gl"], ["platform"]),
    "openal": (["backends/openal"], ["platform"]),
    "game": (["game", "core", "player", "herd", "course", "camera", "ui", "feedback", "services", "progress"],
             ["platform"]),
    "sim": (["sim"], ["platform"]),
    "replay": (["replay"], ["game", "platform"]),
    "bot": (["bot"], ["sim", "game", "platform"]),
    "levelgen": (["levelgen"], ["sim", "game", "platform"]),
    "app": (["app"],
            ["levelgen", "bot", "replay", "sim", "game", "headless", "sdl", "gl", "openal", "platform"]),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def layer_of(path, layers):
    """The layer holding a path relative to src/ (the longest matching folder wins), or None."""
    best, best_len = None, -1
    for name, (folders, _) in layers.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def find_circle(graph):
    """One circle of the graph {node: set(nodes)} as a list of nodes (the first repeated last), or None."""
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    sys.setrecursionlimit(max(10000, 4 * len(graph)))
    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def source_files(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/")


def check(src, layers=LAYERS):
    """Every fault found under src, as lines of text; empty when the tree keeps to the table."""
    faults = []
    table_circle = find_circle({name: set(allowed) for name, (_, allowed) in layers.items()})
    if table_circle:
        faults.append("the table of layers goes round: " + " -> ".join(table_circle))

    files = list(source_files(src))
    known = set(files)
    includes = {}
    for path in files:
        if layer_of(path, layers) is None:
            faults.append(f"{path}: its folder belongs to no layer (add it to LAYERS)")
        with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        includes[path] = [name for name in INCLUDE.findall(text) if name in known]

    arrows = {}
    for path, names in includes.items():
        own = layer_of(path, layers)
        if own is None:
            continue
        for name in names:
            other = layer_of(name, layers)
            if other is None or other == own:
                continue
            arrows.setdefault(own, set()).add(other)
            if other not in layers[own][1]:
                faults.append(f"{path}: includes {name}, but layer {own} may not use layer {other}")
    layer_circle = find_circle(arrows)
    if layer_circle:
        faults.append("the layers include each other in a circle: " + " -> ".join(layer_circle))

    file_circle = find_circle({path: set(names) for path, names in includes.items()})
    if file_circle:
        faults.append("files include each other in a circle: " + " -> ".join(file_circle))
    return faults


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def self_test():
    """Each fault planted in a small tree must be reported, and the same tree without it must pass."""
    clean = {
        "platform/core/Object.h": "#pragma once\n",
        "sim/BallModel.h": '#pragma once\n#include "platform/core/Object.h"\n',
        "bot/AutoplayBot.h": '#pragma once\n#include "sim/BallModel.h"\n#include <vector>\n',
        "app/main.cpp": '#include "bot/AutoplayBot.h"\n#include "outside/NotInTree.h"\n',
    }
    cases = [
        ("upward include", {"sim/BallModel.cpp": '#include "bot/AutoplayBot.h"\n'},
         "layer sim may not use layer bot"),
        ("file circle", {"sim/A.h": '#include "sim/B.h"\n', "sim/B.h": '#include "sim/A.h"\n'},
         "files include each other in a circle: sim/A.h -> sim/B.h -> sim/A.h"),
        ("folder outside the table", {"extra/Thing.h": "#pragma once\n"},
         "extra/Thing.h: its folder belongs to no layer"),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, clean)
        if check(root):
            print("self-test: the clean tree was refused:", check(root))
            failures += 1
    for name, extra, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**clean, **extra})
            faults = check(root)
            if not any(expected in fault for fault in faults):
                print(f"self-test: {name} not caught (expected '{expected}', got {faults})")
                failures += 1
    looped = dict(LAYERS, sim=(["sim"], ["platform", "bot"]))
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {**clean, "sim/BallModel.cpp": '#include "bot/AutoplayBot.h"\n'})
        faults = check(root, looped)
        for expected in ("the table of layers goes round", "the layers include each other in a circle"):
            if not any(expected in fault for fault in faults):
                print(f"self-test: a layer circle not caught (expected '{expected}', got {faults})")
                failures += 1
    print("self-test:", "failed" if failures else "every fault caught")
    return 1 if failures else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s); the allowed arrows are the LAYERS table of this script")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
