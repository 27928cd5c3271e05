#!/usr/bin/env python3
"""Draws the hand cursor's poses and the coin into data/sprites/ as PNG files (standard library only).

The hand's pivot (its fingertip) sits where data/sprites.json says: (40, 150) from the lower-left for
the right hand, mirrored to (88, 150) for the left one. Run it again after changing the shapes.
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            # pixel() takes coordinates with y up, as the sprites' pivots count.
            r, g, b, a = pixel(x + 0.5, height - y - 0.5)
            rows += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def rounded_box(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    qx = abs(px - cx) - (x1 - x0) / 2 + r
    qy = abs(py - cy) - (y1 - y0) / 2 + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand_distance(x, y, pressed):
    tip = 14.0 if pressed else 12.0
    index = capsule(x, y, 40, 150 - tip, 42, 88, tip)
    fingers = min(capsule(x, y, 58 + 16 * i, 96 - 2 * i, 62 + 16 * i, 72, 10) for i in range(3))
    palm = rounded_box(x, y, 28, 12, 108, 92, 22)
    thumb = capsule(x, y, 32, 52, 12, 80 if pressed else 88, 11)
    return min(index, fingers, palm, thumb)


def hand_pixel(pressed, mirrored):
    skin = (0.99, 0.86, 0.74) if not pressed else (0.95, 0.78, 0.66)
    line = (0.30, 0.17, 0.12)

    def pixel(x, y):
        if mirrored:
            x = 128 - x
        d = hand_distance(x, y, pressed)
        if d > 1.0:
            return (0, 0, 0, 0)
        alpha = max(0.0, min(1.0, 1.0 - d))  # a one-pixel soft edge
        if d > -4.0:
            return (*line, alpha)
        shade = 0.92 + 0.08 * (y / 160)
        return (skin[0] * shade, skin[1] * shade, skin[2] * shade, 1.0)

    return pixel


def coin_pixel(x, y):
    d = math.hypot(x - 32, y - 32)
    if d > 31:
        return (0, 0, 0, max(0.0, 32 - d) if d < 32 else 0)
    light = 0.85 + 0.15 * ((x - y) / 64)
    if d > 26 or 17 < d < 20:
        return (0.78 * light, 0.52 * light, 0.08, 1.0)
    return (1.0 * light, 0.80 * light, 0.20 * light, 1.0)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sprites")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    for n, mirrored in ((1, False), (2, True)):
        png(os.path.join(out, f"hand_up_{n}.png"), 128, 160, hand_pixel(False, mirrored))
        png(os.path.join(out, f"hand_down_{n}.png"), 128, 160, hand_pixel(True, mirrored))
    png(os.path.join(out, "coin.png"), 64, 64, coin_pixel)


if __name__ == "__main__":
    main()
