"""The generated files: all there, all decodable, and pictures that replace one another
on one sprite all of one size (a picture change keeps the sprite's rectangle)."""
import os
import re
import unittest

import support
from snugart import manifest
from snugart.sizes import SIZES

# Pictures the game swaps on one sprite, by name; kept apart from the size table on
# purpose, so a size row moved to the wrong family shows up here.
SPRITE_GROUPS = [
    r"^sound(off)?_ipad\.png$", r"^sound(on|off)_bath_ipad\.png$", r"^play_sound(off)?_ipad\.png$",
    r"^dressup_sound(off)?_ipad\.png$", r"^mainbg[12]_ipad\.png$", r"^cat[12]_ipad\.png$", r"^dog[12]_ipad\.png$",
    r"^Dog_\w+_Bath_Animation\d\.png$", r"^Cat_\w+_Bath_Animation\d\.png$", r"^Cat_(Dry|Wet)_Hair_bath_ipad\.png$",
    r"^dog_mask[12]_bath_ipad\.png$", r"^cat_mask[12]_bath_ipad\.png$",
    r"^(dog_face_ipad|Dog_\w+_Play_Animation\d)\.png$", r"^(cat_face_ipad|Cat_\w+_Play_Animation\d)\.png$",
    r"^(cat_hair_ipad|Character_Hair\d+_ipad|(cat|dog)_CurltHair_ipad|Character_CurlyHair\d+_ipad"
    r"|cat_Blow_Animation\d_ipad|Color\d+_Blow_Animation\d_ipad)\.png$",
    r"^((cat|dog)_shorthair_ipad|Short_Hair\d+_ipad)\.png$", r"^star_animation[12]\.png$",
    r"^Shower_Animation\d+_ipad\.png$", r"^(dressup_bg_ipad\.png|Background\d+_character_ipad\.jpg)$",
    r"^dog_dress_character_ipad\d+\.png$", r"^dress_character_ipad\d+\.png$",
    r"^(dog_sunglass_character_ipad\d+|sunglass\d+_character_ipad)\.png$",
    r"^(dog_)?toy\d+_character_ipad\.png$", r"^(dog_)?shoes\d+_character_ipad\.png$",
    r"^(dog_)?(hairband\d+_pannel_ipad|sunglass\d+_pannel_ipad|sunglass_pannel_ipad\d+|dress_pannel_ipad\d+)\.png$"
    r"|^Background\d+_pannel_ipad\.png$", r"^dressup_(up|down)_ipad\.png$",
]


class GeneratedTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = support.asset_dir()
        cls.sizes = {}
        for n in support.picture_names():
            p = os.path.join(cls.dir, n)
            if os.path.exists(p):
                cls.sizes[n] = support.picture_size(p)

    def test_every_listed_file_is_generated_and_nothing_half_written(self):
        present = set(os.listdir(self.dir))
        self.assertEqual(sorted(set(manifest.names()) - present), [])
        self.assertEqual(sorted(n for n in present if n.startswith(".tmp-")), [])

    def test_every_picture_decodes_at_its_table_size(self):
        for n, e, _ in manifest.all_files():
            if e.is_sound:
                continue
            with self.subTest(name=n):
                w, h = self.sizes[n]
                self.assertGreater(w * h, 0)
                self.assertEqual((w, h), SIZES[e.size])

    def test_every_sound_decodes(self):
        for n in support.sound_names():
            with self.subTest(name=n):
                samples = support.decode_sound(os.path.join(self.dir, n))
                self.assertGreater(len(samples), support.RATE // 20)
                self.assertGreater(max(abs(s) for s in samples), 1000)

    def test_pictures_that_replace_one_another_share_one_size(self):
        names = list(self.sizes)
        for pattern in SPRITE_GROUPS:
            rx = re.compile(pattern)
            group = [n for n in names if rx.match(n)]
            with self.subTest(group=pattern):
                self.assertGreaterEqual(len(group), 2)
                self.assertEqual(len({self.sizes[n] for n in group}), 1,
                                 {n: self.sizes[n] for n in group})

    def test_the_cream_brush_is_an_opaque_disc_with_a_soft_rim(self):
        import cairo

        s = cairo.ImageSurface.create_from_png(os.path.join(self.dir, "Accesory_Color_Show.png"))
        w, h, stride, data = s.get_width(), s.get_height(), s.get_stride(), s.get_data()

        def a(x, y):
            return data[y * stride + x * 4 + 3]

        self.assertEqual(a(w // 2, h // 2), 255)
        self.assertEqual(a(0, 0), 0)
        self.assertEqual(a(w - 1, h - 1), 0)
        rim = a(w // 2, 1)
        self.assertTrue(0 <= rim < 128, rim)


if __name__ == "__main__":
    unittest.main()
