#!/usr/bin/env python3
"""The status of a map pack: `bdsmap status --json` over 1000 busy 255 x 255
maps in one call, beside `cat` of the same files (the floor: reading them),
one run of each in turn; prints the minimum and median CPU and wall times
and the ratio of the status to the floor.

    bench/status_times.py BUILD_DIR [RUNS] [BDSMAP]

BDSMAP defaults to BUILD_DIR/src/cli/bdsmap. The busy map comes from
BUILD_DIR/bench/bench_screenshot --write-busy-map.
"""
import os
import shutil
import tempfile

from process_runs import arguments, measure_side_by_side, print_ratio, write_busy_map

MAPS = 1000
GOAL = 5


def main():
    build, runs, bdsmap = arguments(11, "src/cli/bdsmap")
    with tempfile.TemporaryDirectory() as tmp:
        busy = os.path.join(tmp, "busy.bds")
        write_busy_map(build, busy)
        files = []
        for i in range(MAPS):
            path = os.path.join(tmp, f"map{i:04d}.bds")
            shutil.copyfile(busy, path)
            files.append(path)
        cat = shutil.which("cat")
        cases = [
            (f"cat of {MAPS} maps", [cat] + files),
            (f"bdsmap status --json of {MAPS} maps", [bdsmap, "status", "--json"] + files),
        ]
        print(f"{MAPS} busy 255 x 255 maps, {runs} runs each: min / median")
        f = measure_side_by_side(cases, runs, os.environ)
        print()
        print_ratio("status --json / cat", f[cases[1][0]], f[cases[0][0]], GOAL)


if __name__ == "__main__":
    main()
