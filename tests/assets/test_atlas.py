"""The atlas pages: every packed picture is on its page, pixel for pixel, with an edge of its own."""
import os
import unittest

import support

import pack_atlases


def read_index(path):
    """{page: (w, h)} and {picture: (page, x, y, w, h)} from an index file."""
    pages, pictures, page = {}, {}, None
    with open(path) as f:
        for line in f:
            if line.startswith("page "):
                parts = line.split()
                page = parts[1]
                pages[page] = (int(parts[2]), int(parts[3]))
            else:
                parts = line.rstrip("\n").split(" ", 4)
                pictures[parts[4]] = (page,) + tuple(int(v) for v in parts[:4])
    return pages, pictures


class LayoutTest(unittest.TestCase):
    def test_pictures_on_a_page_never_overlap_even_with_their_edges(self):
        for file, w, h, placed in pack_atlases.layout():
            with self.subTest(page=file):
                self.assertLessEqual(max(w, h), pack_atlases.PAGE_LIMIT)
                e = pack_atlases.EDGE
                boxes = [(x - e, y - e, x + pw + e, y + ph + e) for _, x, y, pw, ph in placed]
                for a, b, c, d in boxes:
                    self.assertTrue(a >= 0 and b >= 0 and c <= w and d <= h)
                for i, p in enumerate(boxes):
                    for q in boxes[i + 1:]:
                        self.assertFalse(p[0] < q[2] and q[0] < p[2] and p[1] < q[3] and q[1] < p[3], (p, q))

    def test_a_page_overflow_starts_a_new_page(self):
        pictures = [(n, 60, 60) for n in "abcde"]
        pages = pack_atlases.shelf_pack(pictures, limit=130, edge=2)
        self.assertEqual([len(p[2]) for p in pages], [4, 1])
        self.assertEqual([p[2][1][1:3] for p in pages[:1]], [(66, 2)])
        self.assertEqual(pages[0][:2], (128, 128))

    def test_pictures_go_by_the_scene_family_that_loads_them_and_the_rest_by_section(self):
        scenes = {"Dog_Sad_Bath_Animation1.png": frozenset({"dog bath"}),
                  "home_bath_ipad.png": frozenset({"dog bath", "cat bath"}),
                  "cat_mask1_bath_ipad.png": frozenset({"cat bath"}),
                  "dog_body_ipad.png": frozenset({"dog salon", "dog dress-up"}),
                  "play_portrait.png": frozenset({"splash"})}
        cases = [("Dog_Sad_Bath_Animation1.png", "bath"),
                 ("home_bath_ipad.png", "bath"),
                 ("cat_mask1_bath_ipad.png", "bath"),
                 ("dog_body_ipad.png", "dressup_and_salon"),
                 ("play_portrait.png", "splash"),
                 ("dog_dress_character_ipad1.png", "later_wardrobe")]
        entries = {n: e for n, e, _ in support.manifest.all_files()}
        for name, group in cases:
            self.assertEqual(pack_atlases.group_of(name, entries[name], scenes), group, name)
        split = {"bath"}
        self.assertEqual(pack_atlases.group_of("cat_mask1_bath_ipad.png", entries["cat_mask1_bath_ipad.png"],
                                               scenes, split), "bath_cat")
        self.assertEqual(pack_atlases.group_of("home_bath_ipad.png", entries["home_bath_ipad.png"], scenes, split),
                         "bath", "both pets load it")

    def test_the_scene_table_names_only_pictures_of_the_asset_list(self):
        known = set(support.picture_names())
        table = pack_atlases.scene_table()
        self.assertGreater(len(table), 100)
        self.assertEqual(sorted(set(table) - known), [])

    def test_full_screen_pictures_and_backdrops_stay_single(self):
        for n, e, _ in support.manifest.all_files():
            if e.size == "background" or n.endswith(".jpg") or e.is_sound:
                self.assertIsNone(pack_atlases.group_of(n, e, {n: frozenset({"home"})}), n)


class PagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = support.asset_dir()
        cls.pages, cls.pictures = read_index(os.path.join(cls.dir, pack_atlases.INDEX))

    def test_the_index_lists_every_packed_picture_at_its_table_size(self):
        expected = {n: (w, h) for g in pack_atlases.groups().values() for n, w, h in g}
        self.assertEqual(sorted(self.pictures), sorted(expected))
        for name, (page, _, _, w, h) in self.pictures.items():
            self.assertEqual((w, h), expected[name], name)
            self.assertIn(page, self.pages)

    def test_every_picture_is_on_its_page_pixel_for_pixel_with_its_edge_repeated(self):
        from PIL import Image, ImageChops

        e = pack_atlases.EDGE
        for file, size in self.pages.items():
            with Image.open(os.path.join(self.dir, file)) as page:
                page = page.convert("RGBA")
            self.assertEqual(page.size, size, file)
            for name, (pf, x, y, w, h) in self.pictures.items():
                if pf != file:
                    continue
                with self.subTest(picture=name):
                    with Image.open(os.path.join(self.dir, name)) as single:
                        single = single.convert("RGBA")
                    region = page.crop((x, y, x + w, y + h))
                    self.assertIsNone(ImageChops.difference(region, single).getbbox())
                    framed = page.crop((x - e, y - e, x + w + e, y + h + e))
                    for px, py in ((0, 0), (w + 2 * e - 1, h + 2 * e - 1), (e + w // 2, 0), (0, e + h // 2)):
                        sx, sy = min(max(px - e, 0), w - 1), min(max(py - e, 0), h - 1)
                        self.assertEqual(framed.getpixel((px, py)), single.getpixel((sx, sy)), (px, py))


if __name__ == "__main__":
    unittest.main()
