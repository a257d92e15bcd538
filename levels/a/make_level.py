#!/usr/bin/env python3
"""Writes Level A, "The lakeside cabin": level-1.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how). The art is drawn here in code so that the lock buttons and the clue
pictures share one drawing of each symbol: the symbol a button shows on frame k is the one the clue draws.

Rooms: s1 the main room, s2 the kitchen corner, s3 the loft. Zoom scenes:
  s12 front door (finale lock)      s13 the painting (clue 1)        s14 the table (first lock)
  s15 the wall by the table         s16 the trunk (board2)           s17 the carved plank (clue 5)
  s18 the stove (oven door)         s19 the stove tile (clue 4)      s20 the window seat (tap lock)
  s21 the frosted pane (clue 6)     s22 the bookshelf                s23 the card on the shelf (clue 7)
  s24 the cupboard (dice lock)      s25 the desk (number lock, strongbox, calendar)
  s26 the lamp table (lamp, symbol drawer)                           s27 the note in the cupboard (clue 9)
  s44 the lantern (board1), opened from the inventory.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import authoring  # noqa: E402
from authoring import (SCENE_W, AMBER, AMBER_E, AMBER_L, CORAL, CORAL_L, CREAM, CREAM_S, GLOW, INK, IRON, IRON_L, NIGHT,  # noqa: E402
                       OUTLINE, RIM, RIM_D, TEAL, TEAL_E, TEAL_L, WHITE, arrow, botgap, card, circle, clue_inline,
                       code_row, count_rows, fade_away, frame_picture, gates, item_art, label_text, lamp_glow, link,
                       linear, poly, raised, rect, rug, shadow, star_points, sym_at, text, world_item, zoom)

# The cabin's woods, pines and lake, beside the house colours.
LOG, LOG_L, LOG_D, LOG_GAP = "#8a5a35", "#a06c43", "#6e4527", "#3f2615"
PLANK, PLANK_L, PLANK_D = "#5a3b24", "#6b4a30", "#3d2716"
PINE, PINE_L, LAKE, SNOW = "#2f5d50", "#3f7a68", "#3f6e8c", "#e8eef4"
CABIN_DEFS = (linear("log", [(0, LOG_L), (0.55, LOG), (1, LOG_D)]) + linear("plank", [(0, PLANK_L), (1, PLANK_D)])
              + linear("sky", [(0, "#1a2440"), (1, "#3d5a80")]))

# ---------------------------------------------------------------- lock faces and clue codes

# The faces of each lock's buttons, frame 1 first.
FACES = {
    "A_lock_c1": ["circle", "triangle", "square", "diamond", "cross"],
    "A_lock_c2": ["sun", "moon", "star", "leaf", "drop"],
    "A_lock_c8": ["d1", "d2", "d3", "d4", "d5", "d6"],
    "A_lock_c10": [str(n) for n in range(1, 13)],
    "A_lock_c11": ["sun", "moon", "star", "leaf", "drop", "fish", "pine", "snowflake"],
}
TARGETS = {
    "A_lock_c1": [3, 2, 4, 1],
    "A_lock_c2": [4, 2, 1, 3, 5],
    "A_lock_c8": [3, 3, 3, 5, 2, 4, 4, 4],
    "A_lock_c10": [2, 7, 5, 10],
    "A_lock_c11": [8, 5, 4, 3, 6, 2, 1, 7],
}
COUNT_TARGETS = [5, 6, 7, 9]
COUNT_ICONS = ["fish", "pine", "snowflake", "leaf"]
# Glass panes 5..9: their symbols in the order the lantern holds them, which is the code of A_lock_c2.
PANES = {5: ("leaf", "#5aa469"), 6: ("moon", "#5b7fc7"), 7: ("sun", "#e0a526"), 8: ("star", "#9b6bc4"),
         9: ("drop", "#3fa7b5")}
assert [FACES["A_lock_c2"].index(PANES[n][0]) + 1 for n in range(5, 10)] == TARGETS["A_lock_c2"]


# ---------------------------------------------------------------- scene pieces


def table(x, y, w, h=100):
    return authoring.table(x, y, w, h, PLANK_L, PLANK_D)


def bookshelf(x, y, w, h, rows=4):
    return authoring.bookshelf(x, y, w, h, rows, PLANK, PLANK_D)


def logwall(y0=0, y1=480, h=40, x0=0, x1=SCENE_W):
    out = rect(x0, y0, x1 - x0, y1 - y0, LOG_GAP)
    y = y0
    i = 0
    while y < y1:
        hh = min(h, y1 - y)
        out += rect(x0 - 10, y + 2, x1 - x0 + 20, hh - 4, "url(#log)", hh / 2.2)
        # knots and grain
        kx = x0 + (137 * (i + 1)) % max(1, (x1 - x0 - 60)) + 30
        out += f'<ellipse cx="{kx}" cy="{y + hh / 2}" rx="7" ry="3.5" fill="{LOG_D}" opacity="0.7"/>'
        out += (f'<path d="M{x0} {y + hh * 0.62} Q {x0 + (x1 - x0) / 2} {y + hh * 0.5} {x1} {y + hh * 0.66}" '
                f'stroke="{LOG_D}" stroke-width="1.2" fill="none" opacity="0.5"/>')
        y += h
        i += 1
    return out


def floor(y=360, x1=SCENE_W):
    out = rect(0, y, x1, 480 - y, "url(#plank)")
    for i in range(1, 6):
        yy = y + i * (480 - y) / 6 * (0.7 + i * 0.1)
        if yy < 480:
            out += f'<line x1="0" y1="{yy:.0f}" x2="{x1}" y2="{yy:.0f}" stroke="{PLANK_D}" stroke-width="2" opacity="0.7"/>'
    out += rect(0, y - 8, x1, 10, LOG_D)
    return out


def window_view(x, y, w, h, frost=False):
    """A night window onto the frozen lake: sky, moon, pines, snow."""
    clip = f"win{x}_{y}"
    inner = (rect(x, y, w, h, "url(#sky)")
             + circle(x + w * 0.75, y + h * 0.25, min(w, h) * 0.09, "#dfe7f2")
             + rect(x, y + h * 0.62, w, h * 0.38, LAKE)
             + rect(x, y + h * 0.8, w, h * 0.2, SNOW))
    for i in range(6):
        px = x + w * (0.05 + i * 0.18)
        ph = h * (0.25 + 0.08 * (i % 3))
        inner += poly([(px, y + h * 0.64 - ph), (px + w * 0.07, y + h * 0.64), (px - w * 0.07, y + h * 0.64)], PINE)
    if frost:
        inner += rect(x, y, w, h, WHITE, 0, extra='opacity="0.18"')
    out = f'<clipPath id="{clip}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>'
    out += f'<g clip-path="url(#{clip})">{inner}</g>'
    out += rect(x - 10, y - 10, w + 20, h + 20, "none", 6, LOG_D, 12)
    out += f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{LOG_D}" stroke-width="7"/>'
    out += f'<line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="{LOG_D}" stroke-width="7"/>'
    return out


def door_front(x, y, w, h):
    """The cabin's front door: planks, iron straps, a brass handle."""
    out = shadow(rect(x, y, w, h, PLANK, 10), 5)
    out += rect(x - 14, y - 14, w + 28, h + 14, LOG_D, 12)
    out += rect(x, y, w, h, "url(#plank)", 8)
    n = 5
    for i in range(1, n):
        out += f'<line x1="{x + i * w / n}" y1="{y + 4}" x2="{x + i * w / n}" y2="{y + h - 4}" stroke="{PLANK_D}" stroke-width="3"/>'
    for yy in (y + h * 0.18, y + h * 0.82):
        out += rect(x + 6, yy - 8, w - 12, 16, "url(#iron)", 4)
        for i in range(4):
            out += circle(x + 20 + i * (w - 40) / 3, yy, 3, "#7b8494")
    return out


def painting_lake(x, y, w, h):
    return (rect(x, y, w, h, "#8fb3cc") + rect(x, y + h * 0.55, w, h * 0.45, LAKE)
            + poly([(x, y + h * 0.6), (x + w * 0.3, y + h * 0.2), (x + w * 0.55, y + h * 0.6)], "#6d8ca8")
            + poly([(x + w * 0.4, y + h * 0.6), (x + w * 0.7, y + h * 0.28), (x + w, y + h * 0.6)], "#5a7a96")
            + poly([(x + w * 0.1, y + h * 0.62), (x + w * 0.16, y + h * 0.35), (x + w * 0.22, y + h * 0.62)], PINE))


def stove(x, y, w, h):
    out = shadow(rect(x, y, w, h, IRON, 10), 6)
    out += rect(x + w * 0.4, 0, w * 0.2, y, "url(#iron)")
    out += rect(x, y, w, h, "url(#iron)", 10, NIGHT, 2)
    out += rect(x - 8, y - 6, w + 16, 14, IRON_L, 5)
    out += rect(x + 10, y + h - 10, 20, 18, IRON, 3) + rect(x + w - 30, y + h - 10, 20, 18, IRON, 3)
    return out


def bed(x, y, w, h):
    out = shadow(rect(x, y, w, h, PLANK, 10), 6)
    out += rect(x, y - 40, 18, h + 40, PLANK_D, 5)
    out += rect(x, y, w, h, PLANK, 8)
    out += rect(x + 14, y - 20, w - 20, 36, "#9c3d2e", 12)
    for i in range(5):
        out += rect(x + 20 + i * (w - 30) / 5, y - 20, (w - 30) / 10, 36, "#b8543f", 2)
    out += rect(x + 24, y - 38, 60, 26, CREAM, 12)
    return out


# ---------------------------------------------------------------- items


def item_svg(n):
    """Item n in a 60 x 60 box."""
    return write(f"item{n}.svg", svg(60, 60, item_drop(n) + item_body(n)))


def item_drop(n):
    # a pane's shadow is its frame's only, so the glass stays clear
    return shadow(rect(9, 3, 42, 54, "none", 3, NIGHT, 3.5), 2, 0.4) if n in PANES else shadow(item_body(n), 2, 0.4)


def item_at(n, cx, cy, size):
    """Item n's drawing centred on (cx, cy) at `size`, for a room view that shows it where its close-up has it."""
    return (f'<g transform="translate({cx - size / 2:.1f} {cy - size / 2:.1f}) scale({size / 60:.3f})">'
            + item_drop(n) + item_body(n) + '</g>')


def item_body(n):
    """Item n's drawing in a 60 x 60 box."""
    if n in (1, 11):
        fill = "url(#brass)" if n == 1 else "url(#iron)"
        edge = AMBER_E if n == 1 else NIGHT
        body = (circle(18, 30, 12, fill, edge) + circle(18, 30, 5, "#00000000", edge, 3)
                + rect(28, 26, 26, 8, fill, 2, edge, 2) + rect(44, 34, 5, 9, fill, 1, edge, 1.5)
                + rect(36, 34, 5, 7, fill, 1, edge, 1.5))
    elif n in (2, 3, 4):
        colour = {2: TEAL_L, 3: CORAL_L, 4: AMBER_L}[n]
        if n == 2:
            shape = circle(30, 30, 22, colour, OUTLINE)
        elif n == 3:
            shape = rect(9, 9, 42, 42, colour, 5, OUTLINE)
        else:
            shape = poly([(30 + 23 * math.cos(math.radians(a)), 30 + 23 * math.sin(math.radians(a)))
                          for a in range(0, 360, 60)], colour, OUTLINE)
        body = shape + f'<g opacity="0.35">{sym_at("pine", 30, 30, 24, OUTLINE)}</g>'
    elif n in PANES:
        s, colour = PANES[n]
        # stained glass in a thin iron frame: a see-through tint, a pale sheen at the top, two glints across it
        glass = f'<linearGradient id="g{n}" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{WHITE}" stop-opacity="0.55"/>' \
                f'<stop offset="0.35" stop-color="{colour}" stop-opacity="0.25"/><stop offset="1" stop-color="{colour}" stop-opacity="0"/></linearGradient>'
        body = (f'<defs>{glass}</defs>'
                + rect(11, 5, 38, 50, colour, 2, extra='fill-opacity="0.62"')
                + rect(11, 5, 38, 50, f"url(#g{n})", 2)
                + f'<g opacity="0.8">{sym_at(s, 30, 31, 24, WHITE)}</g>'
                + f'<path d="M15 22 L29 8 M15 31 L35 11 M33 52 L45 40" stroke="{WHITE}" stroke-opacity="0.7" '
                  f'stroke-width="2.2" stroke-linecap="round"/>'
                + rect(9, 3, 42, 54, "none", 3, "#4a505a", 3.5)
                + rect(11.5, 5.5, 37, 49, "none", 1.5, WHITE, 1, 'stroke-opacity="0.35"')
                + "".join(circle(cx, cy, 1.8, "#8a929e") for cx, cy in ((11, 5), (49, 5), (11, 55), (49, 55))))
    elif n == 10:
        teeth = star_points(30, 30, 24, 17, 8, -90)
        body = poly(teeth, "#aab3bf", "#5b6470") + circle(30, 30, 8, "#5b6470")
    elif n == 12:
        body = (rect(17, 8, 26, 8, "#8f6534", 3) + f'<path d="M14 18 h32 l4 30 a6 6 0 0 1 -6 6 h-28 a6 6 0 0 1 -6 -6 z" '
                f'fill="#c98f3a" stroke="{OUTLINE}" stroke-width="2"/>' + rect(18, 28, 24, 14, CREAM, 3)
                + text("OIL", 30, 39, 9, OUTLINE))
    elif n == 13:
        body = (rect(22, 20, 16, 34, CREAM, 4, OUTLINE) + f'<path d="M30 20 v-6" stroke="{OUTLINE}" stroke-width="2"/>'
                + f'<path d="M30 4 c6 6 5 10 0 12 c-5 -2 -6 -6 0 -12 z" fill="{AMBER}"/>')
    elif n == 14:
        body = (f'<path d="M22 12 a8 8 0 0 1 16 0" fill="none" stroke="{IRON}" stroke-width="3"/>'
                + rect(14, 14, 32, 8, "url(#iron)", 3) + rect(16, 22, 28, 26, GLOW, 3, IRON, 3)
                + "".join(f'<line x1="{16 + 7 * i}" y1="22" x2="{16 + 7 * i}" y2="48" stroke="{IRON}" stroke-width="2"/>'
                          for i in range(1, 4))
                + rect(12, 48, 36, 8, "url(#iron)", 3))
    else:
        raise ValueError(n)
    return body


# ---------------------------------------------------------------- the level


LABELS = {"s1": 16, "s2": 17, "s3": 18, "s12": 34, "s14": 35, "s13": 36, "s18": 41, "s15": 42, "s20": 43, "s22": 44,
          "s25": 46, "s26": 47, "s16": 49, "s19": 50, "s17": 51, "s23": 53, "s24": 54, "s27": 55, "s21": 59,
          "s44": 79}
# Each room shows the clues of its close-ups readably, so entering it marks them as its close-ups do: the main
# room the painting's shapes and the carved plank's dice, the kitchen the stove tile's and the frost's dice, the
# loft the bookshelf card's dice and the calendar's numbers.
CLUES = {16: [1, 5], 17: [4, 6], 18: [7, 10], 36: [1], 41: [4], 42: [1, 5], 43: [6], 44: [7], 46: [10], 47: [2],
         49: [3], 50: [4], 51: [5], 53: [7], 54: [8], 55: [9], 59: [6]}

level = authoring.Level("A", 1, LABELS, FACES, TARGETS, CABIN_DEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, holder, face_code = level.code_lock, level.holder, level.face_code


# ---------------------------------------------------------------- what the rooms show of their close-ups


def room_view(name, done, x, y, w, h, body, before=None):
    """What a room shows of something its close-up changes, drawn in the room's own coordinates: `before` until the
    flags `done` are all set, `body` from then on (a still board placed at x, y, w x h, taking no taps)."""
    def placed(b):
        return None if b is None else f'<g transform="translate({-x:g} {-y:g})">{b}</g>'
    return level.opened_view(name, done, x, y, w, h, placed(body), placed(before))


def room_view_while(name, shown, gone, x, y, w, h, body):
    """What a room shows only between two moments: `body` once the flags `shown` are all set and until the flags
    `gone` are (a still board whose open frame holds another, which shows `body` until `gone`)."""
    inner = room_view(name + "_until", gone, x, y, w, h, "", body)
    inner.update({"from": 2, "to": 2, "x": 0, "y": 0})
    return {"kind": "still_board", "name": name, "x": x, "y": y, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"A_{name}", "done": shown}, "children": [inner]}


def until_taken(name, n, cx, cy, size):
    """Item n where one of the room's close-ups has it, drawn in the room until it is taken."""
    m = size / 2 + 3
    return room_view(name, [f"t{n}"], cx - m, cy - m, 2 * m, 2 * m, "", item_at(n, cx, cy, size))


def small(x, y, scale, body, ox=0, oy=0):
    """`body`, drawn in a close-up's coordinates, placed in a room: its point (ox, oy) at (x, y), `scale` times."""
    return f'<g transform="translate({x:g} {y:g}) scale({scale:g}) translate({-ox:g} {-oy:g})">{body}</g>'


def room_sym(name, x, y, size, c):
    """A symbol drawn small in a room: as `sym_at`, but a sun's rays are short, thick and clear of its disc, so at
    a few pixels it still reads as a sun and not as a snowflake."""
    if name != "sun" or size > 24:
        return sym_at(name, x, y, size, c)
    rays = "".join(
        f'<line x1="{20 + 14.5 * math.cos(a):.1f}" y1="{20 + 14.5 * math.sin(a):.1f}" x2="{20 + 19.5 * math.cos(a):.1f}" '
        f'y2="{20 + 19.5 * math.sin(a):.1f}" stroke="{c}" stroke-width="5" stroke-linecap="round"/>'
        for a in [i * math.pi / 4 for i in range(8)])
    s = size / 40
    return (f'<g transform="translate({x - size / 2:.1f} {y - size / 2:.1f}) scale({s:.3f})">'
            + circle(20, 20, 9.5, c) + rays + '</g>')


def buttons(lock, x, y, cell, dx, dy=0, per_row=99, faces=None):
    """A lock's buttons centred from (x, y), as a room sees them: on their first face, or on `faces`."""
    faces = faces or [FACES[lock][0]] * len(TARGETS[lock])
    out = ""
    for i, face in enumerate(faces):
        bx, by = x + (i % per_row) * dx, y + (i // per_row) * dy
        out += rect(bx - cell / 2, by - cell / 2, cell, cell, CREAM, cell * 0.2, OUTLINE, 0.8)
        out += (text(face, bx, by + cell * 0.28, cell * 0.7, INK) if face.isdigit()
                else room_sym(face, bx, by, cell * 0.72, INK))
    return out


def build():
    level.symbol_files(COUNT_ICONS)
    for n in range(1, 15):
        item_svg(n)

    dice = face_code("A_lock_c8")
    nums = face_code("A_lock_c10")
    # Clues show each lock's own symbols; a question mark stands for a cell that another clue fills.
    c1w = 4 * 64 + 3 * 14 + 32
    c11w, c11h = 8 * 52 + 7 * 10 + 32, 52 + 32

    # ---- s1: the main room
    # The front door's lock plate as the close-up s12 has it: eight sun buttons in two rows, the bolt above.
    bg = (logwall(0, 352) + floor(352) + rug(470, 420, 138, 38)
          + door_front(505, 110, 130, 242)
          + circle(620, 235, 7, "url(#brass)", AMBER_E)
          + rect(548, 151, 44, 7, "url(#iron)", 3, NIGHT, 1) + circle(562, 150, 3, "url(#brass)", AMBER_E)
          + rect(528, 166, 84, 50, "url(#brass)", 6, AMBER_E) + rect(533, 171, 74, 40, "#5a3b24", 4)
          + buttons("A_lock_c11", 543, 181, 13, 18, 20, 4)
          + table(60, 262, 220, 92)
          # the wall by the table as s15 draws it: the painting with its four shapes, the carved plank's dice
          + small(66, 54, 0.46, wall_pieces(dice, c1w), 40, 40)
          + lamp_glow(150, 40, 90)
          + f'<path d="M150 0 v22" stroke="{IRON}" stroke-width="3"/>' + circle(150, 30, 10, GLOW))
    bgf = scene_svg("s1.svg", bg)
    trunk_small = trunk_parts(0.3)
    # The shape box on the table (s14), shut, open with its leaf pane, emptied; the moon pane beside it.
    box_at = (120, 262, 0.23, 181, 324)
    scene("s1", bgf, [
        trunk_small,
        room_view("box_room", ["code_c1"], 114, 212, 92, 54, small(*box_at[:3], shape_box("open"), *box_at[3:]),
                  small(*box_at[:3], shape_box("shut"), *box_at[3:])),
        room_view("box_room_emptied", ["t5"], 114, 212, 92, 54, small(*box_at[:3], shape_box("emptied"), *box_at[3:])),
        until_taken("pane6_room", 6, 240, 252, 18),
        holder(2, 420, 410, 46),
        zoom(12, 490, 96, 160, 262), zoom(14, 60, 226, 222, 90), zoom(15, 60, 48, 312, 166),
        zoom(16, 335, 280, 152, 80),
        arrow(2, 672, 300, "right"), arrow(3, 40, 300, "left"),
    ])

    # ---- s12: the front door and the finale lock
    door_bg = (logwall(0, 480) + door_front(150, 40, 410, 440) + lamp_glow(355, 200, 260))
    bgf = scene_svg("s12.svg", door_bg)
    plate = write("lock11_plate.svg", svg(340, 200, card(6, 6, 328, 184, "url(#brass)")
                                          + rect(20, 20, 300, 160, "#5a3b24", 10)))
    bolt = write("bolt.svg", svg(120, 30, rect(4, 7, 112, 16, "url(#iron)", 6, NIGHT, 2) + rect(10, 10, 100, 3, IRON_L, 1.5)
                                 + rect(36, 3, 10, 16, IRON_L, 3, NIGHT, 1.5) + circle(41, 6, 6, "url(#brass)", AMBER_E)))
    light = write("doorlight.svg", svg(400, 420, f'<rect x="0" y="0" width="400" height="420" fill="{GLOW}" opacity="0.9"/>'
                                       + window_view(60, 60, 280, 300)))
    lock11 = code_lock("A_lock_c11", 185, 130, {"svg": plate, "box": [0, 0, 340, 200]},
                       {"x": 55, "y": 65, "dx": 76, "dy": 72, "perRow": 4}, 50,
                       [{"name": "bolt", "x": 110, "y": -40, "art": {"svg": bolt, "box": [0, 0, 120, 30]}},
                        {"name": "light", "x": -15, "y": -90, "alpha": 0,
                         "art": {"svg": light, "box": [0, 0, 370, 390]}}],
                       cong=True,
                       motion={"bolt": [[1, {"x": 110}], [20, {"x": 250}]],
                               "light": [[1, {"alpha": 0}], [22, {"alpha": 0}], [48, {"alpha": 1}]]})
    scene("s12", bgf, [gates(lock11, ["seen_c11"])])

    # ---- s15: the wall by the table: the painting (clue 1) and a carved plank (clue 5)
    bg = logwall(0, 480) + wall_pieces(dice, c1w)
    bgf = scene_svg("s15.svg", bg)
    scene("s15", bgf, [zoom(13, 40, 40, 320, 330), zoom(17, 400, 150, 290, 90)])

    # ---- s13: the painting, close (clue 1)
    # Ends above the option bar and the banner.
    bg = logwall(0, 480) + frame_picture(60, 14, 590, 380, painting_lake(75, 29, 560, 190))
    bg += f'<g transform="translate(95 236)">' + clue_inline(face_code("A_lock_c1"), None, 100, 24) + '</g>'
    scene("s13", scene_svg("s13.svg", bg), [])

    # ---- s17: the carved plank, close (clue 5)
    bg = logwall(0, 480) + raised(40, 150, 630, 170, PLANK_L, 14)
    bg += f'<g transform="translate(66 183)">' + code_row(dice, 0, 0, 64, botgap(64, 8, 578), {2, 3}, card="#d9b98a") + '</g>'
    scene("s17", scene_svg("s17.svg", bg), [])

    # ---- s14: the table and the shape box (A_lock_c1, prize item 5)
    bg = logwall(0, 300) + rect(0, 300, SCENE_W, 180, PLANK_L) + rect(0, 300, SCENE_W, 14, PLANK)
    bg += "".join(f'<line x1="0" y1="{y}" x2="710" y2="{y}" stroke="{PLANK_D}" stroke-width="2" opacity="0.5"/>'
                  for y in (350, 400, 450))
    bgf = scene_svg("s14.svg", bg)
    box = write("box1.svg", svg(360, 200, card(6, 60, 348, 134, "#7a4b2a") + rect(24, 78, 312, 98, "#5e3920", 8)))
    lid = write("lid1.svg", svg(370, 70, shadow(rect(4, 10, 362, 50, "#8c5a33", 10), 3) + rect(4, 10, 362, 50, "#8c5a33", 10, OUTLINE)
                                + rect(150, 26, 70, 14, "url(#brass)", 4)))
    lock1 = code_lock("A_lock_c1", 175, 130, {"svg": box, "box": [0, 0, 360, 200]},
                      {"x": 75, "y": 128, "dx": 70}, 15,
                      [open_lid("lid1_open.svg", 6, 62, 348, 56), world_item(5, 180, 40, 70),
                       {"name": "lid", "x": -5, "y": 20, "art": {"svg": lid, "box": [0, 0, 370, 70]}}],
                      reveal=[5],
                      motion=dict(lid_motion(-5, 20, 10, 8, 13),
                                  obj_mc5=[[1, {"alpha": 0}], [6, {"alpha": 0}], [14, {"alpha": 1}]]))
    scene("s14", bgf, [gates(lock1, ["seen_c1"]), holder(6, 610, 360, 70)])

    # ---- s16: the trunk (A_board2, items 1 to 4; opened it shows the tap clue)
    bgf = scene_svg("s16.svg", logwall(0, 330) + floor(330))
    scene("s16", bgf, [trunk_parts(1.0, big=True)])

    # ---- s2: the kitchen corner
    # What the close-ups hold, small: the stove tile's dice above the stove (s18), the frost's dice on the window
    # (s20), the cupboard's dice lock plate (s24).
    bg = (logwall(0, 352) + floor(352) + stove(70, 190, 170, 170)
          + raised(62, 140, 74, 24, CREAM_S, 4) + small(66, 145, 66 / 424, code_row(dice, 0, 0, 46, 8, {0, 1}))
          + window_view(300, 80, 170, 140, frost=True)
          + small(326.5, 140.5, 0.272, frost_row(dice, {4, 5}))
          + raised(280, 250, 210, 60, "#7a4b2a", 8)
          + rect(286, 240, 198, 18, "#3f7a68", 8)
          + shadow(rect(530, 90, 130, 262, PLANK, 8), 6) + rect(530, 90, 130, 262, PLANK, 8, OUTLINE)
          + f'<line x1="595" y1="96" x2="595" y2="346" stroke="{PLANK_D}" stroke-width="3"/>'
          + circle(584, 220, 5, "url(#brass)") + circle(606, 220, 5, "url(#brass)")
          + rect(557, 164, 76, 42, "url(#brass)", 6, AMBER_E) + rect(561, 168, 68, 34, IRON, 4)
          + buttons("A_lock_c8", 569.5, 177, 13, 17, 16, 4))
    bgf = scene_svg("s2.svg", bg)
    oven_at = (80.4, 202.4, 0.4146)
    seat_at = (306.7, 244, 0.356)
    scene("s2", bgf, [
        room_view("oven_room", ["door1"], 78, 200, 154, 92, small(*oven_at, oven_inside(True)), small(*oven_at, oven_door())),
        room_view("oven_room_emptied", ["t1"], 78, 200, 154, 92, small(*oven_at, oven_inside(False))),
        until_taken("pane7_room", 7, 224, 168, 24),
        room_view("tapbox_room", ["code_c3"], 304, 242, 162, 66, small(*seat_at, tap_box("solved")),
                  small(*seat_at, tap_box("shut"))),
        room_view("tapbox_room_emptied", ["t10"], 304, 242, 162, 66, small(*seat_at, tap_box("emptied"))),
        until_taken("tile3_room", 3, 476, 236, 20),
        room_view("cupboard_room", ["code_c8"], 526, 86, 138, 270, cupboard_open()),
        holder(9, 274, 368, 44),
        zoom(18, 60, 120, 190, 240), zoom(20, 272, 62, 226, 260), zoom(24, 520, 80, 150, 280),
        arrow(3, 668, 240, "right"), arrow(1, 40, 240, "left"),
    ])

    # ---- s18: the stove (A_door1, item 1 inside), the painted tile (clue 4), a pane on the warming shelf
    bg = logwall(0, 480) + stove(150, 140, 410, 248) + rect(130, 120, 450, 20, IRON_L, 6)
    bg += raised(40, 24, 290, 76, CREAM_S, 8) + f'<g transform="translate(52 38) scale(0.62)">' \
        + code_row(dice, 0, 0, 46, 8, {0, 1}) + '</g>'
    bg += rect(175, 170, 360, 210, NIGHT, 12, extra='opacity="0.55"') + lamp_glow(355, 290, 130)
    bgf = scene_svg("s18.svg", bg)
    # A plain oven door hinged at its foot, with a brass pull bar standing out from it so it reads as tappable.
    ovendoor = write("ovendoor.svg", svg(360, 210, oven_door()))
    door1 = {"kind": "door_clip", "name": "A_door1", "x": 175, "y": 170, "frames": 14, "labels": {"end": 14},
             "settings": {"symbol": "A_door1", "door": 1, "reveal": [1],
                          "motion": {"leaf": [[1, {"scaleY": 1}], [13, {"scaleY": 0.12}]]}},
             "art": {"rect": [0, 0, 360, 210], "fill": "#1a1412"},
             "children": [world_item(1, 180, 120, 80),
                          {"name": "leaf", "x": 0, "y": 210, "art": {"svg": ovendoor, "box": [0, -210, 360, 210]}}]}
    scene("s18", bgf, [door1, holder(7, 520, 90, 60), zoom(19, 40, 24, 290, 76)])

    # ---- s19: the stove tile, close (clue 4)
    bg = logwall(0, 480) + raised(40, 140, 630, 200, CREAM_S, 14)
    bg += f'<g transform="translate(66 190)">' + code_row(dice, 0, 0, 64, botgap(64, 8, 578), {0, 1}) + '</g>'
    scene("s19", scene_svg("s19.svg", bg), [])

    # ---- s20: the window seat: the frosted pane (clue 6), the tap box (A_count_c3, prize item 10), a tile
    bg = logwall(0, 480) + window_view(130, 18, 450, 190, frost=True)
    bg += f'<g transform="translate(200 92) scale(0.72)" opacity="0.95">' + frost_row(dice, {4, 5}) + '</g>'
    bg += rect(60, 228, 590, 30, "#3f7a68", 12) + rect(60, 254, 590, 226, "#7a4b2a", 6)
    bgf = scene_svg("s20.svg", bg)
    panel = write("tapbox.svg", svg(440, 170, card(6, 6, 428, 158, "#8c5a33") + rect(22, 22, 396, 126, "#5e3920", 10)))
    drawer = write("drawer.svg", svg(200, 60, shadow(rect(4, 4, 192, 48, "#a06c43", 8), 3)
                                     + rect(4, 4, 192, 48, "#a06c43", 8, OUTLINE) + rect(80, 20, 40, 12, "url(#brass)", 5)))
    icons = [{"name": f"icon{k + 1}", "x": 40 + k * 100, "y": 22,
              "art": {"svg": f"art/sym_{COUNT_ICONS[k]}.svg", "box": [0, 0, 36, 36]}} for k in range(4)]
    fade = fade_away(3, 9)
    # under each pad, the taps it has had this visit
    tallies = [{"name": f"n{k + 1}", "x": 70 + k * 100, "y": 137,
                "art": {"text": "", "box": [-24, -12, 48, 24], "size": 18, "color": CREAM, "align": "center", "bold": True}}
               for k in range(4)]
    count = {"kind": "count_lock", "name": "A_count_c3", "x": 135, "y": 232, "frames": 15, "labels": {"end": 15},
             "settings": {"symbol": "A_count_c3", "targets": COUNT_TARGETS, "gates": ["seen_c3"], "solved": "code_c3",
                          "reveal": [10], "layout": {"x": 70, "y": TAP_PAD_Y, "dx": 100, "size": 50},
                          "motion": dict({f"c{k}": fade for k in range(1, 5)}, **{f"icon{k}": fade for k in range(1, 5)},
                                         **{f"n{k}": fade for k in range(1, 5)},
                                         obj_mc10=[[1, {"alpha": 0}], [6, {"alpha": 0}], [14, {"alpha": 1}]])},
             "art": {"svg": panel, "box": [0, 0, 440, 170]},
             "children": icons + tallies + [world_item(10, 220, 88, 80)]}
    # the pads stand on the icons' row below them; icons are offset to sit above each pad
    for k, ic in enumerate(icons):
        ic["x"] = 70 + k * 100 - 18
        ic["y"] = 24
        ic["art"]["box"] = [0, 0, 36, 36]
    scene("s20", bgf, [count, holder(3, 612, 214, 56), zoom(21, 190, 80, 330, 70)])

    # ---- s21: the frosted pane, close (clue 6)
    bg = window_view(30, 30, 650, 420, frost=True)
    bg += f'<g transform="translate(66 200)">' + frost_row(dice, {4, 5}, 64, botgap(64, 8, 578)) + '</g>'
    scene("s21", scene_svg("s21.svg", bg), [])

    # ---- s24: the cupboard with the dice lock (A_lock_c8; opened it shows a note)
    bg = logwall(0, 480) + shadow(rect(80, 20, 550, 460, PLANK, 10), 6) + rect(80, 20, 550, 460, PLANK_D, 10, OUTLINE)
    bg += rect(104, 44, 502, 420, "#2a1a0f", 6)
    bg += "".join(rect(104, y, 502, 12, PLANK, 2) for y in (150, 300))
    # the shelves' back boards: flat grain, part of the cupboard
    bg += "".join(f'<line x1="{x}" y1="44" x2="{x}" y2="464" stroke="{PLANK_D}" stroke-width="2" opacity="0.5"/>'
                  for x in (230, 355, 480))
    bgf = scene_svg("s24.svg", bg)
    leafl = write("cup_left.svg", svg(252, 420, rect(2, 2, 248, 416, "url(#plank)", 6, OUTLINE)
                                      + rect(30, 30, 192, 360, "none", 8, PLANK_D, 4)))
    leafr = write("cup_right.svg", svg(252, 420, rect(2, 2, 248, 416, "url(#plank)", 6, OUTLINE)
                                       + rect(30, 30, 192, 360, "none", 8, PLANK_D, 4)))
    dplate = write("lock8_plate.svg", svg(360, 180, card(6, 6, 348, 168, "url(#brass)") + rect(20, 20, 320, 140, IRON, 10)))
    # the note shows, small, the two numbers its close-up s27 holds
    note = write("note9.svg", svg(160, 110, note9()))
    lock8 = code_lock("A_lock_c8", 0, 0, None, {"x": 250, "y": 215, "dx": 70, "dy": 70, "perRow": 4}, 20,
                      [{"name": "note", "x": 275, "y": 190, "art": {"svg": note, "box": [0, 0, 160, 110]}},
                       {"kind": "zoom_spot", "name": "pMc27", "from": 20, "to": 20, "x": 275, "y": 190,
                        "art": {"rect": [0, 0, 160, 110], "fill": "#ffffff"}},
                       {"name": "leafL", "x": 104, "y": 44, "art": {"svg": leafl, "box": [0, 0, 252, 420]}},
                       {"name": "leafR", "x": 606, "y": 44, "art": {"svg": leafr, "box": [-252, 0, 252, 420]}},
                       {"name": "plate", "x": 175, "y": 160, "art": {"svg": dplate, "box": [0, 0, 360, 180]}}],
                      sets=[9], size=50,
                      motion={"leafL": [[1, {"scaleX": 1}], [19, {"scaleX": 0.08}]],
                              "leafR": [[1, {"scaleX": 1}], [19, {"scaleX": 0.08}]],
                              "plate": fade_away(1, 8)})
    # The buttons ride on the doors' plate: fade them with it once the lock is open.
    lock8["settings"]["motion"].update({f"b{i}": fade_away(1, 8) for i in range(1, 9)})
    scene("s24", bgf, [gates(lock8, ["seen_c4", "seen_c5", "seen_c6", "seen_c7"])])

    # ---- s27: the note from the cupboard (clue 9)
    bg = logwall(0, 480) + shadow(rect(60, 30, 590, 340, CREAM, 14), 6) + rect(60, 30, 590, 340, CREAM, 14, RIM, 4)
    bg += f'<g transform="translate(108 144)">' + code_row(nums, 0, 0, 112, 20, {0, 1}, numbers=True) + '</g>'
    scene("s27", scene_svg("s27.svg", bg), [])

    # ---- s3: the loft
    # What the close-ups hold, small: the card on the bookshelf (s22), the calendar and the strongbox on the desk
    # (s25), the sketch above the lamp table and its drawer's buttons (s26). The desk and what stands on it are
    # drawn DESK_DX to the left of their own coordinates, leaving the lamp table room for buttons that read.
    sbox_at = (565 + DESK_DX, 232, 0.18)
    bg = (logwall(0, 352) + floor(352) + bed(70, 280, 200, 80)
          + shadow(rect(90, 60, 170, 120, CREAM_S, 6), 4) + rect(90, 60, 170, 120, "#a8794a", 6, OUTLINE)
          + bookshelf(290, 60, 140, 292)
          + card(362, 162, 56, 26) + small(366, 169, 48 / 424, code_row(dice, 0, 0, 46, 8, {6, 7}))
          + desk(table(460, 262, 180, 92)
                 + raised(496, 92, 108, 66, CREAM, 4) + rect(496, 92, 108, 18, CORAL, 4) + text("WINTER", 550, 105, 11, WHITE)
                 + small(502, 118, 96 / 254, code_row(nums, 0, 0, 56, 10, {2, 3}, numbers=True)))
          + small(*sbox_at, strongbox(False, False, False, False))
          + rect(644, 228, 32, 22, CREAM, 2, RIM, 1)
          + raised(616, 300, 88, 52, PLANK, 6) + rect(612, 295, 96, 8, PLANK_L, 3, OUTLINE, 1)
          + rect(621, 314, 78, 32, "#8c5a33", 4, OUTLINE, 1)
          + buttons("A_lock_c2", 629, 325, 14, 15.5) + rect(652, 338, 16, 4, "url(#brass)", 2)
          + small(*LAMP_AT, lamp(False, False)))
    bgf = scene_svg("s3.svg", bg)
    links = [link("A_link_maker", 100, 72, "More games",
                  "https://play.google.com/store/apps/developer?id=Keyhole+Games"),
             link("A_link_title1", 100, 112, "Lighthouse",
                  "https://play.google.com/store/apps/details?id=com.keyhole.lighthouse"),
             link("A_link_title2", 100, 152, "Clock Tower",
                  "https://play.google.com/store/apps/details?id=com.keyhole.clocktower")]
    scene("s3", bgf, links + [
        until_taken("pane8_room", 8, 326, 186, 16),
        room_view("safe_room", ["code_c10"], 476 + DESK_DX, 222, 78, 46, desk(safe_small(True)), desk(safe_small(None))),
        room_view("safe_room_emptied", ["t12"], 476 + DESK_DX, 222, 78, 46, desk(safe_small(False))),
        room_view("sbox_gear", ["h10"], sbox_at[0], 232, 54, 32, small(*sbox_at, strongbox(True, False, False, False))),
        room_view("sbox_key", ["h11"], sbox_at[0], 232, 54, 32, small(*sbox_at, strongbox(False, True, False, False))),
        room_view("sbox_open", ["h10", "h11"], sbox_at[0] - 5, 214, 64, 52,
                  small(*sbox_at, strongbox(True, True, True, True))),
        room_view("sbox_emptied", ["t13"], sbox_at[0] - 5, 214, 64, 52, small(*sbox_at, strongbox(True, True, True, False))),
        room_view("sketch_room", PANES_IN, 645, 229, 30, 20, small(644, 228, 0.16, lantern_sketch(True), 470, 24),
                  small(644, 228, 0.16, lantern_sketch(False), 470, 24)),
        room_view("drawer_room", ["code_c2"], 619, 312, 82, 36, drawer_open(True)),
        room_view("drawer_room_emptied", ["t4"], 619, 312, 82, 36, drawer_open(False)),
        room_view("lamp_oiled", ["h12"], LAMP_X - 20, 248, 42, 56, small(*LAMP_AT, lamp(True, False))),
        room_view("lamp_lit", ["h13"], LAMP_X - 38, 224, 86, 80, lamp_light() + small(*LAMP_AT, lamp(True, True))),
        # the folded notes where the close-up has them, by the lamp's foot, from the lighting until they are read;
        # read, the open sheet lies on the table top right of the lamp, clear of its foot, as it lies up close
        room_view_while("notes_room", ["h13"], ["seen_c11"], LAMP_X + 2, 282, 22, 16,
                        small(*LAMP_AT, '<g transform="translate(140 187)">' + folded_notes() + '</g>')),
        room_view("notes_read", ["seen_c11"], 666, 289, 38, 14, rect(668, 291, 34, 9, CREAM, 1.5, RIM, 0.8)
                  + small(669.5, 292, 31 / c11w, clue_inline(face_code("A_lock_c11"), None, 52, 10, pad=16))),
        holder(11, 200, 262, 44),
        zoom(22, 284, 52, 152, 300), zoom(25, 460 + DESK_DX, 80, 160, 275), zoom(26, 612, 226, 96, 128),
        arrow(1, 668, 190, "right"), arrow(2, 40, 190, "left"),
    ])

    # ---- s22: the bookshelf, with a card (clue 7) and a pane
    bg = logwall(0, 480) + bookshelf(30, 0, 650, 480, 3)
    bg += card(380, 200, 230, 100) + f'<g transform="translate(392 230) scale(0.5)">' \
        + code_row(dice, 0, 0, 46, 8, {6, 7}) + '</g>'
    bgf = scene_svg("s22.svg", bg)
    scene("s22", bgf, [holder(8, 200, 265, 64), zoom(23, 380, 200, 230, 100)])

    # ---- s23: the card, close (clue 7)
    bg = bookshelf(0, 0, SCENE_W, 480, 2) + card(30, 130, 650, 220)
    bg += f'<g transform="translate(66 205)">' + code_row(dice, 0, 0, 64, botgap(64, 8, 578), {6, 7}) + '</g>'
    scene("s23", scene_svg("s23.svg", bg), [])

    # ---- s25: the desk: the calendar (clue 10), the number lock (A_lock_c10, item 12), the strongbox (A_board3)
    bg = logwall(0, 290) + rect(0, 290, SCENE_W, 190, PLANK_L) + rect(0, 290, SCENE_W, 14, PLANK)
    bg += shadow(rect(40, 20, 300, 150, CREAM, 6), 5) + rect(40, 20, 300, 150, CREAM, 6, OUTLINE)
    bg += rect(40, 20, 300, 44, CORAL, 6) + text("WINTER", 190, 52, 24, WHITE)
    bg += f'<g transform="translate(62 84)">' + code_row(nums, 0, 0, 56, 10, {2, 3}, numbers=True) + '</g>'
    bgf = scene_svg("s25.svg", bg)
    safe = write("safe10.svg", svg(300, 170, card(6, 6, 288, 158, "url(#iron)") + rect(20, 20, 260, 130, IRON, 10)))
    sdoor = write("safe10_door.svg", svg(300, 170, rect(6, 6, 288, 158, "url(#iron)", 10, NIGHT, 3)
                                         + rect(18, 18, 264, 134, "none", 8, IRON_L, 2)))
    lock10 = code_lock("A_lock_c10", 380, 30, {"svg": safe, "box": [0, 0, 300, 170]},
                       {"x": 51, "y": 72, "dx": 66}, 20,
                       [world_item(12, 150, 86, 70), {"name": "sdoor", "x": 0, "y": 0, "art": {"svg": sdoor, "box": [0, 0, 300, 170]}}],
                       reveal=[12], numbers=True, size=54,
                       motion={"sdoor": [[1, {"scaleX": 1}], [18, {"scaleX": 0.06}]],
                               "obj_mc12": [[1, {"alpha": 0}], [6, {"alpha": 0}], [18, {"alpha": 1}]]})
    lock10["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 5)})
    # The reset control on the safe's own plate, under its dials, well clear of the calendar on its left.
    lock10["settings"]["reset"] = [150, 126]
    sbox = write("strongbox.svg", svg(300, 170, strongbox_body()))
    slid = write("strongbox_lid.svg", svg(310, 70, rect(4, 8, 302, 54, "#8c5a33", 10, OUTLINE) + rect(125, 24, 60, 14, "url(#brass)", 4)))
    board3 = {"kind": "group_board", "name": "board3", "x": 340, "y": 248, "frames": 20, "labels": {"end": 20},
              "settings": {"symbol": "A_board3", "items": [10, 11], "reveal": [13],
                           "motion": dict(lid_motion(-5, -40, 8, 10, 17),
                                          obj_mc13=[[1, {"alpha": 0}], [10, {"alpha": 0}], [19, {"alpha": 1}]])},
              "art": {"svg": sbox, "box": [0, 0, 300, 170]},
              "children": [{"name": "obj10", "x": 90, "y": 85, "art": item_art(10, 60)},
                           {"name": "obj11", "x": 210, "y": 85, "art": item_art(11, 60), "rotation": 0},
                           open_lid("strongbox_lid_open.svg", 6, 8, 288, 46),
                           world_item(13, 150, 85, 64),
                           {"name": "lid", "x": -5, "y": -40, "art": {"svg": slid, "box": [0, 0, 310, 70]}}]}
    scene("s25", bgf, [gates(lock10, ["seen_c9", "seen_c10"]), board3])

    # ---- s26: the lamp table: the oil lamp (A_board4) and the symbol drawer (A_lock_c2, item 4; opened on the
    # lantern's code, it uses the lantern up)
    bg = logwall(0, 300) + rect(0, 300, SCENE_W, 180, PLANK_L) + rect(0, 300, SCENE_W, 14, PLANK)
    # a sketch pinned to the wall: the lantern, which is where this drawer's code is shown
    bg += shadow(rect(470, 24, 200, 120, CREAM, 6), 4) + rect(470, 24, 200, 120, CREAM, 6, RIM, 2)
    bgf = scene_svg("s26.svg", bg)
    lampbase = write("lamp_base.svg", svg(220, 300, lamp_base()))
    # the oil, filling the glass font: bright amber with a shine, so a filled lamp shows at a glance
    oil = write("lamp_oil.svg", svg(120, 60, lamp_oil()))
    chimney = write("lamp_glass.svg", svg(100, 130, lamp_chimney()))
    lampglow = (f'<radialGradient id="lampglow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{GLOW}" stop-opacity="0.95"/>'
                f'<stop offset="0.45" stop-color="{GLOW}" stop-opacity="0.6"/><stop offset="1" stop-color="{GLOW}" stop-opacity="0"/>'
                f'</radialGradient>')
    flame = write("lamp_flame.svg", svg(300, 300, f'<circle cx="150" cy="156" r="150" fill="url(#lampglow)"/>'
                                        # warm light filling the chimney, which is drawn over it
                                        f'<path transform="translate(100 70)" d="{CHIMNEY}" fill="{GLOW}" fill-opacity="0.6"/>', lampglow))
    # the flame itself stands in front of the glass, so its colours stay bright through the chimney's tint
    fire = write("lamp_fire.svg", svg(60, 80, f'<g transform="translate(-80 -2)">{lamp_fire()}</g>'))
    notes_folded = write("notes.svg", svg(110, 70, folded_notes()))
    notes_open = write("notes_open.svg", svg(c11w + 20, c11h + 20, card(6, 6, c11w + 8, c11h + 8) +
                                             f'<g transform="translate(10 10)">' + clue_inline(face_code("A_lock_c11"), None, 52, 10, pad=16) + '</g>'))
    board4 = {"kind": "phased_board", "name": "board4", "x": 40, "y": 60, "frames": 119,
              "labels": {"end": 9, "end1": 79, "end2": 119},
              "settings": {"symbol": "A_board4", "phases": [
                  {"item": 12}, {"item": 13}, {"trigger": "notes", "done": ["seen_c11"], "sets": [11]}],
                  "motion": {
                      "oil": [[1, {"alpha": 0, "scaleY": 0.2}], [2, {"alpha": 0, "scaleY": 0.2}], [8, {"alpha": 1, "scaleY": 1}]],
                      "jar": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}], [5, {"alpha": 1, "rotation": -60}],
                              [8, {"alpha": 0, "rotation": -60}]],
                      "candle": [[1, {"alpha": 0, "y": 20}], [10, {"alpha": 0, "y": 20}], [30, {"alpha": 1, "y": 80}]],
                      "flame": [[1, {"alpha": 0, "scaleX": 0.2, "scaleY": 0.2}], [30, {"alpha": 0, "scaleX": 0.2, "scaleY": 0.2}],
                                [60, {"alpha": 1, "scaleX": 1, "scaleY": 1}]],
                      "fire": [[1, {"alpha": 0, "scaleX": 0.2, "scaleY": 0.2}], [30, {"alpha": 0, "scaleX": 0.2, "scaleY": 0.2}],
                               [60, {"alpha": 1, "scaleX": 1, "scaleY": 1}]],
                      "notes": [[1, {"alpha": 0, "y": 225}], [60, {"alpha": 0, "y": 225}], [66, {"alpha": 1, "y": 215}],
                                [80, {"alpha": 1, "y": 215}], [100, {"alpha": 0, "y": 180}]],
                      "sheet": [[1, {"alpha": 0, "scaleX": 0.01, "scaleY": 0.01}], [88, {"alpha": 0, "scaleX": 0.01, "scaleY": 0.01}],
                                [118, {"alpha": 1, "scaleX": SHEET_SCALE, "scaleY": SHEET_SCALE}]]}},
              "art": {"svg": lampbase, "box": [0, 0, 220, 300]},
              "children": [
                  {"name": "oil", "x": 110, "y": 150, "art": {"svg": oil, "box": [-60, -30, 120, 60]}},
                  {"name": "jar", "x": 190, "y": 60, "art": item_art(12, 60)},
                  {"name": "candle", "x": 110, "y": 96, "art": {"svg": "art/item13.svg", "box": [-24, -40, 48, 48]}},
                  {"name": "flame", "x": 110, "y": 40, "art": {"svg": flame, "box": [-150, -140, 300, 300]}},
                  {"name": "glass", "x": 60, "y": -30, "art": {"svg": chimney, "box": [0, 0, 100, 130]}},
                  {"name": "fire", "x": 110, "y": 64, "art": {"svg": fire, "box": [-30, -62, 60, 80]}},
                  {"name": "notes", "x": 195, "y": 222, "art": {"svg": notes_folded, "box": [-55, -35, 110, 70]}},
                  {"name": "sheet", "x": SHEET_AT[0] - 40, "y": SHEET_AT[1] - 60, "art": {"svg": notes_open, "box": [-(c11w + 20) / 2, -(c11h + 20) / 2, c11w + 20, c11h + 20]}}]}
    # the open sheet lies on the floor in front of the drawer, where nothing else is: clear of the bars and the
    # back button
    drawer2 = write("drawer2.svg", svg(420, 150, card(6, 6, 408, 138, "#7a4b2a") + rect(20, 20, 380, 110, "#5e3920", 10)))
    dfront = write("drawer2_front.svg", svg(420, 150, rect(6, 6, 408, 138, "#8c5a33", 10, OUTLINE) + rect(180, 110, 60, 14, "url(#brass)", 5)))
    lock2 = code_lock("A_lock_c2", 290, 190, {"svg": drawer2, "box": [0, 0, 420, 150]},
                      {"x": 70, "y": 60, "dx": 70}, 15,
                      [{"name": "drawer_inside", "from": 15, "to": 15, "art": {"rect": [20, 20, 380, 110], "fill": "#00000000"}},
                       world_item(4, 210, 75, 70), {"name": "front", "x": 0, "y": 0, "art": {"svg": dfront, "box": [0, 0, 420, 150]}}],
                      reveal=[4], uses=14,
                      motion={"front": [[1, {"y": 0, "alpha": 1}], [14, {"y": 60, "alpha": 0}], [15, {"alpha": 0, "x": -3000}]],
                              "obj_mc4": [[1, {"alpha": 0}], [6, {"alpha": 0}], [14, {"alpha": 1}]]})
    lock2["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 6)})
    # The reset control inside the drawer's face, below its last button: the column is right of the drawer
    # and the lamp's notes left of it.
    lock2["settings"]["reset"] = [388, 112]
    # Stacking: the drawer below, the lamp with its sheet above it.
    sketch = room_view("sketch", PANES_IN, 472, 26, 196, 116, lantern_sketch(True), lantern_sketch(False))
    scene("s26", bgf, [sketch, gates(lock2, ["seen_c2"]), board4])

    # ---- s44: the lantern (A_board1, the five panes; lit, it returns the lantern and shows the drawer's code)
    bg = rect(0, 0, SCENE_W, 480, "#141b2e") + lamp_glow(355, 250, 300)
    bgf = scene_svg("s44.svg", bg)
    housing = write("lantern.svg", svg(560, 360, shadow(rect(20, 60, 520, 240, IRON, 18), 6)
                                       + f'<path d="M200 40 a80 40 0 0 1 160 0" fill="none" stroke="{IRON}" stroke-width="10"/>'
                                       + rect(20, 40, 520, 36, "url(#iron)", 10, NIGHT, 2)
                                       + rect(40, 76, 480, 200, "#2a2f38", 6)
                                       # each slot the size of its pane, so a pane fills it
                                       + "".join(rect(52 + i * 94, 120, 88, 112, "#10141c", 6, IRON_L, 3) for i in range(5))
                                       + rect(20, 276, 520, 40, "url(#iron)", 10, NIGHT, 2)))
    light = write("lantern_light.svg", svg(480, 200, f'<rect x="0" y="0" width="480" height="200" rx="20" fill="{GLOW}" opacity="0.5" filter="url(#blur6)"/>'))
    parts = [{"name": f"obj{n}", "x": 96 + (n - 5) * 94, "y": 176, "art": item_art(n, 120)} for n in range(5, 10)]
    board1 = {"kind": "group_board", "name": "board1", "x": 75, "y": 60, "frames": 15, "labels": {"end": 15},
              "settings": {"symbol": "A_board1", "items": [5, 6, 7, 8, 9], "returns": 14, "sets": [2],
                           "motion": {"light": [[1, {"alpha": 0}], [2, {"alpha": 0}], [14, {"alpha": 1}]],
                                      "hint": [[1, {"alpha": 1}], [2, {"alpha": 1}], [8, {"alpha": 0}]],
                                      "hint_lit": [[1, {"alpha": 0}], [8, {"alpha": 0}], [15, {"alpha": 1}]]}},
              "art": {"svg": housing, "box": [0, 0, 560, 360]},
              "children": [{"name": "light", "x": 40, "y": 76, "art": {"svg": light, "box": [0, 0, 480, 200]}}] + parts}
    # The title over the lantern says what to do until the panes are in, then what the lit lantern tells: the
    # board's own frames switch them, so the words are true on every visit.
    for name, words in (("hint", "Drop in the five coloured panes: each finds its own frame"),
                        ("hint_lit", "The panes glow: left to right, they are a code")):
        board1["children"].append(dict(label_text(name, words, [20, 16, 600, 30]), x=-75, y=-60))
    scene("s44", bgf, [board1])


# Where the lamp's open sheet (the front door's code) comes to rest in s26, and its size there.
SHEET_AT = (553, 372)
SHEET_SCALE = 0.56

# The lamp's glass chimney, in its own 100 x 130 box.
CHIMNEY = "M30 126 C10 90 20 60 36 40 L36 6 h28 v34 C80 60 90 90 70 126 z"


# The flags of the five panes fitted into the lantern.
PANES_IN = [f"h{n}" for n in PANES]


def lantern_sketch(done):
    """The sketch of the lantern above the lamp table (s26), in the scene's coordinates: its five frames empty with
    a question mark, or, once the lantern holds its panes, filled as the lantern is, with a tick."""
    out = rect(500, 50, 140, 60, "none", 6, OUTLINE, 3)
    out += f'<path d="M540 50 a30 16 0 0 1 60 0" fill="none" stroke="{OUTLINE}" stroke-width="3"/>'
    for i, n in enumerate(sorted(PANES)):
        sym, colour = PANES[n]
        if done:
            out += rect(508 + i * 26, 58, 20, 44, colour, 3, OUTLINE, 2) + sym_at(sym, 518 + i * 26, 80, 15, WHITE)
        else:
            out += rect(508 + i * 26, 58, 20, 44, "none", 3, OUTLINE, 2)
    return out + (text("\u2713", 570, 136, 20, TEAL_E) if done else text("?", 570, 134, 18, OUTLINE))


def wall_pieces(dice, c1w):
    """The wall by the table (s15): the painting with the shape box's code (clue 1), the carved plank (clue 5)."""
    out = frame_picture(40, 40, 320, 330, painting_lake(52, 52, 296, 160))
    out += f'<g transform="translate(62 226) scale({276 / c1w:.3f})">' + clue_inline(face_code("A_lock_c1"), None, 64, 14) + '</g>'
    out += (raised(400, 150, 290, 90, PLANK_L, 10) + '<g transform="translate(410 168) scale(0.6)">'
            + code_row(dice, 0, 0, 46, 8, {2, 3}, card="#d9b98a") + '</g>')
    return out


def shape_box(state):
    """The shape box of s14 in the close-up's coordinates: "shut", "open" (with the leaf pane) or "emptied"."""
    out = ('<g transform="translate(175 130)">' + card(6, 60, 348, 134, "#7a4b2a") + rect(24, 78, 312, 98, "#5e3920", 8)
           + '</g>')
    if state == "shut":
        out += ('<g transform="translate(170 150)">' + shadow(rect(4, 10, 362, 50, "#8c5a33", 10), 3)
                + rect(4, 10, 362, 50, "#8c5a33", 10, OUTLINE) + rect(150, 26, 70, 14, "url(#brass)", 4) + '</g>')
    else:
        # the open lid as the close-up's lidopen draws it, meeting the box's top edge
        out += rect(185, 140, 340, 50, "#6e4527", 10, OUTLINE) + rect(197, 148, 316, 32, "none", 8, "#8c5a33", 3)
    # open, the buttons stand on the code that opened the box, as they do up close
    out += buttons("A_lock_c1", 250, 258, 52, 70, faces=None if state == "shut" else face_code("A_lock_c1"))
    if state == "open":
        # the pane standing in the open box, kept within the lid and the box, which the emptied box covers whole
        out += ('<clipPath id="boxpane"><rect x="181" y="140" width="348" height="184"/></clipPath>'
                '<g clip-path="url(#boxpane)">' + item_at(5, 355, 170, 70) + '</g>')
    return out


def oven_door():
    """The stove's oven door (A_door1), in its own 360 x 210 box: a brass pull bar standing out from it."""
    return (shadow(rect(6, 6, 348, 190, IRON, 14), 4)
            + rect(6, 6, 348, 190, "url(#iron)", 14, NIGHT, 3)
            + rect(28, 70, 304, 108, "none", 10, IRON_L, 3)
            + rect(34, 76, 292, 96, "#ffffff", 8, extra='opacity="0.05"')
            + rect(60, 180, 40, 14, IRON_L, 3, NIGHT, 1.5) + rect(260, 180, 40, 14, IRON_L, 3, NIGHT, 1.5)
            + shadow(rect(80, 26, 200, 22, AMBER_E, 11), 5, 0.6)
            + rect(92, 38, 16, 24, IRON_L, 3, NIGHT, 1.5) + rect(252, 38, 16, 24, IRON_L, 3, NIGHT, 1.5)
            + rect(80, 24, 200, 22, "url(#brass)", 11, AMBER_E, 2.5)
            + rect(92, 28, 176, 5, WHITE, 2.5, extra='opacity="0.45"'))


def oven_inside(key):
    """The open oven in the door's box: dark, the door folded down at its foot, the brass key while it lies there."""
    out = (rect(0, 0, 360, 210, "#1a1412") + '<g transform="translate(0 210) scale(1 0.12) translate(0 -210)">'
           + oven_door() + '</g>')
    return out + (item_at(1, 180, 120, 80) if key else "")


# The height of the tap box's pads, between their icons and their tap counts.
TAP_PAD_Y = 94


def tap_box(state):
    """The window seat's tap box (A_count_c3) in its 440 x 170 box: "shut" (icons over pads), "solved" (the gear)
    or "emptied"."""
    out = card(6, 6, 428, 158, "#8c5a33") + rect(22, 22, 396, 126, "#5e3920", 10)
    if state == "shut":
        for k, icon in enumerate(COUNT_ICONS):
            out += sym_at(icon, 70 + k * 100, 42, 36, INK) + circle(70 + k * 100, TAP_PAD_Y, 25, TEAL, TEAL_E, 3)
    elif state == "solved":
        out += item_at(10, 220, 88, 80)
    return out


def cupboard_open():
    """The cupboard of s2 opened by its dice lock (s24): dark shelves, the doors folded back, the note on a shelf."""
    return (rect(530, 90, 130, 262, PLANK_D, 8, OUTLINE) + rect(536, 98, 118, 248, "#2a1a0f", 4)
            + rect(536, 160, 118, 6, PLANK, 2) + rect(536, 246, 118, 6, PLANK, 2)
            + rect(530, 96, 7, 250, PLANK_L, 2) + rect(653, 96, 7, 250, PLANK_L, 2)
            + small(576, 214, 0.25, note9(), 0, 110))


def note9():
    """The note locked in the cupboard, in its 160 x 110 box: the desk lock's first two numbers (clue 9)."""
    nums = FACES["A_lock_c10"]
    code = [nums[t - 1] for t in TARGETS["A_lock_c10"]]
    return (shadow(rect(6, 6, 148, 96, CREAM, 6), 3) + rect(6, 6, 148, 96, CREAM, 6, RIM)
            + '<g transform="translate(11 36)">' + code_row(code, 0, 0, 30, 6, {0, 1}, numbers=True) + '</g>')


def safe_small(oil):
    """The desk's iron safe (A_lock_c10) as the room sees it: shut (None), open with the oil can, or emptied."""
    if oil is None:
        return raised(480, 226, 70, 38, IRON_L, 5) + buttons("A_lock_c10", 492, 242, 12, 15.5)
    out = raised(480, 226, 70, 38, "#2a2f38", 5) + rect(480, 226, 6, 38, IRON_L, 2)
    return out + (item_at(12, 516, 244, 24) if oil else "")


def strongbox_body():
    """The strongbox (A_board3) in its 300 x 170 box: two sockets, for the gear and the iron key."""
    return (card(6, 6, 288, 158, "#7a4b2a") + rect(24, 24, 252, 122, "#5e3920", 10)
            + socket_gear(90, 85) + socket_key(210, 85, 60))


def strongbox(gear, key, opened, candle):
    """The strongbox as the room sees it, in the box's coordinates: its lid shut or open, the parts placed."""
    out = strongbox_body()
    if gear:
        out += item_at(10, 90, 85, 60)
    if key:
        out += item_at(11, 210, 85, 60)
    if opened:
        out += rect(10, -38, 280, 46, "#6e4527", 10, OUTLINE)
        if candle:
            out += item_at(13, 150, 85, 64)
    else:
        out += rect(-1, -32, 302, 54, "#8c5a33", 10, OUTLINE) + rect(120, -16, 60, 14, "url(#brass)", 4)
    return out


def drawer_open(tile):
    """The lamp table's drawer (A_lock_c2) opened, with the six-sided tile while it lies there."""
    return rect(621, 314, 78, 32, "#1c120b", 4, OUTLINE, 1) + (item_at(4, 660, 330, 24) if tile else "")


# How far left of their own coordinates the loft's desk and what stands on it are drawn; where the loft's lamp
# (in the lamp's 220 x 300 box) stands and its scale: on the lamp table, left of its middle, leaving the table top
# on its right for the notes, as up close.
DESK_DX = -20
LAMP_X = 648
LAMP_AT = (LAMP_X - 110 * 0.15, 300 - 290 * 0.15, 0.15)


def desk(body):
    """`body`, drawn in the desk's own coordinates, where the loft has the desk."""
    return f'<g transform="translate({DESK_DX} 0)">{body}</g>'



def lamp_base():
    return (shadow(f'<path d="M40 290 h140 l-20 -30 h-100 z"/>', 4)
            + f'<path d="M40 290 h140 l-20 -30 h-100 z" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
            + rect(96, 170, 28, 92, "url(#brass)", 6, AMBER_E)
            + f'<ellipse cx="110" cy="150" rx="64" ry="36" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
            # the glass font, dark while it is empty
            + f'<ellipse cx="110" cy="152" rx="54" ry="27" fill="#2a2f38" stroke="{AMBER_E}" stroke-width="2"/>'
            + f'<path d="M72 142 a40 16 0 0 1 30 -12" stroke="{WHITE}" stroke-opacity="0.5" stroke-width="3" '
              f'fill="none" stroke-linecap="round"/>'
            + rect(92, 96, 36, 30, "url(#iron)", 4))


def lamp_oil():
    return (f'<ellipse cx="60" cy="32" rx="52" ry="25" fill="{AMBER}" stroke="{AMBER_E}" stroke-width="2"/>'
            f'<ellipse cx="60" cy="24" rx="44" ry="9" fill="{AMBER_L}"/>'
            f'<path d="M24 34 a36 14 0 0 0 24 14" stroke="{WHITE}" stroke-opacity="0.6" stroke-width="3" '
            f'fill="none" stroke-linecap="round"/>')


def lamp_chimney():
    """The lamp's glass chimney in its 100 x 130 box: tinted glass with a shine, a rolled rim and a brass collar."""
    return (f'<path d="{CHIMNEY}" fill="#cfe2ec" fill-opacity="0.42" stroke="#6f8a9e" stroke-width="3"/>'
            f'<path d="M32 116 C20 92 24 68 40 48 L40 12" stroke="{WHITE}" stroke-opacity="0.75" stroke-width="4" '
            f'fill="none" stroke-linecap="round"/>'
            f'<path d="M64 44 C74 60 80 84 70 112" stroke="{WHITE}" stroke-opacity="0.35" stroke-width="3" '
            f'fill="none" stroke-linecap="round"/>'
            + rect(32, 2, 36, 8, "#dfe9f0", 4, "#6f8a9e", 2)
            + rect(24, 118, 52, 11, "url(#brass)", 4, AMBER_E, 2))


def lamp(oiled, lit):
    """The oil lamp (A_board4) in its 220 x 300 box as the room sees it: empty, filled, burning. Lit, the chimney
    glows and the flame stands in front of it, drawn half as large again so that it reads as a flame at room size."""
    out = lamp_base()
    if oiled:
        out += '<g transform="translate(50 120)">' + lamp_oil() + '</g>'
    if lit:
        out += f'<path transform="translate(60 -30)" d="{CHIMNEY}" fill="{GLOW}" fill-opacity="0.8"/>'
    out += '<g transform="translate(60 -30)">' + lamp_chimney() + '</g>'
    if lit:
        out += '<g transform="translate(110 64) scale(1.5) translate(-110 -64)">' + lamp_fire() + '</g>'
    return out


def lamp_fire():
    """The lamp's flame, in the lamp's coordinates: its tip at (110, 10), its foot on the wick at (110, 64)."""
    return (f'<path d="M110 10 c16 18 16 40 0 54 c-16 -14 -16 -36 0 -54 z" fill="#f08a24"/>'
            f'<path d="M110 22 c11 13 11 30 0 42 c-11 -11 -11 -29 0 -42 z" fill="{AMBER_L}"/>'
            f'<path d="M110 36 c6 8 6 18 0 26 c-6 -7 -6 -18 0 -26 z" fill="{WHITE}"/>')


def folded_notes():
    """The folded notes by the lamp, in their 110 x 70 box: a written sheet with a turned-down corner."""
    return (shadow(rect(5, 5, 100, 60, CREAM, 4), 3)
            + f'<path d="M9 5 h76 l20 20 v36 a4 4 0 0 1 -4 4 h-92 a4 4 0 0 1 -4 -4 v-52 a4 4 0 0 1 4 -4 z" '
              f'fill="{CREAM}" stroke="{RIM}" stroke-width="2"/>'
            + f'<path d="M85 5 v20 h20 z" fill="{CREAM_S}" stroke="{RIM}" stroke-width="2" stroke-linejoin="round"/>'
            + "".join(f'<line x1="16" y1="{y}" x2="{x2}" y2="{y}" stroke="{INK}" stroke-opacity="0.55" '
                      f'stroke-width="3" stroke-linecap="round"/>'
                      for y, x2 in ((22, 72), (34, 94), (46, 94), (56, 70))))


def lamp_light():
    """The lit lamp's warm light on the wall behind it."""
    return lamp_glow(LAMP_X, 264, 38)


def frost_row(symbols, shown, cell=46, gap=8):
    """The dice drawn in frost on the glass: white, no cards."""
    out = ""
    for i, s in enumerate(symbols):
        cx = i * (cell + gap)
        out += rect(cx, 0, cell, cell, "none", cell * 0.18, WHITE, 3, 'stroke-opacity="0.85"')
        if i in shown:
            out += sym_at(s, cx + cell / 2, cell / 2, cell * 0.8, WHITE)
        else:
            out += text("?", cx + cell / 2, cell * 0.7, cell * 0.55, WHITE, extra_opacity=0.6)
    return out


def socket_gear(cx, cy):
    return poly(star_points(cx, cy, 30, 22, 8, -90), "#2a1a0f", OUTLINE)


def socket_key(cx, cy, size):
    """The recess of a key drawn `size` wide at (cx, cy): the key's bow and shaft (item_svg), a little larger."""
    f = size / 60
    return (circle(cx - 12 * f, cy, 14 * f, "#2a1a0f", OUTLINE)
            + rect(cx - 3 * f, cy - 6 * f, 29 * f, 12 * f, "#2a1a0f", 2, OUTLINE))


def open_lid(file, x, hinge_y, width, height):
    """A lid swung open on its back hinge: its inside face standing on the box's top edge at `hinge_y`, drawn
    upwards from the hinge (the node's origin), hidden until the opening shows it. Goes with `lid_motion`."""
    art = write(file, svg(width, height, shadow(rect(4, 4, width - 8, height - 6, "#5e3920", 10), 3)
                          + rect(4, 4, width - 8, height - 6, "#6e4527", 10, OUTLINE)
                          + rect(16, 12, width - 32, height - 24, "none", 8, "#8c5a33", 3)))
    return {"name": "lidopen", "x": x, "y": hinge_y, "alpha": 0, "art": {"svg": art, "box": [0, -height, width, height]}}


def lid_motion(closed_x, closed_y, lift, turn, shown):
    """The closed lid rises a little and gives way, by frame `turn`, to its open face, whole by frame `shown`; once
    gone it is put aside, since a clip at opacity 0 still takes the taps meant for the prize below it."""
    return {"lid": [[1, {"x": closed_x, "y": closed_y, "alpha": 1}], [turn - 3, {"x": closed_x, "y": closed_y - lift, "alpha": 1}],
                    [turn, {"x": closed_x, "y": closed_y - lift * 1.5, "alpha": 0}],
                    [turn + 1, {"x": -3000, "y": closed_y - lift * 1.5, "alpha": 0}]],
            "lidopen": [[1, {"alpha": 0, "scaleY": 0.1}], [turn - 3, {"alpha": 0, "scaleY": 0.1}], [shown, {"alpha": 1, "scaleY": 1}]]}


def trunk_parts(scale, big=False):
    """The trunk: A_board2 in s16 (big) and its copy in the room (small). Parts obj1..obj4 sit in its sockets."""
    w, h = 520, 300
    body = write("trunk.svg", svg(w, h, shadow(rect(10, 90, 500, 200, "#7a4b2a", 16), 6)
                                  + rect(10, 90, 500, 200, "#7a4b2a", 16, OUTLINE)
                                  + rect(10, 150, 500, 18, "url(#iron)", 4) + rect(10, 250, 500, 18, "url(#iron)", 4)
                                  + rect(24, 104, 472, 170, "none", 12, RIM_D, 3)
                                  + socket_key(110, 200, 76)
                                  + circle(220, 210, 36, "#2a1a0f", OUTLINE)
                                  + rect(300, 172, 76, 76, "#2a1a0f", 6, OUTLINE)
                                  + poly([(440 + 40 * math.cos(math.radians(a)), 210 + 40 * math.sin(math.radians(a)))
                                          for a in range(0, 360, 60)], "#2a1a0f", OUTLINE)))
    tap_clue = write("tapclue.svg", svg(480, 230, card(6, 6, 468, 218) + count_rows(COUNT_ICONS, COUNT_TARGETS, 40, 36)))
    lid = write("trunk_lid.svg", svg(w, 110, shadow(rect(6, 10, 508, 90, "#8c5a33", 30), 4)
                                     + rect(6, 10, 508, 90, "#8c5a33", 30, OUTLINE) + rect(6, 60, 508, 16, "url(#iron)", 4)
                                     + rect(230, 70, 60, 30, "url(#brass)", 6, AMBER_E)))
    parts = [{"name": "obj1", "x": 110, "y": 200, "art": item_art(1, 76)},
             {"name": "obj2", "x": 220, "y": 210, "art": item_art(2, 86)},
             {"name": "obj3", "x": 338, "y": 210, "art": item_art(3, 88)},
             {"name": "obj4", "x": 440, "y": 210, "art": item_art(4, 92)}]
    settings = {"items": [1, 2, 3, 4], "sets": [3],
                "motion": dict(lid_motion(0, 8, 8, 11, 18),
                               clue=[[1, {"alpha": 0}], [12, {"alpha": 0}], [19, {"alpha": 1}]])}
    if big:
        settings.update({"symbol": "A_board2"})
        name, x, y = "board2", 147, 150
        scale = 0.8
    else:
        settings.update({"symbol": "A_board2_copy"})
        name, x, y = "board2_copy", 345, 262
    return {"kind": "group_board", "name": name, "x": x, "y": y, "scale": scale, "frames": 20, "labels": {"end": 20},
            "settings": settings, "art": {"svg": body, "box": [0, 0, w, h]},
            "children": parts + [open_lid("trunk_lid_open.svg", 10, 92, 500, 60),
                                 {"name": "clue", "x": 20, "y": -175, "art": {"svg": tap_clue, "box": [0, 0, 480, 230]}},
                                 {"name": "lid", "x": 0, "y": 8, "art": {"svg": lid, "box": [0, 0, w, 110]}}]}


# The hint pages: per scene, what to look at first, then the answer.
HINTS = [
    ("s1", "The main room", [
        "Take the round tile lying on the rug.",
        "Look closer at the table, the wall by the table, the chest on the floor and the front door.",
        "The arrows at the edges lead to the room with the stove and to the room with the bed.",
    ]),
    ("s2", "The room with the stove", [
        "Take the teal pane by the stove.",
        "The stove, the window seat and the cupboard can all be looked at closer.",
    ]),
    ("s3", "The room with the bed", [
        "Take the iron key lying on the bed.",
        "Look closer at the bookshelf, the desk and the little lamp table.",
    ]),
    ("s14", "The shape box", [
        "Take the blue pane on the table.",
        "Look at the painting on the wall by the table first: it shows the four shapes of this box, left to right.",
        "Each tap moves a button one shape on and never back: square, triangle, diamond, circle. The round arrow turns them all back.",
    ]),
    ("s15", "The wall", [
        "The painting shows the code of the shape box on the table.",
        "The carved plank holds a part of the cupboard's dice code; tap it to look closer.",
    ]),
    ("s13", "The painting", [
        "The painting shows four shapes, left to right.",
        "They are the code of the shape box on the table below it.",
    ]),
    ("s17", "The carved plank", [
        "Its two dice are the second pair of the code of the cupboard by the stove.",
        "The other pairs are on the stove tile, the frosted window and the card on the bookshelf.",
    ]),
    ("s19", "The stove tile", [
        "Its two dice are the first pair of the code of the cupboard by the stove.",
    ]),
    ("s21", "The frosted pane", [
        "Its two dice are the third pair of the code of the cupboard by the stove.",
    ]),
    ("s23", "The card on the shelf", [
        "Its two dice are the last pair of the code of the cupboard by the stove.",
    ]),
    ("s27", "The note from the cupboard", [
        "It gives the first two numbers of the desk's number lock.",
        "The calendar on the desk gives the last two: 2 7 5 10.",
    ]),
    ("s22", "The bookshelf", [
        "Take the purple pane on the shelf.",
        "The card on the shelf holds the last two dice of the cupboard's code; tap it to look closer.",
    ]),
    ("s44", "The lantern", [
        "Drag the five coloured panes onto the lantern, one by one: each finds its own frame.",
        "Once lit, the lantern goes into your inventory: tap it there to look at it again.",
        "The order of its panes is the code of the symbol drawer on the little lamp table by the desk.",
    ]),
    ("s26", "The lamp table", [
        "Fit the five panes into the lantern first: the order of its panes is this drawer's code.",
        "Leaf, moon, sun, star, drop.",
        "Drag the oil, then the candle onto the lamp.",
        "When it burns, tap the folded notes: they show the code of the front door.",
    ]),
    ("s16", "The chest", [
        "The chest takes the brass key and three tiles: round, square and hexagon.",
        "The hexagon tile is in the symbol drawer on the little lamp table.",
        "Open, its lid shows how many times to tap each pad of the window seat box.",
    ]),
    ("s18", "The stove", [
        "Tap the oven door to open it and take the brass key.",
        "Take the yellow pane on the wall beside the chimney.",
        "The painted tile holds the first two dice of the cupboard's code.",
    ]),
    ("s20", "The window seat", [
        "Take the square tile.",
        "Look first at the lid of the chest on the floor of the main room: once it is open, it shows how many times to tap each pad.",
        "Fish 5, pine 6, snowflake 7, leaf 9. One tap too many spoils the count: leave and come back.",
        "The frost on the window holds two dice of the cupboard's code.",
    ]),
    ("s24", "The cupboard", [
        "Look at the four clues first, two dice each: the stove tile, the carved plank by the table, the frosted window and the card on the bookshelf.",
        "Then enter them together: 3 3 3 5 2 4 4 4.",
        "Open, the cupboard holds a note: tap it.",
    ]),
    ("s25", "The desk", [
        "Look at the calendar first: it gives the last two numbers. The first two are on a note locked in the cupboard by the stove: open its dice lock and read the note.",
        "Then enter them: 2 7 5 10.",
        "The strongbox takes the gear and the iron key.",
    ]),
    ("s12", "The front door", [
        "Light the lamp on the little lamp table and tap its folded notes first: they hold the code.",
        "Snowflake, drop, leaf, star, fish, moon, sun, pine.",
    ]),
]


# What the column's tip calls each item, and what each receptacle says to a refused drop and to a tap while it
# waits for its item (refused, needs).
ITEM_NAMES = {
    1: "Brass key", 2: "Round tile", 3: "Square tile", 4: "Six-sided tile", 5: "Green pane (leaf)",
    6: "Blue pane (moon)", 7: "Yellow pane (sun)", 8: "Purple pane (star)", 9: "Teal pane (drop)", 10: "Gear",
    11: "Iron key", 12: "Oil can", 13: "Candle", 14: "Lantern"
}
CAPTIONS = {
    "board1": ("Only glass panes fit the lantern.", "The lantern's frames wait for coloured glass."),
    "board2": ("That fits none of the trunk's hollows.", "The trunk's hollows wait for what fits them."),
    "board3": ("The strongbox takes a gear and a key.", "The strongbox waits for a gear and a key."),
    "board4": ("That is no use to the lamp.", "The oil lamp stands cold, waiting to be lit."),
    "drawer_inside": (None, "The lantern's code opened it: its work is done."),
}


def make():
    build()
    settings = {
        "title": "The lakeside cabin",
        "music": "cabin",
        "totalObject": 14,
        "names": authoring.names(ITEM_NAMES),
        "captions": authoring.captions(CAPTIONS),
        "items": authoring.column(item_art, 14),
        "groups": authoring.groups(("bull", 5, 9, 5), ("cull", 1, 4, 4), ("dull", 10, 11, 2)),
        "closeUps": [{"item": 14, "hide": True, "window": "s44"},
                     {"items": [5, 9], "when": {"group": "bull", "count": 5}, "hide": False, "window": "s44"}],
        "drops": [
            {"scene": "s44", "group": "bull", "when": {"group": "bull", "count": 5}, "target": "board1", "frame": 1,
             "effect": {"part": True, "clearOnComplete": True}},
            authoring.group_drop("s16", "cull", "board2"),
            authoring.group_drop("s25", "dull", "board3"),
            authoring.drop("s26", 12, "board4"),
            authoring.drop("s26", 13, "board4", 9),
        ],
        "clues": authoring.clues(CLUES),
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
