#!/usr/bin/env python3
"""Selections of any shape beside their rectangular equivalents: runs
bench_region_edits several times and prints the median CPU time of each
benchmark, the goals, and the ratio of each shaped or searched operation to
its rectangular equivalent; then the cells a move of each selection
repaints beside their bounding rectangle.

    bench/region_ratios.py BUILD_DIR [REPETITIONS] [BENCH]

BENCH defaults to BUILD_DIR/bench/bench_region_edits.
"""

import json
import subprocess

from process_runs import arguments, benchmark_medians

# (what, benchmark, its rectangular equivalent, goal in ms or None)
ROWS = [
    ("wand: connected cells", "BM_WandCells/wholeMap:0", "BM_RectangleSelect", 30),
    ("select same: every such cell", "BM_WandCells/wholeMap:1", "BM_RectangleSelect", 30),
    ("wand click: cells + lift", "BM_WandSelect/wholeMap:0", "BM_RectangleSelect", None),
    ("select same click: cells + lift", "BM_WandSelect/wholeMap:1", "BM_RectangleSelect", None),
    ("replace woods by mountains", "BM_ReplaceTiles", "BM_PlaceSameCells", 100),
    ("replace the lake by plains", "BM_ReplaceLake", "BM_PlaceLakeCells", 100),
    ("move every other column", "BM_MoveSelection/shape:1", "BM_MoveSelection/shape:0", None),
    ("move a slanted strip", "BM_MoveSelection/shape:2", "BM_MoveSelection/shape:0", None),
]

# (what, benchmark) of the moves whose repainted cells are printed.
MOVES = [
    ("plain 1000 x 500 rectangle", "BM_MoveSelection/shape:0"),
    ("every other column of 1000 x 1000", "BM_MoveSelection/shape:1"),
    ("slanted strip across 1000 x 1000", "BM_MoveSelection/shape:2"),
]


def move_counters(bench):
    """The counters of one run of each move: the cells repainted and those
    of their bounding rectangle (the same on every run)."""
    out = subprocess.run([bench, "--benchmark_filter=BM_MoveSelection", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, check=True, text=True).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"]}


def main():
    _, repetitions, bench = arguments(5, "bench/bench_region_edits")
    medians = benchmark_medians([bench], repetitions)  # milliseconds
    print(f"1000 x 1000 map, median CPU time of {repetitions} repetitions")
    for what, name, equivalent, goal in ROWS:
        time, base = medians[name], medians[equivalent]
        goal_text = f"goal < {goal} ms" if goal else ""
        print(f"{what:34s} {time:8.2f} ms   {equivalent:26s} {base:8.2f} ms   ratio {time / base:5.2f}x   {goal_text}")
    counters = move_counters(bench)
    print("a move of one cell: cells repainted, against their bounding rectangle")
    for what, name in MOVES:
        repainted, bounds = counters[name]["repainted"], counters[name]["bounds"]
        print(f"{what:34s} {repainted:10.0f} cells   bounds {bounds:10.0f} cells   ratio {repainted / bounds:5.2f}")


if __name__ == "__main__":
    main()
