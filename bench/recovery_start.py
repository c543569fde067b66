#!/usr/bin/env python3
"""Memory and time of starting on a big recovered map, whole process: the
busy 4000 x 4000 map is left as the recovery copy of an editor that ended
without saving, and the editor is started and recovers it the way the user
does (Return on the question). Printed for each run and as min / median /
max over the runs:

  question    CPU (all threads, ms) from the start until the question is
              shown and the editor is idle: the copy is read and checked;
  recovered   CPU from Return until the map's window is painted and idle;
  VmHWM       the peak resident memory of the whole start (MB);
  VmRSS       the resident memory once the recovered map is shown (MB).

Beside them the bare toolkit frame (bench/gui/bare_frame.cpp) is started
and measured the same way. The floor of the resident memory is the map's
three grids at two bytes a cell (96 MB) plus the bare frame's; the ratios
of the editor's peak and of its resident memory to it are printed. MB are
10^6 bytes.

    xvfb-run -a -s '-screen 0 1920x1080x24' bench/recovery_start.py BUILD_DIR [RUNS] [EDITOR...]

EDITOR defaults to BUILD_DIR/src/app/bdsmapeditor; several editors (say,
builds before and after a change) are run in turn, one run of each at a
time, so that a change in the machine's load falls on all of them alike.
Needs xdotool.
"""
import os
import shutil
import statistics
import sys
import tempfile

from paste_memory import GRIDS_MB, SIDE, bare_frame, find_window, key, memory_mb, start, stop, wait_quiet, write_busy_copy
import process_runs
from process_runs import arguments, cpu_ns


def recover(argv, env, template):
    shutil.copytree(template, env["XDG_STATE_HOME"], dirs_exist_ok=True)
    proc = start(argv, env)
    try:
        question = find_window(proc.pid, "Map Editor$")
        wait_quiet(proc.pid)
        asked = cpu_ns(proc.pid)
        key(question, "Return")  # Recover
        find_window(proc.pid, "Map Editor - ")
        wait_quiet(proc.pid)
        done = cpu_ns(proc.pid)
        rss, hwm = memory_mb(proc.pid)
        return {"question": asked / 1e6, "recovered": (done - asked) / 1e6, "VmHWM": hwm, "VmRSS": rss}
    finally:
        stop(proc)


def spread(values):
    return process_runs.spread(values, 8)


def main():
    build, runs, _ = arguments(5, "src/app/bdsmapeditor")
    editors = [os.path.abspath(e) for e in sys.argv[3:]] or [os.path.abspath(os.path.join(build, "src/app/bdsmapeditor"))]
    bare = os.path.abspath(os.path.join(build, "bench/gui/bare_frame"))
    writer = os.path.abspath(os.path.join(build, "bench/bench_screenshot"))
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)  # no preferences file: the defaults
        template = write_busy_copy(writer, tmp)
        samples = {editor: {} for editor in editors}
        bare_rss = []
        for run in range(runs):
            env = dict(os.environ, XDG_STATE_HOME=os.path.join(tmp, f"state-{run}"),
                       XDG_CONFIG_HOME=os.path.join(tmp, f"config-{run}"))
            bare_rss.append(bare_frame(bare, env)["bare"][0])
            for number, editor in enumerate(editors):
                env = dict(env, XDG_STATE_HOME=os.path.join(tmp, f"state-{run}-{number}"))
                figures = recover([editor], env, template)
                print(f"run {run + 1} {editor}: " + "  ".join(f"{k} {v:.1f}" for k, v in figures.items()), flush=True)
                for name, value in figures.items():
                    samples[editor].setdefault(name, []).append(value)
        floor = GRIDS_MB + statistics.median(bare_rss)
        print(f"busy {SIDE} x {SIDE} map recovered at the start, {runs} runs: min median max")
        print(f"floor: three grids at two bytes a cell {GRIDS_MB:.1f} MB + bare frame "
              f"{statistics.median(bare_rss):.1f} MB = {floor:.1f} MB")
        for editor in editors:
            figures = samples[editor]
            print(editor)
            for name, unit in (("question", "ms CPU"), ("recovered", "ms CPU"), ("VmHWM", "MB"), ("VmRSS", "MB")):
                print(f"  {name + ' (' + unit + ')':22s} {spread(figures[name])}")
            print(f"  {'peak / floor':22s} {statistics.median(figures['VmHWM']) / floor:8.2f}x")
            print(f"  {'resident / floor':22s} {statistics.median(figures['VmRSS']) / floor:8.2f}x")


if __name__ == "__main__":
    main()
