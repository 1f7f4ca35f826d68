"""The whole presentation, music on, from the setup dialog's Start to its own end after 600 s."""
import os
import re
import resource
import time
import unittest

from demo_harness import DIALOG, Demo, XServer

TITLE_CLOCK = re.compile(r"^Orbidane - (\d\d):(\d\d):(\d\d)  \(800 x 450\)$")
END = 600.0
SOUND = "played.raw"
# The disk audio driver writes 176400 bytes a second for the whole run, silence after the track:
# about 106 MB in 600 s. The demo may not write a larger file (it would be killed).
SOUND_FILE_LIMIT = 160 * 2**20


class WholeRunTest(unittest.TestCase):
    def setUp(self):
        self.server = XServer(1024, 768)
        limits = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (SOUND_FILE_LIMIT, limits[1]))
        try:  # only the demo inherits the cap
            self.demo = Demo(self.server, env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": SOUND})
        finally:
            resource.setrlimit(resource.RLIMIT_FSIZE, limits)

    def tearDown(self):
        self.demo.cleanup()  # removes the scratch folder with the sound file
        self.server.stop()

    def clock(self, window):
        """Demo seconds shown in the title, or None before the clock is shown."""
        match = TITLE_CLOCK.match(self.server.title(window))
        return int(match.group(1)) * 60 + int(match.group(2)) if match else None

    def test_plays_from_start_to_its_own_end(self):
        try:
            dialog = self.server.wait_for(DIALOG)
        except AssertionError as error:
            raise AssertionError(f"{error}; the demo said: {self.demo.output()}") from None
        self.server.keys(dialog, "Return")  # music on, windowed 800 x 450
        window = self.server.wait_for("Orbidane", timeout=60)
        clocks, after_last_scene = [], {}
        deadline = time.monotonic() + END + 180
        while self.demo.process.poll() is None:
            self.assertLess(time.monotonic(), deadline, "the run did not end")
            self.assertIsNone(self.server.find("Error"), self.demo.output())
            shown = self.clock(window)
            if shown is not None and (not clocks or shown >= clocks[-1] + 30 or shown >= 590):
                clocks.append(shown)
            # What the window shows once nothing is drawn any more, early and late in that time.
            for mark in (505, 590):
                if shown is not None and shown >= mark and mark not in after_last_scene:
                    after_last_scene[mark] = self.server.grab(window)
            time.sleep(1.0)
        self.assertEqual(self.demo.wait(), 0, self.demo.output())

        self.assertGreaterEqual(len(clocks), 15, clocks)
        self.assertEqual(clocks, sorted(clocks))
        self.assertGreaterEqual(clocks[-1], 595, clocks)
        # Not drawn and not cleared from 500 s: the window keeps the closing screen's last frame.
        self.assertEqual(sorted(after_last_scene), [505, 590])
        early, late = after_last_scene[505], after_last_scene[590]
        self.assertEqual(early, late)
        self.assertTrue(any(value > 60 for value in late[2]), "the closing screen is still shown")

        with open(os.path.join(self.demo.folder, SOUND), "rb") as sound:
            sound.seek(100 * 176400)  # well into the track
            self.assertTrue(any(sound.read(176400)), "the music was played")
            sound.seek(440 * 176400)  # the closing screen, before the music fades
            self.assertTrue(any(sound.read(176400)), "the closing screen has its music")


if __name__ == "__main__":
    unittest.main()
