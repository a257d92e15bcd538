#!/usr/bin/env python3
"""Every quoted #include in the tree against the layer table of docs/architecture.md.

Each file belongs to the row of the table whose folder is the longest prefix of its path; it may include its own
row's files and those of the rows its "may include" cell names ("any": every row, "none": no other). An include
is read as a path from the repository root, else from the including file's folder, else (under tests/) from
tests/. Prints one line per fault, FILE:LINE: FROM -> TO, and exits 1 when there is any.

usage: check_includes.py ROOT [TABLE]   (TABLE defaults to ROOT/docs/architecture.md)
"""
import os
import re
import sys

ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SKIP = {".git", "build"}
# Trees of test data: the checker's own fixture holds a wrong arrow on purpose.
SKIP_UNDER = ("tests/fixtures/",)


def read_table(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if not m:
                continue
            folder = m.group(1).rstrip("/")
            cell = m.group(2).strip()
            if cell == "any":
                rows[folder] = None
            elif cell == "none":
                rows[folder] = set()
            else:
                rows[folder] = {w.strip().rstrip("/") for w in cell.split(",") if w.strip()}
    return rows


def row_of(path, rows):
    best = None
    for folder in rows:
        if path == folder or path.startswith(folder + "/") or path.startswith(folder + "."):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def resolve(root, rel_file, name):
    here = os.path.dirname(rel_file)
    tried = [name, os.path.normpath(os.path.join(here, name))]
    if rel_file.startswith("tests/"):
        tried.append(os.path.join("tests", name))
    for t in tried:
        if os.path.isfile(os.path.join(root, t)):
            return t
    return None


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames if d not in SKIP and not d.startswith("build"))
        if rel_dir == ".":
            rel_dir = ""
        if (rel_dir + "/").startswith(SKIP_UNDER):
            dirnames[:] = []
            continue
        for f in sorted(filenames):
            if f.endswith((".h", ".cpp")):
                yield os.path.join(rel_dir, f)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = argv[1]
    table = argv[2] if len(argv) > 2 else os.path.join(root, "docs", "architecture.md")
    rows = read_table(table)
    if not rows:
        print(f"{table}: no layer table found", file=sys.stderr)
        return 2
    for folder, allowed in rows.items():
        for a in allowed or ():
            if a not in rows:
                print(f"{table}: the row {folder} names {a}, which is no row of the table", file=sys.stderr)
                return 2
    faults = 0
    for rel in sources(root):
        own = row_of(rel, rows)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, rel, m.group(1))
                if target is None:
                    print(f"{rel}:{number}: includes \"{m.group(1)}\", which is no file of the tree")
                    faults += 1
                    continue
                theirs = row_of(target, rows)
                if own is None:
                    print(f"{rel}:{number}: {rel} is in no row of the layer table")
                    faults += 1
                    break
                if theirs == own or rows[own] is None:
                    continue
                if theirs is None or theirs not in rows[own]:
                    print(f"{rel}:{number}: {own} -> {theirs or target} is not an arrow of the layer table")
                    faults += 1
    if faults:
        print(f"{faults} include(s) against the layer table ({table})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
