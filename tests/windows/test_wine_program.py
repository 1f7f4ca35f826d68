"""Whole-program tests of the Windows build under Wine, driven like the Linux program.

All tests share one Xvfb server and the build's Wine prefix, so that Wine's desktop process
stays on one display; Wine places and frames its windows itself (no window manager).
"""
import os
import re
import subprocess
import time
import unittest

from demo_harness import DIALOG, TITLE_CLOCK, Demo, XServer, check_full_loading_screen

WINESERVER = os.environ["ORBIDANE_WINESERVER"]
server = None


def setUpModule():
    global server
    subprocess.run([WINESERVER, "-w"], check=False)  # a server left by a test without display
    server = XServer(1024, 768)


def tearDownModule():
    subprocess.run([WINESERVER, "-k"], check=False)
    server.stop()


class WineProgramTest(unittest.TestCase):
    def setUp(self):
        self.demos = []

    def tearDown(self):
        for demo in self.demos:
            demo.cleanup()
        # No window of this test may be left for the next one to find.
        deadline = time.monotonic() + 10
        while any(w[1] in (DIALOG, "Error") or w[1].startswith("Orbidane") for w in server.windows()):
            self.assertLess(time.monotonic(), deadline, f"windows left: {server.windows()}")
            time.sleep(0.1)

    def start(self, **options):
        demo = Demo(server, **options)
        self.demos.append(demo)
        return demo

    def dialog_keys(self, *keys):
        server.keys(server.wait_for(DIALOG, timeout=60), *keys)

    def client_area(self, window, timeout=20.0):
        """The child window Wine renders the client area (and GL) into, as (id, width, height);
        Wine creates it a moment after the frame window appears."""
        deadline = time.monotonic() + timeout
        while True:
            tree = server.run("xwininfo", "-children", "-id", window[0])
            for match in re.finditer(r"^\s*(0x[0-9a-f]+) .*?(\d+)x(\d+)\+\d+\+\d+", tree, re.MULTILINE):
                return match.group(1), int(match.group(2)), int(match.group(3))
            if time.monotonic() > deadline:
                self.fail(f"no client window under {window}: {tree}")
            time.sleep(0.05)

    def test_dialog_escape_ends_with_zero_and_no_window(self):
        demo = self.start()
        self.dialog_keys("Escape")
        self.assertEqual(server.exit_without_window(demo), 0)

    def run_until_the_clock_shows(self, *dialog_keys):
        demo = self.start()
        self.dialog_keys(*dialog_keys)
        window = server.wait_for("Orbidane", timeout=60)
        self.assertEqual(self.client_area(window)[1:], (800, 450))
        self.assertEqual(server.wait_for_title(window, TITLE_CLOCK, timeout=120).groups(), ("800", "450"))
        return demo, window

    def test_start_shows_800_by_450_with_the_clock_and_escape_ends(self):
        # Focus starts on "Music On": untick it, then Start.
        demo, window = self.run_until_the_clock_shows("space", "Return")
        server.keys(window, "Escape")
        self.assertEqual(demo.wait(30), 0)

    def test_music_on_without_a_sound_card_runs_silently(self):
        # The soundtrack is decoded whole before the clock starts; waveOut finds no device.
        demo, window = self.run_until_the_clock_shows("Return")
        server.keys(window, "Escape")
        self.assertEqual(demo.wait(30), 0)
        self.assertNotIn("Error", demo.output()[1])

    def test_fullscreen_mode_the_display_cannot_show(self):
        demo = self.start()
        self.dialog_keys("space", "Tab", "space", "Return")  # music off, fullscreen on, 800 x 450
        server.keys(server.wait_for("Error", timeout=60), "Return")
        self.assertEqual(demo.wait(30), 1)
        self.assertIn("Error: Problem initializing window", demo.output()[1])

    def test_missing_music_after_a_complete_loading_screen(self):
        demo = self.start(without={"m"})
        self.dialog_keys("Return")
        window = server.wait_for("Orbidane", timeout=60)
        error = server.wait_for("Error", timeout=180)
        width, height, pixels = server.grab((self.client_area(window)[0],))
        self.assertEqual((width, height), (800, 450))
        # Wine's error box covers the middle of the screen (259 <= x <= 540).
        check_full_loading_screen(self, width, pixels, in_view=lambda x: x < 259 or x > 540)
        server.keys(error, "Return")
        self.assertEqual(demo.wait(30), 1)
        self.assertIn("Error: MP3 file could not be loaded: 'resources/m'\n", demo.output()[1])


if __name__ == "__main__":
    unittest.main()
