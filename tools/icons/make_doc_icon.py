#!/usr/bin/env python3
"""Draws data/doc.ico, the icon of Tessello project files: a page with a folded corner holding a
small collage of three pictures. Writes 16, 32, 48 and 256 pixel images (32-bit BMP entries)."""
import struct
import sys

def pixel(x, y, n):
    """ARGB of pixel (x, y) of an n x n icon, with 4x4 supersampling for smooth edges."""
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / n
            v = (y + (sy + 0.5) / 4) / n
            c = sample(u, v)
            if c:
                a = c[3] / 255.0
                acc[0] += c[0] * a
                acc[1] += c[1] * a
                acc[2] += c[2] * a
                acc[3] += a
    if acc[3] == 0:
        return (0, 0, 0, 0)
    r, g, b = (round(acc[i] / acc[3]) for i in range(3))
    return (r, g, b, round(acc[3] / 16 * 255))


def sample(u, v):
    left, right, top, bottom, fold = 0.16, 0.84, 0.06, 0.94, 0.2
    if not (left <= u <= right and top <= v <= bottom):
        return None
    if u - (right - fold) > v - top:  # cut corner
        return None
    edge = 0.025
    # The folded flap.
    if u >= right - fold and v <= top + fold:
        return (0xC8, 0xCC, 0xD4, 255)
    if u < left + edge or u > right - edge or v < top + edge or v > bottom - edge:
        return (0x60, 0x66, 0x70, 255)
    # The collage: one tall landscape on the left, two small pictures stacked on the right.
    gx0, gx1, gy0, gy1, gap = 0.26, 0.74, 0.34, 0.84, 0.03
    if gx0 <= u <= gx1 and gy0 <= v <= gy1:
        split = gx0 + (gx1 - gx0) * 0.58
        my = (gy0 + gy1) / 2
        if abs(u - split) < gap / 2 or (u > split and abs(v - my) < gap / 2):
            return (255, 255, 255, 255)
        if u < split:
            # Sky, sun and a green hill.
            lu = (u - gx0) / (split - gx0)
            lv = (v - gy0) / (gy1 - gy0)
            if ((lu - 0.66) * (split - gx0)) ** 2 + ((lv - 0.24) * (gy1 - gy0)) ** 2 < 0.0025:
                return (0xFF, 0xD2, 0x4A, 255)
            hill = 0.62 + 0.12 * ((lu - 0.3) ** 2)
            return (0x4F, 0xA8, 0x4A, 255) if lv > hill else (0x7E, 0xC4, 0xEE, 255)
        if v < my:
            return (0xE8, 0x7A, 0x3C, 255)
        return (0x6A, 0x4C, 0x9C, 255)
    return (255, 255, 255, 255)


def bmp_entry(n):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(n):
            r, g, b, a = pixel(x, y, n)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    xor = b"".join(rows)
    and_stride = ((n + 31) // 32) * 4
    and_mask = bytes(and_stride * n)  # alpha carries the transparency
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main(path):
    sizes = [16, 32, 48, 256]
    images = [bmp_entry(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/doc.ico")
