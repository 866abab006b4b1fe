"""Loudness as a listener hears it, measured by ffmpeg's EBU R128 meter (ebur128).

An effect's loudness is its loudest momentary value (a 400 ms window, every 100 ms),
so a 0.1 s click and a 3 s shower are heard alike; a music track's is its integrated
loudness.  True peak is the meter's 4x oversampled peak."""
import re
import struct
import subprocess

from .audio import RATE

_MOMENTARY = re.compile(r"\bM:\s*(-?[0-9.]+|nan|-?inf)")
_INTEGRATED = re.compile(r"Integrated loudness:\s*I:\s*(-?[0-9.]+) LUFS")
_TRUE_PEAK = re.compile(r"True peak:\s*Peak:\s*(-?[0-9.]+|-?inf) dBFS")


def parse(log):
    """(momentary max LUFS, integrated LUFS, true peak dBTP) from an ebur128 log."""
    ms = [float(v) for v in _MOMENTARY.findall(log) if v not in ("nan", "inf", "-inf")]
    i = _INTEGRATED.search(log)
    tp = _TRUE_PEAK.search(log)
    return (max(ms) if ms else -120.0, float(i.group(1)) if i else -70.0,
            float(tp.group(1)) if tp and "inf" not in tp.group(1) else -120.0)


def measure(xs):
    """Measures float samples at RATE (not clipped: the meter reads 32-bit floats)."""
    pcm = struct.pack("<%df" % len(xs), *xs)
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-f", "f32le", "-ar", str(RATE), "-ac", "1", "-i", "-",
           "-af", "apad=pad_dur=0.5,ebur128=peak=true:framelog=info", "-f", "null", "-"]
    log = subprocess.run(cmd, input=pcm, capture_output=True, check=True).stderr.decode("utf-8", "replace")
    return parse(log)
