"""What the benchmark scripts share: their command line, the busy map,
running a program many times and printing the minimum and median CPU time
(user + system), wall time and peak resident memory, and the ratios of
those figures to a floor measured in the same run; the medians of a
Google Benchmark program's repetitions."""
import json
import os
import statistics
import subprocess
import sys
import time


def arguments(count, program):
    """BUILD_DIR, a count (runs or repetitions) and the program measured from
    the command line: "build", `count` and BUILD_DIR/`program` unless given."""
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else count
    path = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, program)
    return build, count, path


def write_busy_map(build, path):
    """Writes the busy 255 x 255 map of the benchmarks to `path`."""
    subprocess.run([os.path.join(build, "bench/bench_screenshot"), "--write-busy-map", path], check=True)


def benchmark_medians(argv, repetitions):
    """Runs a Google Benchmark program `repetitions` times over and returns
    the median CPU time of each benchmark by its run name, in its unit."""
    out = subprocess.run(argv + [f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                                 "--benchmark_format=json"], stdout=subprocess.PIPE, check=True, text=True).stdout
    return {b["run_name"]: b["cpu_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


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



def cpu_ns(pid):
    # The run time of every thread of the process, in nanoseconds.
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return 0
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that has just ended
    return total


def wait_quiet(pid, quiet, limit, step=0.02, strict=False):
    # Until the process has spent no CPU time for `quiet` seconds; returns
    # its CPU time then. After `limit` seconds it gives up, and with
    # `strict` ends the script saying so.
    start = time.monotonic()
    last = cpu_ns(pid)
    still_since = time.monotonic()
    while time.monotonic() - start < limit:
        time.sleep(step)
        now = cpu_ns(pid)
        if now != last:
            last = now
            still_since = time.monotonic()
        elif time.monotonic() - still_since >= quiet:
            return last
    if strict:
        raise SystemExit(f"process {pid} did not become idle within {limit} s")
    return last

def peak_mb(argv, env):
    # The peak resident memory survives exec, so it is taken through a
    # small launcher rather than from this interpreter's child.
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True, env=env).stderr
    return int(out.strip().splitlines()[-1]) / 1024.0


class Figures:
    """The sorted CPU and wall times (ms) and the peak memory (MB) of one
    program."""

    def __init__(self, samples, rss):
        self.cpu = sorted(s[0] * 1000 for s in samples)
        self.wall = sorted(s[1] * 1000 for s in samples)
        self.rss = rss

    def line(self, label, width):
        return (f"{label:{width}s} CPU {self.cpu[0]:7.1f} / {statistics.median(self.cpu):7.1f} ms   "
                f"wall {self.wall[0]:7.1f} / {statistics.median(self.wall):7.1f} ms   peak {self.rss:6.1f} MB")


def env_maker(env):
    return env if callable(env) else (lambda: env)


def report(label, argv, runs, env, width=52):
    """Runs argv `runs` times and prints one line of figures. `env` is the
    environment, or a function that gives each run a fresh one."""
    env_for = env_maker(env)
    samples = [run(argv, env_for()) for _ in range(runs)]
    figures = Figures(samples, peak_mb(argv, env_for()))
    print(figures.line(label, width))
    return figures


def measure_side_by_side(cases, runs, env, width=52):
    """Runs every (label, argv) of `cases` `runs` times, one run of each in
    turn, so that a change in the machine's load falls on all of them alike;
    prints a line of figures per case and returns them by label."""
    env_for = env_maker(env)
    for _, argv in cases:
        run(argv, env_for())  # warm the file cache
    samples = {label: [] for label, _ in cases}
    for _ in range(runs):
        for label, argv in cases:
            samples[label].append(run(argv, env_for()))
    figures = {}
    for label, argv in cases:
        figures[label] = Figures(samples[label], peak_mb(argv, env_for()))
        print(figures[label].line(label, width))
    return figures


def print_ratio(label, work, floor, goal, width=52):
    """One line: the ratio of the median and of the minimum CPU time of
    `work` to those of `floor`, and the same for wall time, against `goal`."""
    cpu_median = statistics.median(work.cpu) / statistics.median(floor.cpu)
    cpu_min = work.cpu[0] / floor.cpu[0]
    wall_median = statistics.median(work.wall) / statistics.median(floor.wall)
    wall_min = work.wall[0] / floor.wall[0]
    print(f"{label:{width}s} CPU {cpu_median:6.2f}x median {cpu_min:6.2f}x min   "
          f"wall {wall_median:6.2f}x median {wall_min:6.2f}x min   goal <= {goal}x")


def spread(values, width=6):
    # Minimum, median and maximum of the values, one decimal each.
    s = sorted(values)
    return " ".join(f"{v:{width}.1f}" for v in (s[0], statistics.median(s), s[-1]))
