"""Stopping the capture tool with SIGINT or SIGTERM: it ends within a frame or so, with its exit
code, leaving only whole files (numbered PNG frames from the first on, or a playable video)."""
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import unittest
import zlib

import capture_tool
import test_video

CAPTURE = os.environ["ORBIDANE_CAPTURE"]
RESOURCES = os.environ["ORBIDANE_RESOURCES"]
STOPS = [(signal.SIGINT, 130), (signal.SIGTERM, 143)]


def png_problem(path):
    """Why the file is not a whole 8-bit RGB PNG (chunk CRCs, IEND last, all rows there), or None."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    offset, idat, kinds = 8, b"", []
    while offset + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if len(body) < length or data[offset + 8 + length:offset + 12 + length] != struct.pack(
                ">I", zlib.crc32(kind + body)):
            return f"chunk {kind} cut short or damaged"
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        kinds.append(kind)
        offset += 12 + length
    if not kinds or kinds[0] != b"IHDR" or kinds[-1] != b"IEND" or offset != len(data):
        return f"chunks {kinds} do not make a whole file"
    if len(zlib.decompress(idat)) != height * (1 + 3 * width):
        return "rows missing"
    return None


class CaptureStopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orbidane-stop-")
        os.symlink(RESOURCES, os.path.join(cls.folder, "resources"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def stop_after(self, frames, stop, *args):
        """Runs the tool until its progress shows `frames` frames, sends `stop`, and returns the exit
        code, the error stream and the last frame count shown before the signal."""
        process = subprocess.Popen([CAPTURE, *args], cwd=self.folder, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        seen, shown = capture_tool.wait_for_progress(process, frames)
        process.send_signal(stop)
        seen += process.communicate(timeout=60)[1]
        return process.returncode, seen.decode(), shown

    def test_a_stopped_range_leaves_only_whole_frames_from_the_first_on(self):
        # Tight compression keeps a file in hand at any moment.
        for stop, code in STOPS:
            with self.subTest(stop=stop.name):
                out = os.path.join(self.folder, f"frames-{stop.name}")
                status, stderr, shown = self.stop_after(8, stop, "--from", "2", "--to", "17", "--fps", "60",
                                                        "--size", "640x360", "--png-level", "9", "--out", out)
                self.assertEqual(status, code, stderr)
                written = int(re.search(r"interrupted; (\d+) of 900 frames written to", stderr).group(1))
                # The frames waiting in the queue (one per core at most) are dropped; those in hand,
                # and all before them, are finished.
                self.assertLess(written, shown + 10)
                self.assertGreaterEqual(written, max(1, shown - os.cpu_count()))
                names = sorted(os.listdir(out))
                self.assertEqual(names, [f"{k:06d}.png" for k in range(written)])
                for name in names:
                    self.assertIsNone(png_problem(os.path.join(out, name)), name)

    def test_a_stopped_video_is_playable_and_holds_what_was_rendered(self):
        for stop, code in STOPS:
            with self.subTest(stop=stop.name):
                out = os.path.join(self.folder, f"stopped-{stop.name}.mp4")
                status, stderr, _ = self.stop_after(20, stop, "--video", out, *test_video.SIZE)
                self.assertEqual(status, code, stderr)
                held = re.search(r"interrupted; '" + re.escape(out) + r"' holds the first (\d+) of 7500 frames", stderr)
                self.assertTrue(held, stderr[-300:])
                frames = int(held.group(1))
                self.assertGreaterEqual(frames, 20)
                info = test_video.probe(out)
                [video] = test_video.streams(info, "video")
                self.assertEqual(int(video["nb_frames"]), frames)
                self.assertLessEqual(abs(float(video["duration"]) - frames / 15), 1 / 15)
                self.assertEqual(len(test_video.streams(info, "audio")), 1)


if __name__ == "__main__":
    unittest.main()
