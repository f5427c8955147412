#!/usr/bin/env python3
"""Runs every figure the performance goals speak of, each beside its anchor, and prints one
table of ratios (see docs/performance.md for how to read it).

    python3 bench/run_all.py [BUILD_DIR]      # what `make bench` runs; BUILD_DIR: build/release

Whole programs are timed from outside (wall clock around the child, its user + system time and
peak memory from the kernel's accounting of it), ours and the anchor in turn, so a machine that
drifts moves both. Per-frame figures come from the Google benchmarks, repeated. Every figure is
the median, with the smallest and largest run beside it.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from web_size import web_size_row

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release"))
RUNS = int(os.environ.get("BENCH_RUNS", "10"))
REPETITIONS = int(os.environ.get("BENCH_REPETITIONS", "5"))


def binary(*parts):
    path = os.path.join(BUILD, *parts)
    if not os.path.exists(path):
        sys.exit(f"run_all: {path} is missing: build the release preset first (make bench does)")
    return path


class Spread:
    """Median with its smallest and largest value."""

    def __init__(self, values):
        self.values = sorted(values)
        self.median = statistics.median(self.values)
        self.low, self.high = self.values[0], self.values[-1]

    def text(self, unit, scale=1.0, digits=1):
        f = f"{{:.{digits}f}}"
        return (f"{f.format(self.median * scale)} {unit} "
                f"({f.format(self.low * scale)}–{f.format(self.high * scale)})")


def cpu_wait(pid):
    """Seconds the main thread of the exited, not yet reaped child `pid` spent ready to run but
    waiting for a processor (the kernel's schedstat), or None where the kernel does not say."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[1]) / 1e9
    except (OSError, IndexError, ValueError):
        return None


def run_once(command, env, waits=None):
    """(wall s, cpu s, peak MiB) of one run; exits with the output when the command fails.
    `waits`, when given, gets the seconds the run waited for a processor."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             stdin=subprocess.DEVNULL)
    output = child.stdout.read()
    # Exited but kept, so its scheduling record can still be read; then reaped.
    os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
    wall = time.monotonic() - start
    waited = cpu_wait(child.pid)
    _, status, usage = os.wait4(child.pid, 0)
    if waits is not None and waited is not None:
        waits.append(waited)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"run_all: {' '.join(command)} failed ({child.returncode}):\n"
                 f"{output.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def paired(ours, anchor, env, runs=RUNS):
    """Runs both in turn `runs` times after one warm-up each; spreads and pairwise ratios."""
    run_once(ours, env)
    run_once(anchor, env)
    a, b, waits = [], [], []
    for _ in range(runs):
        a.append(run_once(ours, env, waits))
        b.append(run_once(anchor, env))
    # The wall time less what the machine made the program wait for a processor, over its CPU:
    # what is left is the program's own waiting (disk syncs, threads, sleeps).
    own = ([(x[0] - w) / x[1] for x, w in zip(a, waits)] if len(waits) == len(a) else [])
    return {
        "cpu_wait": Spread(waits) if len(waits) == len(a) else None,
        "own_wall_over_cpu": Spread(own) if own else None,
        "ours_wall": Spread([r[0] for r in a]), "anchor_wall": Spread([r[0] for r in b]),
        "ours_cpu": Spread([r[1] for r in a]), "anchor_cpu": Spread([r[1] for r in b]),
        "ours_rss": Spread([r[2] for r in a]), "anchor_rss": Spread([r[2] for r in b]),
        "wall_ratio": Spread([x[0] / y[0] for x, y in zip(a, b)]),
        "rss_ratio": Spread([x[2] / y[2] for x, y in zip(a, b)]),
        "wall_over_cpu": Spread([x[0] / x[1] for x in a]),
    }


def google_benchmark(executable, names):
    """CPU seconds per iteration of each named benchmark, one value per repetition."""
    out = subprocess.run(
        [binary("bench", executable), f"--benchmark_filter=^({'|'.join(names)})$",
         f"--benchmark_repetitions={REPETITIONS}", "--benchmark_format=json",
         "--benchmark_report_aggregates_only=false"],
        check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        if b.get("error_occurred"):
            sys.exit(f"run_all: {b['name']}: {b.get('error_message')}")
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        results.setdefault(b["run_name"], []).append(b["cpu_time"] * scale)
    return {name: Spread(values) for name, values in results.items()}


def start_display():
    """A display for the window rows: the one we are in, or a virtual one of our own."""
    if os.environ.get("DISPLAY"):
        return os.environ["DISPLAY"], None
    if not shutil.which("Xvfb"):
        sys.exit("run_all: no display and no Xvfb to make one (scripts/install-deps.sh installs it)")
    for number in range(90, 120):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten",
                                   "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return f":{number}", server
            if server.poll() is not None:
                break
            time.sleep(0.05)
        server.kill()
    sys.exit("run_all: cannot start Xvfb")


def main():
    grabline, anchor = binary("grabline"), binary("bench", "bare_sdl_window")
    solver = binary("grabline-solve")
    work = tempfile.mkdtemp(prefix="grabline-bench-")
    display, server = start_display()
    env = dict(os.environ, DISPLAY=display)
    prefs = ["--prefs", os.path.join(work, "prefs.sqlite")]
    rows = []
    try:
        print(f"timing whole programs ({RUNS} runs each, in turn with the anchor)...", flush=True)
        window = paired([grabline, "--frames", "1"] + prefs, [anchor], env)
        headless = paired([grabline, "--headless", "--frames", "1"] + prefs, [anchor, "--headless"],
                          env)
        print("window CPU per frame (5 s of play, 3 runs)...", flush=True)
        short = [run_once([grabline, "--scene", "Level03", "--frames", "1"] + prefs, env)
                 for _ in range(3)]
        long_ = [run_once([grabline, "--scene", "Level03", "--frames", "301"] + prefs, env)
                 for _ in range(3)]
        base = statistics.median(r[1] for r in short)
        per_frame = Spread([(r[1] - base) / 300 for r in long_])
        print(f"benchmarks ({REPETITIONS} repetitions each)...", flush=True)
        level = google_benchmark("bench_level_frame",
                                 ["BM_LevelFrame/services:0"])["BM_LevelFrame/services:0"]
        anchors = google_benchmark("bench_anchors",
                                   ["BM_RawBox2dFrame", "BM_RawSqliteFiveWritesCommitted"])
        rope = google_benchmark("bench_rope", ["BM_RopeFrameStep"])["BM_RopeFrameStep"]
        store = google_benchmark("bench_prefs",
                                 ["BM_FrameOfFiveWritesAndFlush"])["BM_FrameOfFiveWritesAndFlush"]
        drawn = google_benchmark("bench_render", ["BM_OffscreenFrame"])["BM_OffscreenFrame"]
        print("solver, every level, 2 runs...", flush=True)
        levels_dir = os.path.join(ROOT, "content", "scenes", "levels")
        levels = sorted(os.path.join(levels_dir, f) for f in os.listdir(levels_dir)
                        if f.endswith(".json"))
        solve = Spread([run_once([solver, "--out", os.path.join(work, "solutions")] + levels, env)[0]
                        for _ in range(2)])
    finally:
        if server:
            server.send_signal(signal.SIGTERM)
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

    raw_physics = anchors["BM_RawBox2dFrame"]
    raw_sqlite = anchors["BM_RawSqliteFiveWritesCommitted"]
    level_ratio = level.median / raw_physics.median
    rows = [
        ("window start to first frame, exit", window["ours_wall"].text("ms", 1e3),
         window["anchor_wall"].text("ms", 1e3), f"{window['wall_ratio'].median:.2f}",
         "≤ 1.5 × bare", window["wall_ratio"].median <= 1.5),
        ("  its peak memory", window["ours_rss"].text("MiB"), window["anchor_rss"].text("MiB"),
         f"{window['rss_ratio'].median:.2f}", "≤ 2 × bare", window["rss_ratio"].median <= 2),
        ("headless start, 1 frame", headless["ours_wall"].text("ms", 1e3),
         headless["anchor_wall"].text("ms", 1e3), f"{headless['wall_ratio'].median:.2f}",
         "≤ 1.5 × bare", headless["wall_ratio"].median <= 1.5),
        ("  its wall / CPU", f"{headless['wall_over_cpu'].median:.2f} "
         f"({headless['wall_over_cpu'].low:.2f}–{headless['wall_over_cpu'].high:.2f})",
         f"CPU {headless['ours_cpu'].text('ms', 1e3)}", "", "wall ≈ CPU (≤ 1.2)",
         headless["wall_over_cpu"].median <= 1.2),
        ("  less its wait for a free processor", "" if headless["own_wall_over_cpu"] is None else
         f"{headless['own_wall_over_cpu'].median:.2f} ({headless['own_wall_over_cpu'].low:.2f}–"
         f"{headless['own_wall_over_cpu'].high:.2f})",
         "" if headless["cpu_wait"] is None else "waited " + headless["cpu_wait"].text("ms", 1e3),
         "", "", None),
        ("headless frame, rope benchmark level", level.text("µs", 1e6, 2),
         "raw Box2D step + 2 casts " + raw_physics.text("µs", 1e6, 2), f"{level_ratio:.2f}",
         "≤ 3 µs, ≤ 2 × raw", level.median <= 3e-6 and level_ratio <= 2),
        ("window CPU per frame", per_frame.text("ms", 1e3, 2), "", "", "≤ 1.5 ms",
         per_frame.median <= 1.5e-3),
        ("solver, every level", solve.text("s", 1, 1), "", "", "≤ 10 s wall", solve.median <= 10),
        ("rope frame, 40 walls (no goal)", rope.text("µs", 1e6, 2),
         "raw Box2D step + 2 casts " + raw_physics.text("µs", 1e6, 2),
         f"{rope.median / raw_physics.median:.2f}", "", None),
        ("store frame, 5 writes + commit (no goal)", store.text("µs", 1e6, 1),
         "raw SQLite " + raw_sqlite.text("µs", 1e6, 1), f"{store.median / raw_sqlite.median:.2f}",
         "", None),
        ("drawn level frame, 540×960 (no goal)", drawn.text("ms", 1e3, 2), "", "", "", None),
    ]
    web = web_size_row(ROOT)
    if web:
        rows.append(web)
    headers = ("what", "ours: median (min–max)", "anchor", "ratio", "goal", "met")
    table = [headers] + [(r[0], r[1], r[2], r[3], r[4],
                          "" if r[5] is None else ("yes" if r[5] else "NO")) for r in rows]
    widths = [max(len(row[i]) for row in table) for i in range(len(headers))]
    print()
    for i, row in enumerate(table):
        print("| " + " | ".join(cell.ljust(widths[c]) for c, cell in enumerate(row)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    print(f"\n{os.cpu_count()} processors; whole programs: {RUNS} runs each after a warm-up; "
          f"benchmarks: {REPETITIONS} repetitions; solver: 2 runs.")
    missed = [r[0] for r in rows if r[5] is False]
    if missed:
        print("goals not met: " + "; ".join(m.strip() for m in missed))


if __name__ == "__main__":
    main()
