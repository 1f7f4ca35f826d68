#!/usr/bin/env python3
"""Start to first frame of the real demo, the way a user meets it: the program on its own Xvfb
server, music on (SDL's disk audio driver), Start pressed half a second after the setup dialog
shows. Prints, per run, the time from the key press to the window and to the clock in its title,
the program's own breakdown (--load-times), the page faults up to the first frame, and the peak
resident memory after some seconds of play; once on all cores, once pinned to one. Ends with
libpng's one-thread decode of the same pictures (bench_png) and Start to first frame over it.

    bench/load/bench_load.py build/orbidane [--runs 3] [--dialog 0.5] [--play 20]   (from the source folder)

Run it on a machine started fresh: first touches of memory dominate some of these figures.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "program"))
os.environ.setdefault("X11_PROBE", "")
os.environ.setdefault("ORBIDANE_BINARY", "")
os.environ.setdefault("ORBIDANE_RESOURCES", "")


def process_figures(pid):
    """Minor and major page faults so far, and the peak resident memory in MB."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    with open(f"/proc/{pid}/status") as status:
        peak = int(re.search(r"^VmHWM:\s+(\d+) kB", status.read(), re.MULTILINE).group(1))
    return int(fields[7]), int(fields[9]), peak / 1024


def run_once(binary, cores, server, dialog_wait, play):
    env = server.env()
    env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
    command = [binary, "--load-times"]
    if cores == 1:
        command = ["taskset", "-c", "0"] + command
    with tempfile.TemporaryFile("w+") as errors:
        demo = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True)
        dialog = server.wait_for("Convexa 2014")
        server.run("xdotool", "windowfocus", "--sync", dialog[0])
        time.sleep(dialog_wait)  # a user reads the dialog before pressing Enter
        start = time.monotonic()
        server.run("xdotool", "key", "Return")
        window = None
        while not window:
            window = server.find("Orbidane")
        shown = time.monotonic() - start
        while not server.title(window).startswith("Orbidane - "):
            time.sleep(0.005)
        clock = time.monotonic() - start
        minor, major, _ = process_figures(demo.pid)
        time.sleep(play)
        _, _, peak = process_figures(demo.pid)
        server.run("xdotool", "key", "--window", window[0], "Escape")
        demo.wait(30)
        errors.seek(0)
        text = errors.read()
        steps = dict((name.strip(), float(value)) for name, value in
                     re.findall(r"^load time: (.+?)\s+([\d.]+) s$", text, re.MULTILINE))
        ahead = re.search(r"^load ahead: (\d+) textures", text, re.MULTILINE)
    return shown, clock, steps, minor, major, peak, int(ahead[1]) if ahead else 0


def libpng_decode_seconds(png_bench):
    """libpng's total over the demo's pictures from `bench_png --pictures`, or None without it."""
    if not os.path.exists(png_bench):
        print(f"(no {png_bench}: build with -DORBIDANE_BENCH=ON for the libpng figure)")
        return None
    table = subprocess.run([png_bench, "--pictures", "resources"], capture_output=True, text=True, check=True).stdout
    total = re.search(r"^total\s+[\d.]+\s+[\d.]+\s+([\d.]+)", table, re.MULTILINE)
    return float(total[1]) / 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--dialog", type=float, default=0.5, help="seconds in the dialog before Enter")
    parser.add_argument("--play", type=float, default=20.0, help="seconds of play before the peak memory is read")
    parser.add_argument("--png-bench", help="bench_png, for libpng's decode of the same pictures "
                        "(default: beside the binary's build, if there)")
    args = parser.parse_args()
    from demo_harness import XServer
    binary = os.path.abspath(args.binary)
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))  # where resources/ is
    if args.png_bench is None:
        args.png_bench = os.path.join(os.path.dirname(binary), "bench", "png", "bench_png")
    server = XServer()
    clocks = []
    try:
        for cores in (os.cpu_count(), 1):
            runs = [run_once(binary, cores, server, args.dialog, args.play) for _ in range(args.runs)]
            print(f"{cores} core(s), {args.runs} runs, medians (load average {os.getloadavg()[0]:.1f}):")
            print(f"  Start to window            {statistics.median(r[0] for r in runs):7.3f} s")
            print(f"  Start to first frame       {statistics.median(r[1] for r in runs):7.3f} s")
            for name in runs[0][2]:
                print(f"    {name:24s} {statistics.median(r[2][name] for r in runs):7.3f} s")
            print(f"  page faults to first frame {statistics.median(r[3] for r in runs):7.0f} minor, "
                  f"{statistics.median(r[4] for r in runs):.0f} major")
            print(f"  peak resident after {args.play:.0f} s   {statistics.median(r[5] for r in runs):7.1f} MB")
            print(f"  textures made in the dialog {statistics.median(r[6] for r in runs):6.0f}")
            clocks.append(statistics.median(r[1] for r in runs))
        libpng = libpng_decode_seconds(args.png_bench)
        if libpng:
            print(f"libpng's one-thread decode of the pictures {libpng:.3f} s; Start to first frame over it: "
                  + ", ".join(f"{clock / libpng:.2f}" for clock in clocks))
    finally:
        server.stop()


if __name__ == "__main__":
    main()
