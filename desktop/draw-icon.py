#!/usr/bin/env python3
"""Draws curbside.png, the 48 px desktop icon, from curbside.svg.

Run it by hand after changing the picture: `desktop/draw-icon.py`. It reads
only what the icon uses (rects, with corner radius and stroke, and stroked
paths of M, L, H, V and circular A), samples each pixel 4x4 times, and writes
the PNG with the standard library alone, so no SVG renderer is needed.
"""
import math
import pathlib
import re
import struct
import xml.etree.ElementTree as ET
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 48
SAMPLES = 4


def colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rounded_rect_distance(x, y, rect):
    rx0, ry0, w, h, r = rect
    cx, cy = rx0 + w / 2, ry0 + h / 2
    qx, qy = abs(x - cx) - (w / 2 - r), abs(y - cy) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def arc_points(x0, y0, r, large, sweep, x1, y1, steps=16):
    # The endpoint form of a circular arc, turned into its centre and angles.
    mx, my = (x0 - x1) / 2, (y0 - y1) / 2
    r = max(r, math.hypot(mx, my))
    root = math.sqrt(max(r * r - mx * mx - my * my, 0) / (mx * mx + my * my))
    if large == sweep:
        root = -root
    cx, cy = root * my + (x0 + x1) / 2, -root * mx + (y0 + y1) / 2
    a0 = math.atan2(y0 - cy, x0 - cx)
    a1 = math.atan2(y1 - cy, x1 - cx)
    delta = a1 - a0
    if sweep and delta < 0:
        delta += 2 * math.pi
    if not sweep and delta > 0:
        delta -= 2 * math.pi
    return [(cx + r * math.cos(a0 + delta * i / steps), cy + r * math.sin(a0 + delta * i / steps))
            for i in range(1, steps + 1)]


def path_points(d):
    tokens = re.findall(r"[MLHVA]|-?[0-9.]+", d)
    points, i, x, y = [], 0, 0.0, 0.0
    while i < len(tokens):
        op = tokens[i]
        args = lambda n: [float(t) for t in tokens[i + 1:i + 1 + n]]
        if op in "ML":
            x, y = args(2)
            points.append((x, y))
            i += 3
        elif op == "H":
            x = args(1)[0]
            points.append((x, y))
            i += 2
        elif op == "V":
            y = args(1)[0]
            points.append((x, y))
            i += 2
        elif op == "A":
            r, _, _, large, sweep, nx, ny = args(7)
            points += arc_points(x, y, r, int(large), int(sweep), nx, ny)
            x, y = nx, ny
            i += 8
        else:
            raise SystemExit(f"draw-icon: path command {op!r} is not drawn here")
    return points


def inside_stroke(x, y, points, half):
    # Butt ends, round joins: each segment's band, and a disc at each inner corner.
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = ((x - ax) * dx + (y - ay) * dy) / length2
        if 0 <= t <= 1 and abs((x - ax) * dy - (y - ay) * dx) / math.sqrt(length2) <= half:
            return True
    return any(math.hypot(x - px, y - py) <= half for px, py in points[1:-1])


def shapes(svg):
    ns = "{http://www.w3.org/2000/svg}"
    for node in svg:
        tag = node.tag.replace(ns, "")
        a = lambda key, default="0": float(node.get(key, default))
        stroke_half = a("stroke-width", "1") / 2
        if tag == "rect":
            rect = (a("x"), a("y"), a("width"), a("height"), a("rx"))
            if node.get("fill", "none") != "none":
                yield colour(node.get("fill")), lambda x, y, r=rect: rounded_rect_distance(x, y, r) <= 0
            if node.get("stroke"):
                yield colour(node.get("stroke")), \
                    lambda x, y, r=rect, h=stroke_half: abs(rounded_rect_distance(x, y, r)) <= h
        elif tag == "path":
            points = path_points(node.get("d"))
            yield colour(node.get("stroke")), lambda x, y, p=points, h=stroke_half: inside_stroke(x, y, p, h)


def main():
    svg = ET.parse(HERE / "curbside.svg").getroot()
    view = [float(v) for v in svg.get("viewBox").split()]
    scale = view[2] / SIZE
    layers = list(shapes(svg))
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # no filter
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = view[0] + (px + (sx + 0.5) / SAMPLES) * scale
                    y = view[1] + (py + (sy + 0.5) / SAMPLES) * scale
                    sample = None
                    for fill, covers in layers:
                        if covers(x, y):
                            sample = fill
                    if sample:
                        r, g, b, a = r + sample[0], g + sample[1], b + sample[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes([round(255 * r / a) if a else 0, round(255 * g / a) if a else 0,
                          round(255 * b / a) if a else 0, round(255 * a / n)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    (HERE / "curbside.png").write_bytes(png)


if __name__ == "__main__":
    main()
