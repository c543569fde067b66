#!/usr/bin/env python3
"""Start-up figures of the editor: runs it many times under the display in
$DISPLAY (e.g. inside xvfb-run) until its canvas has painted once, and prints
the minimum and median wall and CPU time from start to that first paint, and
the peak resident memory, with an empty map and with the busy 255 x 255 map
named on the command line.

    xvfb-run -a -s '-screen 0 1600x1200x24' bench/startup_times.py BUILD_DIR [RUNS] [EDITOR]

EDITOR defaults to BUILD_DIR/src/app/bdsmapeditor. The editor ends itself
after its first paint when BDS_QUIT_AFTER_FIRST_PAINT is set.
"""
import os
import subprocess
import sys
import tempfile

from process_runs import report, run


def fresh_state(env):
    # Each run gets its own state directory: an editor that ends after its
    # first paint leaves its recovery session behind, which the next one
    # would offer.
    return dict(env, XDG_STATE_HOME=tempfile.mkdtemp(prefix="state-", dir=env["BDS_BENCH_TMP"]))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    editor = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "src/app/bdsmapeditor")
    editor = os.path.abspath(editor)
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, BDS_QUIT_AFTER_FIRST_PAINT="1", BDS_BENCH_TMP=tmp)
        busy = os.path.join(tmp, "busy.bds")
        subprocess.run([os.path.join(build, "bench/bench_screenshot"), "--write-busy-map", busy], check=True)
        os.chdir(tmp)  # no preferences file: the defaults
        cases = [("empty map", [editor]), ("busy 255x255 map on the command line", [editor, busy])]
        print(f"{runs} runs each, start to first paint: min / median")
        for label, argv in cases:
            run(argv, fresh_state(env))  # warm the file cache
            report(label, argv, runs, lambda: fresh_state(env), width=40)


if __name__ == "__main__":
    main()
