#!/usr/bin/env python3
"""Makes the seamless background textures shipped in data/Textures, and the placeholder picture
data/Collages/blank.bmp shown for every photo while the photo list is empty.

Every texture is drawn from periodic noise and periodic shapes whose period divides the picture
size, so the right edge continues the left one and the bottom the top. Plain Python, no
third-party modules; run it from the repository root: tools/make_textures.py [DATA_DIR]
"""

import math
import os
import random
import struct
import sys
import zlib

SIZE = 256


def write_png(path, pixels, size=SIZE):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            r, g, b = pixels[y * size + x]
            raw += bytes((clamp(r), clamp(g), clamp(b)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


class PeriodicNoise:
    """Value noise on lattices whose periods divide SIZE, summed over octaves (0..1)."""

    def __init__(self, seed, base_period=4, octaves=5, persistence=0.5):
        rnd = random.Random(seed)
        self.levels = []
        period, amp = base_period, 1.0
        for _ in range(octaves):
            grid = [rnd.random() for _ in range(period * period)]
            self.levels.append((period, amp, grid))
            period *= 2
            amp *= persistence
        self.total = sum(a for _, a, _ in self.levels)

    def at(self, x, y):
        v = 0.0
        for period, amp, grid in self.levels:
            fx = x * period / SIZE
            fy = y * period / SIZE
            x0, y0 = int(math.floor(fx)), int(math.floor(fy))
            tx, ty = fx - x0, fy - y0
            tx = tx * tx * (3 - 2 * tx)
            ty = ty * ty * (3 - 2 * ty)
            x0 %= period
            y0 %= period
            x1, y1 = (x0 + 1) % period, (y0 + 1) % period
            a = grid[y0 * period + x0]
            b = grid[y0 * period + x1]
            c = grid[y1 * period + x0]
            d = grid[y1 * period + x1]
            top = a + (b - a) * tx
            bottom = c + (d - c) * tx
            v += amp * (top + (bottom - top) * ty)
        return v / self.total


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def field(fn):
    return [fn(x, y) for y in range(SIZE) for x in range(SIZE)]


def paper():
    n = PeriodicNoise(1, base_period=8, octaves=5, persistence=0.6)
    return field(lambda x, y: mix((236, 228, 210), (250, 246, 236), n.at(x, y)))


def linen():
    n = PeriodicNoise(2, base_period=16, octaves=4)
    def px(x, y):
        warp = 0.5 + 0.5 * math.sin(2 * math.pi * y / 4)
        weft = 0.5 + 0.5 * math.sin(2 * math.pi * x / 4)
        t = 0.55 * (warp if (x // 4 + y // 4) % 2 else weft) + 0.45 * n.at(x, y)
        return mix((196, 184, 160), (232, 224, 204), t)
    return field(px)


def wood():
    n = PeriodicNoise(3, base_period=4, octaves=4)
    def px(x, y):
        # Rings run along x; noise bends them. 8 rings per tile keep the period.
        v = y / SIZE * 8 + 1.6 * n.at(x, y) + 0.15 * math.sin(2 * math.pi * x / SIZE * 2)
        ring = v - math.floor(v)
        t = ring ** 3
        grain = PeriodicNoise.at(n, x * 4 % SIZE, y)
        return mix((168, 112, 64), (112, 66, 32), 0.75 * t + 0.25 * grain)
    return field(px)


def marble():
    n = PeriodicNoise(4, base_period=4, octaves=6, persistence=0.55)
    def px(x, y):
        v = math.sin(2 * math.pi * (x + y) / SIZE * 2 + 7.0 * n.at(x, y))
        t = (1 - abs(v)) ** 6
        return mix((236, 234, 230), (96, 104, 112), t)
    return field(px)


def denim():
    n = PeriodicNoise(5, base_period=32, octaves=3)
    def px(x, y):
        twill = 0.5 + 0.5 * math.sin(2 * math.pi * (x + y) / 8)
        t = 0.6 * twill + 0.4 * n.at(x, y)
        return mix((38, 58, 104), (96, 124, 170), t)
    return field(px)


def brick():
    n = PeriodicNoise(6, base_period=16, octaves=4)
    bw, bh, mortar = 64, 32, 3
    rnd = random.Random(6)
    shades = [rnd.uniform(-18, 18) for _ in range((SIZE // bw) * (SIZE // bh))]
    def px(x, y):
        row = y // bh
        xs = (x + (bw // 2 if row % 2 else 0)) % SIZE
        inx, iny = xs % bw, y % bh
        noise = n.at(x, y)
        if inx < mortar or iny < mortar:
            return mix((180, 176, 168), (214, 210, 200), noise)
        s = shades[row * (SIZE // bw) + xs // bw]
        base = mix((150, 62, 44), (186, 92, 64), noise)
        return tuple(c + s for c in base)
    return field(px)


def granite():
    n = PeriodicNoise(7, base_period=32, octaves=3)
    rnd = random.Random(7)
    speck = [rnd.random() for _ in range(SIZE * SIZE)]
    def px(x, y):
        s = speck[y * SIZE + x]
        base = mix((120, 120, 124), (176, 172, 170), n.at(x, y))
        if s > 0.94:
            return (40, 36, 36)
        if s < 0.05:
            return (226, 220, 214)
        return base
    return field(px)


def sand():
    n = PeriodicNoise(8, base_period=8, octaves=5)
    rnd = random.Random(8)
    grain = [rnd.uniform(-14, 14) for _ in range(SIZE * SIZE)]
    def px(x, y):
        ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (y / SIZE * 6 + 0.8 * n.at(x, y)))
        base = mix((206, 176, 126), (232, 208, 160), 0.6 * ripple + 0.4 * n.at(y, x))
        g = grain[y * SIZE + x]
        return tuple(c + g for c in base)
    return field(px)


def water():
    n = PeriodicNoise(9, base_period=4, octaves=5)
    def px(x, y):
        v = math.sin(2 * math.pi * (x / SIZE * 3 + 1.5 * n.at(x, y)))
        w = math.sin(2 * math.pi * (y / SIZE * 4 + 1.5 * n.at(y, x)))
        t = 0.5 + 0.25 * (v + w)
        return mix((24, 92, 150), (150, 210, 236), t ** 2)
    return field(px)


def leather():
    # Cells around periodic random seeds (nearest-seed distance on a torus).
    rnd = random.Random(10)
    seeds = [(rnd.uniform(0, SIZE), rnd.uniform(0, SIZE)) for _ in range(180)]
    cell = 24
    buckets = {}
    for sx, sy in seeds:
        buckets.setdefault((int(sx) // cell, int(sy) // cell), []).append((sx, sy))
    nb = SIZE // cell + (1 if SIZE % cell else 0)
    n = PeriodicNoise(10, base_period=16, octaves=3)
    def px(x, y):
        best, second = 1e9, 1e9
        cx, cy = x // cell, y // cell
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                for sx, sy in buckets.get(((cx + dx) % nb, (cy + dy) % nb), ()):
                    ddx = min(abs(x - sx), SIZE - abs(x - sx))
                    ddy = min(abs(y - sy), SIZE - abs(y - sy))
                    d = ddx * ddx + ddy * ddy
                    if d < best:
                        best, second = d, best
                    elif d < second:
                        second = d
        edge = min(1.0, (math.sqrt(second) - math.sqrt(best)) / 4.0)
        base = mix((86, 50, 30), (132, 82, 50), n.at(x, y))
        return mix((50, 28, 16), base, edge)
    return field(px)


def cork():
    n = PeriodicNoise(11, base_period=32, octaves=3, persistence=0.7)
    rnd = random.Random(11)
    grain = [rnd.random() for _ in range(SIZE * SIZE)]
    def px(x, y):
        g = grain[y * SIZE + x]
        t = 0.5 * n.at(x, y) + 0.5 * g
        return mix((140, 92, 48), (214, 168, 110), t)
    return field(px)


def tartan():
    stripes = [(0, 40, (24, 60, 36)), (40, 48, (180, 30, 36)), (48, 96, (24, 60, 36)),
               (96, 104, (230, 200, 80)), (104, 128, (20, 32, 80))]
    def band(v):
        v %= 128
        for a, b, c in stripes:
            if a <= v < b:
                return c
        return (0, 0, 0)
    def px(x, y):
        h, v = band(x), band(y)
        twill = (x + y) % 4 < 2
        return mix(h, v, 0.35 if twill else 0.65)
    return field(px)


def clouds():
    n = PeriodicNoise(12, base_period=4, octaves=6, persistence=0.55)
    def px(x, y):
        t = max(0.0, min(1.0, (n.at(x, y) - 0.38) * 2.6))
        return mix((86, 140, 214), (250, 252, 255), t)
    return field(px)


TEXTURES = [
    ("paper", paper), ("linen", linen), ("wood", wood), ("marble", marble), ("denim", denim),
    ("brick", brick), ("granite", granite), ("sand", sand), ("water", water),
    ("leather", leather), ("cork", cork), ("tartan", tartan), ("clouds", clouds),
]


def write_bmp24(path, w, h, pixel):
    row_pad = (4 - (w * 3) % 4) % 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b = pixel(x, y)
            data += bytes((clamp(b), clamp(g), clamp(r)))
        data += b"\0" * row_pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def blank_picture(x, y, w=400, h=300):
    """A quiet grey placeholder: a framed landscape sign (sun over two hills)."""
    bg = mix((226, 230, 236), (200, 206, 214), y / h)
    ink = (150, 158, 170)
    fx0, fy0, fx1, fy1 = 110, 70, 290, 230
    inside = fx0 <= x < fx1 and fy0 <= y < fy1
    border = inside and (x < fx0 + 6 or x >= fx1 - 6 or y < fy0 + 6 or y >= fy1 - 6)
    if border:
        return ink
    if inside:
        if (x - 240) ** 2 + (y - 115) ** 2 <= 18 ** 2:
            return ink
        hill1 = fy1 - 6 - max(0, 70 - abs(x - 165) * 0.9)
        hill2 = fy1 - 6 - max(0, 45 - abs(x - 245) * 0.8)
        if y >= min(hill1, hill2):
            return ink
        return (236, 239, 243)
    return bg


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    out = os.path.join(data, "Textures")
    os.makedirs(out, exist_ok=True)
    for name, fn in TEXTURES:
        write_png(os.path.join(out, name + ".png"), fn())
        print(name)
    os.makedirs(os.path.join(data, "Collages"), exist_ok=True)
    write_bmp24(os.path.join(data, "Collages", "blank.bmp"), 400, 300, blank_picture)
    print("blank.bmp")


if __name__ == "__main__":
    main()
