"""How the pictures look where it matters: the mane stays on the screen at its longest,
and a cream is thick lather, not a film."""
import math
import os
import re
import unittest

import support
from snugart import manifest, pets
from snugart.layout_data import CAT_ENDS, ROOTS
from snugart.paint import Scene

LONG_STRANDS = re.compile(r"^(cat_hair_ipad|Character_Hair\d+_ipad|(cat|dog)_CurltHair_ipad|Character_CurlyHair\d+_ipad"
                          r"|cat_Blow_Animation\d_ipad|Color\d+_Blow_Animation\d_ipad)\.png$")
OIL_LONGEST = 1.5
WINDOW_TOP = 768


def alpha_of(path):
    import cairo

    s = cairo.ImageSurface.create_from_png(path)
    w, h, stride, data = s.get_width(), s.get_height(), s.get_stride(), bytes(s.get_data())
    return w, h, lambda x, y: data[y * stride + x * 4 + 3], lambda x, y: tuple(data[y * stride + x * 4 + k]
                                                                             for k in (2, 1, 0))


class ManeTest(unittest.TestCase):
    def test_every_long_strand_at_the_oils_longest_ends_inside_the_window(self):
        # The sprite's box, whatever way the lock is turned, from the highest root of either pet.
        highest = max(y for _, y in list(ROOTS) + list(CAT_ENDS.values()))
        d = support.asset_dir()
        names = [n for n in manifest.names() if LONG_STRANDS.match(n)]
        self.assertGreater(len(names), 100)
        for n in names:
            w, h, a, _ = alpha_of(os.path.join(d, n))
            with self.subTest(name=n):
                reach = math.hypot(h * OIL_LONGEST, w / 2)
                self.assertLessEqual(highest + reach, WINDOW_TOP)
                # The lock fills the picture's height (its scale is its visible length) ...
                top = next(y for y in range(h) if any(a(x, y) > 40 for x in range(w)))
                self.assertLess(top, 0.1 * h)
                # ... and the root sits on the middle of the bottom edge.
                bottom = [x for x in range(w) if a(x, h - 1) > 40]
                self.assertTrue(bottom and abs((bottom[0] + bottom[-1]) / 2 - w / 2) <= 4, bottom)

    def test_a_straight_lock_is_outlined_in_ink(self):
        w, h, a, col = alpha_of(os.path.join(support.asset_dir(), "Character_Hair12_ipad.png"))
        y = h // 2
        row = [x for x in range(w) if a(x, y) > 200]
        # The pale snow dye still has a dark edge at both sides of the lock.
        for x in (row[0], row[-1]):
            self.assertLess(sum(col(x, y)) / 3, 150, (x, col(x, y)))


class LatherTest(unittest.TestCase):
    def head_pixels(self, pet, size, step=3):
        """Mask picture pixels over the pet's forehead, cheeks and crown, eyes and mouth left out."""
        w, h = size
        hx, hy = pets.BATH_HEAD[pet]
        mx, my = pets.BATH_MASK_AT[pet]
        s = pets.BATH_S
        out = []
        for py in range(0, h, step):
            for px in range(0, w, step):
                # The head point under this picture pixel, head units, y down.
                x = (mx - w / 2 + px - hx) / s
                y = (Scene.y(my + h / 2) + py - Scene.y(hy)) / s
                if (x / 150) ** 2 + (y / 140) ** 2 <= 1 and not pets._cleared(x, y, grow=14):
                    out.append((px, py))
        return out

    def test_each_cream_is_an_opaque_lather_over_the_pet(self):
        d = support.asset_dir()
        means = {}
        for pet in ("dog", "cat"):
            for n in (1, 2):
                name = "%s_mask%d_bath_ipad.png" % (pet, n)
                w, h, a, col = alpha_of(os.path.join(d, name))
                area = self.head_pixels(pet, (w, h))
                with self.subTest(name=name):
                    self.assertGreater(len(area), 1000)
                    opaque = sum(1 for p in area if a(*p) >= 240)
                    self.assertGreaterEqual(opaque / len(area), 0.97)
                    self.assertEqual(a(0, 0), 0)
                    self.assertEqual(a(w - 1, h - 1), 0)
                means[(pet, n)] = [sum(col(*p)[k] for p in area) / len(area) for k in range(3)]
        for pet in ("dog", "cat"):
            # Two creams a child tells apart at a glance.
            with self.subTest(pet=pet):
                self.assertGreater(max(abs(p - q) for p, q in zip(means[(pet, 1)], means[(pet, 2)])), 60)

    def test_the_lather_ends_in_scallops_not_a_straight_line(self):
        d = support.asset_dir()
        for name in ("dog_mask1_bath_ipad.png", "dog_mask2_bath_ipad.png", "cat_mask1_bath_ipad.png",
                     "cat_mask2_bath_ipad.png"):
            w, h, a, _ = alpha_of(os.path.join(d, name))
            with self.subTest(name=name):
                # No row where the lather stops along a long straight run.
                longest = 0
                for y in range(h - 1):
                    run = 0
                    for x in range(w):
                        if a(x, y) > 128 and a(x, y + 1) <= 128:
                            run += 1
                            longest = max(longest, run)
                        else:
                            run = 0
                self.assertLess(longest, 40)


if __name__ == "__main__":
    unittest.main()
