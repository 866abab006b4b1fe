"""What both packaging tests share: a scratch folder, the build's facts, running an installed program."""
import os
import re
import shutil
import struct
import subprocess
import tempfile

BUILD = os.environ["SNUG_BUILD_DIR"]
SOURCE = os.environ["SNUG_SOURCE_DIR"]
VERSION = os.environ["SNUG_PROJECT_VERSION"]
CMAKE = os.environ.get("SNUG_CMAKE", "cmake")
CPACK = os.environ.get("SNUG_CPACK", "cpack")
# The install layout the build was configured with (bin or games, share/snugtail or share/games/snugtail).
BINDIR = os.environ["SNUG_INSTALL_BINDIR"]
DATADIR = os.environ["SNUG_INSTALL_DATADIR"]
BUILD_ASSETS = os.environ["SNUG_BUILD_ASSETS"]
BUILD_RUNNER = os.environ["SNUG_BUILD_RUNNER"]
# A sanitized build's programs name their sources by full path for the sanitizers' reports.
SANITIZED = bool(os.environ.get("SNUG_SANITIZE"))
TOUR = "front"  # by name: the installed runner finds the installed tour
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


def assets_opened(argv, assets, cwd, env=None):
    """The files under `assets` that running argv opened (by strace), as names relative to it."""
    trace = os.path.join(cwd, "opened.txt")
    # LeakSanitizer cannot run under ptrace; the leak check is the other tests' business.
    env = dict(env or {}, ASAN_OPTIONS="detect_leaks=0")
    out = run(["strace", "-f", "-qq", "-e", "trace=openat", "-e", "status=successful", "-o", trace] + argv, env)
    if out.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (argv, out.stdout, out.stderr))
    prefix = os.path.realpath(assets) + os.sep
    names = set()
    with open(trace) as f:
        for line in f:
            start = line.find('"')
            end = line.find('"', start + 1)
            if start < 0 or end < 0:
                continue
            path = os.path.realpath(line[start + 1:end])
            if path.startswith(prefix):
                names.add(path[len(prefix):])
    return names


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


class PlaysFromItsPrefix:
    """Checks for a tree installed under `prefix` (bin/, share/ ...). Mixed into the test cases."""

    def check_layout(self, prefix):
        for path in (BINDIR + "/snugtail", BINDIR + "/snugtail_headless", DATADIR + "/play_portrait.png",
                     DATADIR + "/DressupBgSound.mp3", DATADIR + "/dressup_camera_ipad.png",
                     DATADIR + "/atlas_index.txt", DATADIR + "/tours/front.tour",
                     "share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
                     "share/doc/snugtail/copyright", "share/doc/snugtail/changelog.gz",
                     "share/man/man6/snugtail.6.gz", "share/man/man6/snugtail_headless.6.gz",
                     # The sound and HTTP module the game loads after its first frame, in a private folder.
                     ("lib/games/snugtail" if BINDIR == "games" else "lib/snugtail") + "/snugtail-sound-http.so"):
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
            self.assertIn('<release version="%s"' % VERSION, f.read())
        for page in ("snugtail", "snugtail_headless"):
            with self.subTest(page=page):
                # man's own check of the page's roff; any warning is printed on stderr.
                out = run(["man", "--warnings", "-l", os.path.join(prefix, "share/man/man6/%s.6.gz" % page)],
                          {"MANWIDTH": "80", "MAN_KEEP_FORMATTING": "0"})
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stderr.strip(), "", "no roff warnings")
                text = re.sub(".\x08", "", out.stdout)  # man's overstrike bold
                self.assertIn("--out" if page == "snugtail_headless" else "--size", text)
                self.assertNotIn(BUILD, text, "no build path in the page")

    def check_plays(self, prefix):
        for program in ("snugtail", "snugtail_headless"):
            with self.subTest(program=program):
                if not SANITIZED:
                    with open(os.path.join(prefix, BINDIR, program), "rb") as f:
                        # (The build folder may stay in unstripped debug information; the checkout's
                        # files not.)
                        self.assertNotIn(os.path.join(SOURCE, "apps").encode(), f.read(), "no source path inside")
                out = run([os.path.join(prefix, BINDIR, program), "--version"])
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stdout, "%s %s\n" % (program, VERSION))
        shots = os.path.join(scratch(self), "shots")
        out = run([os.path.join(prefix, BINDIR, "snugtail_headless"), "--out", shots, TOUR])
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertNotIn("missing", out.stdout + out.stderr, "every picture found beside the program")
        self.assertNotIn("null renderer", out.stdout + out.stderr)
        for shot in ("splash", "home", "petchoice"):
            self.assertIsNotNone(png_size(os.path.join(shots, shot + ".png")), shot)

    def check_reads_what_the_build_tree_reads(self, prefix):
        """The installed runner opens the same pictures, atlas pages and index as the build tree's on
        the same tour: the same pixels alone would not show a missing index (single pictures instead of
        the pages, several times the draw calls)."""
        work = scratch(self)
        built = assets_opened([BUILD_RUNNER, "--out", os.path.join(work, "a"), TOUR], BUILD_ASSETS, work)
        installed_data = os.path.join(prefix, DATADIR)
        shipped = assets_opened([os.path.join(prefix, BINDIR, "snugtail_headless"), "--out",
                                 os.path.join(work, "b"), TOUR], installed_data, work)
        self.assertIn("atlas_index.txt", built)
        self.assertTrue(any(name.startswith("atlas_") and name.endswith(".png") for name in built), built)
        self.assertIn("tours/front.tour", shipped, "the installed tour, by name")
        self.assertEqual({name for name in shipped if not name.startswith("tours/")}, built)
