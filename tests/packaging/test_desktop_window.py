"""The desktop window as a desktop shows it, under Xvfb with a window manager (openbox): its icon and
WM class (which docks match to the menu entry's StartupWMClass), F11 and Alt+Enter between the window
and desktop fullscreen, the size and fullscreen kept for the next start, F12 screenshots beside the
photos under new names."""
import os
import shutil
import signal
import subprocess
import time
import unittest

import installed

GAME = os.environ["SNUG_DESKTOP_GAME"]
SCREEN = (1280, 1024)
APP_ID = installed.APP_ID


class DesktopWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
            if not shutil.which(tool):
                raise AssertionError("%s is missing (scripts/install-deps.sh installs it)" % tool)
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
                                     "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        cls.display = ":" + number
        cls.wm = subprocess.Popen(["openbox", "--sm-disable"], env=cls.env(), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=cls.env(),
                                  capture_output=True, text=True)
            if "window id" in root.stdout:
                break
            time.sleep(0.2)
        else:
            raise AssertionError("openbox did not come up")

    @classmethod
    def tearDownClass(cls):
        for child in (cls.wm, cls.xvfb):
            child.terminate()
            child.wait(10)

    @classmethod
    def env(cls, extra=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith("SNUGTAIL_")}
        env.update({"DISPLAY": cls.display, "WAYLAND_DISPLAY": "", "SDL_AUDIODRIVER": "dummy",
                    "LIBGL_ALWAYS_SOFTWARE": "1", "ASAN_OPTIONS": "detect_leaks=0"})
        env.pop("SDL_VIDEODRIVER", None)
        env.update(extra or {})
        return env

    def setUp(self):
        self.dir = installed.scratch(self)
        self.photos = os.path.join(self.dir, "Pictures", "Snugtail")

    def x(self, *argv):
        out = subprocess.run(list(argv), env=self.env(), capture_output=True, text=True, timeout=30)
        return out.stdout

    def start(self, *args):
        """Starts the game; returns the process and its window id once the window shows."""
        game = subprocess.Popen([GAME, "--settings", os.path.join(self.dir, "settings.txt"), "--photos",
                                 self.photos] + list(args), env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        self.addCleanup(lambda: game.poll() is None and game.kill())
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ids = self.x("xdotool", "search", "--onlyvisible", "--name", "^Snugtail$").split()
            if ids:
                time.sleep(3.0)  # the first frames, so the game takes keys (longer on a busy machine)
                return game, ids[0]
            if game.poll() is not None:
                self.fail("the game ended before its window showed:\n" + game.stdout.read())
            time.sleep(0.2)
        self.fail("no window within a minute")

    def stop(self, game):
        """Quits as a desktop session does (SIGTERM, which SDL turns into a quit)."""
        game.send_signal(signal.SIGTERM)
        output, _ = game.communicate(timeout=60)
        self.assertEqual(game.returncode, 0, output)
        return output

    def geometry(self, window):
        for line in self.x("xdotool", "getwindowgeometry", window).splitlines():
            if "Geometry:" in line:
                width, height = line.split()[-1].split("x")
                return int(width), int(height)
        return None

    def wait_for(self, what, probe, expected):
        deadline = time.monotonic() + 40
        while time.monotonic() < deadline:
            if probe() == expected:
                return
            time.sleep(0.2)
        self.assertEqual(probe(), expected, what)

    def key(self, window, key):
        self.x("xdotool", "windowactivate", "--sync", window)
        self.x("xdotool", "key", "--clearmodifiers", key)

    def test_icon_and_wm_class_match_the_menu_entry(self):
        game, window = self.start("--size", "640x480")
        wm_class = self.x("xprop", "-id", window, "WM_CLASS")
        icon = self.x("xprop", "-id", window, "_NET_WM_ICON")
        self.stop(game)
        self.assertIn('"%s", "%s"' % (APP_ID, APP_ID), wm_class)
        self.assertIn("Icon (64 x 64)", icon)
        with open(os.path.join(installed.SOURCE, "packaging", APP_ID + ".desktop")) as f:
            self.assertIn("StartupWMClass=%s\n" % APP_ID, f.read())

    def test_fullscreen_toggles_and_the_window_is_remembered(self):
        game, window = self.start("--size", "640x480")
        self.assertEqual(self.geometry(window), (640, 480))
        self.key(window, "F11")
        self.wait_for("F11: the screen", lambda: self.geometry(window), SCREEN)
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.x("xprop", "-id", window, "_NET_WM_STATE"))
        self.key(window, "alt+Return")
        self.wait_for("Alt+Enter: the window again", lambda: self.geometry(window), (640, 480))
        self.x("xdotool", "windowsize", "--sync", window, "700", "500")
        self.wait_for("resized", lambda: self.geometry(window), (700, 500))
        self.stop(game)
        with open(os.path.join(self.dir, "window.txt")) as f:
            self.assertEqual(f.read(), "width=700\nheight=500\nfullscreen=false\n")
        # The next start opens at the size it was left at, and fullscreen when it was left so.
        game, window = self.start()
        self.assertEqual(self.geometry(window), (700, 500))
        self.key(window, "F11")
        self.wait_for("F11", lambda: self.geometry(window), SCREEN)
        self.stop(game)
        game, window = self.start()
        self.wait_for("started fullscreen", lambda: self.geometry(window), SCREEN)
        self.key(window, "F11")
        self.wait_for("the kept window size", lambda: self.geometry(window), (700, 500))
        self.stop(game)

    def test_f12_screenshots_go_beside_the_photos_and_never_overwrite(self):
        os.makedirs(self.photos)
        game, window = self.start("--size", "320x240")
        for _ in range(3):
            self.key(window, "F12")
        self.wait_for("three screenshots", lambda: len(os.listdir(self.photos)), 3)
        self.stop(game)
        names = sorted(os.listdir(self.photos))
        for name in names:
            self.assertTrue(name.startswith("snugtail-") and name.endswith("-screenshot.png")
                            or "-screenshot-" in name, name)
            self.assertEqual(installed.png_size(os.path.join(self.photos, name)), (320, 240))
        self.assertEqual(len(set(names)), 3)


if __name__ == "__main__":
    unittest.main()
