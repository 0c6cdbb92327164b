#!/usr/bin/env python3
# Whole headless processes of two or more builds of the game, run in turns so that the machine's load
# falls on each alike: the median times faster than real time for 1 and for 20 levels, each from a data
# folder that has seen the content checked and keeps the built collision meshes, with the median peak
# RSS of each, and the wall time of `--help` and of a start to the first frame (the fixed cost of a
# process). Usage:
# tools/compare-speed.py OLD_BINARY NEW_BINARY [...]
# (N=runs of 20 levels, default 5; a binary built elsewhere takes CONTENT=DIR for its --content).
import json, os, shutil, statistics, subprocess, sys, tempfile, time

binaries = sys.argv[1:]
if not binaries:
    sys.exit(__doc__ or "usage: tools/compare-speed.py BINARY [BINARY ...]")
runs = int(os.environ.get("N", "5"))
content = ["--content", os.environ["CONTENT"]] if os.environ.get("CONTENT") else []


def play(binary, levels, data):
    for name in os.listdir(data):
        if name not in ("content-checked", "meshes"):
            path = os.path.join(data, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    report = os.path.join(data, "report.json")
    wall, rss = timed([binary, *content, "--headless", "--autoplay", "--levels", str(levels), "--seed", "1",
                       "--data-dir", data, "--report", report])
    with open(report) as f:
        game = sum(level["seconds"] for level in json.load(f)["levels"])
    return game / wall, wall, rss


def timed(command):
    """Wall seconds and peak RSS (MiB) of one process."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed: status {status}")
    return wall, usage.ru_maxrss / 1024


folders = {}
for binary in binaries:
    folders[binary] = tempfile.mkdtemp(prefix="sleigh-compare-")
    subprocess.run([binary, *content, "--headless", "--frames", "1", "--data-dir", folders[binary]],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
helps = {binary: [] for binary in binaries}
starts = {binary: [] for binary in binaries}
for levels, count in ((1, 3 * runs), (20, runs)):
    results = {binary: [] for binary in binaries}
    for _ in range(count):
        for binary in binaries:
            results[binary].append(play(binary, levels, folders[binary]))
            if levels == 1:
                helps[binary].append(timed([binary, "--help"])[0])
                starts[binary].append(timed([binary, *content, "--headless", "--frames", "1", "--data-dir",
                                             folders[binary]])[0])
    for binary in binaries:
        ratios = [r for r, _, _ in results[binary]]
        walls = [w for _, w, _ in results[binary]]
        peaks = [p for _, _, p in results[binary]]
        line = (f"{levels:2d} levels  {binary}: median {statistics.median(ratios):7.1f} x real time, "
                f"median wall {1000 * statistics.median(walls):7.1f} ms, peak RSS {statistics.median(peaks):5.1f} MiB")
        if levels == 1:
            help_wall = statistics.median(helps[binary])
            start_wall = statistics.median(starts[binary])
            line += (f", --help {1000 * help_wall:5.1f} ms, start to the first frame {1000 * start_wall:5.1f} ms "
                     f"({start_wall / help_wall:4.1f}x --help)")
        print(line)
for folder in folders.values():
    shutil.rmtree(folder, ignore_errors=True)
