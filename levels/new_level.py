#!/usr/bin/env python3
"""Writes the skeleton of a new level: a folder that passes levelcheck and plays to its win page.

    levels/new_level.py NAME BUTTON [--title TITLE] [--into DIR]

writes DIR/NAME/ (DIR: this folder) with level-BUTTON.json (two rooms, one item, one lock and the win page),
hints-BUTTON.json (a page for each room), playthrough.khs (with its marks and resume point) and music.json (a
plain loop named after the level, docs/music.md). Add the level's line to levels/index.json and every tool and
test takes it up; docs/levels.md has the checklist for the rest.
"""
import argparse
import json
import os
import re

ROOM1, ROOM2 = 16, 17


def rect(x, y, w, h, fill):
    return {"rect": [x, y, w, h], "fill": fill}


def music_name(name):
    """The level's loop is named after its folder, in the letters a sound name may have."""
    return re.sub(r"[^A-Za-z0-9_-]", "_", name)


def music(name, title):
    """A quiet four-bar loop to start from: piano on the chords' roots, a pad holding them, a short tune."""
    return {"name": music_name(name), "about": "%s: a first loop to make the level's own." % title,
            "tempo": 76, "beatsPerBar": 4, "bars": 4, "tail": 3.5,
            "room": {"size": 0.8, "damping": 0.45, "wet": 0.28, "spread": 0.9},
            "chords": [{"bass": "C3", "tones": ["E4", "G4", "C5"]}, {"bass": "A2", "tones": ["E4", "A4", "C5"]},
                       {"bass": "F2", "tones": ["F4", "A4", "C5"]}, {"bass": "G2", "tones": ["D4", "G4", "B4"]}],
            "parts": [
                {"part": "bass", "instrument": "piano", "velocity": 0.7, "gain": 0.8, "pan": -0.1, "seconds": 3.5,
                 "steps": [{"beat": 0, "tone": "bass"}]},
                {"part": "pad", "instrument": "pad", "gain": 0.15,
                 "steps": [{"beat": 0, "tone": 0, "pan": -0.5}, {"beat": 0, "tone": 1, "pan": 0.5},
                           {"beat": 0, "tone": 2, "pan": 0}]},
                {"part": "melody", "instrument": "musicbox", "velocity": 0.6, "gain": 0.5, "pan": 0.25,
                 "notes": [[0, 0, "G5"], [0, 2, "E5"], [1, 0, "A5"], [1, 2, "E5"], [2, 0, "F5"], [2, 2, "A5"],
                           [3, 0, "G5"], [3, 2, "D5"]]}]}


def document(title, button, loop):
    key = {"name": "obj_mc1", "x": 220, "y": 300, "art": rect(-26, -10, 52, 20, "#d8b14a")}
    note = {"name": "clue_note", "x": 420, "y": 120, "children": [
        {"name": "card", "art": rect(0, 0, 140, 90, "#f4ead5")},
        {"name": "code", "x": 0, "y": 22, "art": {"text": "3   1", "box": [0, 0, 140, 48], "size": 32, "color": "#2b2b2b"}}]}
    lock = {"kind": "code_lock", "name": "lock1", "x": 180, "y": 110, "frames": 15, "labels": {"end": 15},
            "art": rect(0, 0, 300, 180, "#6b4a2f"),
            "settings": {"symbol": "lock1", "targets": [3, 1], "gates": ["seen_c1", "h1"], "solved": "code_c1",
                         "symbols": ["1", "2", "3", "4"], "layout": {"x": 70, "y": 60, "dx": 100, "size": 60},
                         "cong": True}}
    door = {"kind": "item_board", "name": "door", "x": 520, "y": 150, "frames": 10, "labels": {"end": 10},
            "art": rect(0, 0, 120, 200, "#3b2f2f"), "settings": {"item": 1}}
    return {"root": {"kind": "level_root", "name": "levelRoot", "children": [
        {"kind": "game_mc_1", "name": "gameMc", "frames": 113,
         "labels": {"s1": ROOM1, "s2": ROOM2},
         "settings": {"title": title, "music": loop, "totalObject": 1, "level": button,
                      "items": {"1": rect(-20, -8, 40, 16, "#d8b14a")},
                      "drops": [{"scene": "s2", "item": 1, "target": "door", "frame": 1, "effect": {"play": 2}}],
                      "clues": {str(ROOM1): [1]}},
         "children": [
             {"name": "room1", "from": ROOM1, "to": ROOM1, "children": [
                 {"name": "wall", "art": rect(0, 0, 710, 480, "#5b7a8c")}, note,
                 {"kind": "item_holder", "name": "floor", "children": [key]},
                 {"kind": "arrow_spot", "name": "arw2", "x": 660, "y": 240, "settings": {"dir": "right"}}]},
             {"name": "room2", "from": ROOM2, "to": ROOM2, "children": [
                 {"name": "wall", "art": rect(0, 0, 710, 480, "#7a4b2a")}, lock, door,
                 {"kind": "arrow_spot", "name": "arw1", "x": 50, "y": 240, "settings": {"dir": "left"}}]}]}]}}


HINTS = {"pages": [
    {"label": "s1", "title": "The first room", "steps": ["Take the key from the floor.", "Read the note on the wall."]},
    {"label": "s2", "title": "The second room", "steps": ["Drag the key onto the door.", "Set the lock to the note's numbers."]}]}


def playthrough(title, button):
    return "\n".join([
        "# %s, played from the title page to the win page with taps, drags and waits." % title,
        "wait 3300", "tap play_btnm", "wait 50", "tap S%d" % button, "wait 100", "tap later_btn", "wait 300",
        "tap play_btn", "wait 700", "tap next_btn", "wait 800",
        "# The key from the floor; the note's numbers.",
        "tap obj_mc1", "wait 1300",
        '# mark key-taken {"label": "s1", "t": [1], "inventory": [[1]]}',
        "# resume",
        "# The key opens the door, and the lock takes the note's numbers.",
        "tap arw2", "wait 10", "drag ref1 door", "wait 800",
        '# mark door-open {"label": "s2", "h": [1]}',
        "tap lock1.b1", "tap lock1.b1", "wait 1800",
        '# mark won {"label": "gover", "code_c": [1]}',
        "tap playAgain", "wait 700", ""])


def main():
    ap = argparse.ArgumentParser(description="Writes the skeleton of a new level.")
    ap.add_argument("name")
    ap.add_argument("button", type=int)
    ap.add_argument("--title", default=None)
    ap.add_argument("--into", default=os.path.dirname(os.path.abspath(__file__)))
    a = ap.parse_args()
    title = a.title or "The %s" % a.name.replace("_", " ")
    folder = os.path.join(a.into, a.name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "level-%d.json" % a.button), "w") as f:
        json.dump(document(title, a.button, music_name(a.name)), f, indent=1)
    with open(os.path.join(folder, "hints-%d.json" % a.button), "w") as f:
        json.dump(HINTS, f, indent=1)
    with open(os.path.join(folder, "playthrough.khs"), "w") as f:
        f.write(playthrough(title, a.button))
    with open(os.path.join(folder, "music.json"), "w") as f:
        json.dump(music(a.name, title), f, indent=1)
    print("new_level: wrote %s; add its line to levels/index.json" % folder)


if __name__ == "__main__":
    main()
