#!/usr/bin/env python3
"""Prints a unified diff of a golden file and a run's output, readable where their lines are long JSON dumps.

    tests/golden_diff.py EXPECTED ACTUAL [LABEL]

Each line that is a JSON value is laid out one member a line before the two are compared, so a changed value in a
dump of a thousand characters shows as the one member that changed, with a few members around it; each hunk
names the line of the golden file it falls in. Other lines are compared as they are. Exits 0 when the files hold
the same lines (line ends aside), 1 when they differ (the diff is printed), 2 when one cannot be read.
"""
import difflib
import json
import sys


def lines_of(path):
    with open(path, encoding="utf-8", errors="replace", newline="") as f:
        return [line.rstrip("\r\n") for line in f.read().splitlines()]


def laid_out(lines):
    """The lines with each JSON line spread over several, and for each the number of the line it came from."""
    out, origin = [], []
    for n, line in enumerate(lines, 1):
        spread = [line]
        if line[:1] in "{[":
            try:
                spread = json.dumps(json.loads(line), indent=1, ensure_ascii=False).splitlines()
            except ValueError:
                pass
        out += spread
        origin += [n] * len(spread)
    return out, origin


def golden_diff(expected_lines, actual_lines, expected_label, actual_label, context=3):
    """The unified diff as a list of lines; empty when the lines are the same."""
    if expected_lines == actual_lines:
        return []
    a, a_origin = laid_out(expected_lines)
    b, b_origin = laid_out(actual_lines)
    if a == b:  # the same values written differently (say 1.0 and 1.00): compare the lines as they are
        a, a_origin, b, b_origin = expected_lines, list(range(1, len(expected_lines) + 1)), actual_lines, \
            list(range(1, len(actual_lines) + 1))
    out = ["--- " + expected_label, "+++ " + actual_label]
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    for group in matcher.get_grouped_opcodes(context):
        i1, i2, j1, j2 = group[0][1], group[-1][2], group[0][3], group[-1][4]
        # The hunk is named by the line of the golden file where its first change falls.
        first = next(op for op in group if op[0] != "equal")
        where = a_origin[first[1]] if first[1] < len(a) else len(expected_lines) + 1
        out.append("@@ -%d,%d +%d,%d @@ line %d" % (i1 + 1, i2 - i1, j1 + 1, j2 - j1, where))
        for tag, p1, p2, q1, q2 in group:
            if tag == "equal":
                out += [" " + x for x in a[p1:p2]]
                continue
            out += ["-" + x for x in a[p1:p2]]
            out += ["+" + x for x in b[q1:q2]]
    return out


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    expected, actual = argv[1], argv[2]
    label = argv[3] if len(argv) > 3 else actual
    try:
        diff = golden_diff(lines_of(expected), lines_of(actual), expected, label)
    except OSError as e:
        print("golden_diff: %s" % e, file=sys.stderr)
        return 2
    if diff:
        print("\n".join(diff))
    return 1 if diff else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
