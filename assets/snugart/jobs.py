"""How many worker processes the generator may start: what the build allows, not every core."""
import os
import re


def build_jobs(requested=0):
    """`requested` when above 0; else the build's own job count (CMAKE_BUILD_PARALLEL_LEVEL, as
    `cmake --build` and the presets use it, or make's -jN); else every core, as ninja's default is."""
    if requested and requested > 0:
        return requested
    level = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "")
    if level.isdigit() and int(level) > 0:
        return int(level)
    make = re.search(r"(?:^|\s)-j\s*(\d+)", os.environ.get("MAKEFLAGS", ""))
    if make and int(make.group(1)) > 0:
        return int(make.group(1))
    return os.cpu_count() or 2
