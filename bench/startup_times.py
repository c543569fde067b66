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
import statistics
import subprocess
import sys
import tempfile
import time


def fresh_state(env):
    # Each run gets its own state directory: an editor that ends after its
    # first paint leaves its recovery session behind, which the next one
    # would offer.
    return dict(env, XDG_STATE_HOME=tempfile.mkdtemp(prefix="state-", dir=env["BDS_BENCH_TMP"]))


def run(argv, env):
    env = fresh_state(env)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
    ])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime, wall


def peak_mb(argv, env):
    env = fresh_state(env)
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True, env=env).stderr
    return int(out.strip().splitlines()[-1]) / 1024.0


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
            run(argv, env)  # warm the file cache
            samples = [run(argv, env) for _ in range(runs)]
            cpu = sorted(s[0] * 1000 for s in samples)
            wall = sorted(s[1] * 1000 for s in samples)
            rss = peak_mb(argv, env)
            print(f"{label:40s} CPU {cpu[0]:7.1f} / {statistics.median(cpu):7.1f} ms   "
                  f"wall {wall[0]:7.1f} / {statistics.median(wall):7.1f} ms   peak {rss:6.1f} MB")


if __name__ == "__main__":
    main()
