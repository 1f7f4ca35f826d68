"""The demo as a player: command line, keys, benchmark mode, running from anywhere, install and
package."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import capture_tool
from demo_harness import BINARY, DIALOG, loading_bar_step
from played_sound import BUFFER, DISK_AUDIO, RATE, played_path, played_samples, track_pieces, wait_for_sound
from test_shell import ShellTest

BUILD = os.environ["ORBIDANE_BUILD_DIR"]
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Preloaded, it stops the demo's clock: every frame shows exactly the time started or sought to.
FROZEN_CLOCK = {"LD_PRELOAD": os.environ["FROZEN_CLOCK"]}
# Preloaded, it logs every picture handed to GL, as a line.
TEXTURE_LOG = os.environ["TEXTURE_LOG"]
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


class PlayerClock(ShellTest):
    """Reads the player's clock from its title."""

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


class PlayerTest(PlayerClock):
    def test_options_start_without_the_dialog_at_their_size_and_say_where_loading_went(self):
        demo = self.start(args=["--size", "640x360", "--no-music", "--load-times"])
        window = self.server.wait_for("Orbidane")
        self.assertIsNone(self.server.find(DIALOG))
        self.assertEqual((window[2], window[3]), (640, 360))
        self.wait_clock(window, lambda c: c[1:3] == (640, 360))
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        # Once, after the first frame: each step from Start to it, then their sum.
        times = re.findall(r"^load time: (.+?) +(\d+\.\d{3}) s$", demo.output()[1], re.MULTILINE)
        self.assertEqual([name for name, _ in times],
                         ["window and GL context", "loading screen", "waiting for pictures", "texture uploads",
                          "mipmaps", "programs", "waiting for the music", "sound device", "first frame",
                          "all of these"])
        seconds = [float(value) for _, value in times]
        self.assertGreater(seconds[3], 0, "no time for the texture uploads")
        self.assertAlmostEqual(sum(seconds[:-1]), seconds[-1], delta=0.005)

    def test_start_pause_seek_and_home(self):
        demo = self.start(args=["--start", "100", "--no-music"])
        window = self.server.wait_for("Orbidane")
        first = self.wait_clock(window, lambda c: True)
        self.assertTrue(100 <= first[0] < 110, first)

        self.server.keys(window, "space")
        held = self.wait_clock(window, lambda c: c[3])
        # For long enough that a running clock would show a new second, the title holds still.
        held_title = self.server.title(window)
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            self.assertEqual(self.server.title(window), held_title, "the clock ran on while paused")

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


class PlayerOutputTest(PlayerClock):
    """The sound and the picture after --start, seeks, a pause and a resize."""

    def test_sound_follows_start_seek_pause_and_resume(self):
        demo = self.start(args=["--start", "100", "--size", "160x90"], env=DISK_AUDIO)
        played = played_path(demo)
        window = self.server.wait_for("Orbidane")
        self.wait_clock(window, lambda c: True)
        wait_for_sound(played, 1)

        before = self.clock(window)[0]
        self.server.keys(window, "Right")
        after = self.wait_clock(window, lambda c: c[0] >= before + 10)[0]
        wait_for_sound(played, 1)

        self.server.keys(window, "space")
        paused = self.wait_clock(window, lambda c: c[3])[0]
        paused_from = os.path.getsize(played)
        wait_for_sound(played, 0.5)
        self.server.keys(window, "Right")  # a seek while paused stays silent
        self.wait_clock(window, lambda c: c[3] and c[0] == paused + 10)
        wait_for_sound(played, 0.5)
        paused_to = os.path.getsize(played)
        self.server.keys(window, "space")
        self.wait_clock(window, lambda c: not c[3])
        wait_for_sound(played, 1)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

        samples, track = played_samples(demo)
        # The device's buffer in hand when the picture paused may still play; after that, silence.
        quiet = samples[paused_from // 2 + BUFFER:paused_to // 2]
        self.assertGreater(len(quiet), RATE, "too short a pause to judge")
        self.assertFalse(any(quiet), "sound played while paused")
        # From exactly where --start puts the picture; after the seek within the second the clock
        # showed; after resuming where the paused (and moved) picture was.
        starts = [(100, 100 + 1 / RATE), (before + 10, after + 1), (paused + 10, paused + 11)]
        track_pieces(self, samples, track, starts)

    def test_the_title_shows_the_held_clock_to_the_frame_without_rounding_up(self):
        # A hundredth before two minutes: each field is cut, not rounded (frame 7199 of the run).
        demo = self.start(args=["--start", "119.99", "--size", "160x90", "--no-music"], env=FROZEN_CLOCK)
        window = self.server.wait_for("Orbidane")
        self.wait_clock(window, lambda c: True)
        self.assertEqual(self.server.title(window), "Orbidane - 01:59:99  (160 x 90)")
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_picture_after_start_seeks_and_a_resize_there_and_back_is_the_capture_tools(self):
        demo = self.start(args=["--start", "100", "--size", "320x180", "--no-music"], env=FROZEN_CLOCK)
        window = self.server.wait_for("Orbidane")

        def picture(seconds, size=(320, 180)):
            self.wait_clock(window, lambda c: c[0] == seconds and c[1:3] == size)
            return self.server.grab(window)[2]

        shown = []
        for key, seconds in ((None, 100), ("Right", 110), ("Left", 100)):
            if key:
                self.server.keys(window, key)
            shown.append((seconds, picture(seconds)))
        # The frame loop follows a resize: the picture fills the larger window (its scene target
        # keeps the load-time size, so it is no capture at that size), and back at the load-time
        # size it is the capture tool's again.
        self.server.run("xdotool", "windowsize", "--sync", window[0], "640", "360")
        larger = picture(100, (640, 360))
        for left, top in ((0, 0), (320, 0), (0, 180), (320, 180)):
            samples = [larger[3 * (y * 640 + x):3 * (y * 640 + x) + 3] for y in range(top, top + 180, 6)
                       for x in range(left, left + 320, 6)]
            lit = sum(max(pixel) > 30 for pixel in samples)
            self.assertGreater(lit, 0.9 * len(samples), f"the quarter at {left}, {top} is dark after the resize")
        self.server.run("xdotool", "windowsize", "--sync", window[0], "320", "180")
        shown.append((100, picture(100)))
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

        with tempfile.TemporaryDirectory() as scratch:
            stills = capture_tool.frames_at([100, 110], scratch, size=(320, 180))
        for seconds, pixels in shown:
            still = bytes(channel for row in stills[seconds] for pixel in row for channel in pixel)
            if pixels != still:
                difference = sum(abs(a - b) for a, b in zip(pixels, still)) / len(still)
                self.fail(f"the player's picture at {seconds} s is not the capture tool's (mean difference "
                          f"{difference:.2f} per channel)")


class LoadAheadTest(PlayerClock):
    """Textures made while the setup dialog waits for the user: the same pictures after Start, and
    the loading reports each picture at its turn all the same."""

    def textures_made_ahead(self, demo):
        """(made, taken): the textures made while the dialog waited, and how many of them the
        loading took instead of making them again."""
        made = re.search(r"^load ahead: (\d+) textures made in the setup dialog's wait, (\d+) of them taken",
                         demo.output()[1], re.MULTILINE)
        self.assertIsNotNone(made, demo.output()[1])
        return int(made[1]), int(made[2])

    def pictures_handed_to_gl(self, log):
        if not os.path.exists(log):
            return 0
        with open(log) as lines:
            return len(lines.readlines())

    def test_pictures_made_while_the_dialog_waits_are_the_capture_tools(self):
        folder = tempfile.mkdtemp(prefix="orbidane-textures-")
        self.addCleanup(shutil.rmtree, folder)
        log = os.path.join(folder, "textures.log")
        demo = self.start(args=["--load-times"], env={"LD_PRELOAD": f"{FROZEN_CLOCK['LD_PRELOAD']} {TEXTURE_LOG}",
                                                      "TEXTURE_LOG_FILE": log})
        dialog = self.server.wait_for(DIALOG)
        with tempfile.TemporaryDirectory() as scratch:
            # Making the stills takes seconds: the dialog waits that long, as a reading user would.
            stills = capture_tool.frames_at([100, 110], scratch, size=(800, 450))
        # Until no more pictures reach GL for two seconds: every texture the wait makes is made.
        deadline, counted, still_since = time.monotonic() + 60, -1, time.monotonic()
        while time.monotonic() - still_since < 2:
            self.assertLess(time.monotonic(), deadline, "pictures still reaching GL after a minute in the dialog")
            if (now := self.pictures_handed_to_gl(log)) != counted:
                counted, still_since = now, time.monotonic()
            time.sleep(0.1)
        self.assertGreater(counted, 0, "no picture made while the dialog waited")
        self.server.keys(dialog, "space", "Return")  # music off, Start
        window = self.server.wait_for("Orbidane")
        shown = {}
        for keys, seconds in ((["Right"] * 10, 100), (["Right"], 110)):
            self.wait_clock(window, lambda c: c[0] == seconds - 10 * len(keys))
            self.server.keys(window, *keys)
            self.wait_clock(window, lambda c: c[0] == seconds)
            shown[seconds] = self.server.grab(window)[2]
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        self.assertEqual(self.pictures_handed_to_gl(log), counted, "pictures made ahead were made again")
        made, taken = self.textures_made_ahead(demo)
        self.assertGreater(made, 0)
        self.assertEqual(taken, made, "textures made ahead were made again")
        for seconds, pixels in shown.items():
            still = bytes(channel for row in stills[seconds] for pixel in row for channel in pixel)
            self.assertTrue(pixels == still, f"the picture at {seconds} s is not the capture tool's")

    def next_error_box(self, previous):
        """An error box other than the one dismissed last."""
        deadline = time.monotonic() + 20
        while not ((box := self.server.find("Error")) and box[0] != (previous or [None])[0]
                   and self.server.viewable(box)):
            self.assertLess(time.monotonic(), deadline, f"no new error box; windows: {self.server.windows()}")
            time.sleep(0.05)
        return box

    def test_bad_pictures_made_ahead_are_reported_each_at_its_turn_with_the_bar_at_its_step(self):
        # A picture of each loading step from 0 to 7 is a directory (n1 serves three scenes): the
        # loading holds at each one's error box, with the bar drawn for that step.
        bad = ["2a", "n1", "36", "5a", "n1", "n1", "1", "9a"]
        demo = self.start(replace=dict.fromkeys(bad, "directory"), args=["--load-times"])
        dialog = self.server.wait_for(DIALOG)
        time.sleep(4)  # a user reading the dialog; the loader gets past the fifth picture meanwhile
        self.assertIsNone(self.server.find("Error"), "an error box before Start")
        self.server.keys(dialog, "space", "Return")
        window = self.server.wait_for("Orbidane")
        box = None
        for step, name in enumerate(bad):
            box = self.next_error_box(box)
            shown = demo.output()[0]
            self.assertTrue(shown.endswith(f"Reading image resources/{name}\nPNG image decoder error: '48'\n"
                                           f"'resources/{name}' is a folder, not a file.\n"), shown)
            width, _, pixels = self.server.grab(window)
            self.assertEqual(loading_bar_step(width, pixels), step, f"the bar at the box of {name}")
            self.server.keys(box, "Return")
        self.assertIn("Reading image resources/1c\n", shown)
        self.wait_clock(window, lambda c: True)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        # 2a and n1 are the fourth and fifth: their failures were made ahead and reported only now.
        made, taken = self.textures_made_ahead(demo)
        self.assertGreaterEqual(made, 5)
        self.assertEqual(taken, made, "textures made ahead were made again")

    def test_the_screen_saver_may_start_while_the_dialog_waits(self):
        demo = self.start()
        self.server.wait_for(DIALOG)
        self.server.probe("saver-timeout", "1")  # a second without input starts the screen saver
        deadline = time.monotonic() + 20
        while self.server.screensaver() != "on":
            self.assertLess(time.monotonic(), deadline, "the screen saver was held off while the dialog waited")
            time.sleep(0.1)
        self.dialog_keys("Escape")
        self.assertEqual(self.server.exit_without_window(demo), 0)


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

    def test_the_automatic_scale_draws_a_slow_scene_with_less_detail(self):
        # Scene 4 on one llvmpipe thread takes far longer than a 30 fps frame at 640 x 360 (the
        # benchmark's scale for it there: 0.15), so the scale comes down within a few frames. The
        # frozen clock holds the picture at 130 s: only the size it is drawn at can change it.
        size = (640, 360)
        full = capture_tool.steepness(capture_tool.raw_frame(130, size), size[0])
        # Any scale below 1 blurs the whole stretched frame: at 0.95 it keeps 0.49 of the fine
        # detail at full size (measured), at 0.8 0.28.
        highest = capture_tool.steepness(capture_tool.raw_frame(130, size, "--scale", "0.95"), size[0])
        self.assertLess(highest, 0.75 * full)
        demo = self.start(args=["--size", "640x360", "--no-music", "--start", "130", "--scale", "auto"],
                          env=dict(FROZEN_CLOCK, LP_NUM_THREADS="1"))
        window = self.server.wait_for("Orbidane")
        self.wait_clock(window, lambda c: c[0] == 130)
        deadline = time.monotonic() + 60
        while (shown := capture_tool.steepness(self.server.grab(window)[2], size[0])) > 0.75 * full:
            self.assertLess(time.monotonic(), deadline, f"as much detail as at full size after 60 s ({shown} against "
                            f"{full} at full size)")
            time.sleep(0.2)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_benchmark_with_the_automatic_scale_gives_each_scenes_scale(self):
        # On one llvmpipe thread at 640 x 360 the slowest scenes fall far short of 30 fps at scale 1
        # (the fourth needed 0.15 to reach it), so the scale has to come down; at a small size any
        # machine could keep 1 everywhere.
        demo = self.start(args=["--benchmark", "--size", "640x360", "--low", "--scale", "auto"],
                          env={"LP_NUM_THREADS": "1"})
        self.assertEqual(demo.wait(600), 0)
        out = demo.output()[0]
        rows = re.findall(r"^\s+(\d)\s+\d+\s+[\d.]+\s+[\d.]+\s+[\d.]+\s+([\d.]+)$", out, re.MULTILINE)
        self.assertEqual([scene for scene, _ in rows], [str(n) for n in range(1, 10)], out)
        self.assertTrue(all(0.1 <= float(scale) <= 1 for _, scale in rows), out)
        self.assertLess(min(float(scale) for _, scale in rows), 1, out)
        self.assertRegex(out, r"Overall [\d.]+ fps; slowest scene \d at [\d.]+ fps \(scale [\d.]+\)\.")


class FromAnywhereTest(ShellTest):
    def test_build_program_started_elsewhere_finds_its_resources(self):
        # No resources/ in its scratch folder: the build folder's program finds them beside itself.
        demo = self.start(bare=True, args=["--size", "320x180", "--no-music"])
        self.escape_once_the_clock_shows(demo)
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
                         "share/man/man6/orbidane.6.gz", "share/man/man6/orbidane-capture.6.gz"):
                self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
            desktop = os.path.join(prefix, "share/applications/orbidane.desktop")
            validation = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual(validation.returncode, 0, validation.stdout + validation.stderr)
            self.assertFalse(os.path.exists(os.path.join(prefix, "share/orbidane/resources/contact-sheet.png")))

            demo = self.start(bare=True, program=os.path.join(prefix, "bin/orbidane"),
                              args=["--size", "320x180", "--no-music"])
            self.escape_once_the_clock_shows(demo)
            self.assertIn("Reading image resources/27\n", demo.output()[0])
            self.assertNotIn("decoder error", demo.output()[0])
        finally:
            shutil.rmtree(prefix)


class PackageTest(unittest.TestCase):
    def test_package_script_makes_a_debian_package_of_the_installed_tree(self):
        # The script builds (nothing to do after the suite's own build), then packages build/. The
        # suite's run has installed the packages: asking the package manager again would make the
        # test fail whenever another job holds its lock.
        # The package names its maker and homepage; these stand for the caller's when not given.
        env = {"DEBFULLNAME": "Orbidane package test", "DEBEMAIL": "package-test@orbidane.example.org",
               "ORBIDANE_HOMEPAGE": "https://orbidane.example.org/", **os.environ}
        made = subprocess.run([os.path.join(SOURCE_ROOT, "scripts", "package"), "--no-deps"], capture_output=True,
                              text=True, env=env)
        self.assertEqual(made.returncode, 0, made.stdout[-2000:] + made.stderr[-2000:])
        deb = made.stdout.splitlines()[-1]
        self.assertRegex(os.path.basename(deb), r"^orbidane_\d+\.\d+\.\d+_amd64\.deb$")
        try:
            contents = subprocess.run(["dpkg-deb", "-c", deb], check=True, capture_output=True, text=True).stdout
            for path in ("./usr/bin/orbidane", "./usr/bin/orbidane-capture", "./usr/share/orbidane/resources/m",
                         "./usr/share/orbidane/resources/9b", "./usr/share/applications/orbidane.desktop",
                         "./usr/share/icons/hicolor/256x256/apps/orbidane.png", "./usr/share/man/man6/orbidane.6.gz"):
                self.assertRegex(contents, r"\s" + re.escape(path) + r"\n", path)
            depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                                     text=True).stdout
            for library in ("libsdl2", "libgtk-3-0", "libmpg123", "fonts-liberation"):
                self.assertIn(library, depends)
        finally:
            os.remove(deb)


if __name__ == "__main__":
    unittest.main()
