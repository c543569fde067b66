"""What the whole-process benchmark scripts share: running a program many
times and printing the minimum and median CPU time (user + system), wall
time and peak resident memory."""
import os
import statistics
import subprocess
import sys
import time


def run(argv, env):
    # posix_spawn starts the child without copying this interpreter, so the
    # child's CPU time is the program's own.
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
    # The peak resident memory survives exec, so it is taken through a
    # small launcher rather than from this interpreter's child.
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True, env=env).stderr
    return int(out.strip().splitlines()[-1]) / 1024.0


def report(label, argv, runs, env, width=52):
    """Runs argv `runs` times and prints one line of figures. `env` is the
    environment, or a function that gives each run a fresh one."""
    env_for = env if callable(env) else (lambda: env)
    samples = [run(argv, env_for()) for _ in range(runs)]
    cpu = sorted(s[0] * 1000 for s in samples)
    wall = sorted(s[1] * 1000 for s in samples)
    rss = peak_mb(argv, env_for())
    print(f"{label:{width}s} CPU {cpu[0]:7.1f} / {statistics.median(cpu):7.1f} ms   "
          f"wall {wall[0]:7.1f} / {statistics.median(wall):7.1f} ms   peak {rss:6.1f} MB")
