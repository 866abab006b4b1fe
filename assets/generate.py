#!/usr/bin/env python3
"""Draws every picture and synthesises every sound of Snugtail into one folder.

    generate.py --out DIR                  every asset, flat in DIR
    generate.py --out DIR --only NAME ...  just those files
    generate.py --list                     the asset list, one name a line
    generate.py --contact-sheet FILE --out DIR   a review sheet of DIR's pictures
    generate.py --preview DIR --out ASSETS       scene mock-ups from ASSETS, for review

The output depends only on this folder's source: no clock, no unseeded randomness,
no metadata from the encoders.
"""
import argparse
import multiprocessing
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from snugart import manifest  # noqa: E402
from snugart.jobs import build_jobs  # noqa: E402


def _weight(item):
    """Longest jobs first, so the pool never waits on one late music track."""
    name, entry, _ = item
    if entry.is_sound:
        return 0 if entry.maker.startswith("music") else 1
    if entry.size == "background":
        return 2
    return 3


def make_one(name):
    from snugart import render

    t0 = time.perf_counter()
    render.make(name, _OUT)
    return name, time.perf_counter() - t0


_OUT = None


def _init(out):
    global _OUT
    _OUT = out
    sys.path.insert(0, HERE)


def generate(out, only=None, jobs=None, verbose=False):
    os.makedirs(out, exist_ok=True)
    files = manifest.all_files()
    if only:
        known = {n for n, _, _ in files}
        unknown = [n for n in only if n not in known]
        if unknown:
            raise SystemExit("not in the asset list: " + ", ".join(unknown))
        files = [f for f in files if f[0] in set(only)]
    files.sort(key=_weight)
    jobs = build_jobs(jobs or 0)
    t0 = time.perf_counter()
    timings = []
    if jobs == 1 or len(files) == 1:
        _init(out)
        for name, _, _ in files:
            timings.append(make_one(name))
    else:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(jobs, initializer=_init, initargs=(out,)) as pool:
            for res in pool.imap_unordered(make_one, [f[0] for f in files], chunksize=1):
                timings.append(res)
    total = time.perf_counter() - t0
    if verbose:
        for name, secs in sorted(timings, key=lambda t: -t[1])[:10]:
            print("  %6.2fs  %s" % (secs, name))
    print("generated %d files into %s in %.1f s with %d jobs" % (len(files), out, total, jobs))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="folder for the assets")
    ap.add_argument("--only", nargs="+", help="make only these files")
    ap.add_argument("--match", metavar="REGEX", help="make only the files whose names match REGEX")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: the build's job count, else every core)")
    ap.add_argument("--list", action="store_true", help="print the asset list and stop")
    ap.add_argument("--contact-sheet", metavar="FILE", help="write a review sheet of the pictures in --out")
    ap.add_argument("--preview", metavar="DIR", help="write scene mock-ups built from the pictures in --out")
    ap.add_argument("--stamp", metavar="FILE", help="touch FILE once everything is made")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args(argv)

    if args.list:
        for name in manifest.names():
            print(name)
        return 0
    if not args.out:
        ap.error("--out is required")
    if args.contact_sheet or args.preview:
        from snugart import sheet

        if args.contact_sheet:
            sheet.contact_sheet(args.out, args.contact_sheet)
        if args.preview:
            sheet.previews(args.out, args.preview)
        return 0
    only = args.only
    if args.match:
        import re

        rx = re.compile(args.match)
        only = (only or []) + [n for n in manifest.names() if rx.search(n)]
    generate(args.out, only, args.jobs or None, args.verbose)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d\n" % len(manifest.names()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
