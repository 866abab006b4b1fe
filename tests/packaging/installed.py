"""What both packaging tests share: a scratch folder, the build's facts, running an installed program."""
import os
import shutil
import struct
import subprocess
import tempfile

BUILD = os.environ["SNUG_BUILD_DIR"]
SOURCE = os.environ["SNUG_SOURCE_DIR"]
VERSION = os.environ["SNUG_PROJECT_VERSION"]
CMAKE = os.environ.get("SNUG_CMAKE", "cmake")
CPACK = os.environ.get("SNUG_CPACK", "cpack")
TOUR = os.path.join(SOURCE, "apps", "headless", "tours", "front.tour")
APP_ID = "com.plomex.snugtail"
ICON_SIZES = (32, 48, 64, 128, 256, 512)


def scratch(test):
    """A folder removed when `test` ends."""
    path = tempfile.mkdtemp(prefix="snug_pack_")
    test.addCleanup(shutil.rmtree, path, True)
    return path


def run(argv, env=None, timeout=300):
    """Runs argv with the game's own variables cleared, so nothing but the install tells it where to look."""
    full = {k: v for k, v in os.environ.items() if not k.startswith("SNUGTAIL_")}
    full.update(env or {})
    return subprocess.run(argv, env=full, capture_output=True, text=True, timeout=timeout)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


class PlaysFromItsPrefix:
    """Checks for a tree installed under `prefix` (bin/, share/ ...). Mixed into the test cases."""

    def check_layout(self, prefix):
        for path in ("bin/snugtail", "bin/snugtail_headless", "share/snugtail/play_portrait.png",
                     "share/snugtail/DressupBgSound.mp3", "share/snugtail/dressup_camera_ipad.png",
                     "share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
                     "share/doc/snugtail/copyright"):
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        for size in ICON_SIZES:
            icon = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
            with self.subTest(icon=size):
                self.assertEqual(png_size(icon), (size, size))

    def check_validators(self, prefix):
        desktop = run(["desktop-file-validate", os.path.join(prefix, "share/applications/%s.desktop" % APP_ID)])
        self.assertEqual(desktop.returncode, 0, desktop.stdout + desktop.stderr)
        self.assertEqual(desktop.stdout.strip(), "", "no hints either")
        # --no-net: the validator would otherwise try the URLs it finds.
        meta = run(["appstreamcli", "validate", "--no-net", "--explain",
                    os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)])
        self.assertEqual(meta.returncode, 0, meta.stdout + meta.stderr)
        with open(os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)) as f:
            self.assertIn('version="%s"' % VERSION, f.read())

    def check_plays(self, prefix):
        for program in ("snugtail", "snugtail_headless"):
            with self.subTest(program=program):
                out = run([os.path.join(prefix, "bin", program), "--version"])
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stdout, "%s %s\n" % (program, VERSION))
        shots = os.path.join(scratch(self), "shots")
        out = run([os.path.join(prefix, "bin", "snugtail_headless"), "--out", shots, TOUR])
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertNotIn("missing", out.stdout + out.stderr, "every picture found beside bin/")
        self.assertNotIn("null renderer", out.stdout + out.stderr)
        for shot in ("splash", "home", "petchoice"):
            self.assertIsNotNone(png_size(os.path.join(shots, shot + ".png")), shot)
