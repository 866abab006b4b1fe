#!/usr/bin/env python3
"""Assembles the page's folder: the page, the game, the asset bundle, the icons and the service worker.

    make_site.py --assets DIR --game DIR --page DIR --out DIR [--ffmpeg PATH] [--cwebp PATH]
                 [--cache DIR] [--analytics URL]

The asset files go into bundles, each one file (bundle-NAME.HASH.pack, the files end to end) that the
page fetches and the service worker caches on its own: the front (splash, home, pet choice, the shared
UI) that the game starts on, then one per activity that the page fetches in the background, in the
order a child meets them (BUNDLES below: the atlas pages by the groups the atlas tool made for the
scenes, the loose files by the scenes that use them; a file no list names goes in the last bundle).
assets.json names each bundle's files with their offsets and sizes, and the picture size of every
picture outside the front, so that a scene built before its bundle has come can wait at the right size.
The browser decodes the pictures: JPEGs go in as they are, PNGs as lossless WebP (cwebp, with the
colour under transparent pixels kept exact, since filtering at a picture's edges reads it), unless the
WebP is no smaller. The sounds go in as Opus in Ogg (SOUNDS below), a quarter to a third of the bytes. A
bundle that holds WebP pictures or Opus sounds also comes in the forms a browser without them needs
(bundle-NAME-png, -mp3 and -png-mp3, named in assets.json under the bundle's "forms"), with the pictures
as PNG or the sounds as the game's own MP3 and M4A files. The game tells the formats apart by their bytes, so the
names stay as the game spells them. WebP and Opus files are kept in a cache folder by their source's
hash, since the strongest compression takes seconds a picture. The service worker's
version is a hash of everything it serves, so a changed file means a new cache. An analytics endpoint, when given, is written into the page (the
game reads it from there) and its origin into the page's content security policy, the one other place
the page may then reach.
"""
import argparse
import concurrent.futures
import fnmatch
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

GAME_FILES = ["snugtail.js", "snugtail.wasm"]
PAGE_FILES = ["index.html", "loader.js", "manifest.webmanifest"]
ICON_SIZES = [192, 512]
FAVICON = "favicon.ico"
# The icon's picture: the happy dog, on the page's sky blue.
ICON_PICTURE = "Dog_Happy_Play_Animation1.png"
ICON_BACKGROUND = "0x7ec8e3"


# Bundles in the order the page fetches them, each with the name patterns of its files.
BUNDLES = [
    ("front", ["atlas_index.txt", "atlas_splash_*", "atlas_home_*", "atlas_pet_choice_*", "atlas_later_front_*",
               "splash_*", "mainbg*", "bg_ipad.png", "play_bg_ipad.png", "BtnpressSound.*",
               "LevelBgSound.*"]),
    ("bath", ["atlas_bath*", "atlas_later_bath_*", "bg_bath_*", "BathroomBgSound.*", "Shower.*", "sprey.*",
              "Happy_*", "Sad_*", "Normal_*", "Wierd_*", "Blow_*"]),
    ("salon", ["atlas_salon*", "atlas_later_salon_*", "atlas_later_hair_*", "atlas_dressup_and_salon*",
               "girl hair.png", "HairBgSound.*", "HairDryer.*", "Scissor.*"]),
    ("dressup", ["atlas_dressup*", "atlas_later_dressup_*", "atlas_later_wardrobe_*", "dressup_bg_*",
                 "Background*_character_*", "DressupBgSound.*", "DressUpBtn.*", "CameraShutter.*", "CSC.*"]),
]


def bundle_of(name):
    for bundle, patterns in BUNDLES:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            return bundle
    return BUNDLES[-1][0]


def png_size(data):
    """Width and height from a PNG's header, or None for anything else."""
    if len(data) >= 24 and data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return [int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")]
    return None


def jpeg_size(data):
    """Width and height from a JPEG's first frame header, or None for anything else."""
    if data[:3] != b"\xff\xd8\xff":
        return None
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        if marker == 0xFF:
            at += 1
        elif marker == 0x01 or 0xD0 <= marker <= 0xD7:
            at += 2
        elif marker in (0xD9, 0xDA):
            return None
        elif 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return [int.from_bytes(data[at + 7:at + 9], "big"), int.from_bytes(data[at + 5:at + 7], "big")]
        else:
            at += 2 + int.from_bytes(data[at + 2:at + 4], "big")
    return None


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def converted(cache, key, data, source_name, out_name, convert):
    """What `convert(source, out)` makes of `data`, kept in `cache` under `key` between builds (the
    slow encoders would otherwise run again for every unchanged file)."""
    os.makedirs(cache, exist_ok=True)
    kept = os.path.join(cache, key + os.path.splitext(out_name)[1])
    if not os.path.isfile(kept):
        # Beside the cache, so the result moves into it without crossing file systems.
        with tempfile.TemporaryDirectory(dir=cache) as scratch:
            source = os.path.join(scratch, source_name)
            with open(source, "wb") as f:
                f.write(data)
            out = os.path.join(scratch, out_name)
            convert(source, out)
            os.replace(out, kept)
    with open(kept, "rb") as f:
        return f.read()


WEBP_SETTINGS = ["-quiet", "-lossless", "-exact", "-z", "9", "-metadata", "none"]


def webp_of_png(cwebp, cache, data):
    """The PNG's pixels as lossless WebP, or the PNG itself where the WebP is no smaller."""
    # The settings are in the key: other settings make other files.
    key = hashlib.sha256(data + json.dumps(WEBP_SETTINGS).encode()).hexdigest()
    webp = converted(cache, key, data, "in.png", "out.webp",
                     lambda source, out: run([cwebp] + WEBP_SETTINGS + [source, "-o", out]))
    return webp if len(webp) < len(data) else data


# The sounds the page plays as Opus in Ogg, and how: the game's own MP3 and M4A files stay in the
# bundles' "mp3" forms for a browser without Opus. The music (soft synthesised loops, mono, almost
# nothing above 8 kHz, 2.3 MB as MP3 and so most of the page's sound) at 20 kbps nominal: the encoder's
# VBR spends about 26 kbps on these tracks, a quarter of the MP3's bytes, and the decoded tracks agree
# with the MP3's samples at about 18 dB signal to noise. From 21 kbps nominal the encoder's VBR jumps:
# 44% more bytes for 3.6 dB, which would take the first visit over 6 MB. The effects are short
# clicks and splashes, where a sharp attack is the whole sound: 32 kbps, still a third of their bytes.
SOUNDS = [
    (["*BgSound.mp3"], ["-b:a", "20k"]),
    (["*.mp3", "*.m4a"], ["-b:a", "32k"]),
]
OPUS_SETTINGS = ["-c:a", "libopus", "-vbr", "on", "-compression_level", "10", "-application", "audio", "-ac", "1"]


def opus_rate(name):
    """The bit rate settings of the sound `name` as Opus, or None for a file that is no sound."""
    for patterns, rate in SOUNDS:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            return rate
    return None


def opus_of_sound(ffmpeg, cache, data, rate):
    """The sound as Opus in Ogg: the same samples end to end (the Ogg stream's pre-skip and last
    granule trim the codec's delay and padding), so a loop stays seamless."""
    settings = OPUS_SETTINGS + rate
    key = hashlib.sha256(data + json.dumps(settings).encode()).hexdigest()
    # Bit-exact: the same sound gives the same bytes (the Ogg serial number is not random), so an
    # unchanged build keeps its bundle names and the players' caches.
    return converted(cache, key, data, "in", "out.opus",
                     lambda source, out: run([ffmpeg, "-loglevel", "error", "-y", "-i", source, "-map", "0:a",
                                              "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a",
                                              "+bitexact"] + settings + ["-f", "ogg", out]))


def origin_of(url):
    if not url:
        return ""
    parts = urllib.parse.urlsplit(url)
    if parts.scheme not in ("http", "https") or not parts.netloc or any(c in url for c in "\"'<> ;"):
        raise SystemExit("make_site.py: the analytics endpoint must be a plain http(s) URL: %r" % url)
    return "%s://%s" % (parts.scheme, parts.netloc)


def packed_pictures(assets):
    """The pictures the atlas index serves from its pages: the page never asks for them one by one."""
    packed = set()
    index = os.path.join(assets, "atlas_index.txt")
    if os.path.isfile(index):
        with open(index) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 5 and fields[0] != "page":
                    packed.add(fields[4])
    return packed


def write_pack(out, stem, contents):
    """One bundle's files end to end; returns its entry for assets.json."""
    body = b"".join(data for _, data in contents)
    # Named by their bytes: a worker of an older version never caches a newer bundle as its own.
    file = "%s.%s.pack" % (stem, hashlib.sha256(body).hexdigest()[:12])
    with open(os.path.join(out, file), "wb") as f:
        f.write(body)
    entries = []
    offset = 0
    for name, data in contents:
        entries.append([name, offset, len(data)])
        offset += len(data)
    return {"file": file, "bytes": offset, "files": entries}


def write_bundles(ffmpeg, cwebp, cache, assets, out):
    """Writes the bundles and assets.json; returns the bundles' file names."""
    packed = packed_pictures(assets)
    names = sorted(n for n in os.listdir(assets)
                   if os.path.isfile(os.path.join(assets, n)) and n not in packed)
    originals = {}
    for name in names:
        with open(os.path.join(assets, name), "rb") as f:
            originals[name] = f.read()
    pngs = [n for n in names if png_size(originals[n])]
    sounds = [n for n in names if opus_rate(n)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        webps = dict(zip(pngs, pool.map(lambda n: webp_of_png(cwebp, cache, originals[n]), pngs)))
        opus = dict(zip(sounds, pool.map(lambda n: opus_of_sound(ffmpeg, cache, originals[n], opus_rate(n)), sounds)))
    index = {"bundles": [], "sizes": {}}
    files = []
    for bundle, _ in BUNDLES:
        mine = [n for n in names if bundle_of(n) == bundle]

        def form(pictures, tracks):
            return [(n, pictures.get(n, tracks.get(n, originals[n]))) for n in mine]

        entry = {"name": bundle}
        entry.update(write_pack(out, "bundle-" + bundle, form(webps, opus)))
        files.append(entry["file"])
        # Only the forms that differ from the first: a browser lacking WebP or Opus takes the one
        # without what it lacks (apps/web/page/loader.js).
        has_webp = any(webps.get(n, originals[n]) is not originals[n] for n in mine)
        has_opus = any(n in opus for n in mine)
        forms = {}
        if has_webp:
            forms["png"] = form({}, opus)
        if has_opus:
            forms["mp3"] = form(webps, {})
        if has_webp and has_opus:
            forms["png-mp3"] = form({}, {})
        if forms:
            entry["forms"] = {}
        for key, contents in forms.items():
            entry["forms"][key] = write_pack(out, "bundle-%s-%s" % (bundle, key), contents)
            files.append(entry["forms"][key]["file"])
        for name in mine:
            size = png_size(originals[name]) or jpeg_size(originals[name])
            if bundle != BUNDLES[0][0] and size:
                index["sizes"][name] = size
        index["bundles"].append(entry)
    with open(os.path.join(out, "assets.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    return files


def write_icons(ffmpeg, assets, out):
    picture = os.path.join(assets, ICON_PICTURE)
    for size in ICON_SIZES:
        inner = size * 7 // 8
        run([ffmpeg, "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "color=c=%s:s=%dx%d" % (ICON_BACKGROUND, size, size), "-i", picture, "-filter_complex",
             "[1:v]scale=%d:%d:force_original_aspect_ratio=decrease[p];"
             "[0:v][p]overlay=(W-w)/2:(H-h)/2:format=auto" % (inner, inner),
             "-frames:v", "1", "-pix_fmt", "rgb24", os.path.join(out, "icon-%d.png" % size)])
    # Browsers ask for /favicon.ico wherever a document names no icon (a picture opened on its own, say).
    run([ffmpeg, "-loglevel", "error", "-y", "-i", os.path.join(out, "icon-%d.png" % ICON_SIZES[0]),
         "-vf", "scale=48:48,format=rgba", "-c:v", "png", os.path.join(out, FAVICON)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--ffmpeg", default="ffmpeg")
    parser.add_argument("--cwebp", default="cwebp")
    parser.add_argument("--cache", default=None, help="where WebP pictures and Opus music are kept between builds")
    parser.add_argument("--analytics", default="", help="analytics collection base; empty keeps it off")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    # Bundles of an earlier build would stay on the server (and in the folder) under their old names.
    for name in os.listdir(args.out):
        if name.startswith("bundle-") and name.endswith(".pack"):
            os.remove(os.path.join(args.out, name))
    for name in GAME_FILES:
        shutil.copyfile(os.path.join(args.game, name), os.path.join(args.out, name))
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(args.page, name), os.path.join(args.out, name))
    html = os.path.join(args.out, "index.html")
    with open(html) as f:
        text = f.read()
    with open(html, "w") as f:
        f.write(text.replace("@CONNECT_EXTRA@", origin_of(args.analytics)).replace("@ANALYTICS@", args.analytics))
    cache = args.cache or os.path.join(args.out, os.pardir, "webp-cache")
    bundles = write_bundles(args.ffmpeg, args.cwebp, cache, args.assets, args.out)
    write_icons(args.ffmpeg, args.assets, args.out)

    icons = ["icon-%d.png" % s for s in ICON_SIZES] + [FAVICON]
    served = PAGE_FILES + GAME_FILES + ["assets.json"] + bundles + icons
    digest = hashlib.sha256()
    for name in served:
        with open(os.path.join(args.out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    # The shell is cached at install; the game and its bundle are cached as the page fetches them.
    shell = ["./"] + [n for n in served if n not in GAME_FILES and n != "assets.json" and n not in bundles]
    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    version = digest.hexdigest()[:16]
    worker = worker.replace("@VERSION@", version).replace("@SHELL@", json.dumps(shell))
    with open(os.path.join(args.out, "sw.js"), "w") as f:
        f.write(worker)
    # The page names its version too (after the hash, which covers the page as it was before).
    with open(html) as f:
        text = f.read()
    with open(html, "w") as f:
        f.write(text.replace("@VERSION@", version))
    return 0


if __name__ == "__main__":
    sys.exit(main())
