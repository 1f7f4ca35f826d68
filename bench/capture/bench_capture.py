#!/usr/bin/env python3
"""Capture speed of orbidane-capture as a user runs it, for a 2D scene and a ray-marched one:
frames per second of PNG ranges at several compression levels and of videos, each beside the
render thread's own time per frame (rendering until the GL has finished, then reading back), so
the gap between capturing and rendering shows; then the time of single stills from start to file.

Run from the folder that holds resources/, e.g.  bench/capture/bench_capture.py build/orbidane-capture
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

# (name, start time in s, frames per case): scene 1's logo, scene 2's fractal (about 100 times
# slower per frame on the software renderer, hence fewer frames).
SCENES = [("2D: scene 1 logo", 12.0, 150), ("ray-marched: scene 2", 40.0, 12)]
PNG_LEVELS = [1, 3, 6]
VIDEO_SIZES = ["800x450", "1280x720"]
QUALITIES = ["high", "low"]
SUMMARY = re.compile(r"(\d+) frames written to .* \(([0-9.]+) fps\); per frame ([0-9.]+) ms rendering, "
                     r"([0-9.]+) ms reading back")


def run(command):
    """Wall seconds, CPU seconds (user + system) and the error stream of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    began = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True)
    wall = time.monotonic() - began
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stderr}")
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    return wall, cpu, result.stderr


def capture_case(capture, start, frames, fps, size, quality, output):
    command = [capture, "--from", str(start), "--to", str(start + (frames - 0.5) / fps), "--fps", str(fps),
               "--size", size, "--quality", quality, *output]
    wall, cpu, stderr = run(command)
    summary = SUMMARY.search(stderr)
    if not summary:
        sys.exit(f"no summary line from {' '.join(command)}:\n{stderr}")
    written, rate, render_ms, read_ms = int(summary[1]), float(summary[2]), float(summary[3]), float(summary[4])
    return rate, render_ms, read_ms, 1000 * cpu / written, wall


def row(label, size, quality, rate, render_ms, read_ms, cpu_ms, wall, extra=""):
    render_only = 1000 / (render_ms + read_ms)
    print(f"{label:34} {size:>9} {quality:>7} {rate:8.1f} {render_ms:8.1f} {read_ms:6.1f} {render_only:8.1f} "
          f"{100 * rate / render_only:6.0f}% {cpu_ms:7.1f} {wall:6.1f} {extra}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("capture", help="path of orbidane-capture")
    parser.add_argument("--fps", type=float, default=30, help="frame step of the captures (default 30)")
    args = parser.parse_args()
    if not os.path.isdir("resources"):
        sys.exit("run from the folder that holds resources/")

    print(f"load average {os.getloadavg()[0]:.2f} at the start; {args.fps:g} fps frame step")
    print("fps: frames captured per second of the frame loop; render, read: the render thread's ms per frame; "
          "render-only fps: 1000 / (render + read); CPU: ms of CPU time per frame over the whole run; "
          "wall: the whole run in s, loading included")
    print(f"{'case':34} {'size':>9} {'quality':>7} {'fps':>8} {'render':>8} {'read':>6} {'rnd-only':>8} "
          f"{'ratio':>7} {'CPU':>7} {'wall':>6}")
    with tempfile.TemporaryDirectory(prefix="orbidane-bench-") as folder:
        for name, start, frames in SCENES:
            for level in PNG_LEVELS:
                out = os.path.join(folder, f"png{level}")
                result = capture_case(args.capture, start, frames, args.fps, "800x450", "high",
                                      ["--out", out, "--png-level", str(level)])
                files = os.listdir(out)
                size = sum(os.path.getsize(os.path.join(out, file)) for file in files) / len(files)
                row(f"{name}, PNG level {level}", "800x450", "high", *result, f"{size / 1024:.0f} KiB a frame")
            for size in VIDEO_SIZES:
                for quality in QUALITIES:
                    result = capture_case(args.capture, start, frames, args.fps, size, quality,
                                          ["--video", os.path.join(folder, "bench.mp4")])
                    row(f"{name}, H.264 + AAC", size, quality, *result)
        for name, start, _ in SCENES:
            wall, cpu, _ = run([args.capture, "--at", str(start), "--out", os.path.join(folder, "still.png")])
            print(f"still of {name} at 800x450: {wall:.2f} s from start to file, {cpu:.2f} s CPU", flush=True)
    print(f"load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
