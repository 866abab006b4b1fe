"""Turns one asset-list entry into its file: a PNG or JPEG picture, an MP3 or M4A sound."""
import os
import subprocess

from . import manifest, paint
from .sizes import SIZES

_BY_NAME = None


def _lookup(name):
    global _BY_NAME
    if _BY_NAME is None:
        _BY_NAME = {n: (e, nums) for n, e, nums in manifest.all_files()}
    return _BY_NAME[name]


def draw(name):
    """The picture as a cairo surface, at its size-table size."""
    entry, nums = _lookup(name)
    w, h = SIZES[entry.size]
    surface, c = paint.new_surface(w, h)
    manifest.resolve(entry.maker)(c, w, h, *(entry.args + nums))
    surface.flush()
    return surface


def make(name, out):
    entry, nums = _lookup(name)
    path = os.path.join(out, name)
    tmp = os.path.join(out, ".tmp-" + name)
    if entry.is_sound:
        from . import audio

        sound = manifest.resolve(entry.maker)(*(entry.args + nums))
        want = manifest.LOOP_SAMPLES.get(name)
        if want is not None and (not sound.loop or len(sound.samples) != want):
            raise ValueError("%s: a loop of %d samples was asked for, %d made" % (name, want, len(sound.samples)))
        audio.encode(sound, tmp, name.rsplit(".", 1)[1])
    else:
        surface = draw(name)
        if name.endswith(".jpg"):
            write_jpeg(surface, tmp)
        else:
            surface.write_to_png(tmp)
    os.replace(tmp, path)


def write_jpeg(surface, path):
    """JPEG through ffmpeg's encoder: baseline, 4:2:0, no encoder text in the file."""
    w, h = surface.get_width(), surface.get_height()
    cmd = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
           "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "%dx%d" % (w, h), "-i", "-",
           "-frames:v", "1", "-pix_fmt", "yuvj420p", "-q:v", "2",
           "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1",
           "-f", "image2", "-c:v", "mjpeg", path]
    data = bytes(surface.get_data())
    stride = surface.get_stride()
    if stride != w * 4:
        data = b"".join(data[y * stride:y * stride + w * 4] for y in range(h))
    subprocess.run(cmd, input=data, check=True)
