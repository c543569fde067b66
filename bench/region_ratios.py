#!/usr/bin/env python3
"""Selections of any shape beside their rectangular equivalents: runs
bench_region_edits several times and prints the median CPU time of each
benchmark, the goals, and the ratio of each shaped or searched operation to
its rectangular equivalent.

    bench/region_ratios.py BUILD_DIR [REPETITIONS] [BENCH]

BENCH defaults to BUILD_DIR/bench/bench_region_edits.
"""

from process_runs import arguments, benchmark_medians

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
    _, repetitions, bench = arguments(5, "bench/bench_region_edits")
    medians = benchmark_medians([bench], repetitions)  # milliseconds
    print(f"1000 x 1000 map, median CPU time of {repetitions} repetitions")
    for what, name, equivalent, goal in ROWS:
        time, base = medians[name], medians[equivalent]
        goal_text = f"goal < {goal} ms" if goal else ""
        print(f"{what:34s} {time:8.2f} ms   {equivalent:26s} {base:8.2f} ms   ratio {time / base:5.2f}x   {goal_text}")


if __name__ == "__main__":
    main()
