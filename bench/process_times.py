#!/usr/bin/env python3
"""Whole-process figures of bdsmap: runs each command many times and prints
the minimum and median CPU time (user + system) and wall time, and the peak
resident memory (through /usr/bin/time). CPU times are steadier than wall times on a shared machine.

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
    # posix_spawn starts the child without copying this interpreter, so the
    # child's CPU time is the program's own.
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
    ])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime, wall


def peak_mb(argv):
    # The peak resident memory survives exec, so it is taken through a
    # small launcher rather than from this interpreter's child.
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(out.strip().splitlines()[-1]) / 1024.0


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
            ("bdsmap render busy.bds (255x255, full-size PNG)", [bdsmap, "render", busy, os.path.join(tmp, "o.png")]),
            ("bdsmap render busy.bds --half", [bdsmap, "render", busy, os.path.join(tmp, "h.png"), "--half"]),
        ]
        print(f"{runs} runs each: min / median")
        for label, argv in commands:
            n = runs if "render" not in label else max(5, runs // 3)
            samples = [run(argv) for _ in range(n)]
            cpu = sorted(s[0] * 1000 for s in samples)
            wall = sorted(s[1] * 1000 for s in samples)
            rss = peak_mb(argv)
            print(f"{label:52s} CPU {cpu[0]:7.1f} / {statistics.median(cpu):7.1f} ms   "
                  f"wall {wall[0]:7.1f} / {statistics.median(wall):7.1f} ms   peak {rss:6.1f} MB")


if __name__ == "__main__":
    main()
