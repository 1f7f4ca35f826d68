#!/usr/bin/env python3
"""The edge-adaptive stretch against linear filtering on stills of every scene, in both qualities:
PSNR and SSIM of each frame drawn at a scale below 1 and stretched, against the same frame drawn
at scale 1 by the capture tool. Prints a table per scale (mean and worst of each measure, and on
how many stills the edge-adaptive stretch has the higher SSIM), then the stills where it has not.

Run from the folder that holds resources/, e.g.
  bench/upscale/bench_upscale.py build/orbidane-capture build/bench/upscale/stretch_quality
"""
import argparse
import os
import subprocess
import sys
import tempfile

# Three stills of every scene, well inside it. Scene 4's voxels are drawn from a camera that
# depends on the size in pixels, so below scale 1 they show another view: its stills are of the
# picture it fades over to, where the frames at both sizes show the same thing.
TIMES = [5, 9, 14, 25, 40, 55, 75, 88, 100, 141, 143, 145, 152, 155, 158, 165, 172, 180, 195, 215, 235, 255, 267,
         280, 300, 330, 360]
QUALITIES = ["high", "low"]
SCALES = ["0.5", "0.33"]
STRETCHES = ["linear", "edge"]


def capture(tool, folder, quality, scale, stretch, size):
    out = os.path.join(folder, f"{quality}-{scale}-{stretch}")
    command = [tool, "--at", ",".join(str(t) for t in TIMES), "--quality", quality, "--size", size, "--scale", scale,
               "--stretch", stretch, "--out", out, "--png-level", "0"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stderr}")
    return [os.path.join(out, f"{k:06d}.png") for k in range(len(TIMES))]


def measure(quality_tool, reference, pictures):
    result = subprocess.run([quality_tool, reference] + pictures, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(result.stderr)
    return [tuple(float(v) for v in line.split()) for line in result.stdout.splitlines()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("capture", help="the orbidane-capture binary")
    parser.add_argument("quality", help="the stretch_quality binary")
    parser.add_argument("--size", default="800x450")
    parser.add_argument("--keep", help="a folder to keep the stills in")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="bench_upscale.")
    os.makedirs(folder, exist_ok=True)
    capture_tool = os.path.abspath(args.capture)
    quality_tool = os.path.abspath(args.quality)

    # scores[scale][stretch] = [(psnr, ssim, still name), ...]
    scores = {scale: {stretch: [] for stretch in STRETCHES} for scale in SCALES}
    for quality in QUALITIES:
        references = capture(capture_tool, folder, quality, "1", "edge", args.size)
        for scale in SCALES:
            stretched = {stretch: capture(capture_tool, folder, quality, scale, stretch, args.size)
                         for stretch in STRETCHES}
            for k, reference in enumerate(references):
                for stretch in STRETCHES:
                    psnr, ssim = measure(quality_tool, reference, [stretched[stretch][k]])[0]
                    scores[scale][stretch].append((psnr, ssim, f"{quality} t={TIMES[k]}"))

    print(f"{len(TIMES)} stills in each of {len(QUALITIES)} qualities at {args.size}, against scale 1")
    print(f"{'scale':>5} {'stretch':>7} {'mean PSNR':>10} {'worst PSNR':>11} {'mean SSIM':>10} {'worst SSIM':>11}")
    worse = []
    for scale in SCALES:
        for stretch in STRETCHES:
            rows = scores[scale][stretch]
            psnrs = [r[0] for r in rows]
            ssims = [r[1] for r in rows]
            print(f"{scale:>5} {stretch:>7} {sum(psnrs) / len(psnrs):10.2f} {min(psnrs):11.2f} "
                  f"{sum(ssims) / len(ssims):10.4f} {min(ssims):11.4f}")
        pairs = list(zip(scores[scale]["linear"], scores[scale]["edge"]))
        better = sum(1 for lin, edge in pairs if edge[1] > lin[1])
        print(f"{scale:>5} edge has the higher SSIM on {better} of {len(pairs)} stills, the higher PSNR on "
              f"{sum(1 for lin, edge in pairs if edge[0] > lin[0])}")
        worse += [(scale, lin, edge) for lin, edge in pairs if edge[1] <= lin[1]]
    for scale, lin, edge in worse:
        print(f"not better at {scale}: {lin[2]}: SSIM linear {lin[1]:.4f}, edge {edge[1]:.4f}")


if __name__ == "__main__":
    main()
