#!/usr/bin/env python3
"""Renders damaged and hostile project files and reports every run that crashed, printed a
sanitizer report, ran past the time limit or grew past the memory limit.

Usage: tools/hostile_files.py [--tessello build/asan/tessello] [--work DIR] [--timeout 10]
                              [--memory-mb 1024] [--jobs 2] [--styles ellipse,way,...]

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


def run_one(args, label, data, work):
    path = os.path.join(work, "case_%d.tslo" % abs(hash(label)))
    with open(path, "wb") as f:
        f.write(data)
    out = path[:-5] + ".png"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS="detect_leaks=0:hard_rss_limit_mb=%d:allocator_may_return_null=1"
               % (args.memory_mb * 2),
               UBSAN_OPTIONS="print_stacktrace=1")
    start = time.monotonic()
    with open(path + ".err", "wb") as errfile:
        proc = subprocess.Popen([args.tessello, "render", path, "-o", out],
                                stdout=subprocess.DEVNULL, stderr=errfile, env=env,
                                start_new_session=True)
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
    with open(path + ".err", "rb") as f:
        err = f.read()
    os.remove(path + ".err")
    err = err.decode("utf-8", "replace")
    problems = []
    if timed_out:
        problems.append("timeout")
    if proc.returncode is not None and proc.returncode < 0 and not timed_out:
        problems.append("signal %d" % -proc.returncode)
    for mark in SANITIZER_MARKS:
        if mark in err:
            problems.append("report: " + mark)
            break
    if "hard rss limit" in err or peak_mb > args.memory_mb:
        problems.append("memory %.0f MB" % peak_mb)
    for p in (path, out):
        if os.path.exists(p):
            os.remove(p)
    return label, problems, elapsed, peak_mb, proc.returncode, err


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tessello", default="build/asan/tessello")
    p.add_argument("--work")
    p.add_argument("--timeout", type=float, default=10)
    p.add_argument("--memory-mb", type=int, default=1024)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--styles", default=",".join(STYLES))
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

    cases = []
    for style in args.styles.split(","):
        base = os.path.join(work, "base_%s.tslo" % style)
        r = subprocess.run([args.tessello, "make", "--style", style, "--photos", photos, "--size",
                            "320x240", "--seed", "1", "-o", base],
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                           capture_output=True, text=True)
        if r.returncode != 0:
            print("cannot make the %s base: %s" % (style, r.stderr), file=sys.stderr)
            return 2
        text = open(base, encoding="utf-8").read()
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
                ("FontSize", "40"), ("Skew", "0"), ("Shadow", "1"), ("Fill", "0"),
                ("GradIndex", "0"), ("Contur", "1"), ("ConturW", "2"), ("Angle", "15")]))
            text = write_ini(sections).decode("utf-8")
            cases.append(("ellipse.caption100000", write_ini(
                with_value(sections, "Layer%d" % count, "Text", "W" * 100000))))
        cases += list(mutations(style, text, specials))
    if args.limit:
        cases = cases[:args.limit]
    print("%d cases in %s" % (len(cases), work), flush=True)
    bad = []
    slowest = largest = 0.0
    counts = {"clean": 0}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_one, args, label, data, work) for label, data in cases]
        for n, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            label, problems, elapsed, peak, rc, err = fut.result()
            slowest = max(slowest, elapsed)
            largest = max(largest, peak)
            if problems:
                bad.append((label, problems, rc, err))
                for pr in problems:
                    kind = pr.split(":")[0].split()[0]
                    counts[kind] = counts.get(kind, 0) + 1
                print("BAD %s: %s (%.1f s)" % (label, ", ".join(problems), elapsed), flush=True)
            else:
                counts["clean"] += 1
            if n % 100 == 0:
                print("... %d of %d" % (n, len(cases)), flush=True)
    print("\n%d cases: %s; slowest run %.1f s; largest peak %.0f MB" %
          (len(cases), ", ".join("%s %d" % kv for kv in sorted(counts.items())), slowest,
           largest))
    for label, problems, rc, err in bad[:40]:
        lines = [l for l in err.splitlines() if any(m in l for m in SANITIZER_MARKS) or "#" in l]
        print("--- %s (exit %s): %s\n%s" % (label, rc, ", ".join(problems),
                                             "\n".join(lines[:8])))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
