#!/usr/bin/env python3
"""The price of an undo point: runs the 100-cell stroke on a 4000 x 4000 map
of bench_undo (BM_Stroke4000) with and without its undo point, busy and
plain, the history full or filling, each several times, and prints the
median CPU time of each and the ratio of the stroke with its undo point to
the same stroke without it.

    bench/undo_ratios.py BUILD_DIR [REPETITIONS] [BENCH_UNDO]

BENCH_UNDO defaults to BUILD_DIR/bench/bench_undo.
"""
import json
import os
import subprocess
import sys

GOAL = 10


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bench = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "bench/bench_undo")
    out = subprocess.run([bench, "--benchmark_filter=BM_Stroke4000", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, check=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            # BM_Stroke4000/busy/undoPoint/filling
            busy, undo_point, filling = (int(a) for a in b["run_name"].split("/")[1:4])
            medians[(busy, undo_point, filling)] = b["cpu_time"]  # microseconds
    print(f"100-cell stroke on 4000 x 4000, median CPU time of {repetitions} repetitions")
    for filling in (0, 1):
        for busy in (1, 0):
            alone = medians[(busy, 0, filling)]
            with_point = medians[(busy, 1, filling)]
            label = ("busy map" if busy else "plains") + (", history filling" if filling else ", history full")
            print(f"{label:28s} stroke {alone:8.1f} us   undo point + stroke {with_point:8.1f} us   "
                  f"ratio {with_point / alone:6.2f}x   goal <= {GOAL}x")


if __name__ == "__main__":
    main()
