#!/usr/bin/env python3
"""Resident memory of a busy 4000 x 4000 map after a paste, whole process:
starts the editor on the busy map (left as the recovery copy of an editor
that ended without saving, since map files hold at most 255 x 255 cells, and
recovered the way the user does, with Return on the question), then copies
and pastes with the keys a map maker uses, and reads the editor's resident
memory (VmRSS) and its peak (VmHWM) from /proc once it has been quiet for a
moment after each step. Two pastes, each in an editor of its own:

  region      the view zoomed out to 25 %, the selection tool dragged across
              the visible part of the map (about 400 x 230 cells on a
              1920 x 1080 screen), Ctrl+C, the view scrolled down a few rows
              with the wheel, Ctrl+V;
  whole map   Ctrl+A, Ctrl+C, Ctrl+V.

Each is then stamped (Esc) and measured again. Beside them the bare toolkit
frame (bench/gui/bare_frame.cpp) is started and measured the same way. The
floor is the map's three grids at two bytes a cell (96 MB) plus the bare
frame's resident memory; the ratio of the editor's memory after the paste
to it is printed for each paste. MB are 10^6 bytes.

    xvfb-run -a -s '-screen 0 1920x1080x24' bench/paste_memory.py BUILD_DIR [RUNS] [EDITOR]

EDITOR defaults to BUILD_DIR/src/app/bdsmapeditor. Needs xdotool.
"""
import os
import shutil
import signal
import statistics
import subprocess
import tempfile

import process_runs
from process_runs import arguments, spread

GOAL = 1.5
SIDE = 4000
GRIDS_MB = 3 * SIDE * SIDE * 2 / 1e6  # three grids at two bytes a cell
QUIET_S = 0.6  # no CPU time for so long counts as idle
LIMIT_S = 120.0


def wait_quiet(pid):
    process_runs.wait_quiet(pid, QUIET_S, LIMIT_S, step=0.05, strict=True)


def memory_mb(pid):
    # VmRSS and VmHWM in MB.
    figures = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(value.split()[0]) * 1024 / 1e6
    return figures["VmRSS"], figures["VmHWM"]


def find_window(pid, title):
    out = subprocess.run(["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", str(pid), "--name", title],
                         stdout=subprocess.PIPE, check=True, text=True).stdout
    return out.split()[0]


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def key(window, *keys):
    xdo("windowfocus", "--sync", window)
    xdo("key", "--clearmodifiers", *keys)


def start(argv, env):
    return subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.send_signal(signal.SIGKILL)
    proc.wait()


def bare_frame(bare, env):
    proc = start([bare], env)
    try:
        find_window(proc.pid, "Bare frame")
        wait_quiet(proc.pid)
        return {"bare": memory_mb(proc.pid)}
    finally:
        stop(proc)


def select_visible_region(window):
    # At 25 % the drag of the selection tool from near the canvas's top-left
    # corner to near its bottom-right one; the canvas starts below the
    # toolbar and ends left of the palette.
    key(window, "ctrl+minus")
    key(window, "ctrl+minus")
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], stdout=subprocess.PIPE, check=True,
                              text=True).stdout
    size = dict(line.split("=") for line in geometry.split())
    width, height = int(size["WIDTH"]), int(size["HEIGHT"])
    xdo("mousemove", "--window", window, 40, 120)
    key(window, "s")
    x1, y1 = width - 320, height - 80
    xdo("mousemove", "--window", window, 20, 90, "mousedown", 1)
    for step in range(1, 11):
        xdo("mousemove", "--window", window, 20 + (x1 - 20) * step // 10, 90 + (y1 - 90) * step // 10, "sleep", 0.02)
    xdo("mouseup", 1)


def editor(argv, env, template, paste):
    state = env["XDG_STATE_HOME"]
    shutil.copytree(template, state, dirs_exist_ok=True)
    proc = start(argv, env)
    try:
        question = find_window(proc.pid, "Map Editor$")
        wait_quiet(proc.pid)
        key(question, "Return")  # Recover
        window = find_window(proc.pid, "Map Editor - ")
        wait_quiet(proc.pid)
        figures = {"recovered": memory_mb(proc.pid)}
        if paste == "whole map":
            key(window, "ctrl+a")
            wait_quiet(proc.pid)
            key(window, "ctrl+c")
            wait_quiet(proc.pid)
        else:
            select_visible_region(window)
            wait_quiet(proc.pid)
            key(window, "ctrl+c")
            wait_quiet(proc.pid)
            xdo("mousemove", "--window", window, 300, 300)
            for _ in range(3):
                xdo("click", 5)  # scrolls down
            wait_quiet(proc.pid)
        key(window, "ctrl+v")
        wait_quiet(proc.pid)
        figures["pasted"] = memory_mb(proc.pid)
        key(window, "Escape")  # stamps the pasted area
        wait_quiet(proc.pid)
        figures["stamped"] = memory_mb(proc.pid)
        return figures
    finally:
        stop(proc)


def write_busy_copy(writer, folder):
    # A state folder in `folder` whose recovery copy is the busy map, as an
    # editor that ended without saving leaves it; returns the folder.
    template = os.path.join(folder, "template")
    subprocess.run([writer, "--write-busy-copy", os.path.join(template, "BDSMapEditor", "recovery"), str(SIDE)],
                   check=True)
    return template


def main():
    build, runs, editor_path = arguments(3, "src/app/bdsmapeditor")
    editor_path = os.path.abspath(editor_path)
    bare = os.path.abspath(os.path.join(build, "bench/gui/bare_frame"))
    writer = os.path.abspath(os.path.join(build, "bench/bench_screenshot"))
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)  # no preferences file: the defaults
        template = write_busy_copy(writer, tmp)
        pastes = ["region", "whole map"]
        samples = {}

        def add(label, figures):
            for step, (rss, hwm) in figures.items():
                samples.setdefault((label, step), []).append((rss, hwm))

        for run in range(runs):
            env = dict(os.environ, XDG_STATE_HOME=os.path.join(tmp, f"state-{run}"),
                       XDG_CONFIG_HOME=os.path.join(tmp, f"config-{run}"))
            add("bare frame", bare_frame(bare, env))
            for paste in pastes:
                env = dict(env, XDG_STATE_HOME=os.path.join(tmp, f"state-{run}-{paste.replace(' ', '-')}"))
                add(paste, editor([editor_path], env, template, paste))
        print(f"busy {SIDE} x {SIDE} map, {runs} runs: MB, min median max")
        print(f"{'':34s} {'VmRSS':>20s}   {'VmHWM':>20s}")
        for (label, step), values in samples.items():
            name = label if step == "bare" else f"{label}, {step}"
            print(f"{name:34s} {spread(v[0] for v in values)}   {spread(v[1] for v in values)}")
        bare_rss = statistics.median(v[0] for v in samples[("bare frame", "bare")])
        floor = GRIDS_MB + bare_rss
        print(f"floor: three grids at two bytes a cell {GRIDS_MB:.1f} MB + bare frame {bare_rss:.1f} MB = {floor:.1f} MB")
        for paste in pastes:
            rss = statistics.median(v[0] for v in samples[(paste, "pasted")])
            print(f"{paste + ' after the paste / floor':34s} {rss / floor:6.2f}x   goal <= {GOAL}x")


if __name__ == "__main__":
    main()
