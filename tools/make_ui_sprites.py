#!/usr/bin/env python3
"""Draws the hand cursor's poses, the coin and the weapon bar's icons into data/sprites/ as PNG files
(standard library only).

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


def polygon(px, py, points):
    """Signed distance to a closed polygon (negative inside)."""
    d = min(capsule(px, py, *points[i], *points[(i + 1) % len(points)], 0) for i in range(len(points)))
    inside = False
    for i in range(len(points)):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return -d if inside else d


def layered(layers, outline=(0.06, 0.06, 0.08), width=3.0):
    """A picture of shapes painted in order over a dark outline round their union, soft-edged."""

    def pixel(x, y):
        ds = [(f(x, y), c) for f, c in layers]
        union = min(d for d, _ in ds)
        if union > width + 1.0:
            return (0, 0, 0, 0)
        colour, cover = outline, max(0.0, min(1.0, width + 1.0 - union))
        for d, c in ds:
            a = max(0.0, min(1.0, 0.5 - d))
            if a > 0:
                colour = tuple(colour[i] * (1 - a) + c[i] * a for i in range(3))
        # Lit from the top left, as the buttons are.
        light = 0.9 + 0.2 * (y / 160.0) - 0.05 * (x / 200.0)
        return (min(1.0, colour[0] * light), min(1.0, colour[1] * light), min(1.0, colour[2] * light), cover)

    return pixel


STEEL = (0.82, 0.85, 0.9)
DARK_STEEL = (0.35, 0.37, 0.42)
WOOD = (0.55, 0.33, 0.16)


def knife_icon():
    blade = lambda x, y: polygon(x, y, [(70, 72), (184, 92), (70, 100)])
    edge = lambda x, y: polygon(x, y, [(70, 72), (184, 92), (70, 80)])
    guard = lambda x, y: rounded_box(x, y, 60, 58, 72, 114, 3)
    handle = lambda x, y: rounded_box(x, y, 14, 74, 62, 98, 10)
    rivets = lambda x, y: min(math.hypot(x - 28, y - 86), math.hypot(x - 46, y - 86)) - 3.5
    return layered([(blade, STEEL), (edge, (0.97, 0.98, 1.0)), (guard, DARK_STEEL), (handle, WOOD), (rivets, STEEL)])


def pistol_icon():
    barrel = lambda x, y: rounded_box(x, y, 40, 96, 180, 122, 4)
    slide_top = lambda x, y: rounded_box(x, y, 40, 114, 176, 126, 3)
    grip = lambda x, y: polygon(x, y, [(44, 100), (84, 100), (72, 30), (34, 30)])
    guard = lambda x, y: abs(capsule(x, y, 92, 82, 112, 82, 10)) - 3
    trigger = lambda x, y: capsule(x, y, 98, 94, 94, 80, 2.5)
    sight = lambda x, y: rounded_box(x, y, 166, 122, 176, 132, 2)
    return layered([(barrel, DARK_STEEL), (slide_top, (0.5, 0.52, 0.58)), (sight, DARK_STEEL),
                    (guard, DARK_STEEL), (trigger, (0.2, 0.2, 0.22)), (grip, WOOD)])


def minigun_icon():
    barrels = lambda x, y: min(rounded_box(x, y, 92, 70 + 14 * i, 190, 80 + 14 * i, 4) for i in range(4))
    clamp = lambda x, y: min(rounded_box(x, y, 150, 64, 160, 132, 3), rounded_box(x, y, 110, 64, 118, 132, 3))
    body = lambda x, y: rounded_box(x, y, 24, 60, 100, 136, 16)
    motor = lambda x, y: math.hypot(x - 56, y - 98) - 20
    handle = lambda x, y: rounded_box(x, y, 40, 26, 64, 66, 8)
    belt = lambda x, y: min(rounded_box(x, y, 70 + 10 * i, 24, 77 + 10 * i, 56, 2) for i in range(3))
    brass = (0.9, 0.72, 0.3)
    return layered([(barrels, DARK_STEEL), (clamp, (0.25, 0.26, 0.3)), (body, (0.42, 0.46, 0.36)),
                    (motor, (0.3, 0.33, 0.26)), (handle, (0.22, 0.22, 0.24)), (belt, brass)])


def flamethrower_icon():
    tank = lambda x, y: rounded_box(x, y, 12, 48, 58, 132, 22)
    band = lambda x, y: rounded_box(x, y, 10, 84, 60, 96, 3)
    pipe = lambda x, y: capsule(x, y, 58, 90, 120, 90, 9)
    nozzle = lambda x, y: polygon(x, y, [(116, 78), (142, 82), (142, 98), (116, 102)])
    grip = lambda x, y: rounded_box(x, y, 84, 56, 100, 88, 5)
    flame_out = lambda x, y: min(math.hypot((x - 166) / 1.35, y - 90) - 20, capsule(x, y, 142, 90, 192, 96, 9))
    flame_in = lambda x, y: min(math.hypot((x - 160) / 1.35, y - 90) - 11, capsule(x, y, 142, 90, 178, 93, 4))
    red = (0.8, 0.18, 0.12)
    return layered([(tank, red), (band, (0.95, 0.8, 0.2)), (pipe, DARK_STEEL), (nozzle, DARK_STEEL),
                    (grip, (0.22, 0.22, 0.24)), (flame_out, (1.0, 0.52, 0.1)), (flame_in, (1.0, 0.92, 0.45))])


WEAPON_ICONS = {
    "icon_knife": knife_icon,
    "icon_pistol": pistol_icon,
    "icon_minigun": minigun_icon,
    "icon_flamethrower": flamethrower_icon,
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sprites")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    for n, mirrored in ((1, False), (2, True)):
        png(os.path.join(out, f"hand_up_{n}.png"), 128, 160, hand_pixel(False, mirrored))
        png(os.path.join(out, f"hand_down_{n}.png"), 128, 160, hand_pixel(True, mirrored))
    png(os.path.join(out, "coin.png"), 64, 64, coin_pixel)
    # 200 x 160: twice the weapon bar's icon box, so it stays sharp on large screens.
    for name, icon in WEAPON_ICONS.items():
        png(os.path.join(out, name + ".png"), 200, 160, icon())


if __name__ == "__main__":
    main()
