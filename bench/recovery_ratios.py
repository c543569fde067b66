#!/usr/bin/env python3
"""What a recovery copy adds to the work that caused it: runs the 100-cell
stroke on the busy 4000 x 4000 map and Map > Fill on 10000 x 10000 of
bench_recovery, each alone and followed by the copy it causes (the writer's
thread included in the CPU time), several times, and prints the median CPU
time of each, what the copy adds and the ratio of the two. Then the same
stroke in the main window (bench/gui/bench_recovery_window under xvfb-run,
when both are there), where the floor is the stroke as the user draws it.

    bench/recovery_ratios.py BUILD_DIR [REPETITIONS] [BENCH_RECOVERY]

BENCH_RECOVERY defaults to BUILD_DIR/bench/bench_recovery.
"""
import os
import shutil

from process_runs import arguments, benchmark_medians

GOALS = {"BM_StrokeAndCopy": 1.5, "BM_FillAndCopy": 3}
LABELS = {"BM_StrokeAndCopy": "100-cell stroke on busy 4000 x 4000", "BM_FillAndCopy": "Map > Fill on 10000 x 10000"}


def medians_of(argv, repetitions):
    medians = {}
    for run_name, cpu_time in benchmark_medians(argv, repetitions).items():
        name, arg = run_name.split("/")[:2]
        medians[(name, int(arg))] = cpu_time  # milliseconds
    return medians


def print_line(label, alone, with_copy, goal):
    print(f"{label:38s} alone {alone:8.3f} ms   with its copy {with_copy:8.3f} ms   "
          f"copy adds {with_copy - alone:7.3f} ms   ratio {with_copy / alone:6.2f}x   goal <= {goal}x")


def main():
    _, repetitions, bench = arguments(5, "bench/bench_recovery")
    medians = medians_of([bench, "--benchmark_filter=AndCopy"], repetitions)
    print(f"median CPU time of {repetitions} repetitions, the writer's thread included")
    for name, goal in GOALS.items():
        print_line(LABELS[name], medians[(name, 0)], medians[(name, 1)], goal)
    window = os.path.join(os.path.dirname(bench), "gui", "bench_recovery_window")
    xvfb = shutil.which("xvfb-run")
    if os.path.exists(window) and xvfb:
        medians = medians_of([xvfb, "-a", "-s", "-screen 0 1920x1080x24", window], repetitions)
        name = "BM_StrokeAndCopyInWindow"
        print_line("the same stroke in the window", medians[(name, 0)], medians[(name, 1)], GOALS["BM_StrokeAndCopy"])


if __name__ == "__main__":
    main()
