#!/usr/bin/env python3
"""Kills `tessello make` with SIGKILL at random moments while it writes a project, a flat picture
and a layered PSD over an existing file, and checks after each kill that the file is either the
old one, byte for byte, or the complete new one (the same bytes an undisturbed run writes), and
that no temporary file is left beside it.

Usage: tools/kill_during_write.py [--tessello build/release/bin/tessello] [--photos DIR]
                                  [--kills 20] [--work DIR] [--seed N]

The photos (default: a few generated ones) are laid out as a large index grid, so each writer
has a few hundred milliseconds of work; the kills fall from the start of the run to a little past
its usual end, most of them inside the write itself.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WRITERS = [("project", "tslo"), ("picture", "png"), ("psd", "psd")]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def make_photos(folder, count=12):
    """Small PPM photos of their own colours: readable by every build, no codec needed."""
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        w, h = 120 + 8 * i, 90
        pixels = bytearray()
        for y in range(h):
            for x in range(w):
                pixels += bytes(((x * 2 + i * 20) % 256, (y * 3) % 256, (i * 40) % 256))
        with open(os.path.join(folder, "p%02d.ppm" % i), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(pixels))


def make_command(tessello, photos, out, variant):
    # Two variants give an old and a new file that differ.
    return [tessello, "make", "--style", "index", "--rows", str(10 + variant), "--cols", "16",
            "--photos", photos, "--size", "4000x3000", "-o", out]


def run(cmd, env):
    started = time.monotonic()
    r = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    return time.monotonic() - started


def leftovers(folder, keep):
    return sorted(n for n in os.listdir(folder) if n not in keep)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tessello", default="build/release/bin/tessello")
    ap.add_argument("--photos")
    ap.add_argument("--kills", type=int, default=20)
    ap.add_argument("--work")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    work = args.work or tempfile.mkdtemp(prefix="tessello-kill-")
    photos = args.photos or os.path.join(work, "photos")
    if not args.photos:
        make_photos(photos)
    failures = 0
    for name, ext in WRITERS:
        folder = os.path.join(work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        target = os.path.join(folder, "collage." + ext)
        new_ref = os.path.join(work, "new-%s.%s" % (name, ext))
        old_ref = os.path.join(work, "old-%s.%s" % (name, ext))
        duration = run(make_command(args.tessello, photos, new_ref, 2), env)
        run(make_command(args.tessello, photos, old_ref, 1), env)
        new_digest, old_digest = digest(new_ref), digest(old_ref)
        if new_digest == old_digest:
            sys.exit("the old and the new %s are the same; nothing to tell apart" % name)
        counts = {"old": 0, "new": 0, "broken": 0, "temporaries": 0}
        for _ in range(args.kills):
            shutil.copyfile(old_ref, target)
            proc = subprocess.Popen(make_command(args.tessello, photos, target, 2), env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # The write is the last part of the run: most kills fall in its second half.
            time.sleep(rnd.uniform(0.3, 1.1) * duration)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            now = digest(target)
            state = "old" if now == old_digest else "new" if now == new_digest else "broken"
            counts[state] += 1
            left = leftovers(folder, {os.path.basename(target)})
            if left:
                counts["temporaries"] += 1
                for n in left:
                    os.remove(os.path.join(folder, n))
            if state == "broken" or left:
                failures += 1
                print("%s: %s after a kill, left %s" % (name, state, left or "nothing"))
        print("%-8s %2d kills (one run %.2f s): old file %d, new file %d, broken %d, "
              "temporaries left %d" % (name, args.kills, duration, counts["old"], counts["new"],
                                       counts["broken"], counts["temporaries"]))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
