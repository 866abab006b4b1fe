"""Shared pieces of the asset tests: where things are, and how to decode a file.

Paths come from the environment so the tests run the same under ctest and by hand:
SNUG_ASSET_DIR (the generated files), SNUG_GAME_DIR (the game's C++ sources),
SNUG_ASSET_SOURCE (the generator's folder, default ../../assets from here).
"""
import os
import struct
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ASSET_SOURCE = os.environ.get("SNUG_ASSET_SOURCE", os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
sys.path.insert(0, ASSET_SOURCE)

from snugart import manifest  # noqa: E402
from snugart.sizes import SIZES  # noqa: E402


def asset_dir():
    d = os.environ.get("SNUG_ASSET_DIR")
    if not d:
        raise unittest.SkipTest("SNUG_ASSET_DIR is not set")
    if not os.path.isdir(d):
        raise AssertionError("asset folder %s does not exist" % d)
    return d


def picture_size(path):
    """(width, height) of a PNG or JPEG after a full decode; raises if it does not decode."""
    if path.endswith(".png"):
        import cairo

        s = cairo.ImageSurface.create_from_png(path)
        return s.get_width(), s.get_height()
    if path.endswith(".jpg"):
        w, h = jpeg_header_size(path)
        raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "rawvideo",
                              "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
        if len(raw) != w * h * 3:
            raise ValueError("%s: decoded %d bytes for %dx%d" % (path, len(raw), w, h))
        return w, h
    raise ValueError("not a picture: " + path)


def jpeg_header_size(path):
    """Size from a baseline JPEG's frame header (the only kind every decoder reads)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        raise ValueError("%s: not a JPEG" % path)
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            raise ValueError("%s: broken marker at %d" % (path, i))
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker == 0xC0:
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        if 0xC1 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            raise ValueError("%s: not a baseline JPEG (SOF%d)" % (path, marker - 0xC0))
        i += 2 + length
    raise ValueError("%s: no frame header" % path)


RATE = 44100


def decode_sound(path):
    """Mono 16-bit samples of a sound file at RATE, through ffmpeg's decoders."""
    raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "1",
                          "-ar", str(RATE), "-"], capture_output=True, check=True).stdout
    return list(struct.unpack("<%dh" % (len(raw) // 2), raw))


def ebur128(path):
    """(momentary max LUFS, integrated LUFS, true peak dBTP) of a sound file, from ffmpeg's
    EBU R128 meter over the decoded file with half a second of silence after it (so a
    short cue fills a whole 400 ms momentary window)."""
    import re

    log = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", path, "-af",
                          "apad=pad_dur=0.5,ebur128=peak=true:framelog=info", "-f", "null", "-"],
                         capture_output=True, check=True).stderr.decode("utf-8", "replace")
    momentary = [float(v) for v in re.findall(r"\bM:\s*(-?[0-9.]+)\b", log)]
    integrated = re.search(r"Integrated loudness:\s*I:\s*(-?[0-9.]+) LUFS", log)
    peak = re.search(r"True peak:\s*Peak:\s*(-?[0-9.]+) dBFS", log)
    if not momentary or not integrated or not peak:
        raise ValueError("%s: no loudness in the meter's log" % path)
    return max(momentary), float(integrated.group(1)), float(peak.group(1))


def picture_names():
    return [n for n, e, _ in manifest.all_files() if not e.is_sound]


def sound_names():
    return [n for n, e, _ in manifest.all_files() if e.is_sound]
