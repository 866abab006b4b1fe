"""The scanner that finds asset names in the game's C++ code."""
import os
import tempfile
import unittest

import support  # noqa: F401  (puts the generator on the path)
import scan_names
from snugart import manifest


class LiteralsTest(unittest.TestCase):
    CASES = [
        ('auto a = "bg_ipad.png";', ["bg_ipad.png"]),
        ('f("girl " "hair.png");', ["girl hair.png"]),
        ('f("girl "\n   /* joined */ "hair.png");', ["girl hair.png"]),
        ('// "commented.png"\nx = 1;', []),
        ('/* "block.png" */ x = "a.mp3";', ["a.mp3"]),
        ("char q = '\"'; s = \"q.png\";", ["q.png"]),
        ("int n = 1'000; s = \"n.png\";", ["n.png"]),
        ('s = R"x(raw "quoted".png)x";', ['raw "quoted".png']),
        ('s = u8"Shower_Animation%d_ipad.png";', ["Shower_Animation%d_ipad.png"]),
        ('s = "assets/sub/dir.jpg";', ["dir.jpg"]),
        ('s = ".png"; t = "bg.PNG"; u = "x.png.txt";', []),
        ('a("one.png"); b("two.m4a");', ["one.png", "two.m4a"]),
    ]

    def test_cases(self):
        for src, want in self.CASES:
            with self.subTest(src=src):
                self.assertEqual(scan_names.asset_literals(src), want)


class ReferencesTest(unittest.TestCase):
    CASES = [
        ('f("Color" + std::to_string(colour) + "_ipad.png");', [("pattern", "Color%d_ipad.png")]),
        ('t = "Short_Hair" + number + "_ipad.png";', [("pattern", "Short_Hair%d_ipad.png")]),
        ('{"dog_hairband", "_pannel_ipad.png", 0, 19},', [("range", "dog_hairband%d_pannel_ipad.png", 0, 19)]),
        ('{"dog_dress_pannel_ipad", ".png", 1, 20},', [("range", "dog_dress_pannel_ipad%d.png", 1, 20)]),
        ('{"sunglass", "_character_ipad.png"},', [("pattern", "sunglass%d_character_ipad.png")]),
        ('p = "x";\nf(prefix + std::to_string(k) + "_ipad.png");', [("suffix", "_ipad.png")]),
        ('if (name.ends_with(".png")) {}', []),
    ]

    def test_cases(self):
        for src, want in self.CASES:
            with self.subTest(src=src):
                self.assertEqual(scan_names.asset_references(src), want)


class CheckTest(unittest.TestCase):
    def _check(self, src, available):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "salon"))
            with open(os.path.join(d, "salon", "x.cpp"), "w") as f:
                f.write(src)
            return scan_names.check([d], set(available), manifest.family_of)

    def test_known_family_needs_its_whole_range(self):
        all_frames = ["Shower_Animation%d_ipad.png" % i for i in range(1, 36)]
        self.assertEqual(self._check('s = "Shower_Animation%d_ipad.png";', all_frames), [])
        problems = self._check('s = "Shower_Animation%d_ipad.png";', all_frames[:-1])
        self.assertEqual(len(problems), 1)
        self.assertIn("Shower_Animation35_ipad.png", problems[0][2])

    def test_width_flags_and_two_numbers(self):
        blow = ["Color%d_Blow_Animation%d_ipad.png" % (c, k) for c in range(1, 19) for k in range(1, 5)]
        self.assertEqual(self._check('s = "Color%02d_Blow_Animation%d_ipad.png";', blow), [])
        self.assertEqual(len(self._check('s = "Color%d_Blow_Animation%d_ipad.png";', blow[1:])), 1)

    def test_unknown_pattern_must_match_something(self):
        self.assertEqual(self._check('s = "%s_Bath_Animation1.png";', ["Dog_Sad_Bath_Animation1.png"]), [])
        self.assertEqual(len(self._check('s = "nothing%d.png";', ["bg_ipad.png"])), 1)

    def test_table_rows_need_every_number_of_their_range(self):
        panel = ["dog_hairband%d_pannel_ipad.png" % i for i in range(0, 20)]
        self.assertEqual(self._check('{"dog_hairband", "_pannel_ipad.png", 0, 19}', panel), [])
        problems = self._check('{"dog_hairband", "_pannel_ipad.png", 0, 20}', panel)
        self.assertEqual(len(problems), 1)
        self.assertIn("dog_hairband20_pannel_ipad.png", problems[0][2])

    def test_names_built_by_concatenation_use_the_family_range(self):
        cans = ["Color%d_ipad.png" % i for i in range(1, 19)]
        self.assertEqual(self._check('s = "Color" + std::to_string(n) + "_ipad.png";', cans), [])
        self.assertEqual(len(self._check('s = "Colour" + std::to_string(n) + "_ipad.png";', cans)), 1)

    def test_an_ending_alone_must_end_some_file(self):
        self.assertEqual(self._check('f(prefix + std::to_string(k) + "_ipad.png");', ["bg_ipad.png"]), [])
        self.assertEqual(len(self._check('f(prefix + std::to_string(k) + "_ipod.png");', ["bg_ipad.png"])), 1)

    def test_plain_names(self):
        self.assertEqual(self._check('s = "girl hair.png";', ["girl hair.png"]), [])
        self.assertEqual(len(self._check('s = "girl_hair.png";', ["girl hair.png"])), 1)

    def test_no_sources_is_no_problem(self):
        self.assertEqual(scan_names.check(["/nonexistent/game"], set(), manifest.family_of), [])


if __name__ == "__main__":
    unittest.main()
