#!/usr/bin/env python3
"""Capture speed: frames per second of orbidane-capture --video (rendering and encoding together)
for a 2D scene and a ray-marched one, at two sizes and both qualities.

Run from the folder that holds resources/, e.g.  bench/capture/bench_capture.py build/orbidane-capture
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

# (name, start time in s): scene 1's logo under light rays, scene 2's fractal.
SCENES = [("2D: scene 1, logo and light rays", 5.0), ("ray-marched: scene 2, fractal", 40.0)]
SIZES = ["800x450", "1280x720"]
QUALITIES = ["high", "low"]


def capture_rate(capture, scene_start, size, quality, fps, seconds, out):
    """Frames per second over the frames alone (the progress line), and the whole run's wall time."""
    command = [capture, "--video", out, "--from", str(scene_start), "--to", str(scene_start + seconds),
               "--size", size, "--quality", quality, "--fps", str(fps)]
    began = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True)
    wall = time.monotonic() - began
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stderr}")
    rates = re.findall(r"([0-9.]+) fps,", result.stderr)
    return float(rates[-1]), wall


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("capture", help="path of orbidane-capture")
    parser.add_argument("--fps", type=float, default=60, help="video frame rate (default 60)")
    parser.add_argument("--seconds", type=float, default=2, help="length of each capture (default 2)")
    args = parser.parse_args()
    if not os.path.isdir("resources"):
        sys.exit("run from the folder that holds resources/")

    print(f"{args.seconds:g} s of video at {args.fps:g} fps per row, H.264 CRF 18 + AAC; load average "
          f"{os.getloadavg()[0]:.2f} at the start")
    print(f"{'scene':34} {'size':>9} {'quality':>7} {'fps':>7} {'x real time':>11} {'wall s':>7}")
    with tempfile.TemporaryDirectory(prefix="orbidane-bench-") as folder:
        out = os.path.join(folder, "bench.mp4")
        for name, start in SCENES:
            for size in SIZES:
                for quality in QUALITIES:
                    rate, wall = capture_rate(args.capture, start, size, quality, args.fps, args.seconds, out)
                    print(f"{name:34} {size:>9} {quality:>7} {rate:7.2f} {rate / args.fps:11.3f} {wall:7.1f}",
                          flush=True)
    print(f"load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
