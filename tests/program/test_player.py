"""The demo as a player: command line, keys, benchmark mode, running from anywhere, install and
package."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from demo_harness import BINARY, Demo, XServer
from test_shell import DIALOG, ShellTest

BUILD = os.environ["ORBIDANE_BUILD_DIR"]
CLOCK = re.compile(r"^Orbidane - (\d\d):(\d\d):\d\d  \((\d+) x (\d+)\)( - paused)?$")


class OptionsTest(unittest.TestCase):
    def run_demo(self, *args):
        return subprocess.run([BINARY, *args], capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, DISPLAY=""))

    def test_help_version_and_bad_options(self):
        shown = self.run_demo("--help")
        self.assertEqual(shown.returncode, 0)
        self.assertIn("--start T", shown.stdout)
        version = self.run_demo("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^orbidane \d+\.\d+\.\d+\n$")
        for args, reason in ((["--bogus"], "unknown option '--bogus'"), (["--size", "800"], "--size needs"),
                             (["--start", "600"], "--start must be between 0 and 500"), (["--start"], "needs a value"),
                             (["--scale", "0"], "--scale must be between 0.1 and 1, not '0'"),
                             (["--scale", "1.5"], "--scale must be between 0.1 and 1, not '1.5'"),
                             (["--scale", "fast"], "--scale needs a number from 0.1 to 1 or auto, not 'fast'")):
            with self.subTest(args):
                bad = self.run_demo(*args)
                self.assertEqual(bad.returncode, 2)
                first, rest = bad.stderr.split("\n", 1)
                self.assertIn(reason, first)
                self.assertTrue(first.startswith("orbidane: "))
                self.assertTrue(rest.startswith("Usage: orbidane"))


class PlayerTest(ShellTest):
    def clock(self, window):
        """(seconds, width, height, paused) from the title, or None before the clock shows."""
        match = CLOCK.match(self.server.title(window))
        if not match:
            return None
        return int(match[1]) * 60 + int(match[2]), int(match[3]), int(match[4]), bool(match[5])

    def wait_clock(self, window, accept, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            reading = self.clock(window)
            if reading and accept(reading):
                return reading
            self.assertLess(time.monotonic(), deadline, f"title never matched; last {self.server.title(window)!r}")
            time.sleep(0.05)

    def test_options_start_without_the_dialog_at_their_size(self):
        demo = self.start(args=["--size", "640x360", "--no-music"])
        window = self.server.wait_for("Orbidane")
        self.assertIsNone(self.server.find(DIALOG))
        self.assertEqual((window[2], window[3]), (640, 360))
        self.wait_clock(window, lambda c: c[1:3] == (640, 360))
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_start_pause_seek_and_home(self):
        demo = self.start(args=["--start", "100", "--no-music"])
        window = self.server.wait_for("Orbidane")
        first = self.wait_clock(window, lambda c: True)
        self.assertTrue(100 <= first[0] < 110, first)

        self.server.keys(window, "space")
        held = self.wait_clock(window, lambda c: c[3])
        self.wait_clock(window, lambda c: c[3])  # a few held frames later
        time.sleep(1.5)
        self.assertEqual(self.clock(window)[0], held[0], "the clock ran on while paused")

        self.server.keys(window, "Right")
        ahead = self.wait_clock(window, lambda c: c[0] >= held[0] + 10)
        self.assertTrue(ahead[3], "seeking while paused stays paused")
        self.assertEqual(ahead[0], held[0] + 10)
        self.server.keys(window, "Left", "Left")
        self.wait_clock(window, lambda c: c[0] == held[0] - 10)
        self.server.keys(window, "Home")
        self.wait_clock(window, lambda c: c[0] == 0)

        self.server.keys(window, "space")
        self.wait_clock(window, lambda c: not c[3] and c[0] >= 2)  # running again from 0
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_benchmark_prints_a_row_per_scene_and_ends(self):
        demo = self.start(args=["--benchmark", "--size", "160x90", "--low"])
        self.assertEqual(demo.wait(600), 0)
        out = demo.output()[0]
        rows = re.findall(r"^\s+(\d|all)\s+\d+\s+[\d.]+\s+[\d.]+\s+[\d.]+$", out, re.MULTILINE)
        self.assertEqual(rows, [str(n) for n in range(1, 10)] + ["all"], out)
        self.assertRegex(out, r"Overall [\d.]+ fps; slowest scene \d at [\d.]+ fps\.")


class ScaleTest(PlayerTest):
    def assert_fills(self, window, size):
        """The window shows a picture of its own size out to every corner (at 96 s on, the third
        scene's sunset fills the frame)."""
        width, height, pixels = self.server.grab(window)
        self.assertEqual((width, height), size)
        side = width // 10

        def brightness(left, top):
            total = sum(sum(pixels[(y * width + left) * 3:(y * width + left + side) * 3])
                        for y in range(top, top + side))
            return total / (side * side * 3)

        corners = [brightness(left, top) for left in (0, width - side) for top in (0, height - side)]
        self.assertTrue(all(value > 30 for value in corners), corners)

    def test_a_scaled_picture_fills_the_window_through_a_resize_and_a_pause(self):
        demo = self.start(args=["--size", "320x180", "--no-music", "--start", "96", "--scale", "0.5"])
        window = self.server.wait_for("Orbidane")
        self.wait_clock(window, lambda c: c[1:3] == (320, 180))  # the title gives the window's size
        self.assert_fills(window, (320, 180))
        self.server.run("xdotool", "windowsize", "--sync", window[0], "480", "270")
        self.wait_clock(window, lambda c: c[1:3] == (480, 270))
        self.assert_fills(window, (480, 270))
        self.server.keys(window, "space")
        self.wait_clock(window, lambda c: c[3])
        self.server.run("xdotool", "windowsize", "--sync", window[0], "400", "224")
        self.wait_clock(window, lambda c: c[1:3] == (400, 224))  # the held picture over the new size
        self.assert_fills(window, (400, 224))
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_benchmark_with_the_automatic_scale_gives_each_scenes_scale(self):
        demo = self.start(args=["--benchmark", "--size", "160x90", "--low", "--scale", "auto"])
        self.assertEqual(demo.wait(600), 0)
        out = demo.output()[0]
        rows = re.findall(r"^\s+(\d)\s+\d+\s+[\d.]+\s+[\d.]+\s+[\d.]+\s+([\d.]+)$", out, re.MULTILINE)
        self.assertEqual([scene for scene, _ in rows], [str(n) for n in range(1, 10)], out)
        self.assertTrue(all(0.1 <= float(scale) <= 1 for _, scale in rows), out)
        self.assertRegex(out, r"Overall [\d.]+ fps; slowest scene \d at [\d.]+ fps \(scale [\d.]+\)\.")


class FromAnywhereTest(ShellTest):
    def test_build_program_started_elsewhere_finds_its_resources(self):
        # No resources/ in its scratch folder: the build folder's program finds them beside itself.
        demo = self.start(bare=True, args=["--size", "320x180", "--no-music"])
        window = self.server.wait_for("Orbidane")
        self.wait_for_clock(window)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        self.assertIn("Reading image resources/2a\n", demo.output()[0])
        self.assertNotIn("decoder error", demo.output()[0])

    def test_no_resources_anywhere_is_one_box_saying_where(self):
        alone = tempfile.mkdtemp(prefix="orbidane-alone-")
        try:
            program = shutil.copy(BINARY, alone)
            demo = self.start(bare=True, program=program)
            self.dismiss_error()
            self.assertEqual(demo.wait(), 1)
            errors = demo.output()[1]
            self.assertIn("No resources found", errors)
            self.assertIn(os.path.join(alone, "resources"), errors)
            self.assertIsNone(self.server.find(DIALOG))
        finally:
            shutil.rmtree(alone)


class InstallTest(ShellTest):
    def test_installed_program_runs_from_another_folder(self):
        prefix = tempfile.mkdtemp(prefix="orbidane-prefix-")
        try:
            installed = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], capture_output=True, text=True)
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            for path in ("bin/orbidane", "bin/orbidane-capture", "share/orbidane/resources/m",
                         "share/orbidane/resources/2a", "share/icons/hicolor/256x256/apps/orbidane.png",
                         "share/man/man6/orbidane.6", "share/man/man6/orbidane-capture.6"):
                self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
            desktop = os.path.join(prefix, "share/applications/orbidane.desktop")
            validation = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual(validation.returncode, 0, validation.stdout + validation.stderr)
            self.assertFalse(os.path.exists(os.path.join(prefix, "share/orbidane/resources/contact-sheet.png")))

            demo = self.start(bare=True, program=os.path.join(prefix, "bin/orbidane"),
                              args=["--size", "320x180", "--no-music"])
            window = self.server.wait_for("Orbidane")
            self.wait_for_clock(window)
            self.server.keys(window, "Escape")
            self.assertEqual(demo.wait(), 0)
            self.assertIn("Reading image resources/27\n", demo.output()[0])
            self.assertNotIn("decoder error", demo.output()[0])
        finally:
            shutil.rmtree(prefix)


class PackageTest(unittest.TestCase):
    def test_debian_package_holds_the_installed_tree(self):
        folder = tempfile.mkdtemp(prefix="orbidane-package-")
        try:
            made = subprocess.run(["cpack", "-G", "DEB", "-B", folder, "--config",
                                   os.path.join(BUILD, "CPackConfig.cmake")], capture_output=True, text=True, cwd=BUILD)
            self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
            packages = [name for name in os.listdir(folder) if name.endswith(".deb")]
            self.assertEqual(len(packages), 1, os.listdir(folder))
            deb = os.path.join(folder, packages[0])
            contents = subprocess.run(["dpkg-deb", "-c", deb], check=True, capture_output=True, text=True).stdout
            for path in ("./usr/bin/orbidane", "./usr/bin/orbidane-capture", "./usr/share/orbidane/resources/m",
                         "./usr/share/orbidane/resources/9b", "./usr/share/applications/orbidane.desktop",
                         "./usr/share/icons/hicolor/256x256/apps/orbidane.png", "./usr/share/man/man6/orbidane.6"):
                self.assertRegex(contents, r"\s" + re.escape(path) + r"\n", path)
            depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                                     text=True).stdout
            for library in ("libsdl2", "libgtk-3-0", "libmpg123", "fonts-liberation"):
                self.assertIn(library, depends)
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main()
