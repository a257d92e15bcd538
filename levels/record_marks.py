#!/usr/bin/env python3
"""Fills in the expected state of a playthrough's marks from a run of the game.

    levels/record_marks.py [--again] levels/<x>/playthrough.khs [build/keyhole]

Every `# mark NAME` line (with or without its JSON) is given the state the game shows there: the scene's label,
the taken, used and solved flags, the doors, the inventory and the slot texts. With --again (as `./dev golden`
runs it) only the marks that hold a state are recorded again, each on the keys it already names (of a group,
the members it names), and a bare mark stays bare. Read the result before committing it: a mark says what the
level should show at that point, so a recorded value that looks wrong is a fault of the level, not of the mark.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

KEYS = ["label", "t", "h", "code_c", "door", "inventory", "slotText"]
MARK = re.compile(r"#\s*mark\s+(\S+)")
HELD = re.compile(r"#\s*mark\s+\S+\s*(\{.*\})\s*$")


def again(held, level):
    """The values `level` shows for the keys a mark already holds; of a group, for the members it names."""
    state = {}
    for key, want in held.items():
        got = level.get(key)
        if key == "groups" and isinstance(want, dict) and isinstance(got, dict):
            got = {g: {f: (got.get(g) or {}).get(f) for f in fields} for g, fields in want.items()}
        state[key] = got
    return state


def main():
    args = sys.argv[1:]
    keep_bare = bool(args) and args[0] == "--again"
    args = args[1:] if keep_bare else args
    if not args:
        sys.exit(__doc__)
    script_path = args[0]
    binary = args[1] if len(args) > 1 else "build/keyhole"
    lines = open(script_path).read().splitlines()
    # Each mark gets a dump tagged by a `log`-free marker: a dump after a mark line.
    run = []
    marks = []
    for i, line in enumerate(lines):
        if line.strip() == "dump":
            continue  # the script's own dumps are not needed here
        run.append(line)
        m = MARK.match(line)
        if m:
            run.append("dump")
            marks.append(i)
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "play.khs")
        open(script, "w").write("\n".join(run) + "\n")
        out = subprocess.run([binary, "--headless", "--data", os.path.join(data, "d"), "--script", script],
                             capture_output=True, text=True, check=True).stdout
    dumps = [json.loads(l) for l in out.splitlines() if l.startswith("{") and '"events"' in l]
    if len(dumps) != len(marks):
        sys.exit("record_marks: %d marks but %d dumps" % (len(marks), len(dumps)))
    written = 0
    for i, d in zip(marks, dumps):
        level = d.get("level") or {}
        held = HELD.match(lines[i])
        if keep_bare and not held:
            continue
        if keep_bare:
            state = again(json.loads(held.group(1)), level)
        else:
            state = {k: level[k] for k in KEYS if k in level}
        name = MARK.match(lines[i]).group(1)
        lines[i] = "# mark %s %s" % (name, json.dumps(state, separators=(", ", ": ")))
        written += 1
    open(script_path, "w").write("\n".join(lines) + "\n")
    print("record_marks: %d marks written to %s" % (written, script_path))


if __name__ == "__main__":
    main()
