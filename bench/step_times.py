#!/usr/bin/env python3
"""The interactive steps of the window, each with the display server's share:
a wheel notch, a zoom step and a palette click at 25, 100 and 400 % on a
255 x 255 and a 4000 x 4000 map (BM_WheelStep, BM_ZoomStepAt and
BM_PaletteClickAt of bench/gui/bench_canvas). Runs each given benchmark
program ROUNDS times, the programs in turn so that a change in the machine's
load falls on all of them alike, and prints per step the median and range
over the rounds of the editor's CPU and of the Xvfb's CPU (microseconds).
With two programs (before and after a change) it prints the ratio of the
medians too.

    xvfb-run -a -s '-screen 0 1920x1080x24' bench/step_times.py BUILD_DIR [ROUNDS] [PROGRAM...]

PROGRAM defaults to BUILD_DIR/bench/gui/bench_canvas.
"""
import json
import os
import statistics
import subprocess
import sys

FILTER = "BM_(WheelStep|ZoomStepAt|PaletteClickAt)/"


def one_round(program):
    out = subprocess.run([program, f"--benchmark_filter={FILTER}", "--benchmark_min_time=0.5",
                          "--benchmark_format=json"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         check=True, text=True).stdout
    return {b["name"]: (b["cpu_time"], b.get("x_us", 0.0)) for b in json.loads(out)["benchmarks"]}


def spread(values):
    return f"{statistics.median(values):8.0f} ({min(values):.0f}-{max(values):.0f})"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    programs = sys.argv[3:] or [os.path.join(build, "bench/gui/bench_canvas")]
    samples = [{} for _ in programs]
    for _ in range(rounds):
        for i, program in enumerate(programs):
            for name, figures in one_round(program).items():
                samples[i].setdefault(name, []).append(figures)
    for name in samples[0]:
        print(name)
        medians = []
        for i, program in enumerate(programs):
            cpu = [s[0] for s in samples[i].get(name, [])]
            server = [s[1] for s in samples[i].get(name, [])]
            if not cpu:
                continue
            # A zoom step's benchmark iteration is two steps.
            per = 2.0 if name.startswith("BM_ZoomStepAt") else 1.0
            cpu = [c / per for c in cpu]
            medians.append((statistics.median(cpu), statistics.median(server)))
            print(f"  {os.path.basename(os.path.dirname(program)) or program:>12s}/{os.path.basename(program)}: "
                  f"editor {spread(cpu)} us   X server {spread(server)} us")
        if len(medians) == 2:
            print(f"  {'after/before':>25s}: editor {medians[1][0] / medians[0][0]:5.2f}x   "
                  f"X server {medians[1][1] / max(medians[0][1], 1e-9):5.2f}x")


if __name__ == "__main__":
    main()
