"""Whole-program tests of the Windows build under Wine, driven like the Linux program.

All tests share one Xvfb server and the build's Wine prefix, so that Wine's desktop process
stays on one display; Wine places and frames its windows itself (no window manager).
"""
import os
import re
import subprocess
import time
import unittest

from demo_harness import Demo, XServer

DIALOG = "Convexa 2014"
TITLE_CLOCK = re.compile(r"^Orbidane - \d\d:\d\d:\d\d  \((\d+) x (\d+)\)$")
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
        deadline = time.monotonic() + 20
        while demo.process.poll() is None and time.monotonic() < deadline:
            self.assertIsNone(server.find("Orbidane"))
            time.sleep(0.05)
        self.assertEqual(demo.wait(), 0)

    def run_until_the_clock_shows(self, *dialog_keys):
        demo = self.start()
        self.dialog_keys(*dialog_keys)
        window = server.wait_for("Orbidane", timeout=60)
        self.assertEqual(self.client_area(window)[1:], (800, 450))
        deadline = time.monotonic() + 120
        while not TITLE_CLOCK.match(server.title(window)):
            self.assertLess(time.monotonic(), deadline, "title never showed the clock")
            time.sleep(0.2)
        self.assertEqual(TITLE_CLOCK.match(server.title(window)).groups(), ("800", "450"))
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
        check_full_loading_bar(self, width, pixels)
        server.keys(error, "Return")
        self.assertEqual(demo.wait(30), 1)
        self.assertIn("Error: MP3 file could not be loaded: 'resources/m'\n", demo.output()[1])


def pixel(width, pixels, x, y):
    offset = 3 * (y * width + x)
    return tuple(pixels[offset:offset + 3])


def check_full_loading_bar(test, width, pixels):
    """The 800 x 450 bar (150..650, 242..263) filled to its right end and outlined in black, where
    the error box in the middle of the screen leaves it in view (x < 259 and x > 540)."""
    light, black = (200, 200, 200), (0, 0, 0)
    for x in (151, 250, 545, 648):
        test.assertEqual(pixel(width, pixels, x, 250), light, f"fill column {x}")
    for x, y in ((150, 250), (649, 250), (200, 242), (600, 262)):
        test.assertEqual(pixel(width, pixels, x, y), black, f"outline at {x}, {y}")
    for x, y in ((149, 250), (650, 250), (200, 241), (600, 263)):
        test.assertEqual(pixel(width, pixels, x, y), black, f"background at {x}, {y}")


if __name__ == "__main__":
    unittest.main()
