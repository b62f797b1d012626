#!/usr/bin/env python3
"""Draws Tessello's two icons from one set of shapes, so every size and format shows the same
picture:

- the application icon: three photo prints fanned out on a blue tile;
- the project file icon: a page with a folded corner holding a small collage of three pictures.

Writes, below the repository:
  data/tessello.svg, data/doc.svg        the scalable icons the program keeps beside itself
  data/doc.ico                           the project file icon (16, 32, 48, 256 pixels)
  desktop/icons/hicolor/NxN/apps/tessello.png
  desktop/icons/hicolor/NxN/mimetypes/application-x-tessello-project.png
Usage: tools/icons/make_icons.py [REPOSITORY]"""
import math
import os
import struct
import sys
import zlib

PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
ICO_SIZES = [16, 32, 48, 256]
SVG_SIDE = 256  # the SVG's view box, in the units of a 256-pixel icon


# Shapes, in unit coordinates (0..1, y down), drawn in order: ("poly", points, rgba) or
# ("circle", (cx, cy), r, rgba) or ("rrect", (x0, y0, x1, y1), radius, rgba).

def rgba(hex_rgb, alpha=255):
    return (int(hex_rgb[0:2], 16), int(hex_rgb[2:4], 16), int(hex_rgb[4:6], 16), alpha)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def landscape(x0, y0, x1, y1, sky, ground, sun=None):
    """A little photograph: sky, a curved hill and perhaps a sun, inside the rectangle."""
    w, h = x1 - x0, y1 - y0
    shapes = [("poly", rect(x0, y0, x1, y1), rgba(sky))]
    if sun:
        shapes.append(("circle", (x0 + 0.68 * w, y0 + 0.28 * h), 0.13 * min(w, h) * 1.4, rgba(sun)))
    hill = [(x0 + w * t / 8, y0 + h * (0.62 + 0.2 * (t / 8 - 0.3) ** 2)) for t in range(9)]
    shapes.append(("poly", hill + [(x1, y1), (x0, y1)], rgba(ground)))
    return shapes


def doc_shapes():
    left, right, top, bottom, fold, edge = 0.16, 0.84, 0.06, 0.94, 0.2, 0.025
    page = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    inner = [(left + edge, top + edge), (right - fold - edge * 0.4, top + edge),
             (right - edge, top + fold + edge * 0.4), (right - edge, bottom - edge),
             (left + edge, bottom - edge)]
    flap = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
    shapes = [("poly", page, rgba("606670")), ("poly", inner, rgba("FFFFFF")),
              ("poly", flap, rgba("C8CCD4"))]
    gx0, gx1, gy0, gy1, gap = 0.26, 0.74, 0.34, 0.84, 0.03
    split = gx0 + (gx1 - gx0) * 0.58
    my = (gy0 + gy1) / 2
    shapes += landscape(gx0, gy0, split - gap / 2, gy1, "7EC4EE", "4FA84A", sun="FFD24A")
    shapes.append(("poly", rect(split + gap / 2, gy0, gx1, my - gap / 2), rgba("E87A3C")))
    shapes.append(("poly", rect(split + gap / 2, my + gap / 2, gx1, gy1), rgba("6A4C9C")))
    return shapes


def placed(points, cx, cy, degrees):
    """Points given around (0, 0), turned by the angle and moved to (cx, cy)."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in points]


def print_card(cx, cy, degrees, sky, ground, sun=None):
    """A photo print with a white border and a soft-looking shadow, centred at (cx, cy)."""
    w, h, border = 0.44, 0.34, 0.03
    shapes = [("poly", placed(rect(-w / 2 + 0.015, -h / 2 + 0.025, w / 2 + 0.015, h / 2 + 0.025),
                              cx, cy, degrees), rgba("0B1E33", 90)),
              ("poly", placed(rect(-w / 2, -h / 2, w / 2, h / 2), cx, cy, degrees), rgba("FFFFFF"))]
    for kind, *rest in landscape(-w / 2 + border, -h / 2 + border, w / 2 - border,
                                 h / 2 - border, sky, ground, sun):
        if kind == "poly":
            shapes.append(("poly", placed(rest[0], cx, cy, degrees), rest[1]))
        else:
            (px, py), r, colour = rest
            shapes.append(("circle", placed([(px, py)], cx, cy, degrees)[0], r, colour))
    return shapes


def app_shapes():
    shapes = [("rrect", (0.06, 0.06, 0.94, 0.94), 0.18, rgba("2B5F8F")),
              ("rrect", (0.06, 0.06, 0.94, 0.5), 0.18, rgba("3A78B0")),
              ("poly", rect(0.06, 0.3, 0.94, 0.5), rgba("3A78B0"))]
    shapes += print_card(0.36, 0.38, -14, "F2B35A", "8E4A8C")
    shapes += print_card(0.64, 0.42, 11, "7EC4EE", "4FA84A", sun="FFD24A")
    shapes += print_card(0.5, 0.64, -2, "9FD3E6", "2E7D6B")
    return shapes


# Rasterising: 4 x 4 samples a pixel, each sample the shapes composited in order.

def inside(shape, x, y):
    kind = shape[0]
    if kind == "circle":
        (cx, cy), r = shape[1], shape[2]
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rrect":
        (x0, y0, x1, y1), r = shape[1], shape[2]
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    pts = shape[1]
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def bounds(shape):
    kind = shape[0]
    if kind == "circle":
        (cx, cy), r = shape[1], shape[2]
        return cx - r, cy - r, cx + r, cy + r
    if kind == "rrect":
        return shape[1]
    xs = [p[0] for p in shape[1]]
    ys = [p[1] for p in shape[1]]
    return min(xs), min(ys), max(xs), max(ys)


def colour_of(shape):
    return shape[3] if shape[0] in ("circle", "rrect") else shape[2]


def render(shapes, n):
    """n x n premultiplied-then-straightened RGBA rows."""
    boxes = [bounds(s) for s in shapes]
    rows = []
    ss = 4
    for y in range(n):
        row = bytearray()
        for x in range(n):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    u = (x + (sx + 0.5) / ss) / n
                    v = (y + (sy + 0.5) / ss) / n
                    r = g = b = a = 0.0  # premultiplied
                    for shape, (bx0, by0, bx1, by1) in zip(shapes, boxes):
                        if not (bx0 <= u <= bx1 and by0 <= v <= by1) or not inside(shape, u, v):
                            continue
                        cr, cg, cb, ca = colour_of(shape)
                        sa = ca / 255.0
                        r, g, b = cr * sa + r * (1 - sa), cg * sa + g * (1 - sa), cb * sa + b * (1 - sa)
                        a = sa + a * (1 - sa)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            if acc[3] <= 0:
                row += bytes(4)
            else:
                row += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                              round(acc[3] / (ss * ss) * 255)))
        rows.append(bytes(row))
    return rows


def png(rows, n):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """images: (n, rows) pairs; each entry a 32-bit BMP with an empty AND mask."""
    entries = []
    for n, rows in images:
        xor = b"".join(bytes(sum(((p[2], p[1], p[0], p[3]) for p in zip(*[iter(r)] * 4)), ()))
                       for r in reversed(rows))
        and_mask = bytes(((n + 31) // 32) * 4 * n)  # alpha carries the transparency
        header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(and_mask),
                             0, 0, 0, 0)
        entries.append((n, header + xor + and_mask))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for n, data in entries:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(d for _, d in entries)


def svg(shapes):
    def num(v):
        return ("%.2f" % (v * SVG_SIDE)).rstrip("0").rstrip(".")

    def paint(c):
        fill = 'fill="#%02x%02x%02x"' % c[:3]
        return fill + (' fill-opacity="%.3f"' % (c[3] / 255.0) if c[3] != 255 else "")
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % ((SVG_SIDE,) * 4)]
    for s in shapes:
        if s[0] == "circle":
            (cx, cy), r = s[1], s[2]
            out.append('  <circle cx="%s" cy="%s" r="%s" %s/>' % (num(cx), num(cy), num(r), paint(s[3])))
        elif s[0] == "rrect":
            x0, y0, x1, y1 = s[1]
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                       % (num(x0), num(y0), num(x1 - x0), num(y1 - y0), num(s[2]), paint(s[3])))
        else:
            pts = " ".join("%s,%s" % (num(x), num(y)) for x, y in s[1])
            out.append('  <polygon points="%s" %s/>' % (pts, paint(s[2])))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main(repo):
    icons = {"apps/tessello": app_shapes(),
             "mimetypes/application-x-tessello-project": doc_shapes()}
    write(os.path.join(repo, "data", "tessello.svg"), svg(icons["apps/tessello"]))
    write(os.path.join(repo, "data", "doc.svg"), svg(icons["mimetypes/application-x-tessello-project"]))
    rendered = {}
    for name, shapes in icons.items():
        for n in PNG_SIZES:
            rows = render(shapes, n)
            rendered[(name, n)] = rows
            write(os.path.join(repo, "desktop", "icons", "hicolor", "%dx%d" % (n, n), name + ".png"),
                  png(rows, n))
    doc = "mimetypes/application-x-tessello-project"
    write(os.path.join(repo, "data", "doc.ico"), ico([(n, rendered[(doc, n)]) for n in ICO_SIZES]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
