"""The demo under real conditions: quit signals at any moment, a window manager that sizes the
window its own way, and files that are not what they should be."""
import signal
import time
import unittest

from demo_harness import DIALOG, TITLE_CLOCK
from test_shell import ShellTest

# Loading takes seconds; a quit request must not wait for the end of it, let alone the run's.
PROMPT = 15
# The picture loading reads last.
LAST_PICTURE = "Reading image resources/27\n"


class SignalTest(ShellTest):
    def start_without_music(self, **options):
        demo = self.start(**options)
        self.dialog_keys("space", "Return")
        return demo

    def test_quit_signals_end_the_run_cleanly_at_any_moment(self):
        moments = {
            "dialog": lambda demo: self.server.wait_for(DIALOG),
            "loading": self.reach_loading,
            "frame loop": lambda demo: self.wait_for_clock(self.server.wait_for("Orbidane")),
        }
        for moment, reach in moments.items():
            for number in (signal.SIGINT, signal.SIGTERM):
                with self.subTest(moment=moment, signal=number.name):
                    demo = self.start() if moment == "dialog" else self.start_without_music()
                    reached = reach(demo)
                    demo.interrupt(number)
                    if moment == "loading":
                        self.assert_loading_cut_short(demo, reached)
                    self.assertEqual(demo.wait(PROMPT), 0)
                    self.assertNotIn("Error", demo.output()[1])

    def test_the_close_box_during_loading_ends_the_run_cleanly(self):
        # A picture that is a directory holds the loading at its error box, in its second step.
        demo = self.start_without_music(replace={"2a": "directory"})
        box = self.server.wait_for("Error")
        window = self.server.wait_for("Orbidane")
        self.server.close(window)
        self.server.keys(box, "Return")
        self.assert_loading_cut_short(demo, window)
        self.assertEqual(demo.wait(PROMPT), 0)

    def reach_loading(self, demo):
        """The presentation's window once loading has read a picture, found before a quit request can
        close it."""
        demo.wait_for_output("Reading image")
        return self.server.wait_for("Orbidane")

    def assert_loading_cut_short(self, demo, window):
        """Loading stops at the request: the frame loop never starts and the last picture is never read
        (the frame loop would end the run too, but only after the whole load)."""
        deadline = time.monotonic() + PROMPT
        while demo.process.poll() is None and time.monotonic() < deadline:
            self.assertIsNone(TITLE_CLOCK.match(self.server.title(window)), "the frame loop started")
            time.sleep(0.05)
        self.assertNotIn(LAST_PICTURE, demo.output()[0])


class ResizeDuringLoadingTest(ShellTest):
    def test_the_size_the_window_manager_gives_during_loading_holds(self):
        # A picture that is a directory holds loading at its error box, however fast the machine.
        demo = self.start(replace={"2a": "directory"})
        self.dialog_keys("space", "Return")
        self.server.wait_for("Error")
        window = self.server.wait_for("Orbidane")
        self.server.run("xdotool", "windowsize", "--sync", window[0], "640", "360")
        self.dismiss_error()
        self.assertEqual(self.escape_once_the_clock_shows(demo).groups(), ("640", "360"))


class BadFilesTest(ShellTest):
    def run_to_the_clock(self, demo, boxes):
        for _ in range(boxes):
            self.dismiss_error()
        self.escape_once_the_clock_shows(demo)

    def test_a_picture_that_is_no_file_is_reported_and_the_run_goes_on(self):
        for kind in ("directory", "fifo"):
            with self.subTest(kind):
                demo = self.start(replace={"2a": kind})
                self.dialog_keys("space", "Return")
                self.run_to_the_clock(demo, boxes=1)
                self.assertIn("Reading image resources/2a\nPNG image decoder error: '48'\n", demo.output()[0])

    def test_music_that_opens_but_is_no_file_plays_as_silence(self):
        # A FIFO opens; a folder does not, and gets the box of a missing file (test_hostile_input).
        demo = self.start(replace={"m": "fifo"}, env={"SDL_AUDIODRIVER": "disk",
                                                      "SDL_DISKAUDIOFILE": "played.raw"})
        self.dialog_keys("Return")
        self.run_to_the_clock(demo, boxes=0)
        self.assertIn("Music: 'resources/m' is not a regular file", demo.output()[1])
        self.assertNotIn("Error", demo.output()[1])


if __name__ == "__main__":
    unittest.main()
