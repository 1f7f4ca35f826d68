"""What the demo's sound device played, as SDL's disk driver writes it, against the decoded track."""
import array
import os
import time

import test_video

RATE = 44100
# The disk driver writes what the device plays (16-bit stereo) in real time, one whole device
# buffer of 4096 sample frames at a time, silence included.
DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "played.raw"}
BUFFER = 2 * 4096


def played_path(demo):
    return os.path.join(demo.folder, DISK_AUDIO["SDL_DISKAUDIOFILE"])


def played_samples(demo):
    """The samples the device played in the demo's run, and the track's (ffmpeg's decoding)."""
    with open(played_path(demo), "rb") as sound:
        samples = array.array("h", sound.read())
    return samples, test_video.decoded_pcm(os.path.join(demo.folder, "resources", "m"))


def wait_for_sound(path, seconds, timeout=30):
    """Until the device has played that much more (silence included)."""
    target = (os.path.getsize(path) if os.path.exists(path) else 0) + int(seconds * RATE) * 4
    deadline = time.monotonic() + timeout
    while not (os.path.exists(path) and os.path.getsize(path) >= target):
        if time.monotonic() > deadline:
            raise AssertionError(f"the device played no {seconds} s more within {timeout} s")
        time.sleep(0.05)


def matches(buffer, track, frame):
    """The buffer holds the track's samples from sample frame `frame` on (to within 2: ffmpeg is
    the reference decoder)."""
    at = 2 * frame
    if at + len(buffer) > len(track) or abs(track[at] - buffer[0]) > 2 or abs(track[at + 1] - buffer[1]) > 2:
        return False
    return all(abs(a - b) <= 2 for a, b in zip(track[at:at + len(buffer)], buffer))


def track_pieces(test, samples, track, windows):
    """The played sound as (track frame, sample frames) pieces: each device buffer that is not
    silent either carries on the piece before it or starts the next one, which must start within
    the next window (seconds, from and to) of the track. Every window gets its piece."""
    pieces = []
    for at in range(0, len(samples) - BUFFER + 1, BUFFER):
        buffer = samples[at:at + BUFFER]
        if not any(buffer):
            continue
        if pieces and matches(buffer, track, sum(pieces[-1])):
            pieces[-1][1] += BUFFER // 2
            continue
        test.assertLess(len(pieces), len(windows), f"more sound at {at / 2 / RATE:.2f} s than expected")
        start, end = (int(seconds * RATE) for seconds in windows[len(pieces)])
        found = next((frame for frame in range(start, end) if matches(buffer, track, frame)), None)
        test.assertIsNotNone(found, f"the sound played at {at / 2 / RATE:.2f} s of the device's output is not "
                                    f"the track's between {windows[len(pieces)][0]} and {windows[len(pieces)][1]} s")
        pieces.append([found, BUFFER // 2])
    test.assertEqual(len(pieces), len(windows), "pieces of the track played")
    return pieces
