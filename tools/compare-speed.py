#!/usr/bin/env python3
# Whole headless processes of two or more builds of the game, run in turns so that the machine's load
# falls on each alike: the median times faster than real time for 1 and for 20 levels, each from a data
# folder that has seen the content checked. Usage: tools/compare-speed.py OLD_BINARY NEW_BINARY [...]
# (N=runs of 20 levels, default 5; a binary built elsewhere takes CONTENT=DIR for its --content).
import json, os, shutil, statistics, subprocess, sys, tempfile, time

binaries = sys.argv[1:]
if not binaries:
    sys.exit(__doc__ or "usage: tools/compare-speed.py BINARY [BINARY ...]")
runs = int(os.environ.get("N", "5"))
content = ["--content", os.environ["CONTENT"]] if os.environ.get("CONTENT") else []


def play(binary, levels, data):
    for name in os.listdir(data):
        if name != "content-checked":
            path = os.path.join(data, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    report = os.path.join(data, "report.json")
    start = time.perf_counter()
    subprocess.run([binary, *content, "--headless", "--autoplay", "--levels", str(levels), "--seed", "1",
                    "--data-dir", data, "--report", report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    with open(report) as f:
        game = sum(level["seconds"] for level in json.load(f)["levels"])
    return game / wall, wall


folders = {}
for binary in binaries:
    folders[binary] = tempfile.mkdtemp(prefix="sleigh-compare-")
    subprocess.run([binary, *content, "--headless", "--frames", "1", "--data-dir", folders[binary]],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
for levels, count in ((1, 3 * runs), (20, runs)):
    results = {binary: [] for binary in binaries}
    for _ in range(count):
        for binary in binaries:
            results[binary].append(play(binary, levels, folders[binary]))
    for binary in binaries:
        ratios = [r for r, _ in results[binary]]
        walls = [w for _, w in results[binary]]
        print(f"{levels:2d} levels  {binary}: median {statistics.median(ratios):7.1f} x real time, "
              f"median wall {1000 * statistics.median(walls):7.1f} ms")
for folder in folders.values():
    shutil.rmtree(folder, ignore_errors=True)
