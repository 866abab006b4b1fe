#!/usr/bin/env python3
"""Every scene before and after, in one run: builds this tree and a base commit (default: the main
commit this work started from) with the release preset, runs both builds' scene benchmarks in turn
(pairs, so a busy machine weighs on both alike) and prints one table with ratios (after / before).

    bench/scenes/compare.py [--base COMMIT] [--pairs N] [--frames N] [--tours N] [--no-start]
                            [--start-only [--starts N]]

The base is checked out as a git worktree under build/bench-base/ with this tree's bench/scenes
copied in, so both builds measure with the same benchmark code. Desktop start is timed under an
Xvfb of its own against an empty SDL2 + GL window (snug_bench_empty_window). --start-only builds and
times only that, for both trees as they ship (-z now: every symbol bound at load) and linked again with
-z lazy, all four interleaved in one run.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
START_TARGETS = ["snug_bench_empty_window", "snug_bench_empty_window_libs", "snug_bench_first_swap", "snugtail"]
TARGETS = ["snug_bench_scenes", *START_TARGETS]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def build(source: Path, build_dir: Path, jobs: int, targets=TARGETS, lazy=False):
    # The libraries' slot ends every link line, so -z lazy there outranks the hardening's -z now.
    extra = ["-DCMAKE_CXX_STANDARD_LIBRARIES=-Wl,-z,lazy", "-DCMAKE_C_STANDARD_LIBRARIES=-Wl,-z,lazy"] if lazy else []
    run(["cmake", "-S", str(source), "-B", str(build_dir), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DCMAKE_CXX_COMPILER=g++", "-DCMAKE_C_COMPILER=gcc", *extra], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", str(build_dir), "-j", str(jobs), "--target", *targets], stdout=subprocess.DEVNULL)


def base_tree(commit: str) -> Path:
    base = ROOT / "build" / "bench-base"
    src = base / "src"
    if src.exists():
        run(["git", "-C", str(ROOT), "worktree", "remove", "--force", str(src)])
    base.mkdir(parents=True, exist_ok=True)
    run(["git", "-C", str(ROOT), "worktree", "add", "-q", "--detach", str(src), commit])
    shutil.rmtree(src / "bench" / "scenes", ignore_errors=True)
    shutil.copytree(ROOT / "bench" / "scenes", src / "bench" / "scenes")
    return src


def bench_rows(binary: Path, args):
    env = dict(os.environ, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"), LIBGL_ALWAYS_SOFTWARE="1")
    out = subprocess.run([str(binary), *args], check=True, capture_output=True, text=True, env=env).stdout
    return [line.split("\t") for line in out.splitlines() if "\t" in line]


def collect(builds, pairs, frames, tours):
    """{build: {kind: {key: [fields per run]}}}"""
    data = {name: {} for name in builds}
    for _ in range(pairs):
        for name, build_dir in builds.items():
            binary = build_dir / "bench" / "scenes" / "snug_bench_scenes"
            for fields in bench_rows(binary, ["--frames", str(frames)]):
                data[name].setdefault(fields[0], {}).setdefault(fields[1], []).append(fields)
    for name, build_dir in builds.items():
        binary = build_dir / "bench" / "scenes" / "snug_bench_scenes"
        for fields in bench_rows(binary, ["--memory", str(tours)]):
            data[name].setdefault(fields[0], {}).setdefault(fields[1], []).append(fields)
    return data


def med(runs, index):
    return statistics.median(float(r[index]) for r in runs)


def ratio(after, before):
    return f"{after / before:.2f}x" if before else "-"


def start_times(builds, runs, probe: Path):
    """Exec to the first presented frame, in ms, from CLOCK_MONOTONIC before the spawn to the probe's
    stamp at the first swap (the probe ends the process there)."""
    display = f":{90 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LD_PRELOAD=str(probe))
        env.pop("SNUGTAIL_ANALYTICS_ENDPOINT", None)
        settings = Path(tempfile.mkdtemp()) / "settings.txt"
        times = {}

        def timed(cmd):
            start = time.monotonic_ns()
            done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            stamps = [line.split()[1] for line in done.stderr.splitlines() if line.startswith("first-swap ")]
            if not stamps:
                raise RuntimeError(f"{cmd[0]} presented no frame: {done.stderr[-500:]}")
            return (int(stamps[0]) - start) / 1e6

        for _ in range(runs):
            for name, build_dir in builds.items():
                game = build_dir / "apps" / "desktop" / "snugtail"
                empty = build_dir / "bench" / "scenes" / "snug_bench_empty_window"
                times.setdefault((name, "game"), []).append(
                    timed([str(game), "--frames", "1", "--settings", str(settings)]))
                times.setdefault((name, "empty"), []).append(timed([str(empty)]))
                times.setdefault((name, "libs"), []).append(timed([str(empty) + "_libs"]))
        return {k: statistics.median(v) for k, v in times.items()}
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--base", default="f95ce14")
    parser.add_argument("--pairs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=120)
    parser.add_argument("--tours", type=int, default=100)
    parser.add_argument("--no-start", action="store_true")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--start-only", action="store_true")
    parser.add_argument("--starts", type=int, default=30)
    opts = parser.parse_args()
    if opts.start_only:
        start_only(opts)
        return

    before_dir = ROOT / "build" / "bench-base" / "build"
    after_dir = ROOT / "build" / "bench-after"
    print(f"building {opts.base} and this tree (release) ...", file=sys.stderr)
    base_src = base_tree(opts.base)
    try:
        build(base_src, before_dir, opts.jobs)
    finally:
        # The build keeps what it needs (binaries, generated assets); the checkout can go.
        run(["git", "-C", str(ROOT), "worktree", "remove", "--force", str(base_src)])
    build(ROOT, after_dir, opts.jobs)
    builds = {"before": before_dir, "after": after_dir}
    data = collect(builds, opts.pairs, opts.frames, opts.tours)
    b, a = data["before"], data["after"]

    lp = os.environ.get("LP_NUM_THREADS", "2")
    print(f"\nEvery scene in its busiest state, 1024x768, EGL llvmpipe, LP_NUM_THREADS={lp}, release; "
          f"medians of {opts.frames} frames x {opts.pairs} runs; before = {opts.base}.\n")
    print("| scene | draws before / after | quads before / after | screens filled before / after "
          "| ms/frame before / after (ratio) |")
    print("|---|---|---|---|---|")
    for key, runs in a["ROW"].items():
        old = b["ROW"].get(key)
        if not old:
            continue
        cells = []
        for index, fmt in ((3, "{:.0f}"), (4, "{:.0f}"), (5, "{:.2f}")):
            cells.append(f"{fmt.format(med(old, index))} / {fmt.format(med(runs, index))}")
        ms_old, ms_new = med(old, 6), med(runs, 6)
        print(f"| {runs[0][2]} | {' | '.join(cells)} | {ms_old:.2f} / {ms_new:.2f} ({ratio(ms_new, ms_old)}) |")

    print("\nScene change: the frame that builds the scene, in steady frames of that scene (goal: <= 3).\n")
    print("| change | ms before / after | steady frames before / after |")
    print("|---|---|---|")
    for key, runs in a.get("CHANGE", {}).items():
        old = b["CHANGE"][key]
        print(f"| {runs[0][2]} | {med(old, 3):.1f} / {med(runs, 3):.1f} | "
              f"{med(old, 3) / med(old, 4):.1f} / {med(runs, 3) / med(runs, 4):.1f} |")

    print("\nContext loss in the dog's bath after 100,000 cream stamps (goal: restored in <= 3 steady frames).\n")
    print("| | before | after |")
    print("|---|---|---|")
    old, new = list(b["RESTORE"].values())[0], list(a["RESTORE"].values())[0]
    print(f"| wash layer record | {med(old, 2) / 1e6:.2f} MB | {med(new, 2) / 1e6:.2f} MB |")
    print(f"| loss to first frame | {med(old, 3):.0f} ms ({med(old, 3) / med(old, 5):.1f} frames) | "
          f"{med(new, 3):.0f} ms ({med(new, 3) / med(new, 5):.1f} frames) |")
    print(f"| of which the wash layer's replay | {med(old, 4):.1f} ms | {med(new, 4):.1f} ms |")

    print(f"\nMemory over {opts.tours} tours of all nine scenes "
          "(goal: peak RSS <= 1.3 x largest scene's live texture bytes + 20 MB, flat).\n")
    print("| | before | after |")
    print("|---|---|---|")
    old, new = list(b["MEMORY"].values())[0], list(a["MEMORY"].values())[0]
    for label, index in (("peak RSS (MiB)", 2), ("largest scene's live textures (MiB)", 3),
                         ("RSS after the first tour (MiB)", 4), ("RSS after the last tour (MiB)", 5)):
        print(f"| {label} | {float(old[0][index]):.1f} | {float(new[0][index]):.1f} |")
    for name, runs in (("before", old), ("after", new)):
        goal = 1.3 * float(runs[0][3]) + 20
        print(f"\n{name}: peak {float(runs[0][2]):.0f} MiB against a goal of {goal:.0f} MiB", end="")
    print()

    if not opts.no_start:
        print_start(builds, 10, after_dir)


def print_start(builds, runs, probe_dir: Path):
    # One probe for every program: the after build's.
    times = start_times(builds, runs, probe_dir / "bench" / "scenes" / "libsnug_bench_first_swap.so")
    print("\nDesktop start, exec to the first presented frame under Xvfb, against an empty SDL2 + GL "
          f"window presenting one frame (goal: <= 1.5x). Medians of {runs}, interleaved.\n")
    print("| | game ms | empty window ms | empty window needing the game's libraries ms | ratio |")
    print("|---|---|---|---|---|")
    for name in builds:
        game, empty, libs = times[(name, "game")], times[(name, "empty")], times[(name, "libs")]
        print(f"| {name} | {game:.0f} | {empty:.0f} | {libs:.0f} | {game / empty:.2f}x |")


def start_only(opts):
    """Both trees, as shipped and with lazy binding, timed from exec to the first frame in one run."""
    builds = {}
    for lazy in (False, True):
        suffix = "-lazy" if lazy else ""
        before_dir = ROOT / "build" / "bench-base" / f"build-start{suffix}"
        after_dir = ROOT / "build" / f"bench-after-start{suffix}"
        base_src = base_tree(opts.base)
        try:
            build(base_src, before_dir, opts.jobs, START_TARGETS, lazy)
        finally:
            run(["git", "-C", str(ROOT), "worktree", "remove", "--force", str(base_src)])
        build(ROOT, after_dir, opts.jobs, START_TARGETS, lazy)
        binding = "-z lazy" if lazy else "-z now"
        builds[f"before, {binding}"] = before_dir
        builds[f"after, {binding}"] = after_dir
    print(f"before = {opts.base}, after = this tree; release builds.")
    print_start(builds, opts.starts, ROOT / "build" / "bench-after-start")

if __name__ == "__main__":
    main()
