#!/usr/bin/env python3
"""Packs the drawn pictures of each scene into a few large atlas pages.

    pack_atlases.py --assets DIR        write the pages and their index into DIR (after generate.py)
    pack_atlases.py --list              the files it would write, one a line

A scene that draws from one or two pages instead of seventy pictures draws in a
handful of calls.  The game keeps naming single pictures: the index says where each
one sits, and the single files stay in DIR for the tools and the tests.

Which pictures go together is what the scenes load: atlas_scenes.txt (written by
bench/atlas's snug_atlas_scene_pictures, which walks every scene) lists the pictures
each scene reads.  Pictures go by the scene family that loads them (the dog's and the
cat's bath are one family); in the bath and the salon a picture only one pet's scenes
load goes on that pet's pages (SPLIT_BY_PET says why not in the dress-up).  A picture
two families load (the pet in the salon and the dress-up) goes on a small page those
families share.
Pictures no scene loads on entry (the rest of a wardrobe, dye colours not picked yet)
are packed by their asset-list section, so whatever a child picks later still arrives
on one page.  Full-screen pictures and JPEG backdrops stay single: each is one draw
anyway, and pairing them would only make pages a weak device may refuse.

The layout depends only on the size table, never on pixels, so --list needs no
pictures and a redrawn picture of the same size lands in the same place.  Every
picture is surrounded by a copy of its own edge pixels, so linear filtering at its
border samples what it sampled when the picture was a texture of its own.

The index, atlas_index.txt, is plain text:

    page <file> <width> <height>
    <x> <y> <width> <height> <picture>      (one line per picture on that page; the
                                            name is the rest of the line, spaces and all)
"""
import argparse
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from snugart import manifest  # noqa: E402
from snugart.sizes import SIZES  # noqa: E402
from snugart.jobs import build_jobs  # noqa: E402

INDEX = "atlas_index.txt"
# GLES2 guarantees only 64, but every tablet the game targets takes 2048.
PAGE_LIMIT = 2048
EDGE = 2  # extruded edge pixels on each side of a picture
SCENE_TABLE = os.path.join(HERE, "atlas_scenes.txt")


def scene_table(path=SCENE_TABLE):
    """{picture: frozenset of the scenes that load it} from the table."""
    out = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            scene, picture = line.rstrip("\n").split("\t")
            out.setdefault(picture, set()).add(scene)
    return {p: frozenset(s) for p, s in out.items()}


def packable(name, entry):
    return not entry.is_sound and entry.size != "background" and name.endswith(".png")


def group_of(name, entry, scenes, split=()):
    """The atlas group a picture belongs to, or None when it stays a single file.

    A picture only one pet's scenes load goes on its pet's page of the family when the family is
    in `split` (see SPLIT_BY_PET)."""
    if not packable(name, entry):
        return None
    loaded_by = scenes.get(name)
    if not loaded_by:
        return "later_" + entry.section
    families = sorted({family_of(s) for s in loaded_by})
    group = "_and_".join(f.replace(" ", "_").replace("-", "") for f in families)
    pets = {pet_of(s) for s in loaded_by}
    if group in split and len(pets) == 1 and None not in pets:
        group += "_" + pets.pop()
    return group


def family_of(scene):
    """A scene without its pet: "dog bath" and "cat bath" are the family "bath"."""
    pet = pet_of(scene)
    return scene[len(pet) + 1:] if pet else scene


def pet_of(scene):
    return next((p for p in ("dog", "cat") if scene.startswith(p + " ")), None)


# Families whose one-pet pictures get pages of their own, one per pet, measured per family: split,
# a salon holds 23 MiB instead of 37 in the same five draws, and a bath 45 MiB instead of 48 in eight
# draws instead of eleven. The dress-up draws its panel's items from the shared and the pet's
# pictures in turn: split, it took 47 draws a frame instead of 5, so it keeps both pets on one set.
SPLIT_BY_PET = frozenset({"salon", "dressup_and_salon", "bath"})


def groups(scenes=None):
    """{group: [(name, width, height)]} in asset-list order."""
    scenes = scene_table() if scenes is None else scenes
    out = {}
    for name, entry, _ in manifest.all_files():
        g = group_of(name, entry, scenes, SPLIT_BY_PET)
        if g:
            w, h = SIZES[entry.size][:2]
            out.setdefault(g, []).append((name, w, h))
    return out


def shelf_pack(pictures, limit=PAGE_LIMIT, edge=EDGE):
    """Pages of placed pictures: [(width, height, [(name, x, y, w, h)])].

    Tallest first onto shelves left to right; a shelf that would pass the page's
    height starts the next page.  Ties break by name, so the layout is stable."""
    order = sorted(pictures, key=lambda p: (-p[2], -p[1], p[0]))
    pages = []
    placed, shelf_y, shelf_h, x, used_w = [], 0, 0, 0, 0
    for name, w, h in order:
        cw, ch = w + 2 * edge, h + 2 * edge
        if cw > limit or ch > limit:
            raise ValueError("%s (%dx%d) does not fit on a %d page" % (name, w, h, limit))
        if x + cw > limit:
            shelf_y, x, shelf_h = shelf_y + shelf_h, 0, 0
        if shelf_y + ch > limit:
            pages.append((used_w, shelf_y, placed))
            placed, shelf_y, shelf_h, x, used_w = [], 0, 0, 0, 0
        placed.append((name, x + edge, shelf_y + edge, w, h))
        x += cw
        shelf_h = max(shelf_h, ch)
        used_w = max(used_w, x)
    if placed:
        pages.append((used_w, shelf_y + shelf_h, placed))
    return pages


def layout():
    """[(page file, width, height, [(name, x, y, w, h)])] for every group, in group order."""
    out = []
    for group, pictures in sorted(groups().items()):
        for i, (w, h, placed) in enumerate(shelf_pack(pictures)):
            out.append(("atlas_%s_%d.png" % (group, i), w, h, placed))
    return out


def index_text(pages):
    lines = []
    for file, w, h, placed in pages:
        lines.append("page %s %d %d" % (file, w, h))
        lines.extend("%d %d %d %d %s" % (x, y, w, h, name) for name, x, y, w, h in placed)
    return "\n".join(lines) + "\n"


def _extrude(page, picture, x, y, edge):
    """Pastes `picture` at (x, y) and repeats its outermost pixels `edge` times outward."""
    from PIL import Image

    w, h = picture.size
    page.paste(picture, (x, y))
    strips = (
        (picture.crop((0, 0, w, 1)).resize((w, edge), Image.NEAREST), (x, y - edge)),
        (picture.crop((0, h - 1, w, h)).resize((w, edge), Image.NEAREST), (x, y + h)),
        (picture.crop((0, 0, 1, h)).resize((edge, h), Image.NEAREST), (x - edge, y)),
        (picture.crop((w - 1, 0, w, h)).resize((edge, h), Image.NEAREST), (x + w, y)),
    )
    for strip, at in strips:
        page.paste(strip, at)
    for cx, cy, ax, ay in ((0, 0, x - edge, y - edge), (w - 1, 0, x + w, y - edge),
                           (0, h - 1, x - edge, y + h), (w - 1, h - 1, x + w, y + h)):
        page.paste(Image.new("RGBA", (edge, edge), picture.getpixel((cx, cy))), (ax, ay))


def write_page(job):
    from PIL import Image

    folder, file, w, h, placed = job
    page = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for name, x, y, pw, ph in placed:
        with Image.open(os.path.join(folder, name)) as src:
            picture = src.convert("RGBA")
        if picture.size != (pw, ph):
            raise SystemExit("%s is %dx%d, the size table says %dx%d" % ((name,) + picture.size + (pw, ph)))
        _extrude(page, picture, x, y, EDGE)
    tmp = os.path.join(folder, ".tmp-" + file)
    page.save(tmp, "PNG", compress_level=6)
    os.replace(tmp, os.path.join(folder, file))
    return file


def write(folder, jobs=None):
    pages = layout()
    work = [(folder, f, w, h, placed) for f, w, h, placed in pages]
    with multiprocessing.get_context("fork").Pool(build_jobs(jobs or 0)) as pool:
        list(pool.imap_unordered(write_page, work))
    tmp = os.path.join(folder, ".tmp-" + INDEX)
    with open(tmp, "w") as f:
        f.write(index_text(pages))
    os.replace(tmp, os.path.join(folder, INDEX))
    print("packed %d pictures onto %d atlas pages in %s" % (sum(len(p[3]) for p in pages), len(pages), folder))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", help="the folder generate.py drew into")
    ap.add_argument("--list", action="store_true", help="print the files it writes and stop")
    ap.add_argument("--stamp", metavar="FILE", help="touch FILE once everything is written")
    args = ap.parse_args(argv)
    if args.list:
        print(INDEX)
        for file, _, _, _ in layout():
            print(file)
        return 0
    if not args.assets:
        ap.error("--assets is required")
    write(args.assets)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("atlases\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
