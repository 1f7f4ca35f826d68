"""Pictures made from the real timeline: the capture tool's raw frames into the flash check, the
README's gallery, which must be what scripts/gallery makes of this tree, and the digests of every
scene's frames, which must be what scripts/frame-digests makes of it."""
import filecmp
import os
import subprocess
import tempfile
import unittest

import capture_tool
from capture_tool import SOURCE_ROOT, read_png_rgb

FLASHCHECK = os.environ["ORBIDANE_FLASHCHECK"]
GALLERY = os.path.join(SOURCE_ROOT, "scripts", "gallery")
FRAME_DIGESTS = os.path.join(SOURCE_ROOT, "scripts", "frame-digests")
DOCS = os.path.join(SOURCE_ROOT, "docs")
WIDTH, HEIGHT = 64, 36


def flashcheck(frames, *args):
    return subprocess.run([FLASHCHECK, "--size", f"{WIDTH}x{HEIGHT}", *args], input=frames, capture_output=True,
                          timeout=60)


class FlashCheckTest(unittest.TestCase):
    def test_raw_frames_are_the_png_frames_top_down(self):
        with tempfile.TemporaryDirectory(prefix="orbidane-raw-") as folder:
            options = ("--from", "30", "--to", "30.04", "--size", f"{WIDTH}x{HEIGHT}")
            capture_tool.check_run(*options, "--out", folder)
            raw = subprocess.run([capture_tool.CAPTURE, *options, "--raw", "-"], cwd=SOURCE_ROOT, check=True,
                                 capture_output=True, timeout=120).stdout
            pngs = b"".join(bytes(value for row in read_png_rgb(os.path.join(folder, name)) for pixel in row
                                  for value in pixel) for name in sorted(os.listdir(folder)))
        self.assertEqual(len(pngs), 3 * WIDTH * HEIGHT * 3)
        self.assertEqual(raw, pngs)

    def test_verdicts_exit_codes_and_a_cut_frame(self):
        frame = WIDTH * HEIGHT * 3
        # Six frames white, six black: 5 Hz for two seconds from 10 s.
        strobe = b"".join((b"\xff" if (k // 6) % 2 == 0 else b"\x00") * frame for k in range(120))
        result = flashcheck(strobe, "--start", "10")
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.decode().splitlines()
        self.assertRegex(lines[0], r"^general 10\.000 12\.000 area 1\.00 transitions 1[01]$")
        self.assertEqual(lines[-1], "fails (120 frames)")

        still = flashcheck(b"\x40" * frame * 90)
        self.assertEqual((still.returncode, still.stdout.decode()), (0, "passes (90 frames)\n"))

        cut = flashcheck(b"\x40" * (frame + 5))
        self.assertEqual(cut.returncode, 2)
        self.assertIn(b"the input ends inside a frame", cut.stderr)

    def test_capture_piped_into_the_check(self):
        capture = subprocess.Popen([capture_tool.CAPTURE, "--from", "8", "--to", "10", "--size", f"{WIDTH}x{HEIGHT}",
                                    "--raw", "-"], cwd=SOURCE_ROOT, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        check = subprocess.run([FLASHCHECK, "--size", f"{WIDTH}x{HEIGHT}", "--start", "8"], stdin=capture.stdout,
                               capture_output=True, text=True, timeout=120)
        capture.stdout.close()
        self.assertEqual(capture.wait(timeout=60), 0)
        self.assertEqual(check.stdout.splitlines()[-1].split(" (")[1], "120 frames)")

    def test_gentle_frames_pass_where_the_plain_ones_fail(self):
        # The end of the opening scene flashes over the whole frame.
        verdicts = []
        for gentle in ([], ["--gentle"]):
            raw = subprocess.run([capture_tool.CAPTURE, "--from", "15.5", "--to", "18.5", "--size", f"{WIDTH}x{HEIGHT}",
                                  *gentle, "--raw", "-"], cwd=SOURCE_ROOT, check=True, capture_output=True,
                                 timeout=120).stdout
            verdicts.append(flashcheck(raw, "--start", "15.5").stdout.decode().splitlines()[-1])
        self.assertEqual(verdicts, ["fails (180 frames)", "passes (180 frames)"])

    def test_gentle_frames_change_each_pixels_luminance_by_at_most_half_a_second(self):
        # The mosaic's flicker at the end of the opening scene, cut to black at 18 s: each pixel's
        # relative luminance, from frame to frame and over every second, against the limit of 0.5 a
        # second. The frames are 8-bit: one frame may exceed the limit by a level at white (2.275 /
        # 255 of luminance), and roundings that add up over a second by 0.1.
        fps, seconds, size = 60, 2, (160, 90)
        raw = subprocess.run([capture_tool.CAPTURE, "--from", "17", "--to", str(17 + seconds), "--size",
                              "%dx%d" % size, "--gentle", "--raw", "-"], cwd=SOURCE_ROOT, check=True,
                             capture_output=True, timeout=120).stdout
        lut = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in (c / 255 for c in range(256))]
        frame = size[0] * size[1] * 3
        luminance = [[0.2126 * lut[raw[i]] + 0.7152 * lut[raw[i + 1]] + 0.0722 * lut[raw[i + 2]]
                      for i in range(k, k + frame, 3)] for k in range(0, len(raw), frame)]
        self.assertEqual(len(luminance), fps * seconds)

        def most_change(frames):
            return max(max(abs(a - b) for a, b in zip(luminance[k], luminance[k + frames]))
                       for k in range(len(luminance) - frames))

        self.assertLessEqual(most_change(1), 0.5 / fps + 2.275 / 255)
        in_a_second = most_change(fps)
        self.assertLessEqual(in_a_second, 0.5 + 0.1)
        self.assertGreater(in_a_second, 0.4, "the picture hardly moved: no cut to judge")


class GalleryTest(unittest.TestCase):
    def test_committed_pictures_are_what_the_script_makes(self):
        with tempfile.TemporaryDirectory(prefix="orbidane-gallery-") as folder:
            subprocess.run([GALLERY, folder], check=True, capture_output=True, timeout=600,
                           env=dict(os.environ, ORBIDANE_CAPTURE=capture_tool.CAPTURE))
            names = sorted(os.listdir(folder))
            self.assertEqual(names, ["contact-sheet.jpg"] + [f"scene-{n}.jpg" for n in range(1, 10)])
            match, mismatch, errors = filecmp.cmpfiles(folder, DOCS, names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []), "docs/ is stale: run scripts/gallery and commit it")



class FrameDigestTest(unittest.TestCase):
    def test_every_scenes_frames_in_both_qualities_are_the_committed_ones(self):
        def digests(path):
            with open(path) as file:
                return {tuple(line.split()[:2]): line.split()[2] for line in file if line.strip()}

        with tempfile.TemporaryDirectory(prefix="orbidane-digests-") as folder:
            made = os.path.join(folder, "frame-digests.txt")
            subprocess.run([FRAME_DIGESTS, made], check=True, capture_output=True, timeout=900,
                           env=dict(os.environ, ORBIDANE_CAPTURE=capture_tool.CAPTURE))
            now = digests(made)
        committed = digests(os.path.join(SOURCE_ROOT, "tests", "program", "frame-digests.txt"))
        self.assertEqual(sorted(now), sorted(committed), "another list of frames: run scripts/frame-digests")
        changed = [f"{quality} {t} s" for (quality, t), digest in now.items() if committed[(quality, t)] != digest]
        self.assertEqual(changed, [], f"{len(changed)} of {len(now)} frames changed; if the change is meant, run "
                         "scripts/frame-digests and commit tests/program/frame-digests.txt")


if __name__ == "__main__":
    unittest.main()
