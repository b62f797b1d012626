#!/usr/bin/env python3
"""Writes the manual page tessello.1 from the program's own --help and --version, so the two
never say different things; with --check, fails when the page on disk is not what the help
text makes (tests run it that way).

Usage: tools/man_page.py PROGRAM [--check] OUT.1
"""
import re
import subprocess
import sys

SYNOPSIS_PREFIX = "Usage: "
OPTION = re.compile(r"^  (-\S.*?)(?:\s{2,}(.*))?$")
CONTINUATION = re.compile(r"^ {20,}(\S.*)$")


def roff(text):
    """Plain text as roff: backslashes and dashes escaped, no line starting with a control."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def options_section(lines):
    """Option lines ("  --name V  meaning", continued further in) as tagged paragraphs."""
    out = []
    for line in lines:
        if not line.strip():
            continue
        cont = CONTINUATION.match(line)
        if cont and out:
            out.append(roff(cont.group(1)))
            continue
        opt = OPTION.match(line)
        if not opt:
            out.append(roff(line.strip()))
            continue
        spec, meaning = opt.group(1).strip(), opt.group(2) or ""
        # The settings' lines pad the name before its value: "--picw           V  meaning".
        value = re.match(r"^([A-Z]+)\s{2,}(.*)$", meaning)
        if value:
            spec, meaning = spec + " " + value.group(1), value.group(2)
        out += [".TP", "\\fB" + roff(spec) + "\\fR"]
        if meaning:
            out.append(roff(meaning))
    return out


def page(help_text, version):
    lines = help_text.rstrip("\n").split("\n")
    usage = []
    while lines and lines[0].strip():
        usage.append(lines.pop(0).strip())
    usage[0] = usage[0][len(SYNOPSIS_PREFIX):]
    lines.pop(0)
    description = []
    while lines and lines[0].strip():
        description.append(lines.pop(0))
    rest = "\n".join(lines).strip("\n").split("\n")
    split = next((i for i, l in enumerate(rest) if l and not l.startswith(" ")), len(rest))
    out = [
        '.TH TESSELLO 1 "" "%s" "User Commands"' % roff(version),
        ".SH NAME",
        "tessello \\- photo collage editor",
        ".SH SYNOPSIS",
    ]
    for u in usage:
        out += [".br", roff(u)] if out[-1] != ".SH SYNOPSIS" else [roff(u)]
    out += [".SH DESCRIPTION"]
    out += [roff(l) for l in description]
    out += [".SH OPTIONS"] + options_section(rest[:split])
    if split < len(rest):
        out += [".SH STYLE SETTINGS", roff(rest[split])] + options_section(rest[split + 1:])
    out += [
        ".SH EXIT STATUS",
        "0 when everything was done, 1 when a file could not be read or written or the build",
        "failed, 2 when the command line is not one the program takes.",
        ".SH SEE ALSO",
        "The user guide in /usr/share/doc/tessello/guide/, also shown by the editor's help.",
    ]
    return "\n".join(out) + "\n"


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 2:
        sys.exit(__doc__)
    program, target = args
    env = {"LANG": "C", "LC_ALL": "C", "QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"}
    run = lambda *a: subprocess.run([program, *a], env=env, capture_output=True, text=True,
                                    check=True).stdout
    text = page(run("--help"), run("--version").strip())
    if check:
        with open(target, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(f"{target} is not what --help says: run tools/man_page.py {program} {target}")
        return
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
