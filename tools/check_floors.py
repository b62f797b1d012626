#!/usr/bin/env python3
"""Fails when an include in src/core breaks the floors written in src/core/README.md.

The README is the only place the floors are written: its lines "- `folder/`: ... May include:
a, b and below." are read here in order, bottom floor first. Every `#include "core/..."` of a file
in src/core must name its own folder or one its line allows. Besides, src/core never includes
src/gui nor a QtWidgets header, and writes its own includes from src/ ("core/..."), so none can
slip past the floors by a relative path. Each breach is reported as file:line: rule.
"""

import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORE = ROOT / "src" / "core"
README = CORE / "README.md"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc", ".ipp"}

FLOOR_LINE = re.compile(r"^- `([a-z0-9_]+)/`: .*\bMay include: (.+?)\.\s*$")
ALLOWED_ITEM = re.compile(r"([a-z0-9_]+)( and below)?")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_floors():
    """The folders in floor order and, for each, the set of other folders it may include."""
    floors = {}
    errors = []
    for number, line in enumerate(README.read_text(encoding="utf-8").splitlines(), 1):
        if not line.startswith("- `"):
            continue
        where = f"{README.relative_to(ROOT)}:{number}"
        match = FLOOR_LINE.match(line)
        if not match:
            errors.append(f"{where}: a floor line reads \"- `folder/`: what it holds. May include: ...\"")
            continue
        folder, items = match.groups()
        if folder in floors:
            errors.append(f"{where}: {folder}/ has a line already")
            continue
        allowed = set()
        if items.strip() != "nothing":
            for item in (i.strip() for i in items.split(",")):
                item_match = ALLOWED_ITEM.fullmatch(item)
                if not item_match:
                    errors.append(f"{where}: cannot read \"{item}\" (a folder, or \"folder and below\")")
                    continue
                name, below = item_match.groups()
                if name not in floors:
                    errors.append(f"{where}: {folder}/ may include {name}/, which is not on a lower floor")
                    continue
                allowed.add(name)
                if below:
                    allowed |= floors[name]
        floors[folder] = allowed
    on_disk = {p.name for p in CORE.iterdir() if p.is_dir()}
    for folder in sorted(on_disk - floors.keys()):
        errors.append(f"{README.relative_to(ROOT)}: src/core/{folder}/ has no floor line")
    for folder in sorted(floors.keys() - on_disk):
        errors.append(f"{README.relative_to(ROOT)}: {folder}/ has a floor line but no folder")
    return floors, errors


def qt_header_folder():
    try:
        out = subprocess.run(["qmake6", "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                             text=True, check=True).stdout.strip()
        if out and Path(out, "QtWidgets").is_dir():
            return Path(out)
    except (OSError, subprocess.CalledProcessError):
        pass
    for candidate in sorted(Path("/usr/include").glob("*/qt6")) + [Path("/usr/include/qt6")]:
        if (candidate / "QtWidgets").is_dir():
            return candidate
    return None


def widget_headers():
    """Names only the QtWidgets module provides (a few forwarding headers share QtGui's names)."""
    qt = qt_header_folder()
    if qt is None:
        print("check_floors: Qt's headers not found; only <QtWidgets/...> is recognised",
              file=sys.stderr)
        return set()
    names = {p.name for p in (qt / "QtWidgets").iterdir()}
    for module in ("QtCore", "QtGui"):
        if (qt / module).is_dir():
            names -= {p.name for p in (qt / module).iterdir()}
    return names


def check_includes(floors, widgets):
    errors = []
    for path in sorted(CORE.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
            continue
        rel = path.relative_to(ROOT)
        parts = path.relative_to(CORE).parts
        if len(parts) < 2:
            errors.append(f"{rel}:1: a source of src/core lies in a folder that has a floor")
            continue
        own = parts[0]
        if own not in floors:
            continue  # reported with the floors
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"{rel}:{number}"
            if name.startswith("gui/"):
                errors.append(f"{where}: src/core never includes src/gui ({name})")
            elif name.startswith("QtWidgets/") or name == "QtWidgets" or name in widgets:
                errors.append(f"{where}: src/core never includes QtWidgets ({name})")
            elif quote == '"' and not name.startswith("core/"):
                errors.append(f"{where}: a core header is included as \"core/folder/file\" ({name})")
            elif name.startswith("core/"):
                target = name.split("/")[1]
                if target == own or target in floors[own]:
                    continue
                if target not in floors:
                    errors.append(f"{where}: {name} lies in no folder of the floors")
                else:
                    may = ", ".join(f for f in floors if f in floors[own]) or "nothing"
                    errors.append(f"{where}: {own}/ must not include {target}/ ({name}); "
                                  f"{own}/ may include: {may}")
    return errors


def main():
    floors, errors = read_floors()
    if not errors:  # includes are judged only against floors that read cleanly
        errors = check_includes(floors, widget_headers())
    if errors:
        print("The floors of src/core (src/core/README.md) are broken:", file=sys.stderr)
        for e in errors:
            print(f"  {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
