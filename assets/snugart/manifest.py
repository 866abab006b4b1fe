"""The game's asset list: every picture and sound file the game names.

Each entry is a file name or a printf-style numbered pattern with the range of
each number, the size-table row its pictures use (sizes.py), the drawing or
synthesis function that makes it ("module:function" plus fixed arguments), and
the contact-sheet section it belongs to.  The drawing modules are imported only
when a file is made, so this list stays cheap to read for tests and tools.
"""
import importlib
import itertools
import re

from .sizes import SIZES


class Entry:
    __slots__ = ("pattern", "ranges", "size", "maker", "args", "section")

    def __init__(self, pattern, ranges, size, maker, args=(), section=""):
        self.pattern = pattern
        self.ranges = tuple(ranges)
        self.size = size
        self.maker = maker
        self.args = tuple(args)
        self.section = section

    @property
    def is_sound(self):
        return self.pattern.endswith((".mp3", ".m4a"))

    def names(self):
        """(file name, numbers) for every file of the entry, numbers in pattern order."""
        if not self.ranges:
            return [(self.pattern, ())]
        out = []
        for nums in itertools.product(*self.ranges):
            out.append((self.pattern % nums, nums))
        return out


def r(a, b):
    """The numbers a to b, both included."""
    return range(a, b + 1)


def _front():
    s = "front"
    return [
        Entry("splash_tolvane_landscape.png", (), "background", "scenery:splash", section=s),
        Entry("play_portrait.png", (), "splash_play", "icons:big_play", ("splash",), s),
        Entry("mainbg%d_ipad.png", (r(1, 2),), "background", "scenery:home", section=s),
        Entry("cat%d_ipad.png", (r(1, 2),), "choice_cat", "pets:choice_pet", ("cat",), s),
        Entry("dog%d_ipad.png", (r(1, 2),), "choice_dog", "pets:choice_pet", ("dog",), s),
        Entry("more_ipad.png", (), "front_button", "icons:nav", ("front", "more"), s),
        Entry("sound_ipad.png", (), "front_button", "icons:nav", ("front", "sound_on"), s),
        Entry("soundoff_ipad.png", (), "front_button", "icons:nav", ("front", "sound_off"), s),
        Entry("start_ipad.png", (), "home_start", "icons:big_play", ("start",), s),
        Entry("bg_ipad.png", (), "background", "scenery:choice", section=s),
        Entry("home_ipad.png", (), "front_button", "icons:nav", ("front", "home"), s),
    ]


def _bath():
    s = "bath"
    e = [
        Entry("bg_bath_ipad.png", (), "background", "scenery:bathroom", section=s),
        Entry("home_bath_ipad.png", (), "bath_nav", "icons:nav", ("bath", "home"), s),
        Entry("soundon_bath_ipad.png", (), "bath_nav", "icons:nav", ("bath", "sound_on"), s),
        Entry("soundoff_bath_ipad.png", (), "bath_nav", "icons:nav", ("bath", "sound_off"), s),
        Entry("hairsalon_bath_ipad.png", (), "bath_nav", "icons:nav", ("bath", "salon"), s),
        Entry("dressup_bath_ipad.png", (), "bath_nav", "icons:nav", ("bath", "dressup"), s),
    ]
    for tool in ("shower", "shampoo", "towel", "cream1", "cream2", "tissue"):
        e.append(Entry(tool + "_bath_ipad.png", (), "bath_tool", "icons:bath_tool", (tool,), s))
    e += [
        Entry("shampoobotle_bath_ipad.png", (), "bath_bottle", "props:shampoo_bottle", section=s),
        Entry("shamppoodrop_bath_ipad.png", (), "bath_drop", "props:drop", ("shampoo",), s),
        Entry("hand_bath_ipad.png", (), "bath_hand", "props:rub_hand", section=s),
        Entry("Hair_Cleaner_bath_ipad.png", (), "bath_towel", "props:towel", section=s),
        Entry("Noisdrop_bath_ipad.png", (), "bath_drop", "props:drop", ("nose",), s),
        Entry("tissue_move_bath_ipad.png", (), "bath_tissue", "props:tissue", section=s),
        Entry("valv_bath_ipad.png", (), "bath_valve", "props:valve", section=s),
        Entry("bubble_bath_ipad.png", (), "bath_bubble", "props:bath_bubble", section=s),
        Entry("shampoo_anim%d_bath_ipad.png", (r(1, 7),), "bath_foam", "props:foam", section=s),
        Entry("Shower_Animation%d_ipad.png", (r(1, 35),), "shower_water", "props:shower_water", section=s),
        Entry("short_hand.png", (), "bath_paws", "pets:bath_paws", section=s),
        Entry("Cat_Dry_Hair_bath_ipad.png", (), "bath_hair", "hair:bath_cap", ("dry",), s),
        Entry("Cat_Wet_Hair_bath_ipad.png", (), "bath_hair", "hair:bath_cap", ("wet",), s),
        Entry("Accesory_Color_Show.png", (), "cream_brush", "props:brush", section=s),
        Entry("dog_mask%d_bath_ipad.png", (r(1, 4),), "dog_bath_mask", "pets:bath_mask", ("dog",), s),
        Entry("cat_mask%d_bath_ipad.png", (r(1, 4),), "cat_bath_mask", "pets:bath_mask", ("cat",), s),
    ]
    moods = {"dog": (("Normal", 2), ("Happy", 1), ("Sad", 2), ("Blow", 2)),
             "cat": (("Normal", 2), ("Happy", 1), ("Sad", 2), ("Blow", 3))}
    for pet, rows in moods.items():
        for mood, count in rows:
            e.append(Entry("%s_%s_Bath_Animation%%d.png" % (pet.capitalize(), mood), (r(1, count),),
                           pet + "_bath_pet", "pets:bath_pet", (pet, mood.lower()), s))
    return e


def _salon():
    s = "salon"
    e = [
        Entry("play_bg_ipad.png", (), "background", "scenery:salon", section=s),
        Entry("play_home_ipad.png", (), "salon_nav", "icons:nav", ("salon", "home"), s),
        Entry("play_sound_ipad.png", (), "salon_nav", "icons:nav", ("salon", "sound_on"), s),
        Entry("play_soundoff_ipad.png", (), "salon_nav", "icons:nav", ("salon", "sound_off"), s),
        Entry("play_bathtub_ipad.png", (), "salon_nav_scaled", "icons:nav", ("salon", "bath"), s),
        Entry("play_dressup_ipad.png", (), "salon_nav_scaled", "icons:nav", ("salon", "dressup"), s),
        Entry("comb_ipad.png", (), "tool_comb", "icons:salon_tool", ("comb",), s),
        Entry("blowdryer_ipad.png", (), "tool_dryer", "icons:salon_tool", ("dryer",), s),
        Entry("sciccer_ipad.png", (), "tool_scissors", "icons:salon_tool", ("scissors",), s),
        Entry("hairoil_ipad.png", (), "tool_oil", "icons:salon_tool", ("oil",), s),
        Entry("roller_ipad.png", (), "tool_roller", "icons:salon_tool", ("roller",), s),
        Entry("stright_ipad.png", (), "tool_straightener", "icons:salon_tool", ("straightener",), s),
        Entry("Color%d_ipad.png", (r(1, 18),), "dye_button", "icons:dye_can", section=s),
        Entry("dog_body_ipad.png", (), "dog_body", "pets:stage_body", ("dog", "salon"), s),
        Entry("dog_hand.png", (), "dog_body", "pets:stage_paws", ("dog",), s),
        Entry("dog_face_ipad.png", (), "dog_face", "pets:stage_face", ("dog", "neutral"), s),
        Entry("cat_body_ipad.png", (), "cat_body_salon", "pets:stage_body", ("cat", "salon"), s),
        Entry("cat_face_ipad.png", (), "cat_face", "pets:stage_face", ("cat", "neutral"), s),
        Entry("girl hair.png", (), "head_region_dog", "icons:hit_area", ("head",), s),
        Entry("Cat_Head_Crop.png", (), "head_region_cat", "icons:hit_area", ("head",), s),
        Entry("hide_dot.png", (), "touch_dot", "icons:hit_area", ("dot",), s),
        Entry("hide_dot_large.png", (), "touch_dot_large", "icons:hit_area", ("dot",), s),
        Entry("star_animation%d.png", (r(1, 2),), "star", "icons:star_sparkle", section=s),
    ]
    faces = {"dog": (("Normal", 2), ("Happy", 2), ("Sad", 2), ("Blow", 2), ("Weard", 2)),
             "cat": (("Normal", 1), ("Happy", 1), ("Sad", 2), ("Blow", 2), ("Weard", 2))}
    for pet, rows in faces.items():
        for mood, count in rows:
            e.append(Entry("%s_%s_Play_Animation%%d.png" % (pet.capitalize(), mood), (r(1, count),),
                           pet + "_face", "pets:stage_face", (pet, mood.lower()), s))
    return e


def _hair():
    s = "hair"
    return [
        Entry("cat_hair_ipad.png", (), "strand", "hair:strand", ("straight", "natural"), s),
        Entry("Character_Hair%d_ipad.png", (r(1, 18),), "strand", "hair:strand", ("straight",), s),
        Entry("cat_CurltHair_ipad.png", (), "strand", "hair:strand", ("curly", "natural"), s),
        Entry("dog_CurltHair_ipad.png", (), "strand", "hair:strand", ("curly", "natural_dog"), s),
        Entry("Character_CurlyHair%d_ipad.png", (r(1, 18),), "strand", "hair:strand", ("curly",), s),
        Entry("cat_shorthair_ipad.png", (), "short_strand", "hair:short_strand", ("natural",), s),
        Entry("dog_shorthair_ipad.png", (), "short_strand", "hair:short_strand", ("natural_dog",), s),
        Entry("Short_Hair%d_ipad.png", (r(1, 18),), "short_strand", "hair:short_strand", (), s),
        Entry("cat_Blow_Animation%d_ipad.png", (r(1, 4),), "strand", "hair:blown_strand", ("natural",), s),
        Entry("Color%d_Blow_Animation%d_ipad.png", (r(1, 18), r(1, 4)), "strand", "hair:blown_strand", (), s),
    ]


def _dressup():
    s = "dressup"
    e = [
        Entry("dressup_bg_ipad.png", (), "background", "scenery:boutique", section=s),
        Entry("Background%d_character_ipad.jpg", (r(1, 20),), "background", "scenery:backdrop", section=s),
        Entry("dressup_home_ipad.png", (), "dressup_corner", "icons:nav", ("dressup", "home"), s),
        Entry("dressup_sound_ipad.png", (), "dressup_corner", "icons:nav", ("dressup", "sound_on"), s),
        Entry("dressup_soundoff_ipad.png", (), "dressup_corner", "icons:nav", ("dressup", "sound_off"), s),
        Entry("dressup_haircut_ipad.png", (), "dressup_nav", "icons:nav", ("dressup", "salon"), s),
        Entry("dressup_bathroom_ipad.png", (), "dressup_nav", "icons:nav", ("dressup", "bath"), s),
        Entry("dressup_btn_ipad.png", (), "category_frame", "icons:category_frame", section=s),
        Entry("dressup_hat_ipad.png", (), "category_button", "icons:category", ("hat",), s),
        Entry("dressup_sunglass_ipad.png", (), "category_button", "icons:category", ("sunglasses",), s),
        Entry("dressup_dress_ipad.png", (), "category_button", "icons:category", ("dress",), s),
        Entry("dressup_backgrounds_ipad.png", (), "category_button", "icons:category", ("background",), s),
        Entry("dressup_pannel_ipad.png", (), "item_panel", "icons:item_panel", section=s),
        Entry("dressup_down_ipad.png", (), "page_arrow", "icons:page_arrow", ("down",), s),
        Entry("dressup_up_ipad.png", (), "page_arrow", "icons:page_arrow", ("up",), s),
        Entry("dressup_base_ipad.png", (), "floor", "scenery:floor", section=s),
        Entry("cat_body_ipad_dressup.png", (), "cat_body_dressup", "pets:stage_body", ("cat", "dressup"), s),
        Entry("cat_dressup_hand.png", (), "cat_body_dressup", "pets:stage_paws", ("cat",), s),
        Entry("ClipArt_uppannel.png", (), "clipart_strip", "icons:clipart", ("strip",), s),
        Entry("ClipArt_delete.png", (), "clipart_button", "icons:clipart", ("delete",), s),
        Entry("ClipArt_rotateleft.png", (), "clipart_button", "icons:clipart", ("turn_clockwise",), s),
        Entry("ClipArt_rotateright.png", (), "clipart_button", "icons:clipart", ("turn_counter",), s),
    ]
    w = "wardrobe"
    for pet, pre in (("dog", "dog_"), ("cat", "")):
        e += [
            Entry(pre + "hairband%d_pannel_ipad.png", (r(0, 19),), "panel_item", "wardrobe:panel", (pet, "hat"), w),
            Entry(("dog_sunglass_pannel_ipad%d.png" if pet == "dog" else "sunglass%d_pannel_ipad.png"),
                  (r(0, 19),), "panel_item", "wardrobe:panel", (pet, "sunglasses"), w),
            Entry(("dog_dress_pannel_ipad%d.png" if pet == "dog" else "dress_pannel_ipad%d.png"),
                  (r(1, 20),), "panel_item", "wardrobe:panel", (pet, "dress"), w),
            Entry(pre + "hairband%d_character_ipad.png", (r(1, 19),), "hat", "wardrobe:hat", (pet,), w),
            Entry(("dog_sunglass_character_ipad%d.png" if pet == "dog" else "sunglass%d_character_ipad.png"),
                  (r(0, 19),), "sunglasses", "wardrobe:sunglasses", (pet,), w),
            Entry(("dog_dress_character_ipad%d.png" if pet == "dog" else "dress_character_ipad%d.png"),
                  (r(1, 20),), pet + "_dress", "wardrobe:dress", (pet,), w),
            Entry(pre + "toy%d_character_ipad.png", (r(0, 0),), "toy", "wardrobe:toy", (pet,), w),
            Entry(pre + "scaf%d_character_ipad.png", (r(0, 0),), pet + "_scarf", "wardrobe:nothing_worn", (pet,), w),
            Entry(pre + "shoes%d_character_ipad.png", (r(0, 0),), "shoes", "wardrobe:nothing_worn", (pet,), w),
        ]
    e.append(Entry("Background%d_pannel_ipad.png", (r(1, 20),), "panel_item", "wardrobe:panel", ("any", "background"), w))
    return e


def _sounds():
    s = "sound"
    e = [
        Entry("LevelBgSound.mp3", (), None, "music:track", ("front",), s),
        Entry("BathroomBgSound.mp3", (), None, "music:track", ("bath",), s),
        Entry("HairBgSound.mp3", (), None, "music:track", ("salon",), s),
        Entry("DressupBgSound.mp3", (), None, "music:track", ("dressup",), s),
        Entry("BtnpressSound.mp3", (), None, "cues:button", section=s),
        Entry("DressUpBtn.mp3", (), None, "cues:chime", section=s),
        Entry("Shower.m4a", (), None, "cues:shower", section=s),
        Entry("HairDryer.m4a", (), None, "cues:dryer", section=s),
        Entry("Scissor.m4a", (), None, "cues:scissors", section=s),
        Entry("sprey.m4a", (), None, "cues:spray", section=s),
        Entry("CSC.m4a", (), None, "cues:styler", section=s),
    ]
    for mood in ("Normal", "Happy", "Sad", "Blow", "Wierd"):
        for pet in ("dog", "cat"):
            e.append(Entry("%s_%s.mp3" % (mood, pet), (), None, "voices:voice_for", (pet, mood.lower()), s))
    return e


def _photo():
    s = "photo"
    return [
        Entry("dressup_camera_ipad.png", (), "camera_button", "photo:camera_button", section=s),
        Entry("photo_flash.png", (), "flash", "photo:flash", section=s),
        Entry("CameraShutter.mp3", (), None, "photo:shutter", section=s),
    ]


ENTRIES = _front() + _bath() + _salon() + _hair() + _dressup() + _sounds() + _photo()

# Sounds that the game plays looping, with their exact length in samples at 44.1 kHz: a
# whole number of beats for the music, a whole number of 1024-sample AAC frames for the
# two effects (so the encoder adds no padding that would leave a gap in the loop).
LOOP_SAMPLES = {
    "LevelBgSound.mp3": 96 * 22050,
    "BathroomBgSound.mp3": 96 * 24255,
    "HairBgSound.mp3": 96 * 20672,
    "DressupBgSound.mp3": 96 * 22050,
    "Shower.m4a": 130 * 1024,
    "HairDryer.m4a": 87 * 1024,
}


def all_files():
    """Every file name, in manifest order, with its entry and numbers."""
    out = []
    for e in ENTRIES:
        for name, nums in e.names():
            out.append((name, e, nums))
    return out


def names():
    return [n for n, _, _ in all_files()]


def picture_size(name):
    for n, e, _ in all_files():
        if n == name:
            return SIZES[e.size] if e.size else None
    raise KeyError(name)


_CONVERSION = re.compile(r"%[-+ 0#]*\d*[diu]")


def pattern_regex(pattern):
    """A regex for a printf-style name pattern: each %d (with flags) matches a number."""
    pieces = _CONVERSION.split(pattern)
    return re.compile("^" + "([0-9]+)".join(re.escape(p) for p in pieces) + "$")


def family_of(pattern):
    """The entry whose pattern is this printf pattern, ignoring width flags; None if none."""
    canon = _CONVERSION.sub("%d", pattern)
    for e in ENTRIES:
        if e.ranges and e.pattern == canon:
            return e
    return None


def resolve(maker):
    mod, fn = maker.split(":")
    return getattr(importlib.import_module("snugart." + mod), fn)
