"""Draws the program icon (a planet with its orbit) and writes it as a Windows .ico file.

Usage: make_icon.py OUTPUT.ico
"""
import math
import struct
import sys

SIZES = (16, 32, 48)


def pixel(x, y, size):
    """Straight-alpha BGRA of one pixel: a lit sphere crossed by a tilted ring."""
    u = (x + 0.5) / size * 2 - 1
    v = (y + 0.5) / size * 2 - 1
    r, g, b, a = 0.0, 0.0, 0.0, 0.0
    d = math.hypot(u, v)
    if d < 0.62:
        light = max(0.0, 1 - math.hypot(u + 0.25, v + 0.25) / 0.9)
        r, g, b, a = 40 + 120 * light, 70 + 150 * light, 150 + 105 * light, 255
    # The ring: an ellipse tilted by 25 degrees, in front of the sphere on its lower half.
    c, s = math.cos(math.radians(25)), math.sin(math.radians(25))
    ru, rv = c * u + s * v, -s * u + c * v
    ring = abs(math.hypot(ru / 0.95, rv / 0.32) - 1)
    if ring < 0.09 and (rv > 0 or d >= 0.62):
        r, g, b, a = 255, 190, 90, 255
    return bytes((int(b), int(g), int(r), int(a)))


def image(size):
    """BITMAPINFOHEADER, bottom-up BGRA rows, then the all-zero AND mask (rows padded to 4 bytes)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(pixel(x, y, size) for y in reversed(range(size)) for x in range(size))
    mask = bytes(((size + 31) // 32 * 4) * size)
    return header + rows + mask


def main(path):
    images = [image(size) for size in SIZES]
    offset = 6 + 16 * len(images)
    directory = b""
    for size, data in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
