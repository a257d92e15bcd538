#!/usr/bin/env python3
"""Runs every level generator (levels/*/make_level.py) into a temporary folder and compares what it writes with
the committed document, hint pages and art, byte for byte, so that a generator and its level cannot drift apart;
a text file that differs is shown as a unified diff of the committed file and what the generator writes. Also
checks that --help writes nothing."""
import filecmp
import glob
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from golden_diff import golden_diff, lines_of  # noqa: E402

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "levels")


def committed(folder):
    """The files a generator owns in its level folder: the document, the hint pages and the art."""
    names = [os.path.basename(p) for p in glob.glob(os.path.join(folder, "level-*.json"))
             + glob.glob(os.path.join(folder, "hints-*.json"))]
    names += ["art/" + n for n in os.listdir(os.path.join(folder, "art"))] if os.path.isdir(os.path.join(folder, "art")) else []
    return set(names)


def check(generator):
    folder = os.path.dirname(generator)
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out")
        helped = subprocess.run([sys.executable, generator, "--help", "--out", out], capture_output=True, text=True)
        if helped.returncode != 0 or "usage" not in helped.stdout or os.path.exists(out):
            faults.append("--help must print the usage and write nothing")
        run = subprocess.run([sys.executable, generator, "--out", out], capture_output=True, text=True)
        if run.returncode != 0:
            return faults + [f"failed: {run.stderr.strip()}"]
        made = {os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs}
        have = committed(folder)
        faults += [f"{n}: written but not committed" for n in sorted(made - have)]
        faults += [f"{n}: committed but no longer written" for n in sorted(have - made)]
        for n in sorted(made & have):
            written, kept = os.path.join(out, n), os.path.join(folder, n)
            if filecmp.cmp(written, kept, shallow=False):
                continue
            faults.append(f"{n}: differs from what the generator writes")
            if n.endswith((".json", ".svg", ".khs", ".md", ".txt")):
                diff = golden_diff(lines_of(kept), lines_of(written), n + " (committed)", n + " (generated)")
                # Printed as they are, after the fault they belong to.
                if diff:
                    faults += ["\n" + "\n".join(diff[:200] + ([f"... {len(diff) - 200} more lines"] if len(diff) > 200 else []))]
    return faults


def main():
    generators = sorted(glob.glob(os.path.join(LEVELS, "*", "make_level.py")))
    if not generators:
        print("no level generators found under", LEVELS)
        return 1
    bad = 0
    for g in generators:
        name = os.path.relpath(g, LEVELS)
        faults = check(g)
        for f in faults:
            print(f[1:] if f.startswith("\n") else f"{name}: {f}")
        bad += bool(faults)
        print(f"{name}: {'differs' if faults else 'reproduces its level'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
