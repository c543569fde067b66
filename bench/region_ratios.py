#!/usr/bin/env python3
"""Selections of any shape beside their rectangular equivalents: runs
bench_region_edits several times and prints the median CPU time of each
benchmark, the goals, and the ratio of each shaped or searched operation to
its rectangular equivalent.

    bench/region_ratios.py BUILD_DIR [REPETITIONS] [BENCH]

BENCH defaults to BUILD_DIR/bench/bench_region_edits.
"""
import json
import os
import subprocess
import sys

# (what, benchmark, its rectangular equivalent, goal in ms or None)
ROWS = [
    ("wand: connected cells", "BM_WandCells/wholeMap:0", "BM_RectangleSelect", 30),
    ("select same: every such cell", "BM_WandCells/wholeMap:1", "BM_RectangleSelect", 30),
    ("wand click: cells + lift", "BM_WandSelect/wholeMap:0", "BM_RectangleSelect", None),
    ("select same click: cells + lift", "BM_WandSelect/wholeMap:1", "BM_RectangleSelect", None),
    ("replace woods by mountains", "BM_ReplaceTiles", "BM_PlaceSameCells", 100),
    ("replace the lake by plains", "BM_ReplaceLake", "BM_PlaceLakeCells", 100),
    ("move a shaped selection", "BM_MoveSelection/shaped:1", "BM_MoveSelection/shaped:0", None),
]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bench = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "bench/bench_region_edits")
    out = subprocess.run([bench, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], stdout=subprocess.PIPE, check=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["cpu_time"]  # milliseconds
    print(f"1000 x 1000 map, median CPU time of {repetitions} repetitions")
    for what, name, equivalent, goal in ROWS:
        time, base = medians[name], medians[equivalent]
        goal_text = f"goal < {goal} ms" if goal else ""
        print(f"{what:34s} {time:8.2f} ms   {equivalent:26s} {base:8.2f} ms   ratio {time / base:5.2f}x   {goal_text}")


if __name__ == "__main__":
    main()
