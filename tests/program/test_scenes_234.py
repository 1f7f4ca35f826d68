"""Frames of scenes 2, 3 and 4 from the capture tool with the generated pictures: black first
frames, letterbox bands, the tunnel's white burn-out, the picture reveal and the picture scroll."""
import os
import tempfile
import unittest

import capture_tool
from capture_tool import RESOURCES, assert_band, band_rows, lit_rows, read_png_rgb

WIDTH, HEIGHT = capture_tool.SIZE
# Every frame the tests look at, by quality: one capture run each.
TIMES = {
    "high": [18, 30, 67.9, 68, 69, 78, 101, 105.5, 114.9, 115, 116, 125, 143, 145, 148.5],
    "low": [18, 30, 67.9],
}


def share(rows, condition):
    pixels = [p for row in rows for p in row]
    return sum(1 for p in pixels if condition(p)) / len(pixels)


def picture_distance(rows, picture):
    """Mean channel difference between a frame and a picture stretched over the whole window, at
    a grid of points, each compared with the average of the picture's pixels under it."""
    scale_x, scale_y = len(picture[0]) // WIDTH, len(picture) // HEIGHT
    total, count = 0, 0
    for y in range(5, HEIGHT, 10):
        for x in range(5, WIDTH, 10):
            block = [picture[y * scale_y + j][x * scale_x + i] for j in range(scale_y) for i in range(scale_x)]
            for c in range(3):
                total += abs(rows[y][x][c] - sum(p[c] for p in block) / len(block))
                count += 1
    return total / count


class Scenes234CaptureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="orbidane-scenes-")
        runs = capture_tool.frames_of_runs([{"times": times, "quality": quality} for quality, times in TIMES.items()],
                                           cls.folder.name)
        cls.frames = {(quality, t): rows for (quality, _), frames in zip(TIMES.items(), runs)
                      for t, rows in frames.items()}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def frame(self, t, quality="high"):
        return self.frames[(quality, t)]

    def assert_band(self, rows, letterbox):
        """Black outside the band, something lit on every row inside it."""
        assert_band(self, rows, letterbox, level=0, whole=True)

    def test_tunnel_fades_in_from_black_in_its_band_and_burns_out_to_white(self):
        for quality in ("high", "low"):
            with self.subTest(quality=quality):
                self.assertEqual(lit_rows(self.frame(18, quality), level=0), [])  # brightness starts at 0
                self.assert_band(self.frame(30, quality), 0.7)
                first, last = band_rows(0.7)
                burnt = self.frame(67.9, quality)[first:last + 1]
                self.assertGreater(share(burnt, lambda p: min(p) >= 250), 0.8)

    def test_fractal_flash_opens_to_full_height_and_reveals_both_pictures(self):
        first = self.frame(68)  # the fractal times 50: a white flash in the band of 0.7
        self.assert_band(first, 0.7)
        top, bottom = band_rows(0.7)
        self.assertGreater(share(first[top:bottom + 1], lambda p: min(p) >= 250), 0.9)
        self.assert_band(self.frame(69), 0.8)
        self.assertEqual(lit_rows(self.frame(78)), list(range(HEIGHT)))  # fully open from L = 3

        # Zoomed out to the full frame: first "1c", then after the swap "1a".
        pictures = {name: read_png_rgb(os.path.join(RESOURCES, name)) for name in ("1a", "1c")}
        for t, shown, other in ((101, "1c", "1a"), (105.5, "1a", "1c")):
            with self.subTest(t=t):
                rows = self.frame(t)
                self.assertLess(picture_distance(rows, pictures[shown]), 5)
                self.assertGreater(picture_distance(rows, pictures[other]), 12)
        self.assertEqual(lit_rows(self.frame(114.9)), [])  # faded to black, band closed

    def test_metaballs_open_from_nothing_and_give_way_to_a_picture_scrolling_up(self):
        self.assertEqual(lit_rows(self.frame(115), level=0), [])  # letterbox 0: nothing drawn
        self.assert_band(self.frame(116), 0.4)
        self.assert_band(self.frame(125), 0.7)

        # From L = 24 the picture scrolls up by 0.03 of the height per second: 2 s move it by
        # 10.8 rows, give or take the faint wave.
        first, last = band_rows(0.7)
        before, after = self.frame(143), self.frame(145)

        def mismatch(shift):
            rows = range(first + 15, last - 15)
            return sum(abs(a - b) for y in rows for pa, pb in zip(after[y][::4], before[y + shift][::4])
                       for a, b in zip(pa, pb)) / len(rows)

        best = min(range(-15, 16), key=mismatch)
        self.assertLessEqual(abs(best - 10.8), 2)
        self.assertLess(mismatch(best), mismatch(0) / 3)
        self.assertEqual(lit_rows(self.frame(148.5)), [])  # faded to black


if __name__ == "__main__":
    unittest.main()
