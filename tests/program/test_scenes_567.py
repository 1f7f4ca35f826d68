"""Scenes 5, 6 and 7 through the capture tool with the generated pictures (for scene 7 also with
its greeting pictures swapped): what the pixels can show about the fades, the letterbox band, the
mirrored picture and the greetings column."""
import os
import shutil
import subprocess
import tempfile
import unittest

import test_capture

CAPTURE = os.environ["ORBIDANE_CAPTURE"]
# The capture tool reads resources/ relative to its working directory.
SOURCE_ROOT = os.path.dirname(os.path.abspath(os.environ["ORBIDANE_RESOURCES"]))
WIDTH, HEIGHT = 320, 180
# The letterbox band of height 0.7: rows 27 to 152 of 180.
BAND = (27, 152)
LIT = 8


def lit_rows(rows):
    return [y for y, row in enumerate(rows) if any(max(p) > LIT for p in row)]


class SceneCapture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orbidane-scenes-567-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def frame(self, t, quality="high"):
        out = os.path.join(self.folder, f"{t}-{quality}.png")
        result = subprocess.run([CAPTURE, "--at", str(t), "--size", f"{WIDTH}x{HEIGHT}", "--quality", quality,
                                 "--out", out], cwd=SOURCE_ROOT, capture_output=True, text=True, timeout=240)
        self.assertEqual(result.returncode, 0, result.stderr)
        return test_capture.read_png_rgb(out)

    def assert_band(self, rows, t):
        lit = lit_rows(rows)
        self.assertTrue(lit, f"nothing lit at {t}")
        self.assertLessEqual(abs(lit[0] - BAND[0]), 1, f"top of the band at {t}")
        self.assertLessEqual(abs(lit[-1] - BAND[1]), 1, f"bottom of the band at {t}")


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
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The same resources with opaque white and with see-through greeting pictures: the
        # difference between the two runs is exactly where the greetings show.
        cls.roots = {}
        for kind, pixel in (("opaque", b"\xff" * 4), ("clear", bytes(4))):
            root = os.path.join(cls.folder, kind)
            resources = os.path.join(root, "resources")
            os.makedirs(resources)
            real = os.path.join(SOURCE_ROOT, "resources")
            for name in os.listdir(real):
                if name in ("7a", "7b", "7c"):
                    test_capture.write_png(os.path.join(resources, name), 16, 16, lambda y, p=pixel: p * 16)
                else:
                    os.symlink(os.path.join(real, name), os.path.join(resources, name))
            cls.roots[kind] = root

    def greeting_pixels(self, t):
        """(column, row) of every pixel where the greetings change the picture at time t."""
        frames = {}
        for kind, root in self.roots.items():
            out = os.path.join(self.folder, f"{kind}-{t}.png")
            result = subprocess.run([CAPTURE, "--at", str(t), "--size", f"{WIDTH}x{HEIGHT}", "--out", out],
                                    cwd=root, capture_output=True, text=True, timeout=240)
            self.assertEqual(result.returncode, 0, result.stderr)
            frames[kind] = test_capture.read_png_rgb(out)
        return [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
                if frames["opaque"][y][x] != frames["clear"][y][x]]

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
