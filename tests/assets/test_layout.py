"""The picture sizes against the places the game puts them: every hit test the scenes
rely on works with these sizes.  Boxes meet when they overlap or touch, as in the game."""
import unittest

import support  # noqa: F401
from snugart import manifest


class Box:
    def __init__(self, name, x, y, scale=1.0, anchor=(0.5, 0.5)):
        w, h = manifest.picture_size(name)
        self.name = name
        self.l = x - w * scale * anchor[0]
        self.r = self.l + w * scale
        self.b = y - h * scale * anchor[1]
        self.t = self.b + h * scale

    def meets(self, o):
        return self.l <= o.r and o.l <= self.r and self.b <= o.t and o.b <= self.t

    def contains(self, x, y):
        return self.l <= x <= self.r and self.b <= y <= self.t

    def __repr__(self):
        return "%s(%g..%g, %g..%g)" % (self.name, self.l, self.r, self.b, self.t)


def menu(name, dx, dy, scale=1.0):
    return Box(name, 512 + dx, 384 + dy, scale)


class LayoutCase(unittest.TestCase):
    def assertApart(self, boxes):
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertFalse(a.meets(b), "%r meets %r" % (a, b))


class SalonTest(LayoutCase):
    HEADS = ("girl hair.png", "Cat_Head_Crop.png")

    def test_a_dryer_touch_in_the_middle_of_the_screen_is_off_the_head(self):
        dot = Box("hide_dot_large.png", 512, 384)
        for head in self.HEADS:
            with self.subTest(head=head):
                self.assertFalse(dot.meets(Box(head, 512, 459)))

    def test_a_dryer_touch_on_the_head_is_on_the_head(self):
        for head in self.HEADS:
            for x, y in ((512, 459), (400, 480), (620, 470), (512, 520)):
                with self.subTest(head=head, at=(x, y)):
                    self.assertTrue(Box("hide_dot_large.png", x, y).meets(Box(head, 512, 459)))

    def test_picking_the_dryer_by_its_icon_is_off_the_head(self):
        for head in self.HEADS:
            self.assertFalse(Box("hide_dot_large.png", 71, 540).meets(Box(head, 512, 459)))

    def test_a_cut_never_leaves_the_tip_more_than_one_step_beyond_the_finger(self):
        # A cut at distance d leaves the strand 0.1 long for every 30 units (and one more),
        # so with a short lock the new tip lies nearer the root than the finger once the
        # finger is two steps out, and never more than a tenth of the lock beyond it.
        _, length = manifest.picture_size("cat_hair_ipad.png")
        for d in range(1, length):
            if d % 30 == 0:
                continue
            tip = length * 0.1 * (d // 30 + 1)
            with self.subTest(d=d):
                self.assertLess(tip, d + length * 0.1 + 1e-9)
                if d > 60:
                    self.assertLess(tip, d)

    def test_tools_and_colours_do_not_overlap(self):
        boxes = [Box(n, x, y) for n, x, y in (("comb_ipad.png", 86, 630), ("blowdryer_ipad.png", 71, 540),
                                               ("sciccer_ipad.png", 86, 414), ("hairoil_ipad.png", 81, 300),
                                               ("roller_ipad.png", 86, 154), ("stright_ipad.png", 930, 188))]
        for k in range(12):
            boxes.append(Box("Color%d_ipad.png" % (k + 1), 900 + 50 * (k % 3), (655, 540, 425, 308)[k // 3]))
        self.assertApart(boxes)

    def test_menu_buttons_do_not_overlap(self):
        self.assertApart([menu("play_home_ipad.png", -460, 330), menu("play_sound_ipad.png", -350, 330),
                          menu("play_bathtub_ipad.png", 320, 325, 1.15), menu("play_dressup_ipad.png", 200, 325, 1.15)])

    def test_a_touch_dot_on_a_root_hits_that_strand(self):
        strand = Box("cat_hair_ipad.png", 500, 490, anchor=(0.5, 0.0))
        self.assertTrue(Box("hide_dot.png", 500, 490).meets(strand))
        self.assertFalse(Box("hide_dot.png", 540, 490).meets(strand))


class BathTest(LayoutCase):
    REST = [("home_bath_ipad.png", -455, 340), ("soundon_bath_ipad.png", -340, 340),
            ("hairsalon_bath_ipad.png", 340, 340), ("dressup_bath_ipad.png", 455, 340),
            ("shower_bath_ipad.png", -455, 150), ("shampoo_bath_ipad.png", -455, -50),
            ("towel_bath_ipad.png", -455, -270), ("cream1_bath_ipad.png", 455, 150),
            ("cream2_bath_ipad.png", 455, -50), ("tissue_bath_ipad.png", 455, -270)]
    PETS = {"dog": dict(pet=("Dog_Normal_Bath_Animation1.png", 593, 431), hair_scale=0.9, towel=(210, 231),
                        drop=(606, 366)),
            "cat": dict(pet=("Cat_Normal_Bath_Animation1.png", 586, 411), hair_scale=1.0, towel=(210, 300),
                        drop=(596, 345))}
    FOAM = [(408, 538), (448, 613), (505, 652), (594, 670), (696, 652), (765, 570), (816, 514)]

    def hair(self, pet):
        return Box("Cat_Dry_Hair_bath_ipad.png", 592, 599, self.PETS[pet]["hair_scale"])

    def test_buttons_do_not_overlap_at_rest_or_when_picked(self):
        boxes = [menu(n, dx, dy) for n, dx, dy in self.REST]
        self.assertApart(boxes)
        for i, (n, dx, dy) in enumerate(self.REST[4:], 4):
            picked = list(boxes)
            picked[i] = menu(n, dx + (25 if dx > 0 else -25), dy)
            with self.subTest(picked=n):
                self.assertApart(picked)

    def test_the_valve_is_apart_from_the_buttons(self):
        valve = Box("valv_bath_ipad.png", 230, 481)
        for n, dx, dy in self.REST:
            self.assertFalse(valve.meets(menu(n, dx, dy)), n)

    def test_the_bottle_must_be_dragged_onto_the_hair(self):
        bottle = Box("shampoobotle_bath_ipad.png", 150, 334)
        for pet in self.PETS:
            self.assertFalse(bottle.meets(self.hair(pet)), pet)

    def test_the_towel_must_be_rubbed_over_the_pet(self):
        for pet, p in self.PETS.items():
            towel = Box("Hair_Cleaner_bath_ipad.png", *p["towel"])
            with self.subTest(pet=pet):
                self.assertFalse(towel.meets(Box(*p["pet"])))
                self.assertFalse(towel.meets(self.hair(pet)))

    def test_the_tissue_must_be_moved_to_the_nose(self):
        tissue = Box("tissue_move_bath_ipad.png", 875, 250)
        for pet, p in self.PETS.items():
            drop = Box("Noisdrop_bath_ipad.png", *p["drop"], scale=0.25)
            with self.subTest(pet=pet):
                self.assertFalse(tissue.meets(drop))
                pet_box = Box(*p["pet"])
                self.assertTrue(pet_box.l < drop.l and drop.r < pet_box.r and pet_box.b < drop.b)

    def test_every_foam_patch_lies_on_the_pet(self):
        for pet, p in self.PETS.items():
            for k, (x, y) in enumerate(self.FOAM):
                foam = Box("shampoo_anim%d_bath_ipad.png" % (k + 1), x, y)
                with self.subTest(pet=pet, patch=k + 1):
                    self.assertTrue(foam.meets(Box(*p["pet"])) or foam.meets(self.hair(pet)))


class DressupTest(LayoutCase):
    SLOTS = [(955, 555), (955, 445), (955, 335), (955, 225), (955, 115)]

    def test_panel_items_arrows_and_top_buttons_are_apart(self):
        boxes = [Box("hairband%d_pannel_ipad.png" % k, x, y) for k, (x, y) in enumerate(self.SLOTS)]
        boxes += [Box("dressup_down_ipad.png", 820, 155), Box("dressup_up_ipad.png", 820, 634),
                  menu("dressup_home_ipad.png", -450, 330), menu("dressup_sound_ipad.png", -360, 330),
                  menu("dressup_haircut_ipad.png", 450, 350), menu("dressup_bathroom_ipad.png", 320, 350)]
        self.assertApart(boxes)

    def test_category_buttons_are_apart(self):
        self.assertApart([menu("dressup_hat_ipad.png", -430, 210), menu("dressup_sunglass_ipad.png", -430, 40),
                          menu("dressup_dress_ipad.png", -430, -230), menu("dressup_backgrounds_ipad.png", -430, -100),
                          menu("dressup_home_ipad.png", -450, 330)])

    def test_clipart_controls_are_apart_from_each_other_and_the_menus(self):
        controls = [Box("ClipArt_delete.png", 585, 710), Box("ClipArt_rotateleft.png", 455, 710),
                    Box("ClipArt_rotateright.png", 705, 710)]
        self.assertApart(controls)
        for sound_x in (-360, -330):
            for m in (menu("dressup_sound_ipad.png", sound_x, 330), menu("dressup_bathroom_ipad.png", 320, 350),
                      menu("dressup_haircut_ipad.png", 450, 350)):
                for c in controls:
                    self.assertFalse(c.meets(m), "%r meets %r" % (c, m))

    def test_the_strip_holds_its_controls(self):
        strip = Box("ClipArt_uppannel.png", 575, 710)
        for n, x in (("ClipArt_delete.png", 585), ("ClipArt_rotateleft.png", 455), ("ClipArt_rotateright.png", 705)):
            c = Box(n, x, 710)
            self.assertTrue(strip.l <= c.l and c.r <= strip.r, n)


class FrontTest(LayoutCase):
    def test_pets_on_the_choice_screen_are_apart_and_clear_of_the_buttons(self):
        self.assertApart([Box("cat1_ipad.png", 250, 420), Box("dog1_ipad.png", 750, 395),
                          menu("home_ipad.png", 140, 280), menu("sound_ipad.png", 380, 250)])

    def test_home_screen_buttons_and_pets_are_apart(self):
        self.assertApart([menu("sound_ipad.png", 415, -90), menu("start_ipad.png", 260, -180),
                          Box("cat1_ipad.png", 200, 250, 0.8), Box("dog1_ipad.png", 850, 565, 0.8)])

    def test_the_play_button_is_on_screen(self):
        b = Box("play_portrait.png", 538, 203)
        self.assertTrue(0 <= b.l and b.r <= 1024 and 0 <= b.b and b.t <= 768)


if __name__ == "__main__":
    unittest.main()
