#!/usr/bin/env python3
"""Fills in the expected state of a playthrough's marks from a run of the game.

    levels/record_marks.py levels/<x>/playthrough.khs [build/keyhole]

Every `# mark NAME` line (with or without its JSON) is given the state the game shows there: the scene's label,
the taken, used and solved flags, the doors, the inventory and the slot texts. Read the result before committing
it: a mark says what the level should show at that point, so a recorded value that looks wrong is a fault of the
level, not of the mark.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

KEYS = ["label", "t", "h", "code_c", "door", "inventory", "slotText"]
MARK = re.compile(r"#\s*mark\s+(\S+)")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    script_path = sys.argv[1]
    binary = sys.argv[2] if len(sys.argv) > 2 else "build/keyhole"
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
    for i, d in zip(marks, dumps):
        level = d.get("level") or {}
        state = {k: level[k] for k in KEYS if k in level}
        name = MARK.match(lines[i]).group(1)
        lines[i] = "# mark %s %s" % (name, json.dumps(state, separators=(", ", ": ")))
    open(script_path, "w").write("\n".join(lines) + "\n")
    print("record_marks: %d marks written to %s" % (len(marks), script_path))


if __name__ == "__main__":
    main()
