#!/usr/bin/env python3
"""Every scene's busy frame as a multiple of the fill floor, with 1 and 2 rasteriser threads.

    bench/scenes/floors.py [--build build/release] [--frames N] [--threads 1,2] [--rounds N]

For each thread count (LP_NUM_THREADS) it runs, in turn, the fill floor (bench/floor), the scene table
(bench/scenes) and the floor again, `rounds` times, so the floor and the scenes share one machine state;
a scene's figure is its median frame over the median floor of the same thread count. The context loss
row says how many steady frames of the busiest bath the first frame after a loss takes.
Build first: cmake --preset release && cmake --build --preset release
"""

import argparse
import os
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def rows(cmd, threads):
    env = dict(os.environ, LP_NUM_THREADS=str(threads), LIBGL_ALWAYS_SOFTWARE="1")
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    return [line.split("\t") for line in out.splitlines() if "\t" in line]


def floor_ms(binary, threads):
    fields = rows([str(binary)], threads)[0]
    return float(fields[2].split()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--frames", type=int, default=120)
    parser.add_argument("--threads", default="1,2")
    parser.add_argument("--rounds", type=int, default=2)
    opts = parser.parse_args()
    build = Path(opts.build)
    floor_bin = build / "bench" / "floor" / "snug_bench_fill_floor"
    scenes_bin = build / "bench" / "scenes" / "snug_bench_scenes"
    for binary in (floor_bin, scenes_bin):
        if not binary.exists():
            sys.exit(f"{binary} is missing: build the release preset first")

    threads = [int(t) for t in opts.threads.split(",")]
    floors = {}
    scenes = {}  # threads -> key -> [fields]
    restore = {}
    for t in threads:
        for _ in range(opts.rounds):
            floors.setdefault(t, []).append(floor_ms(floor_bin, t))
            for fields in rows([str(scenes_bin), "--frames", str(opts.frames)], t):
                if fields[0] == "ROW":
                    scenes.setdefault(t, {}).setdefault(fields[1], []).append(fields)
                elif fields[0] == "RESTORE":
                    restore.setdefault(t, []).append(fields)
            floors[t].append(floor_ms(floor_bin, t))

    floor = {t: statistics.median(v) for t, v in floors.items()}
    print(f"\nBusy frames in fill floors, 1024x768, EGL llvmpipe, {build.name}; medians of {opts.frames} "
          f"frames x {opts.rounds} runs.")
    print("Floor: " + ", ".join(f"{floor[t]:.2f} ms at LP_NUM_THREADS={t}" for t in threads) + "\n")
    print("| scene | draws | quads | screens | " + " | ".join(f"ms ({t} thr) | floors ({t} thr)" for t in threads)
          + " |")
    print("|---|---|---|---|" + "---|---|" * len(threads))
    first = scenes[threads[0]]
    for key, runs in first.items():
        cells = [runs[0][2], f"{float(runs[0][3]):.0f}", f"{float(runs[0][4]):.0f}", f"{float(runs[0][5]):.2f}"]
        for t in threads:
            ms = statistics.median(float(r[6]) for r in scenes[t][key])
            cells += [f"{ms:.2f}", f"{ms / floor[t]:.2f}"]
        print("| " + " | ".join(cells) + " |")
    print("\nContext loss in the dog's bath after 100,000 cream stamps: the first frame after the loss, in "
          "steady frames (goal: <= 5).\n")
    for t in threads:
        runs = restore[t]
        frames = statistics.median(float(r[3]) / float(r[5]) for r in runs)
        ms = statistics.median(float(r[3]) for r in runs)
        print(f"LP_NUM_THREADS={t}: {ms:.1f} ms, {frames:.1f} steady frames")


if __name__ == "__main__":
    main()
