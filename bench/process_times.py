#!/usr/bin/env python3
"""Whole-process figures of bdsmap: runs each command many times and prints
the minimum and median CPU time (user + system) and wall time, and the peak
resident memory (through /usr/bin/time). CPU times are steadier than wall
times on a shared machine. Beside them runs the floor of every process,
/bin/true, one run of each in turn; the ratios of `info` and of the
full-size render to it come last.

    bench/process_times.py BUILD_DIR [RUNS] [BDSMAP]

BDSMAP defaults to BUILD_DIR/src/cli/bdsmap. The busy 255 x 255 map comes
from BUILD_DIR/bench/bench_screenshot --write-busy-map.
"""
import os
import tempfile

from process_runs import arguments, measure_side_by_side, print_ratio, write_busy_map


def main():
    build, runs, bdsmap = arguments(30, "src/cli/bdsmap")
    with tempfile.TemporaryDirectory() as tmp:
        busy = os.path.join(tmp, "busy.bds")
        write_busy_map(build, busy)
        quick = [
            ("/bin/true", ["/bin/true"]),
            ("bdsmap --help", [bdsmap, "--help"]),
            ("bdsmap info busy.bds", [bdsmap, "info", busy]),
        ]
        renders = [
            ("/bin/true ", ["/bin/true"]),
            ("bdsmap render busy.bds (255x255, full-size PNG)", [bdsmap, "render", busy, os.path.join(tmp, "o.png")]),
            ("bdsmap render busy.bds --half", [bdsmap, "render", busy, os.path.join(tmp, "h.png"), "--half"]),
        ]
        print(f"{runs} runs each (renders {max(5, runs // 3)}): min / median")
        f = measure_side_by_side(quick, runs, os.environ)
        f.update(measure_side_by_side(renders, max(5, runs // 3), os.environ))
        print()
        print_ratio("info / true", f["bdsmap info busy.bds"], f["/bin/true"], 3)
        print_ratio("render (full size) / true", f["bdsmap render busy.bds (255x255, full-size PNG)"],
                    f["/bin/true "], 50)


if __name__ == "__main__":
    main()
