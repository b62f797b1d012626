#!/usr/bin/env python3
"""Trials of every writer of `tessello` against an unlucky machine.

Kills: `tessello` is killed with SIGKILL at random moments while it writes each kind of file
over an existing one (a project, a flat picture in every format, a layered PSD, a PDF, a template
with its preview picture, the language template); and so is `tessello_settings_writer` (built
beside it) while it writes the settings store, as the window does when it closes, round after
round, into the trial folder as its configuration folder. After each kill the folder must hold either
the old files, byte for byte, or the complete new ones (the bytes an undisturbed run writes),
and nothing else once the next save has run: a temporary that a killed run could not remove is
cleaned up by the next save of the same file (once it is old enough to belong to no running save;
the trial ages it instead of waiting).

Faults (--faults, as root): each writer saves onto a full filesystem, into a read-only one and,
as an unprivileged user, into a folder it may not write. Each must exit non-zero with a message
that names the file and the reason, leave the old file byte-identical and leave no temporary.

Usage: tools/kill_during_write.py [--tessello build/release/bin/tessello] [--photos DIR]
                                  [--kills 20] [--work DIR] [--seed N] [--only NAME,...]
                                  [--faults]

The photos (default: a few generated ones) are laid out as a large index grid, so each writer
has a few hundred milliseconds of work; the kills fall from the start of the run to a little past
its usual end, most of them inside the write itself.
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TEMPORARY = re.compile(r"^\..*\.[0-9a-f]{8}\.tmp$")


def make_args(out, variant, size="4000x3000"):
    # Two variants give an old and a new file that differ.
    return ["make", "--style", "index", "--rows", str(10 + variant), "--cols", "16",
            "--size", size, "--seed", "7", "-o", out]


def template_args(folder, variant, size="4000x3000"):
    return ["make", "--style", "index", "--rows", str(10 + variant), "--cols", "16",
            "--size", size, "--seed", "7", "--save-template", folder]


def language_args(out, variant, size=None):
    return ["language-template", "-o", out]


# Every round writes the same values, so one run of a few hundred rounds lasts long enough to be
# killed mid-write many times over; the store lies under the folder given as XDG_CONFIG_HOME.
SETTINGS_ROUNDS = 300


def settings_args(out, variant, size=None):
    return [str(variant), str(SETTINGS_ROUNDS)]


# name, the file it writes in the trial folder (None: the writer adds new files to the folder),
# the arguments (given the output, a variant and a canvas size), whether it takes photos.
WRITERS = [("project", "collage.tslo", make_args, True)]
WRITERS += [("picture-" + ext, "collage." + ext, make_args, True)
            for ext in ("png", "jpg", "gif", "tif", "bmp")]
WRITERS += [("psd", "collage.psd", make_args, True), ("pdf", "collage.pdf", make_args, True),
            ("template", None, template_args, True),
            ("language", "English.ini", language_args, False),
            ("settings", os.path.join("Varnholt Labs", "Tessello.conf"), settings_args, False)]
# Writers that are another program than `tessello`, found beside it.
PROGRAMS = {"settings": "tessello_settings_writer"}


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def state(folder):
    """The files under the folder (by path relative to it) and their digests, temporaries
    apart."""
    files, temps = {}, []
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(root, n), folder)
            if TEMPORARY.match(n):
                temps.append(rel)
            else:
                files[rel] = digest(os.path.join(root, n))
    return files, temps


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


class Runner:
    def __init__(self, tessello, photos):
        self.tessello = tessello
        self.photos = photos
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def command(self, writer, folder, variant, size="4000x3000"):
        name, file, args, photos = writer
        out = os.path.join(folder, file) if file else folder
        program = self.tessello
        if name in PROGRAMS:
            program = os.path.join(os.path.dirname(self.tessello), PROGRAMS[name])
        cmd = [program] + args(out, variant, size)
        if photos:
            cmd += ["--photos", self.photos]
        return cmd

    def env_for(self, writer, folder):
        """The settings writer keeps its store in the trial folder."""
        if writer[0] == "settings":
            return dict(self.env, XDG_CONFIG_HOME=folder)
        return self.env

    def run(self, cmd, must_succeed=True, prefix=(), env=None):
        started = time.monotonic()
        r = subprocess.run(list(prefix) + cmd, env=env or self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
        if must_succeed and r.returncode != 0:
            sys.exit("failed: %s\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
        return time.monotonic() - started, r


def lone_template_settings(folder, files, old_files):
    """The numbered template settings files beyond the old ones that have no preview beside them,
    when they are all that changed."""
    extra = set(files) - set(old_files)
    lone = [n for n in extra if re.match(r"^[0-9]+\.blank$", n) and
            not os.path.exists(os.path.join(folder, n[:-len("blank")] + "bmp"))]
    same = all(files[n] == old_files[n] for n in old_files if n in files)
    return lone if lone and set(lone) == extra and same and set(old_files) <= set(files) else []


def age(folder, names):
    """Makes the temporaries a killed run left look as old as a later session would see them."""
    past = time.time() - 3600
    for n in names:
        os.utime(os.path.join(folder, n), (past, past))


def kill_trials(runner, work, kills, rnd, only):
    failures = 0
    rows = []
    for writer in WRITERS:
        name = writer[0]
        if only and name not in only:
            continue
        base = os.path.join(work, name)
        shutil.rmtree(base, ignore_errors=True)
        old, new, trial = (os.path.join(base, n) for n in ("old", "new", "trial"))
        os.makedirs(old)
        runner.run(runner.command(writer, old, 1), env=runner.env_for(writer, old))
        shutil.copytree(old, new)
        duration, _ = runner.run(runner.command(writer, new, 2), env=runner.env_for(writer, new))
        old_state, new_state = state(old)[0], state(new)[0]
        if old_state == new_state and writer[1]:
            # A writer without variants replaces an older edition of its file.
            with open(os.path.join(old, writer[1]), "ab") as f:
                f.write(b"; an older edition\n")
            old_state = state(old)[0]
        if old_state == new_state:
            sys.exit("the old and the new %s are the same; nothing to tell apart" % name)
        counts = {"old": 0, "new": 0, "half": 0, "broken": 0, "left": 0, "cleaned": 0}
        for _ in range(kills):
            shutil.rmtree(trial, ignore_errors=True)
            shutil.copytree(old, trial)
            proc = subprocess.Popen(runner.command(writer, trial, 2),
                                    env=runner.env_for(writer, trial),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # The write is the last part of the run: most kills fall in its second half.
            time.sleep(rnd.uniform(0.3, 1.1) * duration)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            files, temps = state(trial)
            verdict = "old" if files == old_state else "new" if files == new_state else "broken"
            halves = lone_template_settings(trial, files, old_state)
            if verdict == "broken" and name == "template" and halves:
                # Settings whose preview never came: nothing offers them, and the next save,
                # once they are old enough to belong to no running save, takes them away.
                verdict = "half"
                age(trial, halves)
                runner.run(runner.command(writer, trial, 2), env=runner.env_for(writer, trial))
                if state(trial)[0] != new_state:
                    failures += 1
                    print("%s: the next save left %s" % (name, sorted(state(trial)[0])))
            counts[verdict] += 1
            if verdict == "broken":
                failures += 1
                print("%s: a kill left %s" % (name, sorted(files)))
            if temps:
                counts["left"] += 1
                # The next save of the same file must take the killed run's temporary away.
                age(trial, temps)
                runner.run(runner.command(writer, trial, 2), env=runner.env_for(writer, trial))
                if state(trial)[1]:
                    failures += 1
                    print("%s: the next save left %s" % (name, state(trial)[1]))
                else:
                    counts["cleaned"] += 1
        rows.append((name, kills, duration, counts))
        print("%-12s %2d kills (one run %.2f s): old %2d, new %2d, template settings without "
              "their preview %d, broken %d, temporary left by the kill %d, cleaned by the next "
              "save %d"
              % (name, kills, duration, counts["old"], counts["new"], counts["half"],
                 counts["broken"], counts["left"], counts["cleaned"]), flush=True)
    return failures


def mounted(folder, options):
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], check=True)


def unmount(folder):
    subprocess.run(["umount", folder], check=False)


def fill(folder):
    """Fills the filesystem of folder to the last byte."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        for size in (1 << 20, 4096, 1):
            try:
                while os.write(fd, b"\0" * size) > 0:
                    pass
            except OSError:
                pass
    finally:
        os.close(fd)


def fault_trials(runner, work, only):
    """Each writer onto a full disk, into a read-only folder and into one it may not write."""
    failures = 0
    faults = [("full disk", re.compile(r"space", re.I)),
              ("read-only", re.compile(r"read-only", re.I)),
              ("no permission", re.compile(r"permission", re.I))]
    for writer in WRITERS:
        name = writer[0]
        if only and name not in only:
            continue
        for fault, reason in faults:
            folder = os.path.join(work, "fault")
            if os.path.ismount(folder):
                unmount(folder)
            shutil.rmtree(folder, ignore_errors=True)
            # Small enough to fill at once, large enough for the old files.
            mounted(folder, "size=24m,mode=0777")
            try:
                # The old files, written small so they fit beside the filler.
                env = runner.env_for(writer, folder)
                runner.run(runner.command(writer, folder, 1, "400x300"), env=env)
                before = state(folder)[0]
                prefix = ()
                if fault == "full disk":
                    fill(folder)
                    before = state(folder)[0]
                elif fault == "read-only":
                    subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
                else:
                    os.chmod(folder, 0o555)
                    prefix = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
                cmd = runner.command(writer, folder, 2)
                _, r = runner.run(cmd, must_succeed=False, prefix=prefix, env=env)
                message = r.stderr.decode(errors="replace").strip().splitlines()
                message = message[-1] if message else ""
                after, temps = state(folder)
                target = writer[1] or "template"
                problems = []
                if r.returncode == 0:
                    problems.append("exit 0")
                if after != before:
                    problems.append("files changed")
                if temps:
                    problems.append("temporary left")
                if not reason.search(message):
                    problems.append("no reason")
                if writer[1] and target not in message and folder not in message:
                    problems.append("no file named")
                failures += bool(problems)
                print("%-12s %-14s exit %d  %s  %s" % (name, fault, r.returncode,
                                                       "OK" if not problems else
                                                       "FAIL: " + ", ".join(problems), message),
                      flush=True)
            finally:
                unmount(folder)
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tessello", default="build/release/bin/tessello")
    ap.add_argument("--photos")
    ap.add_argument("--kills", type=int, default=20)
    ap.add_argument("--work")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--only", default="")
    ap.add_argument("--faults", action="store_true")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    only = set(filter(None, args.only.split(",")))
    work = args.work or tempfile.mkdtemp(prefix="tessello-kill-")
    photos = args.photos or os.path.join(work, "photos")
    if not args.photos:
        make_photos(photos)
    # The unprivileged trial reads the photos too.
    os.chmod(work, 0o755)
    runner = Runner(os.path.abspath(args.tessello), photos)
    runner.env["HOME"] = os.path.join(work, "home")
    os.makedirs(runner.env["HOME"], exist_ok=True)
    failures = kill_trials(runner, work, args.kills, rnd, only) if args.kills else 0
    if args.faults:
        failures += fault_trials(runner, work, only)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
