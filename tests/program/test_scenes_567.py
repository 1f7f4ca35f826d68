"""Scenes 5, 6 and 7 through the capture tool with the generated pictures (for scene 7 also with
its greeting pictures swapped): what the pixels can show about the fades, the letterbox band, the
mirrored picture and the greetings column."""
import shutil
import tempfile
import unittest

import capture_tool
from capture_tool import lit_rows

WIDTH, HEIGHT = capture_tool.SIZE
# The greeting pictures as opaque white and as see-through: the difference between the two is
# exactly where the greetings show.
GREETINGS = {"opaque": b"\xff" * 4, "clear": bytes(4)}
# Every frame the tests look at: (resources, quality) -> times, one capture run each.
RUNS = {
    ("generated", "high"): [149, 150.5, 158, 159.9, 160, 162, 172, 185, 200],
    ("generated", "low"): [160, 162, 172, 200],
    ("opaque", "high"): [192.5, 197.5, 202.5],
    ("clear", "high"): [192.5, 197.5, 202.5],
}


FRAMES = {}  # (resources, quality, t) -> rows, captured once for the whole module
SCRATCH = []


def setUpModule():
    folder = tempfile.mkdtemp(prefix="orbidane-scenes-567-")
    SCRATCH.append(folder)
    roots = {"generated": capture_tool.SOURCE_ROOT}
    for kind, pixel in GREETINGS.items():
        roots[kind] = capture_tool.folder_with(folder, kind, {
            name: (16, 16, lambda y, p=pixel: p * 16) for name in ("7a", "7b", "7c")})
    runs = capture_tool.frames_of_runs([{"times": times, "quality": quality, "cwd": roots[kind]}
                                        for (kind, quality), times in RUNS.items()], folder)
    FRAMES.update({(kind, quality, t): rows for (kind, quality), frames in zip(RUNS, runs)
                   for t, rows in frames.items()})


def tearDownModule():
    for folder in SCRATCH:
        shutil.rmtree(folder, ignore_errors=True)


class SceneCapture(unittest.TestCase):
    def frame(self, t, quality="high"):
        return FRAMES[("generated", quality, t)]

    def assert_band(self, rows, t):
        capture_tool.assert_band(self, rows, 0.7, what=f"at {t}")


class Scene5Test(SceneCapture):
    def test_fades_in_from_black_inside_a_fixed_band(self):
        self.assertEqual(lit_rows(self.frame(149)), [])  # local time 0: fade is 0
        for t in (150.5, 158, 159.9):  # fading in, under the year caption, fading out
            self.assert_band(self.frame(t), t)


class Scene6Test(SceneCapture):
    def test_mirrored_picture_stays_inside_the_symmetric_band(self):
        for quality in ("high", "low"):
            with self.subTest(quality=quality):
                self.assertEqual(lit_rows(self.frame(160, quality)), [])  # local time 0: fade is 0
                for t in (162, 172):
                    self.assert_band(self.frame(t, quality), t)


class Scene7Test(SceneCapture):
    def greeting_pixels(self, t):
        """(column, row) of every pixel where the greetings change the picture at time t."""
        opaque, clear = FRAMES[("opaque", "high", t)], FRAMES[("clear", "high", t)]
        return [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if opaque[y][x] != clear[y][x]]

    def assert_spans(self, pixels, columns, rows):
        self.assertEqual((min(x for x, y in pixels), max(x for x, y in pixels)), columns)
        self.assertEqual((min(y for x, y in pixels), max(y for x, y in pixels)), rows)

    def test_fades_in_from_black_inside_the_band(self):
        self.assertEqual(lit_rows(self.frame(185)), [])  # local time 0: brightness is 0
        for quality in ("high", "low"):
            self.assert_band(self.frame(200, quality), 200)

    def test_greetings_show_only_in_their_column_and_band(self):
        # Pixel centres inside 0.024 < x < 0.276 of the width are columns 8 to 87. From the top:
        # the band edge at row 27, the top greeting to row 71 (y >= 0.6 of the height), the
        # middle one to row 107 (y >= 0.4), the bottom one to the band edge at row 152.
        column = (8, 87)
        self.assert_spans(self.greeting_pixels(192.5), column, (27, 71))  # top 1, the others 0
        self.assert_spans(self.greeting_pixels(197.5), column, (27, 107))  # top 0.5, middle 1
        lower = self.greeting_pixels(202.5)  # middle 0.5, bottom 1 (top a hair below 0)
        self.assertTrue(all(column[0] <= x <= column[1] for x, y in lower))
        self.assertEqual(max(y for x, y in lower), 152)
        self.assertGreater(sum(72 <= y for x, y in lower), 0.95 * 80 * (152 - 72 + 1))


if __name__ == "__main__":
    unittest.main()
