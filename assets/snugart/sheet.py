"""Review pictures: the contact sheet (every picture with its name) and scene mock-ups
that place the pictures where the game puts them, for judging the art together."""
import math
import os
import subprocess

import cairo

from . import manifest, hair
from .pets import STAGE_HEAD

CELL = 150
LABEL = 34
HEAD = 56
COLS = 16


def _load(folder, name):
    path = os.path.join(folder, name)
    if name.endswith(".jpg"):
        w, h = 1024, 768
        raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "rawvideo",
                              "-pix_fmt", "bgra", "-"], check=True, capture_output=True).stdout
        s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        stride = s.get_stride()
        buf = s.get_data()
        for y in range(h):
            buf[y * stride:y * stride + w * 4] = raw[y * w * 4:(y + 1) * w * 4]
        s.mark_dirty()
        return s
    return cairo.ImageSurface.create_from_png(path)


def _checker(c, x, y, w, h, k=10):
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    c.set_source_rgb(0.93, 0.92, 0.9)
    c.paint()
    c.set_source_rgb(0.84, 0.83, 0.82)
    for j in range(int(h // k) + 1):
        for i in range(int(w // k) + 1):
            if (i + j) % 2:
                c.rectangle(x + i * k, y + j * k, k, k)
    c.fill()
    c.restore()


_EMPTY_BY_DESIGN = ("scaf0_character_ipad.png", "shoes0_character_ipad.png", "sunglass0_character_ipad.png",
                    "dress_character_ipad1.png")


def contact_sheet(folder, out):
    """Every picture of the asset list on one sheet, grouped by section, each with its name."""
    files = [(n, e) for n, e, _ in manifest.all_files() if not e.is_sound]
    sections = []
    for n, e in files:
        if not sections or sections[-1][0] != e.section:
            sections.append((e.section, []))
        sections[-1][1].append(n)
    rows = sum((len(ns) + COLS - 1) // COLS for _, ns in sections)
    W = COLS * CELL
    H = rows * (CELL + LABEL) + len(sections) * HEAD + 20
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(surf)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    y = 10
    for title, ns in sections:
        c.set_source_rgb(0.3, 0.2, 0.15)
        c.set_font_size(30)
        c.move_to(14, y + 40)
        c.show_text("%s  (%d pictures)" % (title, len(ns)))
        y += HEAD
        for i, n in enumerate(ns):
            if i and i % COLS == 0:
                y += CELL + LABEL
            x = (i % COLS) * CELL
            pic = _load(folder, n)
            pw, ph = pic.get_width(), pic.get_height()
            _checker(c, x + 4, y + 4, CELL - 8, CELL - 8)
            k = min((CELL - 12) / pw, (CELL - 12) / ph, 1.0)
            c.save()
            c.translate(x + CELL / 2 - pw * k / 2, y + CELL / 2 - ph * k / 2)
            c.scale(k, k)
            c.set_source_surface(pic, 0, 0)
            c.paint()
            c.restore()
            c.set_source_rgb(0.15, 0.15, 0.15)
            c.set_font_size(10.5)
            label = n if n not in _EMPTY_BY_DESIGN else n + " (empty)"
            _label(c, label, x + 4, y + CELL + 2, CELL - 8)
            c.set_font_size(9)
            c.set_source_rgb(0.45, 0.45, 0.5)
            c.move_to(x + 4, y + CELL + LABEL - 4)
            c.show_text("%dx%d" % (pw, ph))
        y += CELL + LABEL
    surf.write_to_png(out)
    print("contact sheet: %s (%dx%d)" % (out, W, H))


def _label(c, text, x, y, width):
    line, lines = "", []
    for ch in text:
        if c.text_extents(line + ch).x_advance > width:
            lines.append(line)
            line = ch
        else:
            line += ch
    lines.append(line)
    for k, ln in enumerate(lines[:2]):
        c.move_to(x, y + 10 + k * 11)
        c.show_text(ln)


# --------------------------------------------------------------------------------------
# Scene mock-ups: (picture, design x, design y, options).  Options: ax, ay (anchor),
# sx, sy (scale), rot (degrees clockwise), alpha (0..1).


def _roots(pet):
    from . import layout_data

    r = list(layout_data.ROOTS)
    if pet == "cat":
        r[0], r[28] = (355, 377), (674, 372)
    return r


def _strands(pet, rot=lambda i, x, y: 0.0, pic="cat_hair_ipad.png", short="cat_shorthair_ipad.png", sy=1.0):
    roots = _roots(pet)
    order = list(range(86, 95)) + list(range(0, 86))
    items = [(short, x, y, {}) for (x, y) in (roots[i] for i in order)]
    for i in order:
        x, y = roots[i]
        items.append((pic if not callable(pic) else pic(i), x, y, {"ay": 0.0, "rot": rot(i, x, y), "sy": sy}))
    return items


def _salon(pet, styled=False):
    s = [("play_bg_ipad.png", 512, 384, {})]
    s += [("comb_ipad.png", 86, 630, {}), ("blowdryer_ipad.png", 71, 540, {}), ("sciccer_ipad.png", 86, 414, {}),
          ("hairoil_ipad.png", 81, 300, {}), ("roller_ipad.png", 86, 154, {}), ("stright_ipad.png", 930, 188, {})]
    for k in range(12):
        s.append(("Color%d_ipad.png" % (k + 1), 900 + 50 * (k % 3), (655, 540, 425, 308)[k // 3], {}))
    if pet == "dog":
        s += [("dog_body_ipad.png", 510, 316, {}), ("dog_hand.png", 510, 316, {}), ("dog_face_ipad.png", 509, 265, {})]
    else:
        s += [("cat_body_ipad.png", 506, 90, {}), ("cat_face_ipad.png", 507, 270, {})]
    if styled:
        def rot(i, x, y):
            return (x - 512) * 0.55 + (20 if i % 2 else -10)

        def pic(i):
            if i % 3 == 0:
                return "Character_CurlyHair%d_ipad.png" % (1 + i % 12)
            return "Character_Hair%d_ipad.png" % (1 + i % 12) if i % 4 else "cat_hair_ipad.png"

        s += _strands(pet, rot=rot, pic=pic, sy=0.6)
    else:
        s += _strands(pet)
    s += [("star_animation1.png", 700, 620, {"z": 1})]
    s += [("play_home_ipad.png", 52, 714, {"z": 5}), ("play_sound_ipad.png", 162, 714, {"z": 5}),
          ("play_bathtub_ipad.png", 832, 709, {"sx": 1.15, "sy": 1.15, "z": 5}),
          ("play_dressup_ipad.png", 712, 709, {"sx": 1.15, "sy": 1.15, "z": 5})]
    return s


def _bath(pet, variant):
    pt = {"dog": (593, 431), "cat": (586, 411)}[pet]
    sh = {"dog": (597, 297), "cat": (587, 265)}[pet]
    mk = {"dog": (591, 480), "cat": (586, 411)}[pet]
    P = pet.capitalize()
    s = [("bg_bath_ipad.png", 512, 384, {})]
    for name, dx, dy in (("home_bath_ipad.png", -455, 340), ("soundon_bath_ipad.png", -340, 340),
                         ("hairsalon_bath_ipad.png", 340, 340), ("dressup_bath_ipad.png", 455, 340),
                         ("shower_bath_ipad.png", -455, 150), ("shampoo_bath_ipad.png", -455, -50),
                         ("towel_bath_ipad.png", -455, -270), ("cream1_bath_ipad.png", 455, 150),
                         ("cream2_bath_ipad.png", 455, -50), ("tissue_bath_ipad.png", 455, -270)):
        s.append((name, 512 + dx, 384 + dy, {"z": 5}))
    s += [("valv_bath_ipad.png", 230, 481, {"z": 5}), ("bubble_bath_ipad.png", 245, 250, {"z": 5}),
          ("bubble_bath_ipad.png", 850, 330, {"z": 5})]
    first = "%s_Normal_Bath_Animation1.png" % P
    if variant == "sad":
        first = "%s_Sad_Bath_Animation2.png" % P
    elif variant == "foam":
        first = "%s_Blow_Bath_Animation2.png" % P
    s += [(first, pt[0], pt[1], {"z": 1}), ("short_hand.png", sh[0], sh[1], {"z": 1}),
          ("Cat_Dry_Hair_bath_ipad.png" if variant != "shower" else "Cat_Wet_Hair_bath_ipad.png", 592, 599,
           {"sx": 0.9 if pet == "dog" else 1, "sy": 0.9 if pet == "dog" else 1, "z": 4})]
    if variant != "clean":
        s += [("%s_mask3_bath_ipad.png" % pet, mk[0], mk[1], {"z": 2}),
              ("%s_mask4_bath_ipad.png" % pet, mk[0], mk[1], {"z": 2})]
    if variant == "foam":
        for k, (x, y) in enumerate(((408, 538), (448, 613), (505, 652), (594, 670), (696, 652), (765, 570),
                                    (816, 514))):
            s.append(("shampoo_anim%d_bath_ipad.png" % (k + 1), x, y, {"z": 5, "alpha": 0.9}))
        s += [("hand_bath_ipad.png", 700, 560, {"z": 10}), ("shampoobotle_bath_ipad.png", 330, 560, {"rot": 45, "z": 5})]
    if variant == "shower":
        s.append(("Shower_Animation1_ipad.png", 592 if pet == "dog" else 593, 514, {"z": 10}))
    if variant == "sad":
        nd = {"dog": (606, 366), "cat": (596, 345)}[pet]
        s += [("Noisdrop_bath_ipad.png", nd[0], nd[1], {"sx": 0.25, "sy": 0.25, "z": 10}),
              ("tissue_move_bath_ipad.png", 875, 250, {"z": 10}), ("Hair_Cleaner_bath_ipad.png", 210, 231, {"z": 10})]
    if variant == "cream":
        s.append(("%s_mask1_bath_ipad.png" % pet, mk[0], mk[1], {"alpha": 0.85, "z": 2}))
    return s


def _dressup(pet):
    d = pet == "dog"
    s = [("dressup_bg_ipad.png" if d else "Background7_character_ipad.jpg", 512, 384, {}),
         ("dressup_home_ipad.png", 62, 714, {}), ("dressup_sound_ipad.png", 152 if d else 182, 714, {}),
         ("dressup_haircut_ipad.png", 962, 734, {}), ("dressup_bathroom_ipad.png", 832, 734, {})]
    for y in (530, 380, 230, 80):
        s.append(("dressup_btn_ipad.png", 102, y, {}))
    for name, dy in (("dressup_backgrounds_ipad.png", -100), ("dressup_dress_ipad.png", -230),
                     ("dressup_hat_ipad.png", 210), ("dressup_sunglass_ipad.png", 40)):
        s.append((name, 82, 384 + dy, {}))
    s.append(("dressup_pannel_ipad.png", 948, 324, {}))
    for k in range(5):
        n = ("dog_hairband%d_pannel_ipad.png" if d else "hairband%d_pannel_ipad.png") % k
        s.append((n, 955, 555 - 110 * k, {}))
    s += [("dressup_down_ipad.png", 820, 155, {}), ("dressup_base_ipad.png", 512, 54, {})]
    if d:
        s += [("dog_body_ipad.png", 510, 316, {}), ("dog_hand.png", 510, 316, {}), ("dog_face_ipad.png", 509, 265, {})]
    else:
        s += [("cat_body_ipad_dressup.png", 507, 270, {}), ("cat_dressup_hand.png", 507, 270, {}),
              ("cat_face_ipad.png", 507, 260, {})]

    def rot(i, x, y):
        return max(-150, min(150, (x - 512) * 0.9))

    s += _strands(pet, rot=rot, sy=0.45)
    if d:
        s += [("dog_dress_character_ipad5.png", 512, 96, {}), ("ClipArt_uppannel.png", 575, 710, {}),
              ("ClipArt_delete.png", 585, 710, {}), ("ClipArt_rotateleft.png", 455, 710, {}),
              ("ClipArt_rotateright.png", 705, 710, {}), ("dog_sunglass_character_ipad3.png", 512, 350, {}),
              ("dog_toy0_character_ipad.png", 770, 75, {}), ("dog_scaf0_character_ipad.png", 511, 144, {}),
              ("dog_shoes0_character_ipad.png", 510, 51, {}), ("dog_hairband4_character_ipad.png", 512, 400, {})]
    else:
        s += [("dress_character_ipad6.png", 507, 80, {}), ("sunglass4_character_ipad.png", 512, 340, {}),
              ("toy0_character_ipad.png", 770, 75, {}), ("scaf0_character_ipad.png", 460, 100, {}),
              ("shoes0_character_ipad.png", 516, 43, {}), ("hairband2_character_ipad.png", 512, 400, {"rot": -6})]
    return s


def _front():
    return {
        "splash": [("splash_tolvane_landscape.png", 512, 384, {}), ("play_portrait.png", 538, 203, {})],
        "home": [("mainbg1_ipad.png", 512, 384, {}), ("cat1_ipad.png", 200, 250, {"sx": 0.8, "sy": 0.8}),
                 ("dog1_ipad.png", 850, 565, {"sx": 0.8, "sy": 0.8}), ("sound_ipad.png", 927, 294, {}),
                 ("start_ipad.png", 772, 204, {})],
        "home2": [("mainbg2_ipad.png", 512, 384, {}), ("cat2_ipad.png", 200, 250, {"sx": 0.8, "sy": 0.8}),
                  ("dog2_ipad.png", 850, 565, {"sx": 0.8, "sy": 0.8}), ("soundoff_ipad.png", 927, 294, {}),
                  ("start_ipad.png", 772, 204, {})],
        "choice": [("bg_ipad.png", 512, 384, {}), ("home_ipad.png", 652, 664, {}), ("sound_ipad.png", 892, 634, {}),
                   ("cat2_ipad.png", 250, 420, {}), ("dog1_ipad.png", 750, 395, {})],
    }


def scenes():
    out = dict(_front())
    for pet in ("dog", "cat"):
        out["salon_" + pet] = _salon(pet)
        out["salon_styled_" + pet] = _salon(pet, styled=True)
        for v in ("rest", "foam", "shower", "sad", "cream", "clean"):
            out["bath_%s_%s" % (v, pet)] = _bath(pet, v)
        out["dressup_" + pet] = _dressup(pet)
    return out


def compose(folder, items, boxes=False):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1024, 768)
    c = cairo.Context(surf)
    c.set_source_rgb(0, 0, 0)
    c.paint()
    cache = {}
    items = sorted(items, key=lambda it: it[3].get("z", 0))
    for name, x, y, o in items:
        if name not in cache:
            if not os.path.exists(os.path.join(folder, name)):
                continue
            cache[name] = _load(folder, name)
        pic = cache[name]
        w, h = pic.get_width(), pic.get_height()
        c.save()
        c.translate(x, 768 - y)
        c.rotate(math.radians(o.get("rot", 0.0)))
        c.scale(o.get("sx", 1.0), o.get("sy", 1.0))
        c.translate(-w * o.get("ax", 0.5), -h * (1 - o.get("ay", 0.5)))
        c.set_source_surface(pic, 0, 0)
        c.paint_with_alpha(o.get("alpha", 1.0))
        if boxes:
            c.rectangle(0, 0, w, h)
            c.set_source_rgba(1, 0, 0, 0.5)
            c.set_line_width(1)
            c.stroke()
        c.restore()
    return surf


def previews(folder, out):
    os.makedirs(out, exist_ok=True)
    for name, items in scenes().items():
        compose(folder, items).write_to_png(os.path.join(out, name + ".png"))
    print("previews in", out)
