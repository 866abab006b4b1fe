"""`cmake --install` into a scratch prefix: the standard layout, valid desktop entry and metainfo, and
programs that play from wherever the prefix ends up."""
import os
import shutil
import unittest

import installed
from installed import run


class InstallTest(installed.PlaysFromItsPrefix, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = installed.tempfile.mkdtemp(prefix="snug_install_")
        cls.prefix = os.path.join(cls.root, "usr")
        out = run([installed.CMAKE, "--install", installed.BUILD, "--prefix", cls.prefix])
        if out.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + out.stdout + out.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, True)

    def test_standard_layout(self):
        self.check_layout(self.prefix)

    def test_desktop_entry_and_metainfo_validate(self):
        self.check_validators(self.prefix)

    def test_reads_the_atlas_pages_as_the_build_tree_does(self):
        self.check_reads_what_the_build_tree_reads(self.prefix)

    def test_plays_from_a_moved_prefix(self):
        # Moved after the install, so nothing of the install's own path can have been written in.
        moved = os.path.join(installed.scratch(self), "elsewhere")
        shutil.copytree(self.prefix, moved, symlinks=True)
        self.check_plays(moved)

    def test_the_command_line_and_the_environment_still_choose_the_pictures(self):
        empty = installed.scratch(self)
        program = os.path.join(self.prefix, installed.BINDIR, "snugtail_headless")
        shots = os.path.join(installed.scratch(self), "shots")
        for how, argv, env in (("--assets", [program, "--assets", empty], {}),
                               ("SNUGTAIL_ASSETS", [program], {"SNUGTAIL_ASSETS": empty})):
            with self.subTest(how=how):
                out = run(argv + ["--out", shots, installed.TOUR], env)
                self.assertNotEqual(out.returncode, 0, "an empty folder is refused")
                self.assertIn("no pictures in " + empty, out.stderr)


if __name__ == "__main__":
    unittest.main()
