#!/usr/bin/env python3
"""The price of a pencil stroke, whole process: starts the editor on an
empty map (the pencil is the tool at start) and, beside it, a bare toolkit
program (bench/gui/bare_frame.cpp), sends each the same 100-point drag
through the X server and prints the CPU time (all threads) each process
spent from the press to the moment it has been quiet again, the minimum and
median of several runs taken in turn, and the ratio of the editor's to the
bare frame's.

    xvfb-run -a -s '-screen 0 1600x1200x24' bench/stroke_times.py BUILD_DIR [RUNS] [EDITOR]

EDITOR defaults to BUILD_DIR/src/app/bdsmapeditor. Needs xdotool.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile

import process_runs
from process_runs import cpu_ns

GOAL = 2.0
POINTS = 100


def wait_quiet(pid, quiet=0.25, limit=5.0):
    return process_runs.wait_quiet(pid, quiet, limit)


def drag(window):
    # A press, 100 moves 3 pixels apart along a row of the canvas, a release.
    y = 200
    args = ["xdotool", "mousemove", "--window", window, "40", str(y), "mousedown", "1"]
    for i in range(1, POINTS + 1):
        args += ["mousemove", "--window", window, str(40 + 3 * i), str(y), "sleep", "0.004"]
    args += ["mouseup", "1"]
    subprocess.run(args, check=True)


def one_stroke(argv, title, env):
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = subprocess.run(["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", str(proc.pid), "--name",
                                 title], stdout=subprocess.PIPE, check=True, text=True).stdout.split()[0]
        wait_quiet(proc.pid, quiet=0.4)
        before = cpu_ns(proc.pid)
        drag(window)
        after = wait_quiet(proc.pid)
        return (after - before) / 1e6
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    editor = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "src/app/bdsmapeditor"))
    bare = os.path.abspath(os.path.join(build, "bench/gui/bare_frame"))
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)  # no preferences file: the defaults
        cases = [("bare toolkit frame", [bare], "Bare frame"),
                 ("editor, pencil on an empty map", [editor], "Map Editor")]
        samples = {label: [] for label, _, _ in cases}
        for _ in range(runs):
            for label, argv, title in cases:
                env = dict(os.environ, XDG_STATE_HOME=tempfile.mkdtemp(prefix="state-", dir=tmp))
                samples[label].append(one_stroke(argv, title, env))
        print(f"{POINTS}-point drag, CPU time of the whole process, {runs} runs: min / median")
        for label, _, _ in cases:
            s = sorted(samples[label])
            print(f"{label:34s} {s[0]:7.1f} / {statistics.median(s):7.1f} ms")
        editor_ms = statistics.median(samples[cases[1][0]])
        bare_ms = statistics.median(samples[cases[0][0]])
        print(f"{'editor / bare frame (median)':34s} {editor_ms / bare_ms:7.2f}x   goal <= {GOAL}x")


if __name__ == "__main__":
    main()
