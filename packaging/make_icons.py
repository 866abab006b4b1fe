"""The desktop icons, made from the generated art: the dog of the pet choice on a round badge in
the dress-up corner's colours, at every size the icon theme asks for.

    make_icons.py --assets DIR --out DIR      writes DIR/<n>x<n>/apps/com.plomex.snugtail.png
        [--embed FILE]                        and the window's icon as C++ array initialisers

The window icon goes into the program itself, so it shows wherever the program lies.

The output is laid out as the hicolor theme is, so it installs as one folder.
"""
import argparse
import os

import cairo

SIZES = (32, 48, 64, 128, 256, 512)
NAME = "com.plomex.snugtail.png"
PET = "dog1_ipad.png"

RING = (0.631, 0.478, 0.847)   # the dress-up buttons' ring
INSIDE = (1.0, 0.961, 0.894)   # their cream centre
OUTLINE = (0.357, 0.227, 0.161)


def badge(pet, size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(surface)
    r = size / 2
    line = max(1.0, size / 64)
    c.arc(r, r, r - line, 0, 6.2832)
    c.set_source_rgb(*RING)
    c.fill_preserve()
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(line)
    c.stroke()
    c.arc(r, r, r * 0.84, 0, 6.2832)
    c.set_source_rgb(*INSIDE)
    c.fill()
    # The pet fills the inner circle, feet at its bottom.
    w, h = pet.get_width(), pet.get_height()
    scale = size * 0.8 / max(w, h)
    c.save()
    c.arc(r, r, r * 0.84, 0, 6.2832)
    c.clip()
    c.translate(r - w * scale / 2, r - h * scale / 2 + size * 0.04)
    c.scale(scale, scale)
    c.set_source_surface(pet, 0, 0)
    c.get_source().set_filter(cairo.FILTER_BEST)
    c.paint()
    c.restore()
    return surface


EMBED_SIDE = 64


def rgba_rows(surface):
    """Cairo's premultiplied native-endian ARGB as straight RGBA bytes, rows top down."""
    import sys
    side = surface.get_width()
    data = bytes(surface.get_data())
    stride = surface.get_stride()
    out = bytearray()
    for y in range(side):
        row = data[y * stride:y * stride + side * 4]
        for x in range(side):
            px = row[x * 4:x * 4 + 4]
            b, g, r, a = px if sys.byteorder == "little" else px[::-1]
            if a:
                r, g, b = (min(255, (v * 255 + a // 2) // a) for v in (r, g, b))
            out += bytes((r, g, b, a))
    return out


def write_embed(path, surface):
    pixels = rgba_rows(surface)
    lines = ["// Made by packaging/make_icons.py: the window icon, %dx%d RGBA." % (EMBED_SIDE, EMBED_SIDE)]
    for i in range(0, len(pixels), 24):
        lines.append(", ".join(str(v) for v in pixels[i:i + 24]) + ",")
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("--embed", metavar="FILE")
    args = parser.parse_args()
    pet = cairo.ImageSurface.create_from_png(os.path.join(args.assets, PET))
    for size in SIZES:
        folder = os.path.join(args.out, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        tmp = os.path.join(folder, ".tmp-" + NAME)
        badge(pet, size).write_to_png(tmp)
        os.replace(tmp, os.path.join(folder, NAME))
    if args.embed:
        write_embed(args.embed, badge(pet, EMBED_SIDE))
    if args.stamp:
        open(args.stamp, "w").close()


if __name__ == "__main__":
    main()
