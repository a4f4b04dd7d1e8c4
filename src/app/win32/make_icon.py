#!/usr/bin/env python3
"""Draws the program's icon, qmxreg.ico: a white Q on a navy rounded square, at 16, 32 and 48 pixels.

Run it again after changing the drawing; the .ico it writes is committed."""
import math
import struct
import sys


def pixel(size, x, y):
    """BGRA of one pixel, sampled 4x4 for smooth edges."""
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / size  # 0..1
            v = (y + (sy + 0.5) / 4) / size
            colour = sample(u, v)
            for i in range(4):
                acc[i] += colour[i] / 16
    return bytes(int(round(c)) for c in acc)


def sample(u, v):
    # rounded square
    r = 0.18
    dx = max(abs(u - 0.5) - (0.5 - r), 0)
    dy = max(abs(v - 0.5) - (0.5 - r), 0)
    if math.hypot(dx, dy) > r - 0.02:
        return (0, 0, 0, 0)
    navy = (128, 0, 0, 255)  # BGRA
    white = (255, 255, 255, 255)
    # the ring of the Q
    d = math.hypot(u - 0.47, v - 0.46)
    if 0.19 <= d <= 0.31:
        return white
    # its tail, from inside the ring down to the right
    t = ((u - 0.52) + (v - 0.55)) / 2
    off = abs((u - 0.52) - (v - 0.55)) / math.sqrt(2)
    if -0.02 <= t <= 0.2 and off <= 0.055:
        return white
    return navy


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = [b"".join(pixel(size, x, y) for x in range(size)) for y in range(size)]
    xor = b"".join(reversed(rows))  # bottom-up
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)  # the alpha channel decides
    return header + xor + and_mask


def main(path):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "qmxreg.ico")
