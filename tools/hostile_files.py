#!/usr/bin/env python3
"""Feeds damaged and hostile files to the program and reports every run that crashed, printed a
sanitizer report, ran past the time limit, grew past the memory limit, exited 0 although its
input was damaged, or failed without naming the file at fault.

Usage: tools/hostile_files.py [--tessello build/asan/tessello] [--work DIR] [--timeout 10]
                              [--memory-mb 1024] [--jobs 2] [--styles ellipse,way,...]
                              [--battery projects|templates|masks|languages|settings|bombs|
                                         commands|all]

Batteries: projects (rendered), templates (a make from each), masks (a chaos make with each),
bombs (a 20000 x 20000 PNG, interlaced PNG and single-strip TIFF, and the benchmark's bombs in
$TESSELLO_BOMBS or /tmp/tessello-bombs when there, as photo, background and mask),
command lines (unknown, repeated and missing options, values out of range or not numbers,
special files and missing files in every place a file is named, foreign files as projects), and,
through the editor itself started offscreen for a moment, languages (TESSELLO_LANG) and settings
files (the settings file of a temporary XDG_CONFIG_HOME).

Base projects are made with `tessello make` from a few small generated photos, one per style
(the ellipse one also gets a caption layer). Each file of the battery changes one thing: a
numeric key set to a hostile value, the text cut short, a section removed, a huge layer count, or
a photo path that names a device, a FIFO, a folder or a sparse 1 GB file. A clean run exits with
any status but leaves no report; the summary counts runs by outcome and lists the bad ones.
"""
import argparse
import concurrent.futures
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

STYLES = ["ellipse", "way", "room", "sun", "spiral", "haos", "index"]
VALUES = ["0", "-1", "32767", "65536", "1000000", "2147483647", "-2147483648", "1E39", "NaN",
          "inf"]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "AddressSanitizer:DEADLYSIGNAL", "terminate called", "std::bad_alloc")


def png(width, height, seed):
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(((x * 7 + seed * 50) % 256, (y * 5 + seed * 90) % 256, (x + y) % 256))
        rows += bytes(row)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                               0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def parse_ini(text):
    """[(section, [(key, value)])] in file order."""
    sections = []
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif "=" in line and sections:
            k, v = line.split("=", 1)
            sections[-1][1].append((k, v))
    return sections


def write_ini(sections):
    out = []
    for name, keys in sections:
        out.append("[%s]" % name)
        out += ["%s=%s" % kv for kv in keys]
        out.append("")
    return "\r\n".join(out).encode("utf-8")


def with_value(sections, section, key, value):
    return [(n, [(k, value if (n == section and k == key) else v) for k, v in keys])
            for n, keys in sections]


NUMERIC = re.compile(r"^-?[0-9][0-9,E+-]*$|^0x[0-9a-fA-F]+$")


def mutations(base_name, text, specials):
    sections = parse_ini(text)
    # One photo layer and every caption layer stand for the rest: their keys are read alike.
    for name, keys in sections:
        if (name.lower().startswith("layer") and name.lower() != "layer0" and
                ("ID", "SL") not in keys):
            continue
        for k, v in keys:
            if not NUMERIC.match(v):
                continue
            for value in VALUES:
                yield "%s.%s.%s=%s" % (base_name, name, k, value), write_ini(
                    with_value(sections, name, k, value))
    raw = text.encode("utf-8")
    for frac in (0.1, 0.3, 0.5, 0.7, 0.9, 0.99):
        yield "%s.truncated%d" % (base_name, int(frac * 100)), raw[:int(len(raw) * frac)]
    for i, (name, _) in enumerate(sections):
        yield "%s.without[%s]" % (base_name, name), write_ini(sections[:i] + sections[i + 1:])
    yield "%s.Layers=1e9" % base_name, write_ini(with_value(sections, "Collage", "Layers",
                                                            "1000000000"))
    many = sections + [("Layer%d" % n, [("ID", "IL"), ("FileName", "/nonexistent")])
                       for n in (999999999,)]
    yield "%s.Layer999999999" % base_name, write_ini(
        with_value(many, "Collage", "Layers", "1000000000"))
    for label, path in specials.items():
        for name, keys in sections:
            for k, v in keys:
                if k.lower() in ("filename", "im0", "backgroundimage", "backgroundtexture",
                                 "maskname", "texture"):
                    yield "%s.%s.%s=%s" % (base_name, name, k, label), write_ini(
                        with_value(sections, name, k, path))


class Case:
    """One run: the command after the program's name, extra environment, whether its input is
    damaged (a clean exit then hides a failure), and the texts of which one must appear in what
    a failing run prints (the file at fault)."""

    def __init__(self, label, argv, env=None, damaged=False, names=(), gui=False):
        self.label, self.argv, self.env = label, argv, env or {}
        self.damaged, self.names, self.gui = damaged, list(names), gui


def run_one(args, case, work):
    # One name per case, even when two cases share a label.
    out = os.path.join(work, "out_%d_%d.png" % (abs(hash(case.label)), id(case)))
    argv = [a.replace("{out}", out) for a in case.argv]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS="detect_leaks=0:hard_rss_limit_mb=%d:allocator_may_return_null=1"
               % (args.memory_mb * 2),
               UBSAN_OPTIONS="print_stacktrace=1")
    env.update({k: v.replace("{out}", out) for k, v in case.env.items()})
    start = time.monotonic()
    errpath = out + ".err"
    with open(errpath, "wb") as errfile:
        proc = subprocess.Popen([args.tessello] + argv, stdout=subprocess.DEVNULL, stderr=errfile,
                                env=env, start_new_session=True)
        timed_out = False
        # wait4 gives this child's own peak memory.
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > args.timeout and not timed_out:
                timed_out = True
                os.killpg(proc.pid, signal.SIGKILL)
            time.sleep(0.05)
    proc.returncode = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
    elapsed = time.monotonic() - start
    peak_mb = usage.ru_maxrss / 1024
    with open(errpath, "rb") as f:
        err = f.read()
    os.remove(errpath)
    err = err.decode("utf-8", "replace")
    problems = []
    if timed_out:
        problems.append("hang")
    if proc.returncode is not None and proc.returncode < 0 and not timed_out:
        problems.append("crash: signal %d" % -proc.returncode)
    for mark in SANITIZER_MARKS:
        if mark in err:
            problems.append("crash: " + mark)
            break
    if "hard rss limit" in err or peak_mb > args.memory_mb:
        problems.append("memory: %.0f MB" % peak_mb)
    if not case.gui and not problems:
        if case.damaged and proc.returncode == 0:
            problems.append("exit0")
        if proc.returncode != 0 and case.names and not any(n in err for n in case.names):
            problems.append("unnamed")
    if os.path.exists(out):
        os.remove(out)
    return case.label, problems, elapsed, peak_mb, proc.returncode, err


def stream_png(path, width, height, interlaced):
    """A grey PNG of width x height, written a row at a time (never whole in memory)."""
    def chunk(f, tag, data):
        f.write(struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        chunk(f, b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0,
                                      1 if interlaced else 0))
        z = zlib.compressobj(1)
        data = b""
        # Adam7 passes: (x0, y0, dx, dy); a plain picture is one pass of every pixel.
        passes = ([(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
                   (1, 0, 2, 2), (0, 1, 1, 2)] if interlaced else [(0, 0, 1, 1)])
        for x0, y0, dx, dy in passes:
            cols = (width - x0 + dx - 1) // dx
            rows = (height - y0 + dy - 1) // dy
            if cols <= 0 or rows <= 0:
                continue
            row = b"\0" + bytes([128]) * cols
            for _ in range(rows):
                data += z.compress(row)
                if len(data) > 1 << 20:
                    chunk(f, b"IDAT", data)
                    data = b""
        data += z.flush()
        chunk(f, b"IDAT", data)
        chunk(f, b"IEND", b"")


def stream_tiff(path, width, height):
    """A grey single-strip deflate TIFF of width x height, written a row at a time."""
    z = zlib.compressobj(1)
    strip = bytearray()
    row = bytes([128]) * width
    for _ in range(height):
        strip += z.compress(row)
    strip += z.flush()
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, 8), (259, 3, 1, 8),
               (262, 3, 1, 1), (273, 4, 1, 8), (277, 3, 1, 1), (278, 4, 1, height),
               (279, 4, 1, len(strip))]
    with open(path, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", 8 + len(strip)))
        f.write(strip)
        f.write(struct.pack("<H", len(entries)))
        for tag, kind, count, value in entries:
            f.write(struct.pack("<HHI", tag, kind, count) +
                    (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)))
        f.write(struct.pack("<I", 0))


def bmp(width, height, colour):
    row = bytes(colour) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    data = row * height
    return (b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
            + data)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def project_cases(args, work, photos, specials):
    cases = []
    for style in args.styles.split(","):
        base = os.path.join(work, "base_%s.tslo" % style)
        r = subprocess.run([args.tessello, "make", "--style", style, "--photos", photos, "--size",
                            "320x240", "--seed", "1", "-o", base],
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit("cannot make the %s base: %s" % (style, r.stderr))
        text = open(base, encoding="utf-8").read()
        made = []
        if style == "ellipse":
            sections = parse_ini(text)
            count = 0
            for name, keys in sections:
                if name == "Collage":
                    for i, (k, v) in enumerate(keys):
                        if k == "Layers":
                            count = int(v)
                            keys[i] = (k, str(count + 1))
            sections.append(("Layer%d" % count, [
                ("ID", "SL"), ("L", "10"), ("T", "10"), ("Text", "Hello"), ("Font", "DejaVu Sans"),
                ("FontSize", "40"), ("Skew", "0"), ("Shadow", "1"), ("Bold", "0"),
                ("Italic", "0"), ("Fill", "0"), ("BgColor", "-1"), ("GradIndex", "0"),
                ("GColor1", "-16777216"), ("GColor2", "-1"), ("Texture", ""), ("Contur", "1"),
                ("ConturW", "2"), ("ConturColor", "-16777216"), ("Angle", "15")]))
            text = write_ini(sections).decode("utf-8")
            made.append(("ellipse.caption100000", write_ini(
                with_value(sections, "Layer%d" % count, "Text", "W" * 100000))))
        made += list(mutations(style, text, specials))
        for label, data in made:
            path = write(os.path.join(work, "case_%d.tslo" % abs(hash(label))), data)
            # A cut or a missing section is damage; a special file as a layer's photo or as the
            # chaos mask is a file that cannot be read. A cut inside the last value cannot be
            # told from a whole file, so the last cut is no test of this.
            # Wave and room collages are built afresh from the photo list when they are opened,
            # so their layers' photo names are never read; a rendered chaos collage keeps its
            # layers as arranged and never reads its mask.
            damaged = ("truncated" in label and "truncated99" not in label) or \
                "without[" in label or "Layer999999999" in label or "Layers=1e9" in label or \
                any(".%s=" % k in label.lower() for k in ("filename",)) and \
                any(label.endswith("=" + sp) for sp in specials) and \
                style not in ("way", "room")
            names = [path] + [sp for lab, sp in specials.items() if label.endswith("=" + lab)]
            cases.append(Case("projects/" + label, ["render", path, "-o", "{out}"],
                              damaged=damaged, names=names))
    return cases


def broken_masks(work, specials):
    """(label, path, damaged) of masks: good ones, and every way one can fail."""
    good_bmp = write(os.path.join(work, "mask_disc.bmp"), bmp(40, 30, (0, 0, 0)))
    png_path = os.path.join(work, "mask_good.png")
    write(png_path, png(40, 30, 0))
    out = [("good bmp", good_bmp, False), ("good png", png_path, False),
           ("all white", write(os.path.join(work, "mask_white.bmp"), bmp(40, 30, (255,) * 3)),
            True),
           ("empty", write(os.path.join(work, "mask_empty.bmp"), b""), True),
           ("random", write(os.path.join(work, "mask_random.bmp"), os.urandom(5000)), True),
           ("missing", os.path.join(work, "mask_missing.bmp"), True)]
    for source in (good_bmp, png_path):
        data = open(source, "rb").read()
        for frac in (0.1, 0.5, 0.9):
            path = write("%s.cut%d%s" % (source[:-4], frac * 100, source[-4:]),
                         data[:int(len(data) * frac)])
            out.append(("%s cut %d%%" % (os.path.basename(source), frac * 100), path, True))
    for label, path in specials.items():
        out.append((label, path, True))
    return out


def template_cases(args, work, photos, specials):
    cases = []
    root = os.path.join(os.path.dirname(os.path.dirname(args.tessello)), "..", "..", "data",
                        "Collages")
    root = os.path.normpath(root) if os.path.isdir(root) else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "Collages")
    templates = sorted(os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs
                       if f.endswith(".blank"))
    masks = broken_masks(work, specials)
    for blank in templates:
        text = open(blank, encoding="utf-8", errors="replace").read()
        short = os.path.relpath(blank, root)
        # Hostile numbers are the project battery's; a template is read by the same code.
        made = [(m[0], m[1], False) for m in mutations(short, text, {})
                if "truncated" in m[0] or "without[" in m[0]]
        haos = "type=6" in text
        for label, path, damaged in masks:
            made.append(("%s.maskname=%s" % (short, label),
                         write_ini(with_value(parse_ini(text), "6", "maskname", path)),
                         damaged and haos))
        made.append(("%s.binary" % short, os.urandom(3000), True))
        for label, data, damaged in made:
            path = write(os.path.join(work, "tmpl_%d.blank" % abs(hash(label))), data)
            cases.append(Case("templates/" + label,
                              ["make", "--template", path, "--photos", photos, "--size",
                               "160x120", "-o", "{out}"],
                              damaged=damaged, names=[path] + [m[1] for m in masks
                                                               if label.endswith("=" + m[0])]))
    return cases


def mask_cases(work, photos, specials):
    return [Case("masks/" + label, ["make", "--style", "haos", "--mask", path, "--photos", photos,
                                    "--size", "160x120", "-o", "{out}"],
                 damaged=damaged, names=[path])
            for label, path, damaged in broken_masks(work, specials)]


def bomb_cases(work, photos):
    side = 20000
    bombs = os.path.join(work, "bombs")
    os.makedirs(bombs, exist_ok=True)
    files = {"png": os.path.join(bombs, "bomb.png"), "png-interlaced":
             os.path.join(bombs, "bomb-interlaced.png"), "tiff-one-strip":
             os.path.join(bombs, "bomb.tif")}
    if not os.path.exists(files["png"]):
        stream_png(files["png"], side, side, False)
        stream_png(files["png-interlaced"], side, side, True)
        stream_tiff(files["tiff-one-strip"], side, side)
    # The benchmark's bombs (bench/picture_bombs.sh makes them) join when they are there.
    extra = os.environ.get("TESSELLO_BOMBS", "/tmp/tessello-bombs")
    if os.path.isdir(extra):
        for name in sorted(os.listdir(extra)):
            if os.path.isfile(os.path.join(extra, name)):
                files["bench " + name] = os.path.join(extra, name)
    cases = []
    for kind, path in files.items():
        one = os.path.join(bombs, kind.replace(" ", "_"))
        os.makedirs(one, exist_ok=True)
        link = os.path.join(one, os.path.basename(path))
        if not os.path.exists(link):
            os.symlink(path, link)
        cases.append(Case("bombs/%s as photo" % kind,
                          ["make", "--style", "index", "--photos", one, "--size", "800x600", "-o",
                           "{out}"], names=[path]))
        cases.append(Case("bombs/%s as background" % kind,
                          ["make", "--style", "index", "--photos", photos, "--background",
                           "picture:" + path, "--size", "800x600", "-o", "{out}"], names=[path]))
        cases.append(Case("bombs/%s as mask" % kind,
                          ["make", "--style", "haos", "--photos", photos, "--mask", path, "--size",
                           "800x600", "-o", "{out}"], names=[path]))
    return cases


def command_cases(work, photos, specials):
    """Command lines that must be refused (exit not 0, naming the option or file at fault), and a
    few that must work."""
    photo = os.path.join(photos, "p0.png")
    good = ["make", "--style", "index", "--photos", photos, "--size", "160x120"]
    empty = os.path.join(work, "empty_folder")
    os.makedirs(empty, exist_ok=True)
    foreign = {"photo": photo, "empty": write(os.path.join(work, "empty.tslo"), b""),
               "random": write(os.path.join(work, "random.tslo"), os.urandom(5000)),
               "text": write(os.path.join(work, "text.tslo"), b"hello\r\n" * 100)}
    missing = os.path.join(work, "missing", "x.png")
    cases = []

    def refused(label, argv, names):
        cases.append(Case("commands/" + label, argv, damaged=True, names=names))

    # Options: unknown, without a value, twice, and values that are not what they claim.
    refused("no command", ["nonsense"], ["nonsense"])
    refused("unknown option", good + ["--bogus", "-o", "{out}"], ["--bogus"])
    refused("stray argument", good + ["stray", "-o", "{out}"], ["stray"])
    for option in ("--style", "--photos", "--size", "-o", "--seed", "--threads", "--template",
                   "--mask", "--background", "--contour", "--shadow", "--format", "--rows"):
        refused("%s without a value" % option, good + [option], [option.lstrip("-")])
    for option, value in (("--style", "index"), ("--size", "160x120"), ("--seed", "1"),
                          ("--threads", "2"), ("--rows", "2"), ("--contour", "2"),
                          ("--background", "colour:ffffff"), ("--mask", photo)):
        refused("%s twice" % option, good + [option, value, option, value, "-o", "{out}"],
                [option.lstrip("-")])
    refused("--style nonsense", ["make", "--style", "nonsense", "--photos", photos, "--size",
                                 "160x120", "-o", "{out}"], ["nonsense"])
    for size in ("0x0", "-1x5", "160", "x", "1e9x1", "99999999x2", "30001x10", "160x120x3",
                 "abc", "160x-120", "NaNxNaN"):
        refused("--size %s" % size, ["make", "--style", "index", "--photos", photos, "--size",
                                     size, "-o", "{out}"], [size.strip()])
    for option, values in (("--seed", ("abc", "1.5", "99999999999999999999", "")),
                           ("--threads", ("0", "65", "-1", "abc", "2147483648")),
                           ("--contour", ("-1", "101", "5:zzzzzz", "5:12345", "1:2:3", "x")),
                           ("--shadow", ("-1", "9999", "5:gg0000", ":")),
                           ("--rows", ("0", "-3", "1e9", "NaN", "2147483648")),
                           ("--dug", ("NaN", "inf", "-1E39", "1E39")),
                           ("--format", ("exe", "", "png;rm"))):
        for value in values:
            argv = good + [option, value, "-o", "-" if option == "--format" else "{out}"]
            refused("%s %r" % (option, value), argv, [option.lstrip("-")])
    for kind in ("colour:zzzzzz", "colour:", "gradient:99:000000:ffffff", "gradient:1:00",
                 "texture:" + missing, "texture:/dev/zero", "texture:" + photos + ":9",
                 "picture:" + missing, "picture:/dev/zero", "picture:" + specials["fifo"],
                 "picture:" + photos, "nonsense:1", "picture:" + foreign["random"]):
        refused("--background %s" % kind.replace(work, "WORK"),
                good + ["--background", kind, "-o", "{out}"],
                ["background"] + [p for p in (missing, "/dev/zero", specials["fifo"], photos,
                                               foreign["random"]) if p in kind])
    # Files: missing, special, foreign and empty, wherever the command line names one.
    files = dict(specials)
    files.update({"missing": missing, "random": foreign["random"], "empty": foreign["empty"]})
    for label, path in sorted(files.items()):
        if label != "folder":  # the folder of photos is a good one
            refused("--photos %s" % label, ["make", "--style", "index", "--photos", path,
                                             "--size", "160x120", "-o", "{out}"], [path])
        # A template without a [Collage] section is an ellipse of the defaults: an empty one is
        # no damage.
        if label != "empty":
            refused("--template %s" % label, ["make", "--template", path, "--photos", photos,
                                               "--size", "160x120", "-o", "{out}"], [path])
        refused("--mask %s" % label, ["make", "--style", "haos", "--mask", path, "--photos",
                                       photos, "--size", "160x120", "-o", "{out}"], [path])
        if label != "folder":
            refused("render %s" % label, ["render", path, "-o", "{out}"], [path])
    refused("--photos empty folder", ["make", "--style", "index", "--photos", empty, "--size",
                                      "160x120", "-o", "{out}"], [empty])
    for label, path in sorted(foreign.items()):
        refused("render foreign %s" % label, ["render", path, "-o", "{out}"], [path])
    # Outputs of a picture's name, so they pass the extension check and meet the writer.
    fifo_png, null_png, folder_png = (os.path.join(work, n) for n in ("fifo.png", "null.png",
                                                                      "folder.png"))
    if not os.path.lexists(fifo_png):
        os.mkfifo(fifo_png)
        os.symlink("/dev/null", null_png)
        os.makedirs(folder_png)
    for label, out in (("fifo", fifo_png), ("folder", folder_png), ("device", null_png),
                       ("fifo by extension", specials["fifo"]), ("/dev/null", "/dev/null"),
                       ("missing folder", missing), ("no extension", os.path.join(work, "out")),
                       ("unknown extension", os.path.join(work, "out.exe")),
                       ("unwritable place", "/proc/self/x.png")):
        refused("-o %s" % label, good + ["-o", out], [out])
    refused("--save-template to a file", good + ["--save-template", photo], [photo])
    refused("--save-template to /dev/zero", good + ["--save-template", "/dev/zero"],
            ["/dev/zero"])
    refused("very long option", good + ["--" + "x" * 100000, "-o", "{out}"], ["xxxx"])
    refused("very long photo name", ["make", "--style", "index", "--photos", "/" + "a" * 5000,
                                     "--size", "160x120", "-o", "{out}"], ["aaaa"])
    refused("-- then options", good + ["--", "-o", "{out}"], ["-o"])
    # Command lines that must work.
    for argv in (["--help"], ["--version"], good + ["-o", "{out}"],
                 good + ["--seed", "-5", "--threads", "1", "-o", "{out}"]):
        cases.append(Case("commands/works: " + " ".join(argv[8:] or argv), argv))
    return cases


def gui_env(work, label):
    """A fresh home for one run of the editor, which shows for a moment and quits."""
    home = os.path.join(work, "home_%d" % abs(hash(label)))
    for d in ("config", "data", "cache"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    return home, {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                  "XDG_DATA_HOME": os.path.join(home, "data"),
                  "XDG_CACHE_HOME": os.path.join(home, "cache"), "TESSELLO_SHOT": "{out}:1500"}


def language_cases(work):
    english = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                                "English.ini"), encoding="utf-8").read()
    sections = parse_ini(english)
    made = []
    for i, (name, keys) in enumerate(sections):
        for markup in ('<img src="/dev/zero">', '<a href="file:///etc/passwd">x</a><h1>y</h1>'):
            changed = list(sections)
            changed[i] = (name, [(k, markup) for k, _ in keys])
            made.append(("[%s]=%s" % (name, markup[:4]), write_ini(changed), False))
    made.append(("binary", os.urandom(20000), True))
    made.append(("30 MB", b"[MESSAGES]\r\n" + b"MSG_X=" + b"y" * (30 << 20) + b"\r\n", True))
    made.append(("long values", write_ini([(n, [(k, "W" * 100000) for k, _ in keys])
                                           for n, keys in sections]), False))
    cases = []
    for label, data, damaged in made:
        path = write(os.path.join(work, "lang_%d.ini" % abs(hash(label))), data)
        _, env = gui_env(work, label)
        env["TESSELLO_LANG"] = path
        cases.append(Case("languages/" + label, [], env=env, damaged=damaged, gui=True))
    for label, target in (("link to /dev/zero", "/dev/zero"), ("FIFO", None)):
        path = os.path.join(work, "lang_%d.ini" % abs(hash(label)))
        if not os.path.lexists(path):
            os.symlink(target, path) if target else os.mkfifo(path)
        _, env = gui_env(work, label)
        env["TESSELLO_LANG"] = path
        cases.append(Case("languages/" + label, [], env=env, damaged=True, gui=True))
    return cases


def settings_cases(work):
    made = [("binary", os.urandom(20000)),
            ("30 MB of keys", b"[Tessello]\r\n" + b"".join(b"K%d=1\r\n" % i
                                                            for i in range(2000000))),
            ("markup", b'[Tessello]\r\nPrg0="<img src=\\"/dev/zero\\">"\r\nProjects=1\r\n'),
            ("huge counts", b"[Tessello]\r\nProjects=2147483647\r\nWS=-2147483648\r\n"
                            b"Language=999999\r\nTop=2147483647\r\nLeft=-2147483648\r\n")]
    cases = []
    for label, data in made + [("link to /dev/zero", "/dev/zero"), ("FIFO", None)]:
        home, env = gui_env(work, "settings" + label)
        folder = os.path.join(home, "config", "Varnholt Labs")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "Tessello.conf")
        if os.path.lexists(path):
            os.remove(path)
        if isinstance(data, bytes):
            write(path, data)
        elif data:
            os.symlink(data, path)
        else:
            os.mkfifo(path)
        cases.append(Case("settings/" + label, [], env=env, gui=True))
    return cases


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tessello", default="build/asan/tessello")
    p.add_argument("--work")
    p.add_argument("--timeout", type=float, default=10)
    p.add_argument("--memory-mb", type=int, default=1024)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--styles", default=",".join(STYLES))
    p.add_argument("--battery", default="projects")
    p.add_argument("--limit", type=int, default=0, help="run only the first N cases")
    args = p.parse_args()
    args.tessello = os.path.abspath(args.tessello)
    work = args.work or tempfile.mkdtemp(prefix="tessello-hostile-")
    os.makedirs(work, exist_ok=True)
    photos = os.path.join(work, "photos")
    os.makedirs(photos, exist_ok=True)
    for i in range(3):
        with open(os.path.join(photos, "p%d.png" % i), "wb") as f:
            f.write(png(64 + 16 * i, 48 + 8 * i, i))
    specials = {"/dev/zero": "/dev/zero", "folder": photos}
    fifo = os.path.join(work, "fifo")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)
    specials["fifo"] = fifo
    sparse = os.path.join(work, "sparse.png")
    with open(sparse, "wb") as f:
        f.truncate(1 << 30)
    specials["sparse1GB"] = sparse

    batteries = ["projects", "templates", "masks", "bombs", "commands", "languages", "settings"]
    chosen = batteries if args.battery == "all" else args.battery.split(",")
    cases = []
    for b in chosen:
        if b == "projects":
            cases += project_cases(args, work, photos, specials)
        elif b == "templates":
            cases += template_cases(args, work, photos, specials)
        elif b == "masks":
            cases += mask_cases(work, photos, specials)
        elif b == "bombs":
            cases += bomb_cases(work, photos)
        elif b == "commands":
            cases += command_cases(work, photos, specials)
        elif b == "languages":
            cases += language_cases(work)
        elif b == "settings":
            cases += settings_cases(work)
        else:
            raise SystemExit("unknown battery %s (%s)" % (b, ", ".join(batteries)))
    if args.limit:
        cases = cases[:args.limit]
    print("%d cases in %s" % (len(cases), work), flush=True)
    columns = ["crash", "hang", "memory", "exit0", "unnamed"]
    table = {}
    bad = []
    slowest = largest = 0.0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_one, args, case, work) for case in cases]
        for n, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            label, problems, elapsed, peak, rc, err = fut.result()
            slowest = max(slowest, elapsed)
            largest = max(largest, peak)
            row = table.setdefault(label.split("/")[0], dict(cases=0, peak=0.0, slowest=0.0,
                                                             **{c: 0 for c in columns}))
            row["cases"] += 1
            row["peak"] = max(row["peak"], peak)
            row["slowest"] = max(row["slowest"], elapsed)
            for kind in {pr.split(":")[0] for pr in problems}:
                row[kind] += 1
            if problems:
                bad.append((label, problems, rc, err))
                print("BAD %s: %s (exit %s, %.1f s)" % (label, ", ".join(problems), rc, elapsed),
                      flush=True)
            if n % 100 == 0:
                print("... %d of %d" % (n, len(cases)), flush=True)
    print("\n| battery | cases | crashes | hangs | over %d MB | exit 0 after a failure | unnamed "
          "| largest peak | slowest |" % args.memory_mb)
    print("|---|---|---|---|---|---|---|---|---|")
    for name, row in sorted(table.items()):
        print("| %s | %d | %d | %d | %d | %d | %d | %.0f MB | %.1f s |" % (
            name, row["cases"], row["crash"], row["hang"], row["memory"], row["exit0"],
            row["unnamed"], row["peak"], row["slowest"]))
    for label, problems, rc, err in bad[:40]:
        lines = [l for l in err.splitlines()
                 if any(m in l for m in SANITIZER_MARKS) or "#" in l or "tessello:" in l]
        print("--- %s (exit %s): %s\n%s" % (label, rc, ", ".join(problems),
                                             "\n".join(lines[:8])))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
