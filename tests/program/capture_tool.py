"""The capture tool as the tests drive it: runs of the tool, its PNG frames read back, pictures
written for it, and the letterbox band the frames show."""
import concurrent.futures
import os
import re
import select
import struct
import subprocess
import tempfile
import time
import zlib

CAPTURE = os.environ["ORBIDANE_CAPTURE"]
RESOURCES = os.environ["ORBIDANE_RESOURCES"]
# The tool reads resources/ relative to its working directory: this folder holds the generated ones.
SOURCE_ROOT = os.path.dirname(os.path.abspath(RESOURCES))
SIZE = (320, 180)


def run(*args, cwd=SOURCE_ROOT, timeout=240, env=None):
    return subprocess.run([CAPTURE, *args], cwd=cwd, capture_output=True, text=True, timeout=timeout, env=env)


def check_run(*args, cwd=SOURCE_ROOT, timeout=240):
    result = run(*args, cwd=cwd, timeout=timeout)
    if result.returncode != 0:
        raise AssertionError(f"orbidane-capture {' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result


def wait_for_progress(process, frames, timeout=120):
    """Reads the error stream of a running capture until its progress shows `frames` frames done;
    returns what it read and the last count shown. Fails when the stream ends or time runs out."""
    deadline = time.monotonic() + timeout
    seen, shown = b"", 0
    while shown < frames:
        left = deadline - time.monotonic()
        ready = select.select([process.stderr], [], [], max(0.0, left))[0] if left > 0 else []
        chunk = process.stderr.read1(4096) if ready else b""
        if not chunk:
            process.kill()
            process.wait()
            raise AssertionError(f"{'no more progress' if ready else 'timed out'} after {shown} frames: "
                                 f"{seen[-300:]!r}")
        seen += chunk
        shown = max([shown] + [int(done) for done in re.findall(rb"frame (\d+) of", seen)])
    return seen, shown


def size_option(size):
    return ["--size", "%dx%d" % size]


def frames_at(times, scratch, cwd=SOURCE_ROOT, size=SIZE, quality="high", fps=None):
    """The frames at the given times from one run of the tool (its --at list), as {t: rows}."""
    out = tempfile.mkdtemp(dir=scratch)
    files = [os.path.join(out, f"{k:06d}.png") for k in range(len(times))]
    # One time names the file itself; several name the folder.
    target = files[0] if len(times) == 1 else out
    check_run("--at", ",".join(repr(float(t)) for t in times), "--out", target, *size_option(size),
              "--quality", quality, *(["--fps", str(fps)] if fps else []), cwd=cwd)
    return {t: read_png_rgb(path) for t, path in zip(times, files)}


def frames_in_range(first, last, fps, scratch, cwd=SOURCE_ROOT, size=SIZE):
    """Every frame of --from first --to last at fps, in order."""
    out = tempfile.mkdtemp(dir=scratch)
    check_run("--from", repr(float(first)), "--to", repr(float(last)), "--fps", str(fps), "--out", out,
              *size_option(size), cwd=cwd)
    return [read_png_rgb(os.path.join(out, name)) for name in sorted(os.listdir(out))]


def frames_of_runs(runs, scratch):
    """frames_at for every run (a dict of its arguments), two runs at a time: a list in the same
    order. Loading the scenes dominates a run, so each run takes all its times at once."""
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        futures = [pool.submit(frames_at, scratch=scratch, **run) for run in runs]
        return [future.result() for future in futures]


def folder_with(scratch, name, pictures):
    """A folder whose resources/ are the generated ones, except `pictures` ({name: (width, height,
    rgba_row)}) written in their place."""
    folder = os.path.join(scratch, name)
    os.makedirs(os.path.join(folder, "resources"))
    for entry in os.listdir(RESOURCES):
        target = os.path.join(folder, "resources", entry)
        if entry in pictures:
            write_png(target, *pictures[entry])
        else:
            os.symlink(os.path.join(RESOURCES, entry), target)
    return folder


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


def steepness(rgb, width):
    """Squared steps between neighbours along the rows of raw RGB, red channel: how much fine
    detail a picture holds."""
    return sum((rgb[i] - rgb[i + 3]) ** 2 for i in range(0, len(rgb) - 3, 3) if (i // 3 + 1) % width)


def raw_frame(t, size=SIZE, *args):
    """The still at t as raw RGB, rows top-down."""
    return subprocess.run([CAPTURE, "--at", repr(float(t)), *size_option(size), *args, "--raw", "-"],
                          cwd=SOURCE_ROOT, check=True, capture_output=True, timeout=240).stdout


def lit_rows(rows, level=8):
    """Rows with a pixel brighter than `level` in some channel."""
    return [y for y, row in enumerate(rows) if any(max(p) > level for p in row)]


def band_rows(letterbox, height=SIZE[1]):
    """First and last pixel row of a band of half-height `letterbox` (rows counted from the top)."""
    half = letterbox * height / 2
    return round(height / 2 - half), round(height / 2 + half) - 1


def assert_band(test, rows, letterbox, level=8, whole=False, what=""):
    """Black outside the band (within a row); with whole, something lit on every row inside it."""
    first, last = band_rows(letterbox, len(rows))
    lit = lit_rows(rows, level)
    test.assertTrue(lit, f"nothing lit {what}")
    test.assertLessEqual(abs(lit[0] - first), 1, f"top of the band {what}")
    test.assertLessEqual(abs(lit[-1] - last), 1, f"bottom of the band {what}")
    if whole:
        test.assertEqual(lit, list(range(lit[0], lit[-1] + 1)), f"rows inside the band {what}")
