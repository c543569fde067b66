#!/usr/bin/env python3
"""The price of an undo point: runs the 100-cell stroke on a 4000 x 4000 map
of bench_undo (BM_Stroke4000) with and without its undo point, busy and
plain, the history full or filling, each several times, and prints the
median CPU time of each and the ratio of the stroke with its undo point to
the same stroke without it; then the memory of the busy map's three grids
against two bytes a cell (BM_GridBytes4000).

    bench/undo_ratios.py BUILD_DIR [REPETITIONS] [BENCH_UNDO]

BENCH_UNDO defaults to BUILD_DIR/bench/bench_undo.
"""

import json
import subprocess

from process_runs import arguments, benchmark_medians

GOAL = 5


def main():
    _, repetitions, bench = arguments(5, "bench/bench_undo")
    medians = {}
    for run_name, cpu_time in benchmark_medians([bench, "--benchmark_filter=BM_Stroke4000"], repetitions).items():
        # BM_Stroke4000/busy/undoPoint/filling
        busy, undo_point, filling = (int(a) for a in run_name.split("/")[1:4])
        medians[(busy, undo_point, filling)] = cpu_time  # microseconds
    print(f"100-cell stroke on 4000 x 4000, median CPU time of {repetitions} repetitions")
    for filling in (0, 1):
        for busy in (1, 0):
            alone = medians[(busy, 0, filling)]
            with_point = medians[(busy, 1, filling)]
            label = ("busy map" if busy else "plains") + (", history filling" if filling else ", history full")
            print(f"{label:28s} stroke {alone:8.1f} us   undo point + stroke {with_point:8.1f} us   "
                  f"ratio {with_point / alone:6.2f}x   goal <= {GOAL}x")
    # What the three grids of the busy map hold, against two bytes a cell.
    out = subprocess.run([bench, "--benchmark_filter=BM_GridBytes4000", "--benchmark_format=json"],
                         stdout=subprocess.PIPE, check=True, text=True).stdout
    grids = json.loads(out)["benchmarks"][0]
    print(f"three grids of the busy map {grids['grids_MB']:8.1f} MB   floor {grids['floor_MB']:8.1f} MB   "
          f"ratio {grids['grids_MB'] / grids['floor_MB']:6.2f}x")


if __name__ == "__main__":
    main()
