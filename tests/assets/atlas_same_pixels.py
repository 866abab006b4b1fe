"""Every headless tour shot is the same with the atlas pages as without them.

    atlas_same_pixels.py RUNNER ASSET_DIR TOUR...

Runs each tour on the generated assets, then on a copy of them without the atlas pages (every
picture then loads as its own file), and compares the shots.  The tolerance: at most MAX_PIXELS
pixels of a shot may differ, each by at most two levels in any channel.  A packed picture's
texture coordinates are offset by its place on the page, so where a sprite is scaled or turned the
rasteriser's interpolated coordinate can round differently in its last bit, and linear filtering
then blends an edge texel one level apart; where see-through hair locks overlap, two such edges can
add up to two levels.  (Measured: at most 300 pixels, two levels, in the drying and cut salon shots;
most shots are identical.)
Anything larger, a wrong region, a bled neighbour, a missing edge, shows as many pixels far apart.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

INDEX = "atlas_index.txt"
MAX_PIXELS = 400
MAX_LEVELS = 2


def box_of(diff):
    """The box around every pixel that differs in any channel (getbbox alone looks at alpha only)."""
    return ImageChops.lighter(ImageChops.lighter(diff.getchannel("R"), diff.getchannel("G")),
                              ImageChops.lighter(diff.getchannel("B"), diff.getchannel("A"))).getbbox()


def shots(runner, assets, tour, out):
    subprocess.run([runner, "--assets", assets, "--out", out, tour], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return sorted(n for n in os.listdir(out) if n.endswith(".png"))


def main(runner, assets, tours):
    if not os.path.exists(os.path.join(assets, INDEX)):
        print("no atlas index in", assets)
        return 1
    failures = 0
    compared = 0
    with tempfile.TemporaryDirectory() as tmp:
        single = os.path.join(tmp, "single")
        shutil.copytree(assets, single, ignore=shutil.ignore_patterns(INDEX, "atlas_*.png"))
        for tour in tours:
            name = os.path.splitext(os.path.basename(tour))[0]
            packed_out, single_out = os.path.join(tmp, name, "packed"), os.path.join(tmp, name, "single")
            packed = shots(runner, assets, tour, packed_out)
            if packed != shots(runner, single, tour, single_out) or not packed:
                print("%s: different or no shots" % name)
                failures += 1
                continue
            for shot in packed:
                a = Image.open(os.path.join(packed_out, shot)).convert("RGBA")
                b = Image.open(os.path.join(single_out, shot)).convert("RGBA")
                diff = ImageChops.difference(a, b)
                compared += 1
                if a.tobytes() == b.tobytes():
                    continue
                levels = max(hi for _, hi in diff.getextrema())
                pixels = sum(1 for p in diff.getdata() if max(p) > 0)
                verdict = "within tolerance" if levels <= MAX_LEVELS and pixels <= MAX_PIXELS else "DIFFERS"
                print("%s/%s: %d pixels, up to %d levels, inside %s: %s"
                      % (name, shot, pixels, levels, box_of(diff), verdict))
                failures += verdict == "DIFFERS"
    print("%d shots compared, %d differ" % (compared, failures))
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
