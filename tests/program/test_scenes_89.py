"""Scenes 8 and 9 in the capture tool with the generated pictures: a picture panel nearing the
camera, the closing screen's logo and text, and what is left once the last scene has ended.

Each element is found by rendering the same frame once more with its picture replaced by a fully
transparent one: the pixels that differ are the element's footprint."""
import shutil
import tempfile
import unittest

import capture_tool

PANEL_SIZE = (480, 270)
CLOSING_SIZES = [(480, 270), (480, 600)]  # same width, different heights
# Picture 13 waits at its station for 22.75 < L <= 24.5 (scene 8 starts at 247 s).
PANEL_PICTURE, PANEL_FAR, PANEL_NEAR = "13", 270.0, 271.4
CLOSING = 310.0  # scene 9 with everything faded in


def changed(a, b, threshold=16):
    """(x, row from the bottom) of every pixel that differs clearly between two frames."""
    height = len(a)
    return {(x, height - 1 - y) for y, (ra, rb) in enumerate(zip(a, b)) for x, (pa, pb) in enumerate(zip(ra, rb))
            if max(abs(ca - cb) for ca, cb in zip(pa, pb)) > threshold}


def row_span(pixels):
    rows = [y for _, y in pixels]
    return min(rows), max(rows)


class Scenes89Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="orbidane-scenes89-")
        folders = {"real": capture_tool.SOURCE_ROOT}
        for picture in (PANEL_PICTURE, "9a", "9b"):
            folders[picture] = capture_tool.folder_with(cls.scratch, "without-" + picture,
                                                        {picture: (4, 4, lambda y: bytes(4) * 4)})
        # One capture run per folder and size, with all its times.
        runs = {("real", PANEL_SIZE): [PANEL_FAR, PANEL_NEAR, 500.5],
                (PANEL_PICTURE, PANEL_SIZE): [PANEL_FAR, PANEL_NEAR]}
        for size in CLOSING_SIZES:
            for folder in ("real", "9a", "9b"):
                runs.setdefault((folder, size), []).append(CLOSING)
        frames = capture_tool.frames_of_runs([{"times": times, "cwd": folders[folder], "size": size}
                                              for (folder, size), times in runs.items()], cls.scratch)
        cls.frames = {(folder, t, size): rows for (folder, size), by_time in zip(runs, frames)
                      for t, rows in by_time.items()}
        cls.edge = capture_tool.frames_in_range(499.95, 500.05, 60, cls.scratch, size=PANEL_SIZE)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def footprint(self, picture, t, size):
        return changed(self.frames[("real", t, size)], self.frames[(picture, t, size)])

    def test_the_panel_picture_grows_as_the_camera_nears_it(self):
        far = self.footprint(PANEL_PICTURE, PANEL_FAR, PANEL_SIZE)
        near = self.footprint(PANEL_PICTURE, PANEL_NEAR, PANEL_SIZE)
        self.assertGreater(len(far), 20, "the picture is visible at its station ahead")
        self.assertGreater(len(near), 10 * len(far), "and fills much more of the view close up")
        width, height = PANEL_SIZE
        self.assertLess(len(near), 0.7 * width * height)

    def test_logo_above_42_percent_placed_in_widths(self):
        (width, short), (_, tall) = CLOSING_SIZES
        spans = []
        for height in (short, tall):
            logo = self.footprint("9a", CLOSING, (width, height))
            self.assertTrue(logo)
            low, high = row_span(logo)
            self.assertGreaterEqual((low + 0.5) / height, 0.42, "cut off below 42 % of the height")
            spans.append((low, high))
        # Its rows are measured in widths and the picture repeats every half width: in the tall
        # window the logo's own rows are below the cut, and its next repeat shows above it.
        period = width // 2
        self.assertLess(spans[0][1], 0.42 * tall)
        self.assertLessEqual(abs(spans[1][0] - (spans[0][0] + period)), 1, spans)
        self.assertLessEqual(abs(spans[1][1] - (spans[0][1] + period)), 1, spans)

    def test_text_band_in_the_lower_51_percent_placed_in_heights(self):
        spans = []
        for width, height in CLOSING_SIZES:
            text = self.footprint("9b", CLOSING, (width, height))
            self.assertTrue(text)
            low, high = row_span(text)
            self.assertLess((high + 0.5) / height, 0.51)
            spans.append((low / height, high / height))
        self.assertAlmostEqual(spans[0][0], spans[1][0], delta=2 / 270, msg=spans)
        self.assertAlmostEqual(spans[0][1], spans[1][1], delta=2 / 270, msg=spans)

    def test_nothing_is_drawn_or_cleared_from_500_seconds(self):
        # Frames at 499.95, 499.967, 499.983 | 500.0, 500.017, 500.033: the closing screen still
        # moves up to its last frame, which then stays in the never-cleared buffer.
        self.assertEqual(len(self.edge), 6)
        self.assertNotEqual(self.edge[1], self.edge[2])
        for after in self.edge[3:]:
            self.assertEqual(after, self.edge[2])
        # A capture that starts after 500 s never draws a scene: the buffer holds what loading
        # left, the full progress bar in grey on black.
        pixels = [p for row in self.frames[("real", 500.5, PANEL_SIZE)] for p in row]
        self.assertTrue(all(p[0] == p[1] == p[2] for p in pixels))
        self.assertGreater(sum(1 for p in pixels if p[0] >= 200), 1000)


if __name__ == "__main__":
    unittest.main()
