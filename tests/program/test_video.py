"""The capture tool's video output: streams, picture and sound in the file ffmpeg writes, and its failures."""
import array
import json
import math
import os
import shutil
import subprocess
import tempfile
import unittest

import capture_tool

CAPTURE = os.environ["ORBIDANE_CAPTURE"]
RESOURCES = os.environ["ORBIDANE_RESOURCES"]
SIZE = ["--size", "160x90", "--fps", "15"]


def probe(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path],
                            capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def streams(info, kind):
    return [stream for stream in info["streams"] if stream["codec_type"] == kind]


def decoded_pcm(path):
    """Interleaved 16-bit stereo 44.1 kHz samples of a file's sound, as ffmpeg decodes it."""
    result = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "s16le", "-ac", "2", "-ar", "44100", "-"],
                            capture_output=True, check=True)
    return array.array("h", result.stdout)


def correlation(a, b):
    return sum(x * y for x, y in zip(a, b)) / math.sqrt(sum(x * x for x in a) * sum(y * y for y in b))


def mean_difference(rows_a, rows_b):
    differences = [abs(a - b) for row_a, row_b in zip(rows_a, rows_b) for pa, pb in zip(row_a, row_b)
                   for a, b in zip(pa, pb)]
    return sum(differences) / len(differences)


class VideoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="orbidane-video-")
        # The real assets and music; a second folder has the pictures (a frame is not made without
        # those it shows) but no music.
        os.symlink(RESOURCES, os.path.join(cls.folder, "resources"))
        cls.bare = os.path.join(cls.folder, "bare")
        os.makedirs(os.path.join(cls.bare, "resources"))
        for name in os.listdir(RESOURCES):
            if name != "m":
                os.symlink(os.path.join(RESOURCES, name), os.path.join(cls.bare, "resources", name))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def capture(self, *args, cwd=None, env=None):
        return subprocess.run([CAPTURE, *args], cwd=cwd or self.folder, env=env, capture_output=True, text=True,
                              timeout=120)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_range_becomes_an_mp4_with_sound_whose_first_frame_is_the_still(self):
        out = self.path("range.mp4")
        result = self.capture("--video", out, "--from", "5", "--to", "7", *SIZE)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("frame 30 of 30", result.stderr)
        self.assertIn("fps", result.stderr)
        info = probe(out)
        [video] = streams(info, "video")
        self.assertEqual((video["codec_name"], video["width"], video["height"]), ("h264", 160, 90))
        self.assertEqual((video["r_frame_rate"], video["pix_fmt"]), ("15/1", "yuv420p"))
        self.assertLessEqual(abs(float(info["format"]["duration"]) - 2.0), 1 / 15)
        self.assertLessEqual(abs(int(video["nb_frames"]) - 30), 1)
        [audio] = streams(info, "audio")
        self.assertEqual((audio["codec_name"], audio["sample_rate"], audio["channels"]), ("aac", "44100", 2))

        # The sound is the track from 5 s on, to the sample: ffmpeg's own MP3 decoder is the reference.
        sound, track = decoded_pcm(out), decoded_pcm(os.path.join(RESOURCES, "m"))
        first, count = 2000, 2 * 44100 * 2 - 4000  # interleaved values, clear of the codec's edges
        offset = 5 * 44100 * 2
        at = {lag: correlation(sound[first:first + count], track[offset + first + lag:offset + first + lag + count])
              for lag in (-2, 0, 2)}  # 2 values are one stereo sample
        self.assertGreater(at[0], 0.98)
        self.assertGreater(at[0], max(at[-2], at[2]))

        first = self.path("first.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", out, "-frames:v", "1", first], check=True)
        still = self.path("still.png")
        result = self.capture("--at", "5", "--out", still, *SIZE)
        self.assertEqual(result.returncode, 0, result.stderr)
        decoded, rendered = capture_tool.read_png_rgb(first), capture_tool.read_png_rgb(still)
        self.assertEqual((len(decoded), len(decoded[0])), (90, 160))
        self.assertGreater(mean_difference(rendered, rendered[::-1]), 20)  # rows upside down would show
        self.assertLess(mean_difference(decoded, rendered), 6)

    def test_extension_picks_the_codecs(self):
        for name, codecs in (("part.mkv", ("h264", "aac")), ("part.webm", ("vp9", "opus"))):
            with self.subTest(name=name):
                result = self.capture("--video", self.path(name), "--from", "1", "--to", "1.5", *SIZE)
                self.assertEqual(result.returncode, 0, result.stderr)
                info = probe(self.path(name))
                self.assertEqual((streams(info, "video")[0]["codec_name"], streams(info, "audio")[0]["codec_name"]),
                                 codecs)

    def test_encoder_options_reach_ffmpeg_after_the_defaults(self):
        out = self.path("baseline.mp4")
        result = self.capture("--video", out, "--from", "1", "--to", "1.5", *SIZE,
                              "--encoder-args", " -profile:v baseline  -c:a libopus ")
        self.assertEqual(result.returncode, 0, result.stderr)
        info = probe(out)
        self.assertEqual(streams(info, "video")[0]["profile"], "Constrained Baseline")
        self.assertEqual(streams(info, "audio")[0]["codec_name"], "opus")  # overrides the default AAC

        result = self.capture("--video", out, "--from", "1", "--to", "1.5", *SIZE,
                              "--encoder-args", "-no-such-option 1")
        self.assertEqual(result.returncode, 1)
        self.assertIn("no-such-option", result.stderr)  # ffmpeg's own reason
        self.assertIn("ffmpeg failed", result.stderr)

    def test_music_is_needed_unless_no_audio(self):
        out = os.path.join(self.bare, "silent.mp4")
        result = self.capture("--video", out, "--from", "0", "--to", "0.5", *SIZE, cwd=self.bare)
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the music 'resources/m'", result.stderr)
        self.assertFalse(os.path.exists(out))
        result = self.capture("--video", out, "--from", "0", "--to", "0.5", "--no-audio", *SIZE, cwd=self.bare)
        self.assertEqual(result.returncode, 0, result.stderr)
        info = probe(out)
        self.assertEqual((len(streams(info, "video")), len(streams(info, "audio"))), (1, 0))

    def test_bad_arguments_are_refused_with_a_reason(self):
        cases = [
            (["--video", "out.avi"], ".mp4, .mkv or .webm"),
            (["--video", "out.mp4", "--at", "1"], "not --at"),
            (["--video", "out.mp4", "--out", "x"], "leave out --out"),
            (["--video", "out.mp4", "--size", "161x90"], "even width and height"),
            (["--video", "out.mp4", "--crf", "60"], "--crf must be"),
            (["--video", "out.mp4", "--from", "3"], "--from and --to go together"),
            (["--at", "1", "--crf", "20"], "go with --video"),
            (["--at", "1", "--encoder-args", "-tune film"], "go with --video"),
            (["--video", "/nonexistent-folder/out.mp4"], "cannot write"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                result = self.capture(*args, cwd=self.bare)
                self.assertEqual(result.returncode, 2)
                self.assertIn(reason, result.stderr)

    def run_with_ffmpeg_folder(self, folder, out):
        return self.capture("--video", out, "--from", "0", "--to", "1", *SIZE,
                            env=dict(os.environ, PATH=folder))

    def test_missing_or_failing_ffmpeg_leaves_no_file(self):
        tools = tempfile.mkdtemp(dir=self.folder)
        out = self.path("never.mp4")
        result = self.run_with_ffmpeg_folder(tools, out)
        self.assertEqual(result.returncode, 2)
        self.assertIn("ffmpeg not found: install the Debian package ffmpeg", result.stderr)
        self.assertFalse(os.path.exists(out))

        # An ffmpeg that starts the file and fails.
        fake = os.path.join(tools, "ffmpeg")
        with open(fake, "w") as file:
            file.write('#!/bin/sh\nfor last; do :; done\necho partial > "$last"\nexit 3\n')
        os.chmod(fake, 0o755)
        result = self.run_with_ffmpeg_folder(tools, out)
        self.assertEqual(result.returncode, 1)
        self.assertIn("ffmpeg failed (exit status 3); removed the unfinished", result.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
