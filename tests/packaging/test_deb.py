"""The .deb from CPack: its fields, an install by dpkg into a scratch root, and the game played from
there; where apt has package lists, a simulated install that resolves every dependency."""
import glob
import os
import shutil
import unittest

import installed
from installed import run


class DebTest(installed.PlaysFromItsPrefix, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = installed.tempfile.mkdtemp(prefix="snug_deb_")
        out = run([installed.CPACK, "--config", os.path.join(installed.BUILD, "CPackConfig.cmake"), "-G", "DEB",
                   "-B", cls.work], timeout=600)
        if out.returncode != 0:
            raise AssertionError("cpack failed:\n" + out.stdout + out.stderr)
        debs = glob.glob(os.path.join(cls.work, "*.deb"))
        if len(debs) != 1:
            raise AssertionError("expected one .deb, found %s" % debs)
        cls.deb = debs[0]
        cls.root = os.path.join(cls.work, "root")
        admin = os.path.join(cls.root, "var", "lib", "dpkg")
        for sub in ("updates", "info", "triggers"):
            os.makedirs(os.path.join(admin, sub))
        open(os.path.join(admin, "status"), "w").close()
        # The scratch root has no other packages: the dependencies are the host's (checked below).
        out = run(["dpkg", "--root=" + cls.root, "--force-depends", "--force-script-chrootless", "--force-not-root",
                   "-i", cls.deb])
        if out.returncode != 0:
            raise AssertionError("dpkg -i failed:\n" + out.stdout + out.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, True)

    def field(self, name):
        out = run(["dpkg-deb", "-f", self.deb, name])
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.strip()

    def test_fields(self):
        self.assertEqual(self.field("Package"), "snugtail")
        self.assertEqual(self.field("Version"), installed.VERSION)
        self.assertEqual(self.field("Section"), "games")
        depends = self.field("Depends")
        # libcurl and libavcodec are the sound and HTTP module's: the package depends on them all the same.
        for library in ("libsdl2", "libcurl", "libavcodec", "libegl1", "libgles2"):
            self.assertIn(library, depends)

    def test_dpkg_knows_it_installed(self):
        out = run(["dpkg", "--root=" + self.root, "-s", "snugtail"])
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("Status: install ok installed", out.stdout)

    def test_installed_tree(self):
        self.check_layout(os.path.join(self.root, "usr"))
        self.check_validators(os.path.join(self.root, "usr"))

    def test_plays_where_dpkg_put_it(self):
        self.check_plays(os.path.join(self.root, "usr"))

    def test_reads_the_atlas_pages_as_the_build_tree_does(self):
        self.check_reads_what_the_build_tree_reads(os.path.join(self.root, "usr"))

    def test_a_second_run_makes_the_same_bytes(self):
        again = installed.scratch(self)
        out = run([installed.CPACK, "--config", os.path.join(installed.BUILD, "CPackConfig.cmake"), "-G", "DEB",
                   "-B", again], timeout=600)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        with open(self.deb, "rb") as a, open(os.path.join(again, os.path.basename(self.deb)), "rb") as b:
            self.assertTrue(a.read() == b.read(), "the two .deb files differ")

    def test_every_dependency_resolves(self):
        if not shutil.which("apt-get") or not glob.glob("/var/lib/apt/lists/*Packages*"):
            self.skipTest("no apt package lists here")
        out = run(["apt-get", "install", "--simulate", "-o", "Debug::NoLocking=1", self.deb])
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertIn("Inst snugtail", out.stdout)


if __name__ == "__main__":
    unittest.main()
