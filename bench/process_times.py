#!/usr/bin/env python3
"""Whole-process figures of bdsmap: runs each command many times and prints
the minimum and median CPU time (user + system), wall time and peak resident
memory. CPU times are steadier than wall times on a shared machine.

    bench/process_times.py BUILD_DIR [RUNS] [BDSMAP]

BDSMAP defaults to BUILD_DIR/src/cli/bdsmap. The busy 255 x 255 map comes
from BUILD_DIR/bench/bench_screenshot --write-busy-map.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_RDWR)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss / 1024.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    bdsmap = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "src/cli/bdsmap")
    with tempfile.TemporaryDirectory() as tmp:
        busy = os.path.join(tmp, "busy.bds")
        subprocess.run([os.path.join(build, "bench/bench_screenshot"), "--write-busy-map", busy], check=True)
        commands = [
            ("bdsmap --help", [bdsmap, "--help"]),
            ("bdsmap info busy.bds", [bdsmap, "info", busy]),
            ("bdsmap render busy.bds (255x255, full-size PNG)", [bdsmap, "render", busy, os.path.join(tmp, "o.png"), "--quiet"]),
            ("bdsmap render busy.bds --half", [bdsmap, "render", busy, os.path.join(tmp, "h.png"), "--half", "--quiet"]),
        ]
        print(f"{runs} runs each: min / median")
        for label, argv in commands:
            n = runs if "render" not in label else max(5, runs // 3)
            samples = [run(argv) for _ in range(n)]
            cpu = sorted(s[0] * 1000 for s in samples)
            wall = sorted(s[1] * 1000 for s in samples)
            rss = sorted(s[2] for s in samples)
            print(f"{label:52s} CPU {cpu[0]:7.1f} / {statistics.median(cpu):7.1f} ms   "
                  f"wall {wall[0]:7.1f} / {statistics.median(wall):7.1f} ms   peak {rss[-1]:6.1f} MB")


if __name__ == "__main__":
    main()
