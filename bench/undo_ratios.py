#!/usr/bin/env python3
"""The price of an undo point: runs the 100-cell stroke on a 4000 x 4000 map
of bench_undo (BM_Stroke4000) with and without its undo point, busy and
plain, the history full or filling, each several times, and prints the
median CPU time of each and the ratio of the stroke with its undo point to
the same stroke without it.

    bench/undo_ratios.py BUILD_DIR [REPETITIONS] [BENCH_UNDO]

BENCH_UNDO defaults to BUILD_DIR/bench/bench_undo.
"""

from process_runs import arguments, benchmark_medians

GOAL = 10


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


if __name__ == "__main__":
    main()
