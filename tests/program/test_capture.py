"""The capture tool: frames of the opening scene at chosen times, its argument errors, steady
runs, and the stretch of frames drawn at half size."""
import os
import shutil
import subprocess
import tempfile
import unittest

import capture_tool
from capture_tool import CAPTURE, lit_rows, read_png_rgb, steepness, write_png
from demo_harness import XServer

WIDTH, HEIGHT = 320, 180


class CaptureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orbidane-capture-")
        os.mkdir(os.path.join(cls.folder, "resources"))
        # A logo with colour everywhere, so that any part of the band shows something.
        write_png(os.path.join(cls.folder, "resources", "2a"), 500, 200,
                  lambda y: bytes((60 + y % 150, 120, 200, 255)) * 500)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def capture(self, *args):
        return capture_tool.run("--size", f"{WIDTH}x{HEIGHT}", *args, cwd=self.folder, timeout=120)

    def frame(self, t):
        out = os.path.join(self.folder, f"at-{t}.png")
        result = self.capture("--at", str(t), "--out", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read_png_rgb(out)

    def test_band_opens_from_black_and_the_scene_ends_black(self):
        self.assertEqual(lit_rows(self.frame(1 / 60)), [])  # first frames black
        # At 2 s the band is 0.4 high: rows 54 to 125 of 180, black outside.
        self.assertEqual(capture_tool.band_rows(0.4), (54, 125))
        capture_tool.assert_band(self, self.frame(2), 0.4)
        # Fully open (0.7) once the rays have gone: rows 27 to 152.
        self.assertEqual(capture_tool.band_rows(0.7), (27, 152))
        capture_tool.assert_band(self, self.frame(12), 0.7)
        self.assertEqual(lit_rows(self.frame(17.9)), [])  # the mosaic has left only black

    def test_range_writes_numbered_frames_with_progress(self):
        out = os.path.join(self.folder, "range")
        result = self.capture("--from", "12", "--to", "12.05", "--fps", "60", "--out", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        names = sorted(os.listdir(out))
        self.assertEqual(names, ["000000.png", "000001.png", "000002.png"])
        self.assertIn("frame 3 of 3", result.stderr)
        # Each is a frame of the open band, not a blank picture.
        for name in names:
            capture_tool.assert_band(self, read_png_rgb(os.path.join(out, name)), 0.7, what=name)

    def test_a_list_of_times_gives_each_frame_as_its_own_capture(self):
        # 1/60 is black, 2 and 12 show bands of two heights, 500.5 the finished loading screen
        # (drawn after scene frames here, before none in its own capture).
        times = [12, 1 / 60, 500.5, 2]
        listed = capture_tool.frames_at(times, self.folder, cwd=self.folder)
        for t in times:
            with self.subTest(t=t):
                self.assertEqual(listed[t], self.frame(t))
        self.assertEqual(len(set(map(str, listed.values()))), 4)

    def test_only_the_scenes_drawn_are_loaded_as_the_demo_loads_them(self):
        # The fixture has only the opening scene's logo: others' pictures fail with the demo's message,
        # and then no frame is as asked: the tool names each missing picture and writes nothing.
        cases = [
            (["--at", "12"], ["Reading image resources/2a"], []),
            (["--from", "17.95", "--to", "18.05"], ["Reading image resources/2a", "Reading image resources/n1",
                                                    "PNG image decoder error: '48'"], ["n1"]),
            (["--at", "300", "--quality", "low"], ["Reading image resources/9a", "PNG image decoder error: '48'",
                                                   "Reading image resources/9b", "PNG image decoder error: '48'",
                                                   "Reading image resources/27", "PNG image decoder error: '48'"],
             ["9a", "9b", "27"]),
        ]
        for number, (args, lines, missing) in enumerate(cases):
            with self.subTest(args=args):
                out = os.path.join(self.folder, f"loaded-{number}")
                result = self.capture(*args, "--out", out)
                self.assertEqual(result.returncode, 1 if missing else 0, result.stderr)
                self.assertEqual([line for line in result.stdout.splitlines() if "image" in line], lines)
                for name in missing:
                    self.assertIn(f"'resources/{name}' does not exist.", result.stderr)
                if missing:
                    self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [])

    def test_a_frame_that_cannot_be_made_as_asked_fails_and_nothing_but_a_file_is_replaced(self):
        # No resources/ at all, with a display there: a headless tool never opens an error box (one
        # would wait for an answer that never comes).
        bare = tempfile.mkdtemp(prefix="orbidane-bare-", dir=self.folder)
        server = XServer(320, 180)
        try:
            result = capture_tool.run("--at", "12", "--size", "64x36", cwd=bare, timeout=60, env=server.env())
            self.assertEqual(server.run("xdotool", "search", "--name", "Error").split(), [])
        finally:
            server.stop()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("'resources/2a' does not exist.", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(bare, "frame.png")))
        # What is not a regular file is never swapped for a picture: a FIFO, a link, a FIFO where a
        # numbered frame goes.
        fifo = os.path.join(self.folder, "fifo")
        os.mkfifo(fifo)
        link = os.path.join(self.folder, "link.png")
        os.symlink(fifo, link)
        frames = os.path.join(self.folder, "frames-with-a-fifo")
        os.mkdir(frames)
        os.mkfifo(os.path.join(frames, "000001.png"))
        for args, kept in ((["--at", "12", "--out", fifo], fifo), (["--at", "12", "--out", link], link),
                           (["--from", "12", "--to", "12.05", "--out", frames], os.path.join(frames, "000001.png"))):
            with self.subTest(args=args):
                result = self.capture(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("it is not a regular file", result.stderr)
                self.assertFalse(os.path.isfile(kept))
                self.assertTrue(os.path.lexists(kept))

    def test_bad_arguments_are_refused_with_a_reason(self):
        cases = [
            (["--at", "1", "--bogus", "2"], "unknown option"),
            (["--at", "1", "--size", "0x10"], "--size"),
            (["--at", "1", "--size", "100000x100"], "--size"),
            (["--from", "5", "--to", "4"], "--from must not be after --to"),
            (["--at", "soon"], "needs a number"),
            (["--at", "1,,2"], "needs a number"),
            (["--at", "3,-1"], "--at needs a number, not '-1'"),  # no signs, no hex, no wrapping
            (["--at", "0x10"], "--at needs a number, not '0x10'"),
            (["--at", "1", "--fps", "+30"], "--fps needs a number"),
            (["--at", "1", "--size", "4294967616x4294967476"], "--size"),
            (["--at", "1", "--size", "320x+180"], "--size"),
            (["--at", "1", "--quality", "best"], "high or low"),
            ([], "either --at"),
            (["--at", "1", "--out", "/nonexistent-folder/frame.png"], "cannot write"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                result = capture_tool.run(*args, cwd=self.folder, timeout=60)
                self.assertEqual(result.returncode, 2)
                self.assertIn(reason, result.stderr)

    def test_help_documents_the_options(self):
        result = subprocess.run([CAPTURE, "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        for option in ("--at", "--from", "--to", "--size", "--fps", "--quality", "--out"):
            self.assertIn(option, result.stdout)


class SteadyRunTest(unittest.TestCase):
    """Frames of a range are those of a steady run at its rate: frame k of --from A --fps F is,
    to the byte, the still at A + k / F with the same step. The tunnel's jitter and the greeting
    scene's wobble are added once per frame, so a step missed or taken twice shows."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orbidane-steady-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_range_frames_equal_stills_at_their_times(self):
        size = (160, 90)
        for first, fps, count, picked in ((35, 30, 8, (0, 3, 7)), (220, 24, 8, (0, 4, 7))):
            with self.subTest(first=first, fps=fps):
                last = first + (count - 0.5) / fps
                run = capture_tool.frames_in_range(first, last, fps, self.folder, size=size)
                self.assertEqual(len(run), count)
                times = [first + k / fps for k in picked]
                stills = capture_tool.frames_at(times, self.folder, size=size, fps=fps)
                for k, t in zip(picked, times):
                    self.assertEqual(run[k], stills[t], f"frame {k} and the still at {t}")
                self.assertNotEqual(run[picked[0]], run[picked[1]])


class StretchTest(unittest.TestCase):
    """The opening logo at 8 s, drawn at half size and stretched: the edge-adaptive stretch keeps
    its hard edges steeper than linear filtering does, nearer the frame drawn at full size."""

    def test_edge_stretch_is_sharper_than_linear_and_nearer_the_full_frame(self):
        def frame(*args):
            return capture_tool.raw_frame(8, (WIDTH, HEIGHT), *args)

        def distance(a, b):
            return sum(abs(x - y) for x, y in zip(a, b)) / len(a)

        full, linear, edge = frame(), frame("--scale", "0.5"), frame("--scale", "0.5", "--stretch", "edge")
        # Measured: 6.9 % steeper, 3.23 against 3.41 levels from the full frame.
        self.assertGreater(steepness(edge, WIDTH), 1.03 * steepness(linear, WIDTH))
        self.assertLess(distance(edge, full), distance(linear, full) - 0.1)

if __name__ == "__main__":
    unittest.main()
