"""The capture tool: frames of the opening scene at chosen times, and its argument errors."""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

CAPTURE = os.environ["ORBIDANE_CAPTURE"]
WIDTH, HEIGHT = 320, 180


def write_png(path, width, height, rgba_row):
    """An RGBA picture whose rows all come from rgba_row(y)."""
    raw = b"".join(b"\0" + rgba_row(y) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                   + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_png_rgb(path):
    """Rows of (r, g, b) tuples of an 8-bit RGB PNG as the capture tool writes it."""
    with open(path, "rb") as file:
        data = file.read()
    offset, idat = 8, b""
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(row[x * 3:x * 3 + 3]) for x in range(width)])
        previous = row
    return rows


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
        return subprocess.run([CAPTURE, "--size", f"{WIDTH}x{HEIGHT}", *args], cwd=self.folder,
                              capture_output=True, text=True, timeout=120)

    def frame(self, t):
        out = os.path.join(self.folder, f"at-{t}.png")
        result = self.capture("--at", str(t), "--out", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read_png_rgb(out)

    def lit_rows(self, rows):
        return [y for y, row in enumerate(rows) if any(max(p) > 8 for p in row)]

    def test_band_opens_from_black_and_the_scene_ends_black(self):
        self.assertEqual(self.lit_rows(self.frame(1 / 60)), [])  # first frames black
        # At 2 s the band is 0.4 high: rows 54 to 125 of 180, black outside.
        lit = self.lit_rows(self.frame(2))
        self.assertTrue(lit)
        self.assertLessEqual(abs(lit[0] - 54), 1)
        self.assertLessEqual(abs(lit[-1] - 125), 1)
        # Fully open (0.7) once the rays have gone: rows 27 to 152.
        lit = self.lit_rows(self.frame(12))
        self.assertLessEqual(abs(lit[0] - 27), 1)
        self.assertLessEqual(abs(lit[-1] - 152), 1)
        self.assertEqual(self.lit_rows(self.frame(17.9)), [])  # the mosaic has left only black

    def test_range_writes_numbered_frames_with_progress(self):
        out = os.path.join(self.folder, "range")
        result = self.capture("--from", "12", "--to", "12.05", "--fps", "60", "--out", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(out)), ["000000.png", "000001.png", "000002.png"])
        self.assertIn("frame 3 of 3", result.stderr)

    def test_only_the_scenes_drawn_are_loaded_as_the_demo_loads_them(self):
        # The fixture has only the opening scene's logo: others' pictures fail with the demo's message.
        cases = [
            (["--at", "12"], ["Reading image resources/2a"]),
            (["--from", "17.95", "--to", "18.05"], ["Reading image resources/2a", "Reading image resources/n1",
                                                    "PNG image decoder error: '48'"]),
            (["--at", "300", "--quality", "low"], ["Reading image resources/9a", "PNG image decoder error: '48'",
                                                   "Reading image resources/9b", "PNG image decoder error: '48'",
                                                   "Reading image resources/27", "PNG image decoder error: '48'"]),
        ]
        for number, (args, lines) in enumerate(cases):
            with self.subTest(args=args):
                result = self.capture(*args, "--out", os.path.join(self.folder, f"loaded-{number}"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual([line for line in result.stdout.splitlines() if "image" in line], lines)

    def test_bad_arguments_are_refused_with_a_reason(self):
        cases = [
            (["--at", "1", "--bogus", "2"], "unknown option"),
            (["--at", "1", "--size", "0x10"], "--size"),
            (["--at", "1", "--size", "100000x100"], "--size"),
            (["--from", "5", "--to", "4"], "--from must not be after --to"),
            (["--at", "soon"], "needs a number"),
            (["--at", "1", "--quality", "best"], "high or low"),
            ([], "either --at"),
            (["--at", "1", "--out", "/nonexistent-folder/frame.png"], "cannot write"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                result = subprocess.run([CAPTURE, *args], cwd=self.folder, capture_output=True, text=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 2)
                self.assertIn(reason, result.stderr)

    def test_help_documents_the_options(self):
        result = subprocess.run([CAPTURE, "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        for option in ("--at", "--from", "--to", "--size", "--fps", "--quality", "--out"):
            self.assertIn(option, result.stdout)


if __name__ == "__main__":
    unittest.main()
