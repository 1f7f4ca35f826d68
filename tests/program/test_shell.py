"""Whole-program tests of the application shell: setup dialog, window, loading screen, title, exits."""
import os
import tempfile
import time
import unittest

from demo_harness import DIALOG, TITLE_CLOCK, Demo, XServer, check_full_loading_screen, pixel
from played_sound import DISK_AUDIO, RATE, played_path, played_samples, track_pieces, wait_for_sound


class ShellTest(unittest.TestCase):
    screen = (1024, 768)

    def setUp(self):
        self.server = XServer(*self.screen)
        self.demos = []

    def tearDown(self):
        for demo in self.demos:
            demo.cleanup()
        self.server.stop()

    def start(self, **options):
        demo = Demo(self.server, **options)
        self.demos.append(demo)
        return demo

    def dialog_keys(self, *keys):
        self.server.keys(self.server.wait_for(DIALOG), *keys)

    def wait_until_loaded(self, window, timeout=120):
        """The loading screen's bar shows (a window not yet painted is black, as a frame may be),
        then the first frames cover it (800 x 450 geometry)."""
        def bar_shown():
            width, _, pixels = self.server.grab(window)
            return pixel(width, pixels, 400, 250) in ((200, 200, 200), (40, 40, 40))

        deadline = time.monotonic() + timeout
        for wanted, failure in ((True, "no loading bar"), (False, "loading never finished")):
            while bar_shown() != wanted:
                self.assertLess(time.monotonic(), deadline, failure)
                time.sleep(0.05)

    def dismiss_error(self):
        self.server.keys(self.server.wait_for("Error"), "Return")

    def wait_for_clock(self, window, timeout=60):
        """The title's clock match once the frame loop has written it."""
        return self.server.wait_for_title(window, TITLE_CLOCK, timeout)

    def escape_once_the_clock_shows(self, demo):
        """Ends the run with Escape once the presentation's clock shows; its match."""
        window = self.server.wait_for("Orbidane")
        clock = self.wait_for_clock(window)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        return clock


class DialogExitTest(ShellTest):
    def test_exit_paths_end_with_zero_and_no_window(self):
        ways = {
            "Escape": lambda: self.dialog_keys("Escape"),
            "Enter on focused Exit": lambda: self.dialog_keys("Tab", "Tab", "Tab", "Return"),
            "close box": lambda: self.server.close(self.server.wait_for(DIALOG)),
        }
        for name, act in ways.items():
            with self.subTest(name):
                demo = self.start()
                act()
                self.assertEqual(self.server.exit_without_window(demo), 0)
                self.assertEqual(demo.output()[0], "")


class WindowedRunTest(ShellTest):
    def run_windowed_without_music(self):
        demo = self.start()
        self.dialog_keys("space", "Return")  # focus starts on "Music On": untick it, then Start
        window = self.server.wait_for("Orbidane")
        self.assertEqual((window[2], window[3]), (800, 450))
        self.assertEqual(self.wait_for_clock(window).groups(), ("800", "450"))
        return demo, window

    def test_escape_ends_the_run(self):
        demo, window = self.run_windowed_without_music()
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

    def test_close_box_ends_the_run(self):
        demo, window = self.run_windowed_without_music()
        self.server.close(window)
        self.assertEqual(demo.wait(), 0)

    def test_the_title_clock_is_rewritten_every_fourth_frame(self):
        with tempfile.TemporaryDirectory() as scratch:
            log = os.path.join(scratch, "titles")
            demo = self.start(env={"LD_PRELOAD": os.environ["TITLE_LOG"], "TITLE_LOG_FILE": log})
            self.dialog_keys("space", "Return")
            window = self.server.wait_for("Orbidane")

            def clock_titles():
                """The frames swapped before each title with the clock."""
                if not os.path.exists(log):  # no title set yet
                    return []
                with open(log) as lines:
                    entries = [line.rstrip("\n").split(" ", 1) for line in lines]
                return [int(swaps) for swaps, title in entries if TITLE_CLOCK.match(title)]

            deadline = time.monotonic() + 60
            while len(clock_titles()) < 12:
                self.assertLess(time.monotonic(), deadline, f"only {len(clock_titles())} titles with the clock")
                time.sleep(0.05)
            self.server.keys(window, "Escape")
            self.assertEqual(demo.wait(), 0)
            swaps = clock_titles()
        self.assertEqual({later - earlier for earlier, later in zip(swaps, swaps[1:])}, {4}, swaps)


class MusicTest(ShellTest):
    def test_soundtrack_plays_from_the_start_and_stops_on_escape(self):
        demo = self.start(env=DISK_AUDIO)
        self.dialog_keys("Return")
        window = self.server.wait_for("Orbidane", timeout=60)
        wait_for_sound(played_path(demo), 2, timeout=60)
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)

        # While the device waits for the music it plays silence; then the track from its first
        # sample on without a break, until Escape ends the run; then silence or nothing.
        samples, track = played_samples(demo)
        self.assertGreater(max(map(abs, track[:2 * RATE])), 1000, "the track's first second is silent")
        (piece,) = track_pieces(self, samples, track, [(0, 1 / RATE)])
        self.assertGreaterEqual(piece[1], RATE, "less than a second of the track was played")


class FailureTest(ShellTest):
    def test_fullscreen_size_the_display_cannot_show(self):
        demo = self.start()
        self.dialog_keys("Tab", "space", "Return")  # Fullscreen on, 800 x 450 on a 1024 x 768 screen
        self.dismiss_error()
        self.assertEqual(demo.wait(), 1)
        self.assertIn("Error: Problem initializing window", demo.output()[1])

    def test_missing_music_after_loading_with_full_bar(self):
        demo = self.start(without={"m"})
        self.dialog_keys("Return")
        self.server.wait_for("Error")
        width, height, pixels = self.server.grab(self.server.wait_for("Orbidane"))
        self.assertEqual((width, height), (800, 450))
        check_full_loading_screen(self, width, pixels)
        self.dismiss_error()
        self.assertEqual(demo.wait(), 1)
        self.assertIn("Error: MP3 file could not be loaded: 'resources/m'\n", demo.output()[1])


class FullscreenTest(ShellTest):
    screen = (800, 450)

    def test_fullscreen_run_keeps_its_title_hides_the_cursor_holds_off_the_screen_saver_and_ends_on_escape(self):
        self.server.probe("saver-timeout", "1")  # a second without input starts the screen saver
        demo = self.start()
        self.dialog_keys("space", "Tab", "space", "Return")  # music off, fullscreen on
        window = self.server.wait_for("Orbidane")
        self.assertEqual((window[2], window[3]), (800, 450))
        self.wait_until_loaded(window)
        # However slow the frames come, the title stays through ten of them (each new picture on
        # screen is one drawn frame at least).
        pictures, last = 0, None
        deadline = time.monotonic() + 120
        while pictures < 10:
            self.assertEqual(self.server.title(window), "Orbidane")
            shown = self.server.grab(window)[2]
            if shown != last:
                pictures, last = pictures + 1, shown
            self.assertLess(time.monotonic(), deadline, f"only {pictures} frames drawn")
        self.assertEqual(self.server.title(window), "Orbidane")
        # Seconds without input have gone by since Start.
        self.assertEqual(self.server.screensaver(), "off", "the screen saver came on while playing")
        self.assertEqual(self.server.cursor(), "hidden")
        self.server.keys(window, "Escape")
        self.assertEqual(demo.wait(), 0)
        self.assertEqual(self.server.cursor(), "shown")
        deadline = time.monotonic() + 10
        while self.server.screensaver() != "on":
            self.assertLess(time.monotonic(), deadline, "no screen saver after the run either: the test shows nothing")
            time.sleep(0.1)


class NoDisplayTest(unittest.TestCase):
    def test_runs_with_load_time_settings_without_a_display(self):
        # No dialog can be shown: music stays off, so the missing music file is never looked at.
        demo = Demo(None, without={"m"}, env={"SDL_VIDEODRIVER": "offscreen", "DISPLAY": "", "SDL_AUDIODRIVER": "dummy"})
        try:
            demo.wait_for_output("Reading image")
            demo.interrupt()
            self.assertEqual(demo.wait(30), 0)
            errors = demo.output()[1]
            self.assertIn("The setup dialog cannot be shown (no display for it); running with 800 x 450, windowed, "
                          "high quality, music off.\n", errors)
            self.assertNotIn("MP3", errors)
        finally:
            demo.cleanup()



if __name__ == "__main__":
    unittest.main()
