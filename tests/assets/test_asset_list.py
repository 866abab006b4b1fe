"""The asset list itself: names, numbered families and size rows."""
import unittest

import support
from snugart import manifest
from snugart.sizes import SIZES


class AssetListTest(unittest.TestCase):
    def test_names_are_unique(self):
        names = manifest.names()
        self.assertEqual(len(names), len(set(names)))

    def test_every_picture_has_a_size_row_and_no_sound_has_one(self):
        for e in manifest.ENTRIES:
            with self.subTest(pattern=e.pattern):
                if e.is_sound:
                    self.assertIsNone(e.size)
                else:
                    self.assertIn(e.size, SIZES)

    def test_every_size_row_is_used(self):
        used = {e.size for e in manifest.ENTRIES}
        self.assertEqual(sorted(set(SIZES) - used), [])

    # Names the game spells unusually; losing one breaks a scene without any error.
    TRICKY = ["girl hair.png", "splash_tolvane_landscape.png", "Accesory_Color_Show.png", "sciccer_ipad.png",
              "shamppoodrop_bath_ipad.png", "Noisdrop_bath_ipad.png", "cat_CurltHair_ipad.png", "stright_ipad.png",
              "Wierd_dog.mp3", "sprey.m4a", "CSC.m4a", "Background1_character_ipad.jpg", "dressup_pannel_ipad.png"]

    def test_unusual_spellings_are_kept(self):
        names = set(manifest.names())
        for n in self.TRICKY:
            with self.subTest(name=n):
                self.assertIn(n, names)

    FAMILIES = [
        ("Shower_Animation%d_ipad.png", [range(1, 36)]),
        ("hairband%d_character_ipad.png", [range(1, 20)]),
        ("dog_hairband%d_pannel_ipad.png", [range(0, 20)]),
        ("dog_sunglass_character_ipad%d.png", [range(0, 20)]),
        ("dress_character_ipad%d.png", [range(1, 21)]),
        ("Background%d_character_ipad.jpg", [range(1, 21)]),
        ("Color%d_Blow_Animation%d_ipad.png", [range(1, 19), range(1, 5)]),
        ("Character_CurlyHair%d_ipad.png", [range(1, 19)]),
        ("shampoo_anim%d_bath_ipad.png", [range(1, 8)]),
    ]

    def test_numbered_families_cover_their_ranges(self):
        for pattern, ranges in self.FAMILIES:
            with self.subTest(pattern=pattern):
                e = manifest.family_of(pattern)
                self.assertIsNotNone(e)
                self.assertEqual([list(r) for r in e.ranges], [list(r) for r in ranges])

    def test_counts(self):
        self.assertEqual(len(support.sound_names()), 22)
        self.assertEqual(len(support.picture_names()), 604)


if __name__ == "__main__":
    unittest.main()
