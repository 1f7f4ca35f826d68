"""Files and surroundings that are not what they should be, one at a time in a scratch copy of
resources/: none may crash the run, stall it or make it eat memory, and each fault gets the answer of
its kind, naming the file. Pictures: the error box, and the run goes on. The soundtrack: one that
cannot be opened ends the run with its box; one that opens but holds no sound plays as silence, with
a line."""
import os
import re
import resource
import signal
import struct
import subprocess
import time
import unittest
import zlib

from demo_harness import BINARY, Demo, TITLE_CLOCK
from test_shell import ShellTest

# A normal run with music peaks at about 395 MB; no input may add more than a few hundred.
PEAK_BOUND_KB = 700 * 1024
# Reaching the clock may take a few seconds more than a normal run (the boxes are answered by
# xdotool), never the tens of seconds a file read at its claimed size or a stalled decoder costs.
EXTRA_SECONDS = 6.0
SIZE = ["--size", "320x180"]
# 4150 bytes the MP3 fuzzer found, whose damaged Info tags kept libmpg123 busy for 25 s in one call.
SLOW_MP3 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus", "mp3",
                        "194a884175ee16e407a820cead10e3473fc081fa")


def sparse(size):
    def make(path):
        with open(path, "wb") as file:
            file.truncate(size)
    return make


def contents(data):
    def make(path):
        with open(path, "wb") as file:
            file.write(data)
    return make


def grey_png(width, height):
    """A valid 8-bit grey PNG of that size, all black: a few hundred KB however large it claims to be."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = zlib.compressobj(9)
    row = bytes(width + 1)
    data = b"".join(rows.compress(row) for _ in range(height)) + rows.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def garbage(size):
    return bytes((i * 7919 + 13) % 251 for i in range(size))


class Run:
    """The demo's exit code, its standard error, its peak resident memory and when the clock showed."""

    def __init__(self, code, errors, peak_kb, clock_seconds):
        self.code, self.errors, self.peak_kb, self.clock_seconds = code, errors, peak_kb, clock_seconds


class HostileFilesTest(ShellTest):
    def run_demo(self, boxes, replace=None, without=(), args=SIZE, until_clock=True):
        """Starts the demo, answers the error boxes it should show, ends it with Escape at the clock
        (or waits for its own end), and reaps it for its peak memory."""
        demo = self.start(replace=replace or {}, without=without, args=args)
        began = time.monotonic()
        for _ in range(boxes):
            self.dismiss_error()
        clock = None
        if until_clock:
            window = self.server.wait_for("Orbidane", timeout=60)
            self.wait_for_clock(window)
            clock = time.monotonic() - began
            self.server.keys(window, "Escape")
        deadline = time.monotonic() + 30
        while True:
            pid, status, usage = os.wait4(demo.process.pid, os.WNOHANG)
            if pid:
                break
            self.assertLess(time.monotonic(), deadline, "the demo did not end")
            time.sleep(0.05)
        demo.process.returncode = os.waitstatus_to_exitcode(status)
        return Run(demo.process.returncode, demo.output()[1] + demo.output()[0], usage.ru_maxrss, clock)

    def test_each_hostile_file_gets_its_answer_in_bounded_time_and_memory(self):
        baseline = self.run_demo(boxes=0, without={"m"}, args=SIZE + ["--no-music"]).clock_seconds
        picture_box = "PNG image decoder error: '{code}'\n'resources/1a'{reason}"
        # name, how the file is made, music on, boxes, whether the clock comes, what is said
        cases = [
            ("picture missing", None, False, 1, True, picture_box.format(code=48, reason=" does not exist.")),
            ("picture a folder", "directory", False, 1, True,
             picture_box.format(code=48, reason=" is a folder, not a file.")),
            ("picture of 64 GiB", sparse(64 << 30), False, 1, True,
             picture_box.format(code=48, reason=" is larger than any picture can be (72 MiB); it was not read.")),
            ("picture of 16384 x 16384", contents(grey_png(16384, 16384)), False, 1, True,
             picture_box.format(code=93, reason=" is 16384 x 16384 pixels, more than the 8294400 a picture may "
                                                "have.")),
            ("picture of garbage", contents(garbage(4096)), False, 1, True,
             picture_box.format(code=28, reason=": the first 8 bytes are not the PNG signature.")),
            ("music of 64 GiB", sparse(64 << 30), True, 0, True,
             "Music: 'resources/m' holds no MP3 sound that decodes; the demo runs without music."),
            ("music of 12 MB of garbage", contents(garbage(12 << 20)), True, 0, True,
             "Music: 'resources/m' holds no MP3 sound that decodes; the demo runs without music."),
            ("music that stalled libmpg123", contents(open(SLOW_MP3, "rb").read()), True, 0, True,
             "Music: the MP3 stream's Info tag claims 3036686890 frames, more than its 4150 bytes can hold; its "
             "frames are counted instead."),
            ("music a FIFO", "fifo", True, 0, True,
             "Music: 'resources/m' is not a regular file; the demo runs without music."),
            ("music a folder", "directory", True, 1, False, "MP3 file could not be loaded: 'resources/m'"),
            ("music missing", None, True, 1, False, "MP3 file could not be loaded: 'resources/m'"),
        ]
        figures = []
        for name, make, music, boxes, clock, said in cases:
            with self.subTest(name):
                target = "m" if name.startswith("music") else "1a"
                run = self.run_demo(boxes, replace={target: make} if make else {},
                                    without={target} if make is None else (() if music else {"m"}),
                                    args=SIZE if music else SIZE + ["--no-music"], until_clock=clock)
                figures.append(f"{name}: exit {run.code}, peak {run.peak_kb // 1024} MB" +
                               (f", clock after {run.clock_seconds:.1f} s" if clock else ""))
                self.assertEqual(run.code, 0 if clock else 1)
                self.assertIn(said, run.errors)
                self.assertLess(run.peak_kb, PEAK_BOUND_KB)
                if clock:
                    self.assertLess(run.clock_seconds, baseline + EXTRA_SECONDS)
        print(f"\nbaseline: clock after {baseline:.1f} s\n" + "\n".join(figures))


class NoDisplayEndsTest(unittest.TestCase):
    def test_without_a_display_one_line_and_exit_1_at_once(self):
        for display in (":9871", None):
            with self.subTest(display=display):
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
                if display:
                    env["DISPLAY"] = display
                began = time.monotonic()
                result = subprocess.run([BINARY, *SIZE, "--no-music"], env=env, capture_output=True, text=True,
                                        timeout=20)
                self.assertLess(time.monotonic() - began, 1.0)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertRegex(lines[0], r"^Cannot open the display \(DISPLAY is " +
                                 (re.escape(f"'{display}'") if display else "unset") + r"\): ")


if __name__ == "__main__":
    unittest.main()
