#!/usr/bin/env python3
"""What a recovery copy adds to the work that caused it: runs the 100-cell
stroke on the busy 4000 x 4000 map and Map > Fill on 10000 x 10000 of
bench_recovery, each alone and followed by the copy it causes (the writer's
thread included in the CPU time), several times, and prints the median CPU
time of each, what the copy adds and the ratio of the two.

    bench/recovery_ratios.py BUILD_DIR [REPETITIONS] [BENCH_RECOVERY]

BENCH_RECOVERY defaults to BUILD_DIR/bench/bench_recovery.
"""
import json
import os
import subprocess
import sys

GOALS = {"BM_StrokeAndCopy": 1.5, "BM_FillAndCopy": 3}
LABELS = {"BM_StrokeAndCopy": "100-cell stroke on busy 4000 x 4000", "BM_FillAndCopy": "Map > Fill on 10000 x 10000"}


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bench = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "bench/bench_recovery")
    out = subprocess.run([bench, "--benchmark_filter=AndCopy", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, check=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name, arg = b["run_name"].split("/")[:2]
            medians[(name, int(arg))] = b["cpu_time"]  # milliseconds
    print(f"median CPU time of {repetitions} repetitions, the writer's thread included")
    for name, goal in GOALS.items():
        alone = medians[(name, 0)]
        with_copy = medians[(name, 1)]
        print(f"{LABELS[name]:38s} alone {alone:8.3f} ms   with its copy {with_copy:8.3f} ms   "
              f"copy adds {with_copy - alone:7.3f} ms   ratio {with_copy / alone:6.2f}x   goal <= {goal}x")


if __name__ == "__main__":
    main()
