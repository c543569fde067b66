#!/usr/bin/env python3
"""Start-up figures of the editor: runs it many times under the display in
$DISPLAY (e.g. inside xvfb-run) until its canvas has painted once, and prints
the minimum and median wall and CPU time from start to that first paint, and
the peak resident memory, with an empty map and with the busy 255 x 255 map
named on the command line, and with an empty map of that size named on the
command line (its window is as large as the busy map's, about six times the
empty map's: the ratio to it is the busy map's contents alone). Beside them
runs the floor, a bare toolkit program (bench/gui/bare_frame.cpp: a frame
with a menu bar, a status bar and a panel that paints once), one run of each
in turn; the ratios to the floor come last.

    xvfb-run -a -s '-screen 0 1600x1200x24' bench/startup_times.py BUILD_DIR [RUNS] [EDITOR]

EDITOR defaults to BUILD_DIR/src/app/bdsmapeditor. The editor ends itself
after its first paint when BDS_QUIT_AFTER_FIRST_PAINT is set, and so does the
bare program.
"""
import os
import tempfile

import subprocess

from process_runs import arguments, measure_side_by_side, print_ratio, write_busy_map


def fresh_state(env):
    # Each run gets its own state directory: an editor that ends after its
    # first paint leaves its recovery session behind, which the next one
    # would offer.
    return dict(env, XDG_STATE_HOME=tempfile.mkdtemp(prefix="state-", dir=env["BDS_BENCH_TMP"]))


def main():
    build, runs, editor = arguments(20, "src/app/bdsmapeditor")
    editor = os.path.abspath(editor)
    bare = os.path.abspath(os.path.join(build, "bench/gui/bare_frame"))
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, BDS_QUIT_AFTER_FIRST_PAINT="1", BDS_BENCH_TMP=tmp)
        busy = os.path.join(tmp, "busy.bds")
        write_busy_map(build, busy)
        empty = os.path.join(tmp, "empty.bds")
        subprocess.run([os.path.join(build, "bench/bench_screenshot"), "--write-empty-map", empty], check=True)
        os.chdir(tmp)  # no preferences file: the defaults
        cases = [("bare toolkit frame", [bare]), ("empty map", [editor]),
                 ("busy 255x255 map on the command line", [editor, busy]),
                 ("empty 255x255 map on the command line", [editor, empty])]
        print(f"{runs} runs each, start to first paint: min / median")
        f = measure_side_by_side(cases, runs, lambda: fresh_state(env), width=40)
        print()
        print_ratio("empty map / bare toolkit frame", f["empty map"], f["bare toolkit frame"], 1.25, width=40)
        print_ratio("busy map / empty map", f["busy 255x255 map on the command line"], f["empty map"], 1.05,
                    width=40)
        print_ratio("busy map / empty map of its size", f["busy 255x255 map on the command line"],
                    f["empty 255x255 map on the command line"], 1.05, width=40)
        extra = f["busy 255x255 map on the command line"].rss - f["bare toolkit frame"].rss
        print(f"{'peak memory, busy map - bare frame':40s} {extra:+.1f} MB   goal <= +12 MB")


if __name__ == "__main__":
    main()
