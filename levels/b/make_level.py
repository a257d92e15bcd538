#!/usr/bin/env python3
"""Writes Level B, "The lighthouse": level-2.json, hints-2.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how).

Rooms: s1 the rocks at the foot of the tower, s2 the keeper's room, s3 the store room, s4 the watch room, s5 the
gallery round the lamp, s6 the boathouse. Zoom scenes:
  s12 the rope coil (key)         s13 the ship's clock (board1, leaf)   s14 the telescope (board2, clue 3)
  s15 the sea chest (lock c3)     s16 the cupboard (door1, clue 1)      s17 the mantel shelf (crank)
  s18 the gull sign (clue 4)      s19 the fishing net (clue 5)          s20 the sampler (clue 6)
  s21 the shell shelf (clue 7)    s22 the trap hatch (board3)           s23 the tool locker (door2)
  s24 the winch (board4)          s25 the signal desk (count c7)        s26 the flag locker (board5)
  s27 the red glass               s28 the wall cabinet (door3)          s29 the green glass
  s30 s31 s32 the signal lamps    s33 the flag mast (board9, clue 11)   s34 the lamp's dials (lock c11)
  s35 the crow's nest (board10, reached only by `nest`)                 s36 the blue glass
  s37 the flower pot (plant)      s38 the vase (board11, clue 14)       s39 the key box (lock c14)
  s40 the sea gate (the finale)
Inner windows: s44 the signal box (item 17), s45 the tin (item 3), s46 the strongbox (item 16).
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import authoring  # noqa: E402
from authoring import (SCENE_W, AMBER, AMBER_E, CORAL, CORAL_E, CREAM, CREAM_S, GLOW, INK, IRON, IRON_L, NIGHT, OUTLINE,  # noqa: E402
                       RIM, RIM_D, TEAL, TEAL_L, WHITE, appear, arrow, card, circle, code_row, count_rows,
                       fade_away, frame_picture, item_art, lamp_glow, linear, poly, raised, rect, shadow,
                       sym_at, text, widget, world_item, zoom)

# The lighthouse: whitewashed stone, sea blues, the tower's red, painted blue wood and weathered planks.
WASH, WASH_D, WASH_S = "#ece6d6", "#d4ccb8", "#b8ae96"
SEA, SEA_D, SEA_L = "#2f6f8f", "#1f4e68", "#5b9cbc"
RED, RED_D = "#c8463a", "#8f2e26"
BLUE, BLUE_D, BLUE_L = "#3b6e8f", "#2a5069", "#5a8db0"
DECK, DECK_D, DECK_L = "#9b7a55", "#6e5238", "#b8966c"
ROCK, ROCK_D, ROCK_L = "#6f7479", "#4a4f54", "#9095a0"
GREEN, GREEN_D = "#4f8a4c", "#33602f"
STEEL = "#9aa3b0"
ROPE, ROPE_D = "#e3cc96", "#a2814c"
LAMP_COLOURS = {9: ("#d8433a", "#f08a80", "red"), 10: ("#3f9d55", "#86d49a", "green"), 11: ("#3b6fd0", "#8fb4f2", "blue")}
BELL_SCALE = {12: 0.7, 13: 0.85, 14: 1.0}  # the three bells, small to large
FLOWERS = {19: "#e2574c", 20: "#f2c23d", 21: "#f4f1ea", 22: "#9b62c8"}

HOUSE_DEFS = (linear("wash", [(0, WASH_S), (0.18, WASH), (0.82, WASH), (1, WASH_S)], x2=1, y2=0)
              + linear("deck", [(0, DECK_L), (1, DECK_D)])
              + linear("sky", [(0, "#7fb6d6"), (1, "#d9eef4")])
              + linear("sea", [(0, SEA_L), (1, SEA_D)])
              + linear("bluewood", [(0, BLUE_L), (1, BLUE_D)]))

# ---------------------------------------------------------------- lock faces and clue codes

FACES = {
    "B_lock_c3": ["anchor", "wave", "shell", "star", "fish"],
    "B_lock_c11": [str(n) for n in range(1, 13)],
    "B_lock_c13": ["anchor", "wave", "shell", "bell", "gull", "key", "fish", "star"],
    "B_lock_c14": ["sun", "moon", "star", "drop", "leaf"],
}
TARGETS = {"B_lock_c3": [4, 1, 2, 3], "B_lock_c11": [10, 9, 5], "B_lock_c13": [4, 3, 7, 8], "B_lock_c14": [5, 3, 2, 4]}
COUNT_C1 = ([5, 4, 2, 1], ["anchor", "wave", "bell", "sun"])
COUNT_C7 = ([5, 7, 2, 4], ["gull", "fish", "star", "shell"])
# The signal lamps: the number each shows when lit, and the order of the flags names the dial it sets.
LAMP_NUMBER = {9: 10, 10: 9, 11: 5}
FLAG_ORDER = [9, 10, 11]
assert [LAMP_NUMBER[n] for n in FLAG_ORDER] == TARGETS["B_lock_c11"]

# Scene labels and their frames of the game clip; the clue scenes of clues 4 to 7 stand on frames 39 to 42.
LABELS = {"s1": 16, "s2": 17, "s3": 18, "s4": 19, "s5": 20, "s6": 21,
          "s12": 34, "s13": 35, "s14": 36, "s15": 37, "s16": 38, "s18": 39, "s19": 40, "s20": 41, "s21": 42}
for _n, _f in zip([17] + list(range(22, 41)), range(43, 63)):
    LABELS[f"s{_n}"] = _f
LABELS.update({"s44": 79, "s45": 80, "s46": 81})
# The rooms show the things to count as their close-ups do, so entering either marks the clue.
CLUES = {16: [4], 17: [5], 18: [6], 19: [7], 39: [4], 40: [5], 41: [6], 42: [7], 81: [13]}

level = authoring.Level("B", 2, LABELS, FACES, TARGETS, HOUSE_DEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, holder, face_code, opened_view = level.code_lock, level.holder, level.face_code, level.opened_view


def board(kind, name, x, y, frames, settings, art=None, children=(), **kw):
    """A receptacle of Level B: its symbol is "B_" and its instance name unless the settings name another."""
    return widget(kind, name, x, y, frames, dict({"symbol": "B_" + name}, **settings), art, children, **kw)


def door(n, x, y, frames, look, children, **settings):
    """`B_doorN`, opened by one tap."""
    symbol = f"B_door{n}"
    return widget("door_clip", symbol, x, y, frames, dict({"symbol": symbol, "door": n}, **settings), look, children)


def art(file, w, h, x=0, y=0):
    return {"svg": file, "box": [x, y, w, h]}


# ---------------------------------------------------------------- the lighthouse's pieces


def wall(y1=480):
    """The tower's curved whitewashed wall, with faint courses of stone."""
    out = rect(0, 0, SCENE_W, y1, "url(#wash)")
    for i, y in enumerate(range(40, y1, 48)):
        out += f'<line x1="0" y1="{y}" x2="710" y2="{y}" stroke="{WASH_S}" stroke-width="1.5" opacity="0.45"/>'
        for x in range(60 + (i % 2) * 55, SCENE_W, 110):
            out += f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 48}" stroke="{WASH_S}" stroke-width="1.2" opacity="0.3"/>'
    return out


def floor(y=360):
    out = rect(0, y, SCENE_W, 480 - y, "url(#deck)")
    for i in range(1, 5):
        yy = y + (480 - y) * (i / 5) ** 0.8
        out += f'<line x1="0" y1="{yy:.0f}" x2="710" y2="{yy:.0f}" stroke="{DECK_D}" stroke-width="2" opacity="0.6"/>'
    return out + rect(0, y - 6, SCENE_W, 10, BLUE_D)


def sea_view(x, y, w, h, clip_id):
    """Sky, sea and a far headland, clipped to a window."""
    inner = (rect(x, y, w, h, "url(#sky)") + rect(x, y + h * 0.58, w, h * 0.42, "url(#sea)")
             + poly([(x + w * 0.55, y + h * 0.58), (x + w * 0.7, y + h * 0.45), (x + w * 0.95, y + h * 0.58)], "#6d8c7a")
             + circle(x + w * 0.25, y + h * 0.25, min(w, h) * 0.08, "#fff6d8"))
    for i in range(3):
        yy = y + h * (0.68 + 0.1 * i)
        inner += (f'<path d="M{x} {yy:.1f} q {w / 12:.1f} -6 {w / 6:.1f} 0 t {w / 6:.1f} 0 t {w / 6:.1f} 0 t {w / 6:.1f} 0 '
                  f't {w / 6:.1f} 0 t {w / 6:.1f} 0" fill="none" stroke="{WHITE}" stroke-opacity="0.5" stroke-width="2"/>')
    return (f'<clipPath id="{clip_id}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{min(w, h) / 2 if w == h else 8}"/>'
            f'</clipPath><g clip-path="url(#{clip_id})">{inner}</g>')


def porthole(cx, cy, r, cid):
    return (shadow(circle(cx, cy, r + 10, IRON), 4) + sea_view(cx - r, cy - r, 2 * r, 2 * r, cid)
            + circle(cx, cy, r + 5, "none", "url(#brass)", 12) + circle(cx, cy, r, "none", AMBER_E, 2))


def window_arch(x, y, w, h, cid):
    inner = sea_view(x, y, w, h, cid)
    return (shadow(rect(x - 12, y - 12, w + 24, h + 24, BLUE_D, 10), 5) + rect(x - 12, y - 12, w + 24, h + 24, "url(#bluewood)", 10)
            + inner + f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{BLUE_D}" stroke-width="6"/>'
            + f'<line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="{BLUE_D}" stroke-width="6"/>')


def stairs(x, y, up=True):
    """The spiral stair going up (or down) at the edge of a room."""
    out = ""
    for i in range(6):
        yy = y - i * 26 if up else y + i * 18
        out += raised(x + (i % 2) * 6, yy, 100 - i * 6, 18, DECK_L if i % 2 else DECK, 4)
    return out + rect(x + 96, y - 170 if up else y, 8, 180, IRON, 3)


def shelf(x, y, w):
    return shadow(rect(x, y, w, 14, DECK, 3), 4) + rect(x, y, w, 14, DECK, 3, DECK_D) + \
        rect(x + 14, y + 14, 8, 24, DECK_D, 2) + rect(x + w - 22, y + 14, 8, 24, DECK_D, 2)


def tabletop(y=300):
    """A close view of a table: the wall behind, the top in front."""
    return wall(y) + rect(0, y, SCENE_W, 480 - y, DECK) + rect(0, y, SCENE_W, 16, DECK_L) + "".join(
        f'<line x1="0" y1="{yy}" x2="710" y2="{yy}" stroke="{DECK_D}" stroke-width="2" opacity="0.5"/>'
        for yy in range(y + 50, 480, 50))


def planks(y1=480):
    """The boathouse's weathered board wall."""
    out = rect(0, 0, SCENE_W, y1, "#7d6a55")
    for x in range(0, SCENE_W, 58):
        out += rect(x + 2, 0, 54, y1, "#8c785f" if (x // 58) % 2 else "#857158", 3)
        out += circle(x + 29, 24, 2.5, IRON_L) + circle(x + 29, y1 - 24, 2.5, IRON_L)
    return out


def rocks_bg():
    """Out on the rocks: sky, sea and grey stone."""
    out = rect(0, 0, SCENE_W, 480, "url(#sky)") + rect(0, 250, SCENE_W, 230, "url(#sea)")
    out += "".join(f'<path d="M0 {y} q 30 -8 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0 t 60 0" '
                   f'fill="none" stroke="{WHITE}" stroke-opacity="0.45" stroke-width="2"/>' for y in (275, 305, 340))
    out += circle(600, 70, 30, "#fff6d8") + "".join(
        f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="16" fill="{WHITE}" opacity="0.8"/>' for x, y, rx in
        ((130, 60, 60), (180, 50, 40), (430, 90, 70)))
    return out


def gull(x, y, s=1.0, c=INK):
    return sym_at("gull", x, y, 40 * s, c)


def zoom_wall(y=360):
    return wall(y) + floor(y)


# ---------------------------------------------------------------- items


def item_svg(n):
    """Item n in a 60 x 60 box."""
    body = item_body(n)
    return write(f"item{n}.svg", svg(60, 60, shadow(body, 2, 0.4) + body))


def item_body(n):
    """The drawing of item n in its 60 x 60 box, also drawn where a room shows it."""
    if n == 1:  # the winding key: a brass butterfly key
        body = (f'<path d="M30 8 C18 2 8 8 10 18 C12 26 24 24 30 20 C36 24 48 26 50 18 C52 8 42 2 30 8 Z" '
                f'fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
                + rect(26, 18, 8, 30, "url(#brass)", 2, AMBER_E) + rect(22, 46, 16, 8, "url(#brass)", 2, AMBER_E)
                + circle(30, 13, 3, AMBER_E))
    elif n == 2:  # the lens
        body = (circle(30, 30, 24, "url(#brass)", AMBER_E) + circle(30, 30, 18, "#bfe3f0", "#7fb6d6", 2)
                + f'<path d="M19 24 a13 13 0 0 1 10 -9" stroke="{WHITE}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    elif n == 3:  # the blue tin with its keyhole
        body = (rect(6, 16, 48, 34, BLUE, 6, BLUE_D) + rect(4, 12, 52, 10, BLUE_L, 4, BLUE_D)
                + circle(30, 33, 4, NIGHT) + rect(28.5, 34, 3, 8, NIGHT, 1)
                + f'<path d="M10 46 h40" stroke="{AMBER}" stroke-width="2"/>')
    elif n == 4:  # the boat hook
        body = (f'<path d="M10 54 L44 16" stroke="{DECK_L}" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M44 16 L50 8 M47 12 C54 14 56 22 50 26" stroke="{STEEL}" stroke-width="5" fill="none" stroke-linecap="round"/>')
    elif n == 5:  # the oil can
        body = (f'<path d="M12 52 h30 l2 -24 a10 10 0 0 0 -10 -10 h-14 a10 10 0 0 0 -10 10 z" fill="{RED}" stroke="{RED_D}" stroke-width="2"/>'
                f'<path d="M40 24 L56 8" stroke="{IRON_L}" stroke-width="4" stroke-linecap="round"/>'
                + rect(20, 12, 12, 8, IRON_L, 2) + text("OIL", 27, 42, 10, WHITE))
    elif n == 6:  # the crank handle, centred in its box so that what outlines it sits on it
        body = ('<g transform="translate(4 -3)">'
                f'<path d="M12 14 L40 14 L40 44" stroke="{STEEL}" stroke-width="7" fill="none" stroke-linejoin="round"/>'
                + rect(34, 40, 12, 18, DECK_L, 4, DECK_D) + rect(6, 8, 12, 12, STEEL, 3, IRON) + '</g>')
    elif n == 7:  # the small silver key
        body = (circle(16, 30, 10, "none", "#c3c9d2", 5) + rect(24, 27, 30, 6, "#c3c9d2", 2)
                + rect(44, 33, 4, 8, "#c3c9d2", 1) + rect(36, 33, 4, 6, "#c3c9d2", 1))
    elif n == 8:  # the signal flags, rolled on their line
        body = (rect(8, 26, 44, 10, CREAM_S, 5, OUTLINE, 1.5)
                + poly([(12, 8), (28, 8), (20, 26)], LAMP_COLOURS[9][0], OUTLINE, 1.5)
                + poly([(24, 6), (40, 6), (32, 26)], LAMP_COLOURS[10][0], OUTLINE, 1.5)
                + poly([(36, 8), (52, 8), (44, 26)], LAMP_COLOURS[11][0], OUTLINE, 1.5)
                + f'<path d="M6 44 C20 36 40 52 54 42" stroke="{OUTLINE}" stroke-width="2" fill="none"/>')
    elif n in LAMP_COLOURS:  # a coloured lamp glass, each with its own band of marks
        c, light, _ = LAMP_COLOURS[n]
        marks = {9: circle(30, 30, 5, WHITE), 10: poly([(30, 24), (36, 35), (24, 35)], WHITE),
                 11: rect(25, 25, 10, 10, WHITE, 1)}[n]
        body = (f'<path d="M14 50 C8 30 14 10 30 8 C46 10 52 30 46 50 Z" fill="{c}" stroke="{OUTLINE}" stroke-width="2"/>'
                f'<path d="M20 40 C18 28 22 18 28 15" stroke="{light}" stroke-width="4" fill="none" stroke-linecap="round"/>'
                + rect(12, 48, 36, 8, "url(#brass)", 2, AMBER_E) + marks)
    elif n in (12, 13, 14):  # the three bells, small to large
        s = BELL_SCALE[n]
        ribbon = {12: CORAL, 13: TEAL, 14: "#9b62c8"}[n]
        body = (f'<g transform="translate({30 - 30 * s} {32 - 30 * s}) scale({s})">'
                f'<path d="M14 46 C16 38 14 24 18 18 A12 12 0 0 1 42 18 C46 24 44 38 46 46 Z" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
                + rect(10, 44, 40, 6, AMBER_E, 3) + circle(30, 54, 4, AMBER_E) + rect(26, 2, 8, 8, ribbon, 2, OUTLINE, 1)
                + '</g>')
    elif n == 15:  # the seed packet
        body = (rect(12, 6, 36, 50, CREAM, 3, OUTLINE) + rect(12, 6, 36, 10, GREEN, 3)
                + sym_at("leaf", 30, 34, 24, GREEN) + text("SEEDS", 30, 52, 7, OUTLINE))
    elif n == 16:  # the iron strongbox
        body = (rect(6, 14, 48, 38, STEEL, 5, NIGHT) + rect(6, 14, 48, 10, "#c3c9d2", 4, NIGHT)
                + "".join(rect(12 + i * 10, 30, 7, 10, CREAM, 1.5, OUTLINE, 1) for i in range(4)))
    elif n == 17:  # the signal box: its four pads under their pictures (anchor, wave, bell, sun), as up close
        body = (rect(4, 12, 52, 38, DECK, 6, DECK_D) + rect(7, 16, 46, 30, "#5e3920", 4) + "".join(
            rect(9 + i * 11.5 - 1, 18, 11, 10, CREAM_S, 2) + sym_at(c, 14 + i * 11.5, 23, 9, INK)
            + circle(14 + i * 11.5, 37, 4.2, TEAL, "#14534c", 1) for i, c in enumerate(COUNT_C1[1])))
    elif n == 18:  # the brass token with an anchor
        body = circle(30, 30, 22, "url(#brass)", AMBER_E) + circle(30, 30, 17, "none", AMBER_E, 1.5) + \
            sym_at("anchor", 30, 30, 24, AMBER_E)
    elif n in FLOWERS:  # a flower, each in its own colour
        c = FLOWERS[n]
        petals = "".join(f'<ellipse cx="{30 + 9 * math.cos(math.radians(a)):.1f}" cy="{18 + 9 * math.sin(math.radians(a)):.1f}" '
                         f'rx="7" ry="5" transform="rotate({a} {30 + 9 * math.cos(math.radians(a)):.1f} {18 + 9 * math.sin(math.radians(a)):.1f})" '
                         f'fill="{c}" stroke="{OUTLINE}" stroke-width="1"/>' for a in range(0, 360, 60))
        body = (f'<path d="M30 26 C30 38 28 48 30 56" stroke="{GREEN_D}" stroke-width="4" fill="none"/>'
                f'<path d="M30 44 C38 38 46 40 48 44 C42 48 36 48 30 44 Z" fill="{GREEN}"/>' + petals + circle(30, 18, 5, AMBER))
    elif n == 23:  # the big gate key
        body = (circle(14, 30, 10, "none", STEEL, 6) + rect(22, 27, 34, 7, STEEL, 2)
                + rect(46, 34, 5, 12, STEEL, 1) + rect(38, 34, 5, 9, STEEL, 1) + circle(14, 30, 3, IRON_L))
    else:
        raise ValueError(n)
    return body


def g(x, y, s, body):
    """A drawing placed at (x, y) and scaled by s: each object is drawn once and shown in its room and up close."""
    return f'<g transform="translate({x} {y}) scale({s})">{body}</g>'


# Each object below is drawn in its own box, given in the comment; rooms show it small, its zoom scene large.

def clock_body():  # 220 x 260: the ship's clock, its face and the little door below it
    return (shadow(rect(20, 0, 180, 250, BLUE_D, 20), 6) + rect(20, 0, 180, 250, "url(#bluewood)", 20, BLUE_D, 3)
            + circle(110, 95, 78, "url(#brass)", AMBER_E, 3) + circle(110, 95, 64, CREAM, RIM_D, 2)
            + "".join(f'<line x1="{110 + 52 * math.cos(math.radians(a)):.1f}" y1="{95 + 52 * math.sin(math.radians(a)):.1f}" '
                      f'x2="{110 + 60 * math.cos(math.radians(a)):.1f}" y2="{95 + 60 * math.sin(math.radians(a)):.1f}" '
                      f'stroke="{INK}" stroke-width="3"/>' for a in range(0, 360, 30))
            + f'<path d="M110 95 L110 50 M110 95 L140 110" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            + circle(110, 95, 6, INK) + circle(80, 120, 6, NIGHT) + rect(40, 180, 140, 60, "#1c2a36", 8))


def clock_door():  # 140 x 60, hinged at its foot
    return rect(0, 0, 140, 60, "url(#brass)", 8, AMBER_E, 2) + rect(60, 8, 20, 8, AMBER_E, 3)


def cupboard_body(w=340, h=380):  # the blue cupboard, inside
    return shadow(rect(0, 0, w, h, BLUE_D, 10), 6) + rect(0, 0, w, h, BLUE_D, 10, OUTLINE) + rect(16, 16, w - 32, h - 32, "#243745", 6)


def cupboard_chart():  # 308 x 348: the card inside the cupboard, the taps of each signal box button to count
    # the buttons' column stands well in from the card's left edge, where the opened door's edge lies
    counts, icons = COUNT_C1
    return rect(0, 0, 308, 348, CREAM, 8) + rect(84, 16, 3, 316, RIM, 1.5) + count_rows(icons, counts, 56, 50, 36, 32, 42, 82)


def cupboard_door(w=310, h=350):  # hinged on its left
    return (rect(0, 0, w, h, "url(#bluewood)", 8, BLUE_D, 3) + rect(24, 24, w - 48, h / 2 - 40, "none", 8, BLUE_D, 4)
            + rect(24, h / 2 + 16, w - 48, h / 2 - 40, "none", 8, BLUE_D, 4) + circle(w - 28, h / 2, 9, "url(#brass)", AMBER_E))


def tea_tin(x, y, w, h, fill, band):
    """A plain tea tin standing on the shelf: scenery, drawn flat and dull (no soft glow) so it does not read as
    something to take."""
    return (rect(x + 3, y + 3, w, h, NIGHT, 5, extra='opacity="0.2"') + rect(x, y, w, h, fill, 5, OUTLINE, 1.5)
            + rect(x, y, w, 9, band, 4, OUTLINE, 1.5) + rect(x + 10, y + h * 0.45, w - 20, h * 0.3, CREAM_S, 2))


def shelf_body():  # 300 x 120: a mantel shelf with a clutter of things
    return (shelf(10, 70, 280) + tea_tin(40, 20, 50, 50, "#b97a64", "#8a5443") + tea_tin(220, 30, 50, 40, "#6f9c94", "#4a7069")
            + circle(120, 50, 18, CREAM, OUTLINE))


def net_body(fish=7):  # 300 x 220: a fishing net on the wall with its catch of wooden fish
    out = shadow(rect(10, 10, 280, 200, DECK, 10), 4) + rect(10, 10, 280, 200, "#c9b48a", 10, DECK_D, 3)
    for i in range(1, 7):
        out += f'<line x1="{10 + i * 40}" y1="12" x2="{10 + i * 40 - 20}" y2="208" stroke="{DECK_D}" stroke-width="1.5" opacity="0.7"/>'
        out += f'<line x1="12" y1="{10 + i * 28}" x2="288" y2="{20 + i * 28}" stroke="{DECK_D}" stroke-width="1.5" opacity="0.7"/>'
    spots = [(60, 60), (150, 50), (240, 70), (90, 130), (200, 130), (60, 185), (240, 180), (150, 185)][:fish]
    return out + "".join(sym_at("fish", x, y, 56, BLUE_D) for x, y in spots)


def sill_body():  # 240 x 230: the window and its sill with the empty pot standing on it
    return (window_arch(30, 10, 180, 140, "winsill") + raised(0, 160, 240, 20, WASH_D, 4)
            + f'<path d="M80 160 l10 -46 h60 l10 46 z" fill="{CORAL_E}" stroke="{OUTLINE}" stroke-width="2" transform="translate(0 -2)"/>'
            + rect(86, 106, 68, 12, CORAL, 4, OUTLINE) + rect(89.7, 108, 60.6, 5, "#4a3222", 2))


def vase_body():  # 300 x 260: the blue vase, four holes in its lid for the flowers' stems
    return (f'<path d="M60 250 C30 180 60 100 90 60 h120 C240 100 270 180 240 250 Z" fill="{BLUE_L}" '
            f'stroke="{BLUE_D}" stroke-width="4"/>' + rect(74, 44, 152, 24, BLUE, 8, BLUE_D, 3)
            + "".join(circle(90 + i * 40, 56, 7, NIGHT) for i in range(4)))


# The FLAGS locker in the store room and the wall cabinet in the watch room, far enough from the stairs and
# the big bell's shelf for their doors to swing out.
LOCKER_X, CAB_X = 452, 516
# The cupboard in the keeper's room: its corner and scale, between the net and the window, above the table.
CUP_X, CUP_Y, CUP_S = 205, 66, 0.58
# The vase on the keeper's table: its close-up's drawing at this scale, its (0, 0) here in the table's box.
VASE_ON_TABLE = (90, 4, 0.4)
# How far the trap hatch's raised lid stands above its hole: a share of its depth, and that in the boathouse.
HATCH_RAISED = 0.62
HATCH_UP = round(0.6 * 140 * HATCH_RAISED, 1)
# The telescope's close-up: the corner and scale of its drawing, framed with the porthole above it whole and the
# view through its lens beside it.
SCOPE_AT = (96, 132, 0.85)
# Where each flower stands on the grown plant, in the pot's close-up.
FLOWER_SPOTS = {19: (300, 142), 20: (410, 146), 21: (305, 210), 22: (405, 220)}
# How far below a flower's centre (76 across) the foot of its stem stands, where its branch of the plant ends.
FLOWER_FOOT = 33


def clue14_body():  # 270 x 80: the card under the vase, the code of the GATE KEY box
    return card(4, 4, 262, 72) + '<g transform="translate(18 16)">' + code_row(face_code("B_lock_c14"), 0, 0, 48, 14) + '</g>'


def plant_stem_body():  # 120 x 300: the grown plant's stem, its leaves and a branch to each flower
    branches = "".join(f'<path d="M60 {y + 60} C60 {y + 40} {x - 295} {y + 50} {x - 295} {y + 28}" stroke="{GREEN_D}" stroke-width="6" '
                       f'fill="none"/>' for x, y in FLOWER_SPOTS.values())
    return (f'<path d="M60 300 C50 220 70 160 60 90" stroke="{GREEN_D}" stroke-width="10" fill="none"/>'
            + branches + "".join(f'<path d="M60 {y} C{60 + d * 30} {y - 30} {60 + d * 60} {y - 20} {60 + d * 70} {y - 4} '
                                 f'C{60 + d * 50} {y + 4} {60 + d * 20} {y + 4} 60 {y} Z" fill="{GREEN}"/>'
                                 for y, d in ((270, 1), (240, -1), (200, 1))))


def table_body():  # 300 x 200: the keeper's table with the vase on it
    vx, vy, vs = VASE_ON_TABLE
    return authoring.table(0, 100, 300, 100, DECK_L, DECK_D) + g(vx, vy, vs, vase_body())


def telescope_body():  # 260 x 300: a brass telescope on a tripod, the eyepiece at its left, its front end empty
    return (f'<path d="M120 150 L50 296 M120 150 L190 296 M120 150 L120 296" stroke="{DECK_D}" stroke-width="9" stroke-linecap="round"/>'
            + f'<g transform="rotate(-18 120 130)">' + rect(20, 106, 200, 44, "url(#brass)", 14, AMBER_E, 3)
            + rect(200, 98, 36, 60, "url(#brass)", 10, AMBER_E, 3) + rect(0, 114, 30, 28, AMBER_E, 8)
            + f'<ellipse cx="236" cy="128" rx="7" ry="24" fill="{NIGHT}" stroke="{AMBER_E}" stroke-width="2"/>' + '</g>'
            + circle(120, 140, 10, IRON))


def telescope_lens():  # the lens fitted in the telescope's front end, in the telescope's 260 x 300 box
    return ('<g transform="rotate(-18 120 130)">'
            + f'<ellipse cx="237" cy="128" rx="9" ry="25" fill="#bfe3f0" stroke="url(#brass)" stroke-width="4"/>'
            + f'<path d="M234 112 q 5 8 4 18" stroke="{WHITE}" stroke-width="3" fill="none" stroke-linecap="round"/></g>')


def chest_body():  # 320 x 200: the sea chest with its lid shut
    return (shadow(rect(0, 50, 320, 150, DECK, 12), 6) + rect(0, 50, 320, 150, DECK, 12, DECK_D, 3)
            + rect(0, 90, 320, 14, "url(#iron)", 3) + rect(0, 160, 320, 14, "url(#iron)", 3))


def chest_lid_shut():  # the lid on the chest, in the sea chest lock's coordinates (the chest drawn 1.25 times)
    return g(-6, 14, 1.25, chest_lid())


def chest_lid_inside():  # 412 x 88: the lid's inside, seen once it stands raised on its hinges
    return lid_underside(412, 88, "#5a4128", DECK_D, 0.05, hinges=((60, 40), (312, 40)),
                         extra=poly([(14, 52), (398, 52), (397, 40), (15, 40)], "url(#iron)"))


# The sea chest's hinge line, in the lock's coordinates, and how far up its lid stands once raised.
CHEST_HINGE, CHEST_RAISED = 70, 0.9


def chest_lid_up():  # the lid standing raised on the chest's back edge, in the lock's coordinates
    return f'<g transform="translate(-6 {CHEST_HINGE - 88 * CHEST_RAISED:.1f}) scale(1 {CHEST_RAISED})">{chest_lid_inside()}</g>'


def chest_lid():  # 330 x 70
    return rect(0, 6, 330, 58, DECK_L, 24, DECK_D, 3) + rect(0, 34, 330, 12, "url(#iron)", 3)


def sampler_body(stars=2):  # 260 x 190: an embroidered sampler in a frame, with a ship and its stars
    inner = (rect(22, 22, 216, 146, CREAM, 3) + f'<path d="M60 120 h140 l-20 26 h-100 z" fill="{RED}"/>'
             + rect(126, 56, 6, 66, DECK_D) + poly([(132, 60), (180, 110), (132, 110)], WHITE, OUTLINE, 1.5)
             + f'<path d="M30 150 q 25 -10 50 0 t 50 0 t 50 0 t 50 0" stroke="{BLUE}" stroke-width="4" fill="none"/>')
    inner += "".join(sym_at("star", x, 48, 40, AMBER_E) for x in [70, 190][:stars])
    return frame_picture(0, 0, 260, 190, inner)


def locker_body():  # 200 x 340: the flag locker, a wall box with a token slot
    return (shadow(rect(0, 0, 200, 340, RED_D, 10), 6) + rect(0, 0, 200, 340, "#243745", 10, OUTLINE)
            + rect(10, 10, 180, 320, "#1a2630", 6))


LOCKER_LABEL = text("FLAGS", 100, 260, 24, WHITE)


def locker_front(label=True):  # 200 x 340, hinged on its right
    return (rect(0, 0, 200, 340, RED, 10, RED_D, 3) + rect(20, 20, 160, 300, "none", 8, RED_D, 3)
            + raised(60, 120, 80, 80, "url(#brass)", 40, AMBER_E) + rect(96, 134, 8, 52, NIGHT, 3)
            + (LOCKER_LABEL if label else ""))


def shells_body(shells=4):  # 340 x 170: a shelf with the keeper's shells, its painted sign hung under it
    sign = (f'<path d="M120 124 v8 M220 124 v8" stroke="{ROPE_D}" stroke-width="3"/>'
            + shadow(rect(100, 130, 140, 40, CREAM, 6), 3) + rect(100, 130, 140, 40, CREAM, 6, RIM_D, 2)
            + sym_at("shell", 124, 150, 30, CORAL_E) + text("SHELLS", 180, 159, 18, RED_D))
    return shelf(10, 110, 320) + sign + "".join(sym_at("shell", 50 + i * 80, 82, 58, c) for i, c in
                                                enumerate([CORAL, "#e8b3a0", AMBER, "#d98e6d"][:shells]))


def desk_body():  # 420 x 220: the signal desk, its four pads on a brass plate, a pale plate for each pad's picture
    return (shadow(rect(0, 40, 420, 180, DECK, 12), 6) + rect(0, 40, 420, 180, DECK, 12, DECK_D, 3)
            + rect(20, 56, 380, 150, "url(#brass)", 10, AMBER_E, 2) + rect(34, 70, 352, 122, "#5e3920", 8)
            + "".join(rect(x - 24, 72, 48, 38, CREAM_S, 8) for x in range(DESK_PADS[0], 400, DESK_PADS[2])))


# The signal desk's pads: the first one's centre, the step to the next and their size, in the desk's coordinates.
DESK_PADS = (80, 142, 87, 54)


def desk_drawer():  # 300 x 60: the signal desk's drawer front
    return rect(0, 0, 300, 60, DECK_L, 8, DECK_D, 3) + rect(120, 24, 60, 12, "url(#brass)", 5)


def desk_tray():  # the drawer's tray on its blue felt, in the desk's coordinates, where the open drawer shows it
    return g(60, 212, 1, rect(0, 0, 300, 70, DECK_D, 6) + rect(10, 8, 280, 58, "#2c5a73", 4) + rect(10, 8, 280, 6, "#1f4256", 3))


def pennant(x, y, n, fill=WHITE, s=1.0):
    """A small pennant with its place number: which flag, counted from the top of the mast."""
    return (poly([(x, y), (x + 44 * s, y + 14 * s), (x, y + 28 * s)], fill, OUTLINE, 2)
            + text(str(n), x + 14 * s, y + 20 * s, 16 * s, INK))


# The dial box's four tell-tales, in its own coordinates: a glass for each signal lamp and a pennant for the flags,
# dark until that lamp is lit or the flags are up (the gates of the LAMP dials).
DIAL_LAMPS = [(9, 8, 48), (10, 9, 78), (11, 10, 108)]
DIAL_FLAGS = (11, 292)


def dial_tell(x, colour, lit):
    return circle(x, 184, 10, colour if lit else "#20262e", NIGHT if lit else IRON_L, 2) + (
        circle(x - 3, 181, 3, WHITE) if lit else "")


def dial_pennant(x, lit):
    return poly([(x - 14, 172), (x + 18, 184), (x - 14, 196)], AMBER if lit else "#20262e", NIGHT if lit else IRON_L, 2)


def dials_body():  # 360 x 220: the lamp's dial box, its three dials numbered like the flags on the mast
    out = card(0, 0, 360, 220, "url(#iron)") + rect(16, 16, 328, 188, IRON, 10)
    for i in range(3):
        out += rect(40 + i * 100, 66, 80, 80, "none", 14, "url(#brass)", 5) + pennant(52 + i * 100, 22, i + 1, WHITE, 1.3)
    out += "".join(dial_tell(x, LAMP_COLOURS[n][0], False) for n, _, x in DIAL_LAMPS) + dial_pennant(DIAL_FLAGS[1], False)
    return out + text("LAMP", 180, 192, 20, CREAM)


def dial_gates(x, y, s=1, suffix=""):
    """The tell-tales lit, each over its dark one on the dial box placed at (x, y) and scaled by s, once its flag
    is set; `suffix` names the pictures of a room's smaller copy apart from the close-up's."""
    def lit(name, flag, left, top, w, h, body):
        return level.opened_view(name + suffix, [flag], x + left * s, y + top * s, w * s, h * s, g(-left * s, -top * s, s, body))
    views = [lit(f"dial_lamp{n}", f"seen_c{c}", cx - 14, 170, 28, 28, dial_tell(cx, LAMP_COLOURS[n][0], True))
             for n, c, cx in DIAL_LAMPS]
    c, cx = DIAL_FLAGS
    return views + [lit("dial_flags", f"seen_c{c}", cx - 18, 168, 40, 32, dial_pennant(cx, True))]


# The little wall shelf beside the dial box that the big bell stands on once the dials are set, up close.
BELL_SHELF = shelf(540, 276, 124)
LAMP_GATES = [f"seen_c{k}" for k in (8, 9, 10, 11)]


def ready_plate(ready, w=320, h=60):
    """The plate under the LAMP dials, in its own w x h box: its lamp dark and "NOT READY" until the three lamps
    are lit and the flags are up, then its lamp lit and "READY"."""
    s = h / 60
    bulb = (circle(30 * s, 30 * s, 22 * s, "url(#glow)") + circle(30 * s, 30 * s, 14 * s, GLOW, AMBER_E, 2)
            + circle(26 * s, 26 * s, 4 * s, WHITE)) if ready else circle(30 * s, 30 * s, 14 * s, "#20262e", IRON_L, 2)
    words = (text("READY", w / 2 + 22 * s, 40 * s, 28 * s, "#9be3a0") if ready else
             text("NOT READY", w / 2 + 22 * s, 28 * s, 22 * s, "#e8a09a")
             + text("Light the lamps. Hoist the flags.", w / 2 + 22 * s, 48 * s, 13 * s, CREAM_S))
    return rect(0, 0, w, h, "url(#iron)", 10 * s, NIGHT, 2) + rect(4 * s, 4 * s, w - 8 * s, h - 8 * s, IRON, 8 * s) + bulb + words


def cabinet_body():  # 240 x 260: the wall cabinet, inside
    return shadow(rect(0, 0, 240, 260, DECK_D, 8), 6) + rect(0, 0, 240, 260, DECK_D, 8, OUTLINE) + rect(14, 14, 212, 232, "#2a1f16", 6)


def cabinet_door():  # 212 x 232, hinged on its left
    return (rect(0, 0, 212, 232, DECK_L, 6, DECK_D, 3) + rect(20, 20, 172, 192, "none", 6, DECK_D, 3)
            + sym_at("bell", 106, 116, 70, DECK_D) + circle(190, 116, 8, "url(#brass)", AMBER_E))


def crate_body():  # 200 x 140: a packing crate of lamp glasses, in straw
    return (shadow(rect(0, 30, 200, 110, DECK, 6), 5) + rect(0, 30, 200, 110, DECK_L, 6, DECK_D, 3)
            + "".join(f'<line x1="0" y1="{y}" x2="200" y2="{y}" stroke="{DECK_D}" stroke-width="2"/>' for y in (66, 102))
            + f'<path d="M10 34 q 20 -20 40 -4 q 20 -20 40 -2 q 20 -20 40 -2 q 20 -20 40 2 q 20 -16 20 4" fill="#e3c66f" stroke="#b79a3f"/>')


def lamp_body(n):  # 200 x 260: a signal lamp on the rail, banded in its colour, a ghost of its glass in its dark lens
    c = LAMP_COLOURS[n][0]
    return (shadow(rect(40, 40, 120, 180, IRON, 14), 6) + rect(40, 40, 120, 180, "url(#iron)", 14, NIGHT, 3)
            + f'<path d="M60 40 a40 30 0 0 1 80 0" fill="url(#iron)" stroke="{NIGHT}" stroke-width="3"/>'
            + rect(40, 180, 120, 22, c, 4, NIGHT, 2) + circle(100, 110, 46, "#1c222a", IRON_L, 4)
            + f'<g opacity="0.5">{g(70, 80, 1.0, item_body(n))}</g>' + rect(60, 220, 80, 30, IRON, 4))


# Where a lit lamp's number card stands, above the lamp, in the lamp's 200 x 260 box: x, y, w, h.
LAMP_CARD = (30, -142, 140, 127)


def lamp_number(n):  # 220 x 200: the number a lit lamp shows
    return card(4, 4, 212, 192) + text(str(LAMP_NUMBER[n]), 110, 150, 130, LAMP_COLOURS[n][0])


def flag_body(n, place):  # 220 x 80: signal flag n, its place on the line from the top on a pennant by the mast
    return poly([(64, 2), (214, 40), (64, 78)], LAMP_COLOURS[n][0], OUTLINE, 2) + pennant(2, 26, place, CREAM, 1.0)


def bell_drop(n, size):
    """How far below its ring (the swing's centre) bell n, drawn `size` across, hangs so that the tab on its top
    goes through the ring's lower half."""
    s = BELL_SCALE[n]
    top = 32 - 30 * s + 2 * s  # the tab's top in the item's 60 x 60 box
    return round(2 - (top - 30) * size / 60, 1)


def mast_body():  # 200 x 420: the flag mast with its halyard and an empty line
    return (rect(92, 0, 16, 420, DECK_D, 4) + circle(100, 4, 12, "url(#brass)", AMBER_E)
            + f'<line x1="118" y1="10" x2="118" y2="330" stroke="{CREAM_S}" stroke-width="2"/>'
            + rect(84, 320, 32, 14, IRON, 4) + rect(70, 400, 60, 20, IRON, 4))


def toolbox_body():  # 200 x 120
    return (shadow(rect(0, 40, 200, 80, GREEN_D, 8), 4) + rect(0, 40, 200, 80, GREEN, 8, GREEN_D, 3)
            + f'<path d="M60 40 v-24 h80 v24" fill="none" stroke="{IRON}" stroke-width="8"/>' + rect(0, 64, 200, 8, GREEN_D))


def bucket_body():  # 160 x 160
    return (shadow(f'<path d="M20 40 h120 l-14 110 h-92 z"/>', 4)
            + f'<path d="M20 40 h120 l-14 110 h-92 z" fill="{BLUE_L}" stroke="{BLUE_D}" stroke-width="3"/>'
            + f'<path d="M20 40 a60 40 0 0 1 120 0" fill="none" stroke="{IRON}" stroke-width="4"/>'
            + f'<ellipse cx="80" cy="40" rx="60" ry="10" fill="{BLUE_D}"/>')


def hatch_body():  # 300 x 140: the trap hatch in the boathouse floor, rusted shut
    return shadow(rect(0, 0, 300, 140, NIGHT, 8), 3) + rect(0, 0, 300, 140, "#1a1410", 8)


RUST, RUST_D, RUST_L = "#b4532a", "#7a3417", "#d9793f"


def rust(spots):
    """Patches of rust, (x, y, r) each: a ragged blotch of a few overlapping spots and specks round it."""
    out = ""
    for x, y, r in spots:
        for dx, dy, k in ((0, 0, 1.0), (0.8, 0.3, 0.7), (-0.7, 0.4, 0.6), (0.2, -0.6, 0.55)):
            out += f'<ellipse cx="{x + dx * r:.1f}" cy="{y + dy * r:.1f}" rx="{r * k:.1f}" ry="{r * k * 0.75:.1f}" fill="{RUST}"/>'
        out += circle(x - r * 0.2, y - r * 0.1, r * 0.4, RUST_D) + circle(x + r * 0.5, y + r * 0.1, r * 0.25, RUST_L)
        out += "".join(circle(x + ax * r, y + ay * r, max(1.2, r * 0.12), RUST_D) for ax, ay in ((1.6, -0.5), (-1.5, -0.4), (1.2, 1.1)))
    return out


def hatch_lid():  # 300 x 140, hinged at its top: iron straps, hinges and a lock plate, all rusted
    hinges = "".join(rect(x, -6, 34, 20, IRON, 4, NIGHT, 1.5) + circle(x + 17, 4, 4, IRON_L) for x in (36, 230))
    return (rect(0, 0, 300, 140, DECK, 8, DECK_D, 3) + "".join(
        f'<line x1="{x}" y1="4" x2="{x}" y2="136" stroke="{DECK_D}" stroke-width="2"/>' for x in (75, 150, 225))
        + rect(20, 20, 260, 14, "#8a4b2a", 4) + rect(20, 106, 260, 14, "#8a4b2a", 4) + hinges
        # the hasp: a rusted iron strap folded down over its staple, no lock and no keyhole
        + rect(138, 28, 24, 50, IRON, 5, NIGHT, 1.5) + circle(150, 36, 3.5, IRON_L)
        + f'<ellipse cx="150" cy="70" rx="8" ry="6" fill="none" stroke="{IRON_L}" stroke-width="3.5"/>'
        + rect(136, 78, 28, 10, IRON, 3, NIGHT, 1.5)
        + rust([(48, 6, 9), (248, 4, 10), (30, 27, 6), (205, 26, 7), (138, 62, 7), (164, 80, 6), (90, 112, 7), (262, 113, 6)]))


def lid_underside(w, h, face, edge, inset=0.05, hinges=(), extra=""):
    """A lid's inside as it stands raised on its hinges along its bottom edge, leaning back: a panel narrowing a
    little towards its far edge (w x h, the hinge line at the bottom), its rim in `edge`, and a hinge strap (x, width)
    each."""
    d = w * inset
    outer = [(0, h), (w, h), (w - d, 0), (d, 0)]
    inner = [(10, h - 8), (w - 10, h - 8), (w - d - 8, 10), (d + 8, 10)]
    straps = "".join(rect(x, h - 14, sw, 22, IRON, 4, NIGHT, 1.5) + circle(x + sw / 2, h - 3, 4, IRON_L) for x, sw in hinges)
    return poly(outer, edge, OUTLINE, 2.5) + poly(inner, face) + extra + straps


def strongbox_underside():  # 480 x 112: the iron strongbox's lid raised, its riveted inside
    rivets = "".join(circle(x, y, 4.5, IRON_L, NIGHT, 1.5) for x, y in ((40, 24), (440, 24), (30, 92), (450, 92)))
    return lid_underside(480, 112, "#262c34", IRON_L, 0.08, hinges=((80, 44), (356, 44)),
                         extra=poly([(60, 86), (420, 86), (400, 30), (80, 30)], "none", IRON, 2) + rivets)


def nestbox_underside():  # 200 x 110: the lookout's box lid raised, plain boards and a batten
    boards = "".join(f'<line x1="{x}" y1="104" x2="{6 + x * 188 / 200:.1f}" y2="6" stroke="{DECK_D}" stroke-width="2"/>' for x in (66, 133))
    return lid_underside(200, 110, "#7d5f40", DECK_D, 0.06, hinges=((30, 26), (144, 26)),
                         extra=boards + poly([(14, 62), (186, 62), (184, 50), (16, 50)], "#5a4128"))


def signalbox_underside():  # 540 x 60: the signal box's lid raised, its inside of plain wood
    return lid_underside(540, 60, "#8a6a48", DECK_D, 0.03, hinges=((90, 40), (410, 40)))


def tin_underside():  # 420 x 70: the blue tin's lid raised, its painted inside
    return lid_underside(420, 70, BLUE_D, BLUE_L, 0.04, hinges=((80, 28), (312, 28)),
                         extra=poly([(40, 52), (380, 52), (370, 20), (50, 20)], "none", BLUE, 2))


def hatch_underside():  # 300 x 140: the trap hatch's lid raised, its planks and battens seen from below, rusted
    planks = "".join(f'<line x1="{x}" y1="134" x2="{15 + x * 270 / 300:.1f}" y2="8" stroke="{DECK_D}" stroke-width="2"/>'
                     for x in (75, 150, 225))
    battens = (poly([(12, 112), (288, 112), (287, 98), (13, 98)], "#5a4128") + poly([(20, 42), (280, 42), (279, 28), (21, 28)], "#5a4128")
               + f'<path d="M34 100 L266 42" stroke="#5a4128" stroke-width="12" stroke-linecap="round"/>')
    return lid_underside(300, 140, "#7d5f40", DECK_D, hinges=((36, 34), (230, 34)),
                         extra=planks + battens + rust([(52, 130, 8), (246, 131, 9), (150, 70, 6), (40, 36, 5), (262, 104, 6)]))


def toollocker_body():  # 200 x 340
    return shadow(rect(0, 0, 200, 340, IRON, 8), 6) + rect(0, 0, 200, 340, IRON, 8, NIGHT) + rect(12, 12, 176, 316, "#1d2228", 6) \
        + rect(12, 170, 176, 8, IRON_L)


def toollocker_door():  # 176 x 316, hinged on its left
    return (rect(0, 0, 176, 316, "url(#iron)", 6, NIGHT, 2) + "".join(
        rect(30, 24 + i * 14, 116, 6, NIGHT, 3, extra='opacity="0.6"') for i in range(4))
        + rect(150, 140, 14, 40, AMBER_E, 5))


def winch_body():  # 300 x 300: the winch at the water's edge, its rope going down through the slip
    return (rect(0, 220, 300, 80, "url(#sea)", 6) + rect(40, 40, 24, 200, DECK_D, 4) + rect(236, 40, 24, 200, DECK_D, 4)
            + rect(30, 230, 240, 20, DECK, 4, DECK_D) + circle(150, 80, 46, "url(#iron)", NIGHT, 3)
            + rect(52, 72, 196, 16, IRON_L, 6, NIGHT, 2) + circle(150, 80, 12, NIGHT)
            + circle(250, 80, 10, "#12161b", IRON_L, 3))


def winch_rope(length=1.0):  # 10 x 220: the winch's rope from its drum, `length` of it let down
    return rect(3, 0, 4, 220 * length, "#c9a86a")


def keybox_body():  # 300 x 240: the key box by the sea gate
    return card(0, 0, 300, 240, RED) + rect(16, 16, 268, 208, "#3a1d1a", 10)


KEYBOX_LABEL = text("GATE KEY", 134, 40, 20, WHITE)


def keybox_door(label=True):  # 268 x 208
    return rect(0, 0, 268, 208, RED, 10, RED_D, 3) + (KEYBOX_LABEL if label else "")


def gate_body():  # 420 x 440: the boathouse's sea gate, two leaves with a great lock
    return (shadow(rect(0, 0, 420, 440, BLUE_D, 12), 6) + rect(0, 0, 420, 440, "#0f2430", 12)
            + sea_view(14, 14, 392, 412, "gateview"))


def gate_leaf(right):  # 196 x 412, hinged on its outer edge
    out = rect(0, 0, 196, 412, "url(#bluewood)", 6, BLUE_D, 3) + "".join(
        f'<line x1="{x}" y1="6" x2="{x}" y2="406" stroke="{BLUE_D}" stroke-width="3"/>' for x in (49, 98, 147))
    out += rect(6, 60, 184, 22, "url(#iron)", 4) + rect(6, 330, 184, 22, "url(#iron)", 4)
    if right:
        out += (raised(-30, 170, 60, 80, "#c3c9d2", 10, IRON) + rect(-24, 176, 48, 10, "#e4e8ee", 5)
                + circle(0, 200, 8, NIGHT) + rect(-3, 200, 6, 24, NIGHT, 2))
    return out


def gate_closed():
    return gate_body() + g(14, 14, 1, gate_leaf(False)) + g(210, 14, 1, gate_leaf(True))


def sign_body(gulls=5):  # 340 x 180: the weathered sign on the rocks, with its painted gulls
    return (rect(160, 130, 20, 50, DECK_D, 3) + card(0, 0, 340, 140, CREAM)
            + text("KEEPER'S ROCK", 170, 120, 20, RED_D)
            + "".join(gull(40 + i * 65, 56, 1.3, INK) for i in range(gulls)))


def coil_body():  # 200 x 120: a coil of rope at the foot of the mast
    return (shadow(f'<ellipse cx="100" cy="70" rx="90" ry="40"/>', 4) + f'<ellipse cx="100" cy="70" rx="90" ry="40" fill="#8f7448"/>'
            + "".join(f'<ellipse cx="100" cy="70" rx="{90 - i * 16}" ry="{40 - i * 7}" fill="none" stroke="{c}" stroke-width="9"/>'
                      for i, c in enumerate(["#c9a86a", "#b69155", "#c9a86a", "#b69155", "#c9a86a"])))


def gallery_bg(y=240):
    """Up on the gallery: the sky, the sea far below and the iron rail."""
    out = rect(0, 0, SCENE_W, 480, "url(#sky)") + rect(0, 300, SCENE_W, 180, "url(#sea)")
    out += "".join(f'<ellipse cx="{x}" cy="{yy}" rx="{rx}" ry="14" fill="{WHITE}" opacity="0.8"/>'
                   for x, yy, rx in ((90, 70, 50), (520, 40, 70), (640, 110, 40)))
    out += rect(0, y + 150, SCENE_W, 90, IRON, 0) + rect(0, y + 140, SCENE_W, 14, IRON_L)
    out += "".join(rect(x, y + 20, 8, 130, IRON, 2) for x in range(10, SCENE_W, 70)) + rect(0, y + 14, SCENE_W, 12, IRON_L, 4)
    return out


def boathouse_bg(y=330):
    return planks(y) + rect(0, y, SCENE_W, 480 - y, "url(#deck)") + "".join(
        f'<line x1="{x}" y1="{y}" x2="{x - 40}" y2="480" stroke="{DECK_D}" stroke-width="2" opacity="0.6"/>' for x in range(60, 760, 90))


# ---------------------------------------------------------------- the level


def build():
    level.symbol_files(COUNT_C1[1] + COUNT_C7[1])
    for n in range(1, 24):
        item_svg(n)
    rooms()
    ground_floor()
    upper_floors()
    gallery()
    boathouse()
    windows()


# How far an opened door's leaf reaches out past its hinge, as a share of its width: swung out towards the player.
LEAF_OUT = 0.22


def leaf_back(w, h, fill, r=6):
    """The inside of a door leaf, seen once it has swung out: a plain panel in its darker colour."""
    return rect(0, 0, w, h, fill, r, OUTLINE, 2) + rect(w * 0.1, h * 0.06, w * 0.8, h * 0.88, "none", r, OUTLINE, 1.5)


def swung(x, w, h, inside, back, side="left"):
    """An opened door seen from across the room, as its close-up leaves it: its dark opening (x, w) and the inside
    of its leaf swung out past the hinge. Returns the view's left edge and width and its drawing, and how far the
    opening stands in from the view's left edge."""
    lw = w * LEAF_OUT
    leaf = rect(0, 0, lw, h, back, 2, OUTLINE, 1) + rect(lw * 0.2, h * 0.06, lw * 0.6, h * 0.88, "none", 2, OUTLINE, 0.8)
    opening = rect(0, 0, w, h, inside, 3)
    if side == "left":
        return x - lw, w + lw, leaf + g(lw, 0, 1, opening), lw
    return x, w + lw, opening + g(w, 0, 1, leaf), 0


def dark_prize(name, done, x, y, w, h, inside, back, side, n, cx, cy, size, extra="", before=None, ground=None):
    """with_prize for an opened door: the view widened to take in its leaf swung out."""
    vx, vw, body, dx = swung(x, w, h, inside, back, side)
    return with_prize(name, done, vx, y, vw, h, body + g(dx, 0, 1, extra), n, cx + dx, cy, size,
                      before=g(dx, 0, 1, before) if before else None, ground=ground)


def swing_out(side, start, end, to=-LEAF_OUT):
    """Motion keys of a door leaf swinging out towards the player: the front folds onto its hinge, then the leaf's
    inside (its own part) opens out past the hinge to `to`. Returns (front keys, inside keys)."""
    key = "scaleX" if side in ("left", "right") else "scaleY"
    mid = max(start + 1, min(end - 1, round(start + (end - start) / (1 + abs(to)))))
    front = [[1, {key: 1, "alpha": 1}], [start, {key: 1, "alpha": 1}], [mid, {key: 0.02, "alpha": 1}], [end, {key: 0.02, "alpha": 0}]]
    back = [[1, {key: -0.02, "alpha": 0}], [mid, {key: -0.02, "alpha": 0}], [end, {key: to, "alpha": 1}]]
    return front, back


def lid_motion(start, end, raised, lid="lid", fold="top"):
    """A lid opening on its hinges: its top folds onto its hinge line (at its `fold` edge), then its inside (`lid`_in,
    hinged along its bottom) rises from that line to stand `raised` of its height, leaning back."""
    mid = max(start + 1, round(start + (end - start) * 0.55))
    return {lid: [[1, {"scaleY": 1, "alpha": 1}], [start, {"scaleY": 1, "alpha": 1}], [mid, {"scaleY": 0.02, "alpha": 1}],
                  [mid + 1, {"scaleY": 0.02, "alpha": 0}]],
            lid + "_in": [[1, {"scaleY": 0.02, "alpha": 0}], [mid, {"scaleY": 0.02, "alpha": 0}], [mid + 1, {"scaleY": 0.08, "alpha": 1}],
                          [end, {"scaleY": raised, "alpha": 1}]]}


def door_motion(side, start, end, leaf="leaf", label=None, fade=None):
    """The motion of a swinging door `leaf` and its inside `leaf`_in, with a `label` on its front gone by `fade`."""
    front, back = swing_out(side, start, end)
    out = {leaf: front, leaf + "_in": back}
    if label:
        out[label] = swing(side, start, front[2][0], 0.02, fade=fade)
    return out


def with_prize(name, done, x, y, w, h, body, n, cx, cy, size, before=None, ground=None):
    """A room's view of something opened in its close-up, which holds item n: the item drawn in it, centred at
    (cx, cy) of the view's box and `size` across, until it is taken; then the same view without it, drawn over.
    `before` is what the view shows until it is opened; `ground`, the room's picture, is drawn under the emptied
    view where the item stands out of `body`."""
    item = g(cx - size / 2, cy - size / 2, size / 60, item_body(n))
    under = room_patch(ground, x, y, w, h) if ground else ""
    return [opened_view(name, done, x, y, w, h, body + item, before),
            opened_view(f"{name}_emptied", [f"t{n}"], x, y, w, h, under + body)]


def item_drawn(n, cx, cy, size):
    """Item n as its picture draws it, with its shadow, centred at (cx, cy) and `size` across."""
    body = item_body(n)
    return g(cx - size / 2, cy - size / 2, size / 60, shadow(body, 2, 0.4) + body)


def lying(name, n, cx, cy, size):
    """Item n where a room shows it lying as its close-up does, centred at (cx, cy), until it is taken."""
    x, y = round(cx - size / 2), round(cy - size / 2)
    return opened_view(name, [f"t{n}"], x, y, round(size), round(size), "", before=item_drawn(n, cx - x, cy - y, size))


def room_patch(bg, x, y, w, h):
    """The piece (x, y, w, h) of a room's picture, vignette and all, to draw over what must not show yet."""
    return g(-x, -y, 1, bg + authoring.vignette())


def hidden_until(name, done, x, y, w, h, bg):
    """Hides the views under it (x, y, w, h) behind the room's own picture `bg` until `done` (flags) are set."""
    return opened_view(name, done, x, y, w, h, "", before=room_patch(bg, x, y, w, h))


def lock_buttons(faces, x, y, dx, size, numbers=False):
    """A lock's buttons as its close-up builds them, at rest: `faces` the face each shows, the first centred at
    (x, y), `dx` apart, `size` across, in the lock's own coordinates."""
    out = ""
    for i, f in enumerate(faces):
        cx, h, r = x + i * dx, size / 2, size * 0.2
        out += (rect(cx - h, y - h + 4, size, size, NIGHT, r, extra='opacity="0.35"') + rect(cx - h, y - h + 2, size, size, RIM_D, r)
                + rect(cx - h, y - h, size, size - 1, RIM, r)
                + rect(cx - h + 4, y - h + 4, size - 8, size - 9, CREAM, r * 0.7, OUTLINE, 1, 'stroke-opacity="0.4"'))
        out += text(f, cx, y + size * 0.17, size * 0.5, INK) if numbers else sym_at(f, cx, y, size * 0.72, INK)
    return out


def count_pads(x, y, dx, size, n=4):
    """A tap-count lock's pads as its close-up builds them, at rest, in the lock's own coordinates."""
    return "".join(circle(x + k * dx, y + 3, size / 2, "#1d7268") + circle(x + k * dx, y - 1, size / 2 - 1, TEAL, "#14534c", 2)
                   for k in range(n))


def rooms():
    # Each room shows what its close-ups hold, in their state: the things to count, the items lying there until
    # taken, the locks' buttons until opened. A close-up's (X, Y) maps to the room by the scale of its drawing.
    # ---- s1: the rocks at the foot of the tower: the mast with its rolled ladder and the crow's nest up top
    bg = rocks_bg()
    bg += (poly([(0, 480), (0, 330), (90, 300), (230, 320), (330, 350), (470, 340), (600, 360), (SCENE_W, 330), (SCENE_W, 480)], ROCK)
           + poly([(0, 480), (0, 390), (140, 370), (300, 400), (480, 390), (SCENE_W, 410), (SCENE_W, 480)], ROCK_D))
    bg += shadow(poly([(40, 360), (70, 0), (210, 0), (240, 360)], WASH), 6)
    bg += poly([(40, 360), (70, 0), (210, 0), (240, 360)], WASH, OUTLINE)
    bg += poly([(52, 250), (64, 140), (216, 140), (228, 250)], RED) + poly([(67, 100), (72, 30), (208, 30), (213, 100)], RED)
    bg += rect(100, 240, 80, 120, "url(#bluewood)", 40, BLUE_D, 3) + circle(165, 300, 5, "url(#brass)")
    bg += shadow(rect(565, 250, 130, 120, DECK, 6), 5) + rect(565, 250, 130, 120, "#8c785f", 6, OUTLINE)
    bg += poly([(555, 256), (630, 200), (705, 256)], RED_D) + rect(605, 290, 50, 80, "#5e4a36", 4)
    bg += rect(372, 40, 16, 340, DECK_D, 4) + rect(340, 128, 80, 8, DECK_D, 3)
    bg += g(400, 372, 0.45, coil_body()) + g(440, 290, 0.36, sign_body())
    bg += gull(300, 180, 0.9) + gull(520, 105, 0.7)
    bgf = scene_svg("s1.svg", bg)
    nest = {"name": "nest", "x": 380, "y": 40, "children": [
        {"name": "basket", "art": art(write("nest.svg", svg(160, 90, shadow(
            '<path d="M10 30 h140 l-14 50 h-112 z"/>', 4)
            + f'<path d="M10 30 h140 l-14 50 h-112 z" fill="{DECK}" stroke="{DECK_D}" stroke-width="3"/>'
            + "".join(f'<line x1="{20 + i * 20}" y1="32" x2="{26 + i * 18}" y2="78" stroke="{DECK_D}" stroke-width="2"/>'
                      for i in range(7))
            + rect(4, 22, 152, 12, DECK_L, 5, DECK_D) + poly([(80, 0), (110, 10), (80, 20)], RED)
            + rect(20, 46, 120, 18, CREAM, 6, RED_D, 2) + text("LOOKOUT", 80, 60, 13, RED_D))), 160, 90, -80, -10)}]}
    prompt = {"kind": "gate_prompt", "name": "B_nest_prompt", "x": 560, "y": 150,
              "settings": {"symbol": "B_nest_prompt", "gate": "seen_c12", "target": "s35",
                           "message": "Too high to climb: the rope ladder is rolled up."},
              "children": [{"name": "hintbox", "input": False, "art": {"text": "", "box": [-120, -24, 240, 48], "size": 17,
                                                        "color": INK, "align": "center", "bold": True}}]}
    # the rope ladder rolled up under the nest beside the mast, tied with red cord, two rungs hanging from the roll:
    # a bundle of its own in rope colours, clear of the mast's wood, for the boat hook to pull down
    ropes = f'<line x1="14" y1="{{0}}" x2="14" y2="{{1}}" stroke="{ROPE_D}" stroke-width="5"/>' \
            f'<line x1="66" y1="{{0}}" x2="66" y2="{{1}}" stroke="{ROPE_D}" stroke-width="5"/>'
    rolled = write("ladder_rolled.svg", svg(80, 96, shadow(rect(2, 6, 76, 34, ROPE, 17), 3) + ropes.format(30, 92)
                                            + rect(8, 54, 64, 9, DECK_L, 3, DECK_D, 1.5) + rect(8, 80, 64, 9, DECK_L, 3, DECK_D, 1.5)
                                            + rect(2, 6, 76, 34, ROPE, 17, ROPE_D, 2.5)
                                            + "".join(f'<path d="M{12 + i * 11} 8 q 5 15 0 30" stroke="{ROPE_D}" stroke-width="1.5" '
                                                      f'fill="none"/>' for i in range(6))
                                            + rect(20, 3, 7, 40, RED, 2, RED_D, 1.5) + rect(53, 3, 7, 40, RED, 2, RED_D, 1.5)))
    rope = write("ladder_down.svg", svg(80, 272, f'<ellipse cx="40" cy="266" rx="40" ry="5" fill="{NIGHT}" opacity="0.3"/>'
                                        + ropes.format(0, 268)
                                        + "".join(rect(8, 12 + i * 28, 64, 9, DECK_L, 3, DECK_D, 1.5) for i in range(10))))
    ladder = board("item_board", "ladder", 288, 112, 50, {"symbol": "B_ladder", "item": 4, "sets": [12], "motion": {
        # gone from the scene once unrolled, so that the roll's tap (below) is no longer there to take
        "rolled": [[1, {"alpha": 1, "x": 0}], [12, {"alpha": 1, "x": 0}], [16, {"alpha": 0, "x": 0}], [17, {"alpha": 0, "x": -3000}]],
        "hook": [[1, {"alpha": 0, "x": 120, "y": 200}], [2, {"alpha": 1, "x": 120, "y": 200}], [12, {"alpha": 1, "x": 60, "y": 40}],
                 [18, {"alpha": 0, "x": 60, "y": 40}]],
        "ladder_down": [[1, {"scaleY": 0.04, "alpha": 0}], [14, {"scaleY": 0.04, "alpha": 1}], [46, {"scaleY": 1, "alpha": 1}]]}},
        {"rect": [0, -90, 180, 350], "fill": "#00000000"},
        [{"name": "ladder_down", "x": 0, "y": 20, "art": art(rope, 80, 272)},
         {"name": "rolled", "x": 0, "y": 0, "art": art(rolled, 80, 96)},
         {"name": "hook", "x": 120, "y": 200, "art": item_art(4, 60)}])
    # a tap on the rolled ladder says why it stays up; the ladder down, the roll is gone and never leads on
    reach = {"kind": "gate_prompt", "name": "B_ladder_prompt", "x": 330, "y": 240,
             "settings": {"symbol": "B_ladder_prompt", "clip": "rolled", "gate": "seen_c12", "target": "s1",
                          "message": "Out of reach: something with a hook?"},
             "children": [{"name": "hintbox", "input": False, "art": {"text": "", "box": [-120, -24, 240, 48], "size": 17,
                                                       "color": INK, "align": "center", "bold": True}}]}
    # (the prompts' message fields take no taps, so that they hide nothing under them)
    # the ladder down, a tap on it climbs to the lookout as a tap on the lookout does
    climb = {"kind": "gate_prompt", "name": "B_climb_prompt", "x": 330, "y": 240,
             "settings": {"symbol": "B_climb_prompt", "clip": "ladder_down", "gate": "seen_c12", "target": "s35",
                          "message": "Out of reach: something with a hook?"},
             "children": [{"name": "hintbox", "input": False, "art": {"text": "", "box": [-120, -24, 240, 48], "size": 17,
                                                       "color": INK, "align": "center", "bold": True}}]}
    coil_key = lying("coil_key", 1, 400 + 0.45 * (360 - 155) / 2, 372 + 0.45 * (250 - 130) / 2, 0.45 * 84 / 2)
    scene("s1", bgf, [ladder, prop("mast", 370, 136, 20, 244), nest, prompt, reach, climb, coil_key, zoom(12, 400, 372, 92, 56), zoom(18, 440, 290, 124, 60),
                      arrow(2, 140, 290, "up"), arrow(6, 630, 322, "right")])

    # ---- s2: the keeper's room
    bg = wall(350) + floor(350)
    bg += g(60, 40, 0.5, clock_body()) + g(42, 200, 0.45, net_body())
    bg += g(CUP_X, CUP_Y, CUP_S, cupboard_body()) + g(CUP_X + 15 * CUP_S, CUP_Y + 15 * CUP_S, CUP_S, cupboard_door())
    bg += g(400, 50, 0.6, sill_body()) + g(380, 250, 0.7, table_body()) + g(580, 60, 0.4, shelf_body())
    bg += stairs(590, 330) + rect(0, 170, 20, 180, "url(#bluewood)", 4)
    bg += g(80, 130, 0.5, clock_door())
    bgf = scene_svg("s2.svg", bg)
    # the clock as its close-up leaves it: the winding key in its keyhole, the little door down, the lens inside
    # until it is taken
    compartment = rect(0, 0, 70, 30, "#1c2a36", 4) + rect(0, 30, 70, 6, "url(#brass)", 2, AMBER_E, 1)
    # the plant as its close-up grows it: the pot's rim is at (262, 296) up close and (451.6, 113.6) here
    k = 0.6 * 68 / 186

    def at_pot(px, py):
        return 451.6 + k * (px - 262), 113.6 + k * (py - 296)
    sx, sy = at_pot(295, 6)
    plant = ([opened_view("plant_grown", ["h15"], 458, 48, 28, 66, g(sx - 458, sy - 48, k, plant_stem_body()))]
             + [lying(f"plant_flower{n}", n, *at_pot(*FLOWER_SPOTS[n]), 76 * k) for n in FLOWER_SPOTS]
             + [hidden_until("plant_bare", ["h15"], 450, 48, 47, 66, bg)])
    # the vase's flowers as its close-up stands them in its lid, each once it is placed, and the card beside it
    vx, vy, vs = VASE_ON_TABLE
    v = 0.7 * vs

    def at_vase(px, py):
        return 380 + 0.7 * vx + v * (px - 130), 250 + 0.7 * vy + v * (py - 110)
    plug = circle(9, 9, 8, GREEN_D) + circle(9, 9, 4.5, GREEN) + circle(7.5, 7.5, 1.5, WHITE)
    flowers = []
    for i, n in enumerate(FLOWERS):
        fx, fy = at_vase(220 + i * 40, 132)
        flowers.append({"name": f"obj{n}", "x": round(fx, 1), "y": round(fy, 1), "children": [
            {"name": "f", "art": item_art(n, round(80 * v, 1))},
            {"name": "plug", "art": art(write("vase_plug_room.svg", svg(18, 18, plug)), round(18 * v, 1), round(18 * v, 1),
                                        round(-9 * v, 1), round(25 * v, 1))}]})
    vase_flowers = {"kind": "group_board", "name": "vase_flowers", "x": 0, "y": 0, "frames": 2, "labels": {"end": 2},
                    "settings": {"symbol": "B_vase_flowers", "items": list(FLOWERS), "off": 0, "on": 0}, "children": flowers}
    vase_card = opened_view("vase_card", ["seen_c14"], 508, 298, 76, 23, g(0, 0, v, clue14_body()))
    scene("s2", bgf, plant + [vase_flowers, vase_card,
                      lying("shelf_crank", 6, 580 + 0.4 * (390 - 55) / 2, 60 + 0.4 * (222 - 120) / 2, 0.4 * 90 / 2),
                      opened_view("clock_key", ["h1"], 90, 90, 20, 20,
                                  f'<g transform="rotate(30 10 10)">{g(0, 0, 1 / 3, item_body(1))}</g>')]
                     + with_prize("clock_open", ["seen_c2"], 80, 130, 70, 36, compartment, 2, 35, 15, 30) + [
                      opened_view("cupboard_open", ["door1"], CUP_X + 15 * CUP_S, CUP_Y + 15 * CUP_S, 310 * CUP_S, 350 * CUP_S,
                                  rect(0, 0, 310 * CUP_S, 350 * CUP_S, "#243745", 3) + g(CUP_S * 0.3, CUP_S * 0.3, CUP_S, cupboard_chart())),
                      opened_view("cupboard_leaf", ["door1"], CUP_X + 15 * CUP_S - 310 * CUP_S * LEAF_OUT, CUP_Y + 15 * CUP_S,
                                  310 * CUP_S * LEAF_OUT, 350 * CUP_S, swung(0, 310 * CUP_S, 350 * CUP_S, "none", BLUE_D)[2]),
                      zoom(13, 60, 40, 110, 130), zoom(19, 42, 200, 135, 100), zoom(16, CUP_X, CUP_Y, 340 * CUP_S, 380 * CUP_S),
                      zoom(37, 400, 50, 144, 110), zoom(38, 440, 250, 100, 90), zoom(17, 580, 60, 120, 50),
                      arrow(1, 40, 250, "left"), arrow(3, 655, 350, "up")])

    # ---- s3: the store room
    bg = wall(350) + floor(350) + porthole(150, 110, 50, "p3")
    bg += g(60, 150, 0.7, telescope_body()) + g(250, 240, 0.6, chest_body()) + g(270, 60, 0.6, sampler_body())
    bg += g(LOCKER_X, 80, 0.6, locker_body()) + g(LOCKER_X, 80, 0.6, locker_front()) + stairs(590, 330)
    bgf = scene_svg("s3.svg", bg)
    scene("s3", bgf, [prop("porthole", 90, 50, 120, 120),
                      opened_view("lens_in", ["h2"], 200, 185, 45, 60, g(60 - 200, 150 - 185, 0.7, telescope_lens())),
                      *with_prize("chest_open", ["code_c3"], 246, 235, 202, 129, g(4, 5, 0.48, chest_lid_up()), 3,
                                  100, 24.2, 38.4, before=g(4, 5, 0.48, chest_lid_shut() + lock_buttons(["anchor"] * 4, 80, 190, 80, 62)),
                                  ground=bg),
                      *dark_prize("locker_open", ["h18"], LOCKER_X, 80, 120, 204, "#1a2630", RED_D, "right", 8, 60, 102, 54),
                      zoom(14, 60, 150, 170, 210), zoom(15, 250, 250, 200, 110), zoom(20, 270, 60, 160, 120),
                      zoom(26, LOCKER_X, 80, 120, 204),
                      arrow(2, 400, 420, "down"), arrow(4, 655, 140, "up")])

    # ---- s4: the watch room
    bg = wall(350) + floor(350) + window_arch(80, 40, 120, 100, "w4a")
    bg += g(40, 170, 0.5, shells_body()) + g(240, 230, 0.55, desk_body()) + g(270, 50, 0.5, dials_body()) + g(270 - 0.5 * 175, 50 - 0.5 * 80, 0.5, BELL_SHELF)
    bg += g(CAB_X, 60, 0.55, cabinet_body()) + g(CAB_X + 8, 68, 0.55, cabinet_door()) + g(60, 270, 0.55, crate_body())
    bg += g(240, 230, 0.55, count_pads(*DESK_PADS) + "".join(sym_at(c, 80 + k * 87, 90, 40, INK)
                                                                  for k, c in enumerate(COUNT_C7[1])))
    bg += stairs(590, 330)
    bgf = scene_svg("s4.svg", bg)

    def dials_at(faces):  # the LAMP dials' buttons showing `faces`, in the box (290, 83, 140, 40)
        return g(-20, -33, 0.5, lock_buttons(faces, 80, 106, 100, 64, numbers=True))

    # the desk's drawer, in the box (273, 346, 165, 67): shut, or slid open on its tray with the boat hook on it
    def drawer_at(open_, hook):
        hooked = f'<g transform="translate(200 240) rotate(45)">{item_drawn(4, 0, 0, 84)}</g>' if hook else ""
        return g(-33, -116, 0.55, (desk_tray() + hooked if open_ else "") + g(60, 262 if open_ else 222, 1, desk_drawer()))
    # the taps under each pad as up close: 0 until the desk opens, then the taps that opened it
    def tallies_at(counts):  # in the box (268, 322, 176, 16) over the desk's tally row
        return g(240 - 268, 230 - 322, 0.55, "".join(text(str(c), 80 + k * 87, 188.5, 15, CREAM) for k, c in enumerate(counts)))
    desk = [opened_view("desk_counts", ["code_c7"], 268, 322, 176, 16, tallies_at(COUNT_C7[0]), tallies_at([0] * 4)),
            opened_view("desk_open", ["code_c7"], 273, 346, 165, 67, drawer_at(True, True), drawer_at(False, False)),
            opened_view("desk_open_emptied", ["t4"], 273, 346, 165, 67, drawer_at(True, False))]
    bell = [lying("dials_bell", 14, 270 + 0.5 * 430, 50 + 0.5 * 150, 48), hidden_until("dials_bell_hidden", ["code_c11"], 461, 101, 48, 48, bg)]
    scene("s4", bgf, [prop("window", 68, 28, 144, 124)] + desk + [
                      *dark_prize("cabinet_open", ["door3"], CAB_X + 8, 68, 117, 128, "#2a1f16", DECK_D, "left", 12, 58, 69, 50), *bell,
                      lying("crate_glass", 9, 60 + 0.55 * (355 - 135) / 2.2, 270 + 0.55 * (142 - 80) / 2.2, 0.55 * 96 / 2.2),
                      opened_view("dials_set", ["code_c11"], 290, 83, 140, 40, dials_at([str(t) for t in TARGETS["B_lock_c11"]]),
                                  dials_at(["1"] * 3)), *dial_gates(270, 50, 0.5, "_room"),
                      opened_view("dials_ready_room", LAMP_GATES, 280, 164, 160, 30, ready_plate(True, 160, 30),
                                  ready_plate(False, 160, 30)),
                      zoom(21, 40, 185, 170, 75), zoom(25, 240, 250, 231, 135), zoom(34, 270, 50, 226, 146),
                      zoom(28, CAB_X, 60, 132, 143), zoom(27, 60, 270, 110, 80),
                      arrow(3, 400, 420, "down"), arrow(5, 672, 190, "up")])

    # ---- s5: the gallery round the lamp
    bg = gallery_bg()
    # the great lamp's glass house, short enough to leave room for the lit lamps' number cards under it
    bg += shadow(rect(250, 0, 210, 136, "#dfe7f2", 10), 5) + rect(250, 0, 210, 136, "#dfe7f2", 10, IRON, 6)
    bg += circle(355, 64, 48, GLOW, AMBER_E, 4) + circle(355, 64, 26, WHITE)
    bg += "".join(f'<line x1="{x}" y1="0" x2="{x}" y2="136" stroke="{IRON}" stroke-width="4"/>' for x in (320, 390))
    # the toolbox, the bucket and the flag mast stand on the rail's top bar, each clear of the others and the lamps
    bg += g(10, 200, 0.45, toolbox_body()) + g(565, 186, 0.45, bucket_body())
    for i, n in enumerate((9, 10, 11)):
        bg += g(90 + i * 200, 220, 0.5, lamp_body(n))
    bg += g(593, 86, 0.4, mast_body())
    bgf = scene_svg("s5.svg", bg)
    lit = [opened_view(f"lamp_on{n}", [f"h{n}"], 114 + i * 200, 248, 52, 52, circle(26, 26, 23, LAMP_COLOURS[n][0])
                       + circle(26, 26, 15, LAMP_COLOURS[n][1]) + circle(20, 19, 5, WHITE)) for i, n in enumerate((9, 10, 11))]
    # each lamp lit shows its number on a card above it as up close, where the lamp's board puts it
    nx, ny, nw, nh = LAMP_CARD
    lit += [opened_view(f"lamp_shows{n}", [f"h{n}"], 90 + i * 200 + nx * 0.5, 220 + ny * 0.5, nw * 0.5, nh * 0.5,
                        g(0, 0, 0.5 * nw / 220, lamp_number(n))) for i, n in enumerate((9, 10, 11))]
    hoisted = "".join(g(0, 38 * i, 0.4, flag_body(n, i + 1)) for i, n in enumerate(FLAG_ORDER))
    glasses = [lying("toolbox_glass", 10, 10 + 0.45 * (355 - 155) / 2, 200 + 0.45 * (150 - 120) / 2, 0.45 * 96 / 2),
               lying("bucket_glass", 11, 565 + 0.45 * (355 - 195) / 2, 186 + 0.45 * (110 - 60) / 2, 0.45 * 96 / 2)]
    scene("s5", bgf, [prop("great_lamp", 250, 0, 210, 136)] + glasses + lit + [opened_view("flags_up", ["h8"], 614, 98, 86, 110, hoisted),
                            zoom(29, 4, 180, 102, 80), zoom(33, 612, 86, 88, 170), zoom(36, 565, 184, 62, 72),
                      zoom(30, 100, 220, 80, 128), zoom(31, 300, 220, 80, 128), zoom(32, 500, 220, 80, 128),
                      arrow(4, 400, 420, "down")])

    # ---- s6: the boathouse
    bg = boathouse_bg() + g(80, 40, 0.6, toollocker_body()) + g(87, 47, 0.6, toollocker_door())
    bg += g(230, 60, 0.35, keybox_body()) + g(236, 66, 0.35, keybox_door()) + g(90, 290, 0.6, hatch_body())
    bg += g(90, 290, 0.6, hatch_lid()) + g(320, 160, 0.5, winch_body()) + g(490, 40, 0.5, gate_closed())
    bgf = scene_svg("s6.svg", bg)
    crate = (rect(0, 0, 80, 55, DECK_L, 3, DECK_D, 2) + "".join(f'<line x1="0" y1="{y}" x2="80" y2="{y}" stroke="{DECK_D}" stroke-width="1.5"/>'
                                                              for y in (18, 36)))
    scene("s6", bgf, [*dark_prize("toollocker_open", ["door2"], 87, 47, 106, 190, "#1d2228", IRON, "left", 5, 53, 65, 54,
                                  extra=rect(6.4, 94.8, 99.6, 4.8, IRON_L)),
                      *dark_prize("keybox_open", ["code_c14"], 236, 66, 94, 73, "#3a1d1a", RED_D, "left", 23, 46.5, 36, 35,
                                  before=g(-6, -6, 0.35, lock_buttons(["sun"] * 4, 52, 130, 65, 56))),
                      # the winch's rope down into the water, wound up short once the crank has turned it
                      opened_view("winch_rope_room", ["h6"], 390, 200, 10, 110, g(2.5, 0, 0.5, winch_rope(0.36)),
                                  g(2.5, 0, 0.5, winch_rope())),
                      *with_prize("hatch_open", ["h5"], 90, 290 - HATCH_UP, 180, 84 + HATCH_UP,
                                  g(0, HATCH_UP, 1, rect(0, 0, 180, 84, "#1a1410", 5))
                                  + g(0, 0, 0.6, f'<g transform="scale(1 {HATCH_RAISED})">{hatch_underside()}</g>'),
                                  13, 90, 48 + HATCH_UP, 54),
                      *with_prize("crate_up", ["h6"], 355, 212, 80, 83, g(37.5, -12, 0.5, winch_rope(0.36)) + g(0, 28, 1, crate), 17, 40, 23,
                                  45, ground=bg),
                      # the crank on the winch's axle, where its close-up leaves it
                      opened_view("crank_on", ["h6"], 437, 194.5, 30, 30, g(0, 0, 0.5, item_body(6))),
                      zoom(23, 80, 40, 120, 204), zoom(39, 230, 60, 105, 84), zoom(22, 90, 246, 180, 128),
                      zoom(24, 320, 160, 150, 150), zoom(40, 490, 40, 210, 220),
                      arrow(1, 40, 250, "left")])


def picture(name, body, w, h):
    """A drawing of its own, for a widget's part."""
    return art(write(name, svg(w, h, body)), w, h)


def hinged(name, file, x, y, w, h, side):
    """A door leaf or lid, placed so that scaling it folds it onto its hinge (left, right, top or bottom)."""
    box = {"left": [0, 0, w, h], "right": [-w, 0, w, h], "top": [0, 0, w, h], "bottom": [0, -h, w, h]}[side]
    px, py = {"left": (x, y), "right": (x + w, y), "top": (x, y), "bottom": (x, y + h)}[side]
    return {"name": name, "x": px, "y": py, "art": {"svg": file, "box": box}}


def door_leaves(name, front, x, y, w, h, inside, r=6):
    """A door's leaf drawn by `front` and its inside, plain `inside` colour, both folding onto the left hinge at
    (x, y): the inside shows once the leaf has swung past the hinge."""
    leaf = write(f"{name}_door.svg", svg(w, h, front))
    back = picture(f"{name}_door_in.svg", leaf_back(w, h, inside, r), w, h)["svg"]
    return [hinged("leaf", leaf, x, y, w, h, "left"), hinged("leaf_in", back, x, y, w, h, "left")]


def passing(x, keys):
    """Motion keys of a part that only passes through (an item going in, a drop of oil): held at x while it shows,
    then moved off the scene, since a part at opacity 0 would still take the taps meant for what lies under it."""
    keys = [[f, dict(props, x=props.get("x", x))] for f, props in keys]
    return keys + [[keys[-1][0] + 1, {"alpha": 0, "x": -3000}]]


def swing(side, start, end, to=0.06, fade=None):
    """Motion keys of a leaf folding onto its hinge; with `fade`, a label on it is gone by that frame, so that no
    squashed writing is left on the opened edge."""
    key = "scaleX" if side in ("left", "right") else "scaleY"
    if fade is None:
        return [[1, {key: 1}], [start, {key: 1}], [end, {key: to}]]
    at_fade = 1 - (1 - to) * (fade - start) / (end - start)
    return [[1, {key: 1, "alpha": 1}], [start, {key: 1, "alpha": 1}], [fade, {key: round(at_fade, 3), "alpha": 0}],
            [end, {key: to, "alpha": 0}]]


def off_until(x, start, keys):
    """Motion keys of a part that stays off the scene until frame `start`, where it stands at x: a part at opacity
    0 would still take taps, and a part with words of its own says them only once it shows."""
    before = [[f, dict(k, x=-3000)] for f, k in keys if f < start]
    last = dict(next(k for f, k in reversed(keys) if f < start), x=-3000) if before else None
    out = before + ([[start - 1, last]] if last and before[-1][0] < start - 1 else [])
    return out + [[f, dict(k, x=x)] for f, k in keys if f >= start]


def opened(name, frame, x, y, w, h):
    """The inside of something opened, which says its words (the captions' things) once it rests open on `frame`."""
    return {"name": name, "from": frame, "to": frame, "art": {"rect": [x, y, w, h], "fill": "#00000000"}}


def prop(name, x, y, w, h):
    """A thing drawn in the scene's picture that takes no item: tapped, it says its words (the captions' things)."""
    return {"name": name, "x": x, "y": y, "art": {"rect": [0, 0, w, h], "fill": "#00000000"}}


def close_up(label, bg, kids):
    scene(label, scene_svg(f"{label}.svg", bg), kids)


def ground_floor():
    # ---- s12: the rope coil at the foot of the mast, the winding key on it
    close_up("s12", rocks_bg() + rect(0, 300, SCENE_W, 180, ROCK) + g(155, 130, 2.0, coil_body()),
             [prop("coil", 165, 170, 380, 180), holder(1, 360, 250, 84)])

    # ---- s13: the ship's clock (B_board1): the winding key opens its little door (B_leaf), the lens inside
    flap = write("clock_door.svg", svg(140, 60, clock_door()))
    leaf = board("item_board", "leaf", 40, 180, 34, {"symbol": "B_leaf", "done": ["seen_c2"], "reveal": [2], "sets": [2],
                                                      "motion": {"door": swing("bottom", 4, 30, -0.15),
                                                                 "obj_mc2": appear(12, 30)}},
                 None, [opened("clock_compartment", 34, 0, 0, 140, 60), world_item(2, 70, 30, 60),
                        hinged("door", flap, 0, 0, 140, 60, "bottom")])
    wound = {"name": "clock_wound", "from": 2, "to": 2, "art": {"rect": [32, 17, 156, 156], "fill": "#00000000"}}
    key_in = {"name": "key", "from": 2, "to": 2, "x": 80, "y": 120, "rotation": 30, "art": item_art(1, 40)}
    board1 = board("still_board", "board1", 215, 20, 2,
                   {"symbol": "B_board1", "item": 1, "nested": {"clip": "leaf", "done": ["seen_c2"]}},
                   picture("clock.svg", clock_body(), 220, 260), [wound, key_in, leaf], scale=1.4)
    close_up("s13", wall(480) + lamp_glow(355, 230, 260), [board1])

    # ---- s16: the cupboard (B_door1): open, it shows how many times to tap each button of the signal box
    counts, icons = COUNT_C1
    clue1 = write("clue1.svg", svg(308, 348, cupboard_chart()))
    body = write("cupboard.svg", svg(340, 380, cupboard_body()))
    door1 = door(1, 185, 15, 45, art(body, 340, 380),
                 [{"name": "clue", "x": 16, "y": 16, "art": art(clue1, 308, 348)}]
                 + door_leaves("cupboard", cupboard_door(), 15, 15, 310, 350, BLUE_D, 8),
                 sets=[1], motion=door_motion("left", 2, 40))
    close_up("s16", zoom_wall(400), [door1])

    # ---- s17: the mantel shelf, the crank handle on it
    close_up("s17", wall(480) + g(55, 120, 2.0, shelf_body()), [prop("shelf_things", 120, 150, 470, 130), holder(6, 390, 222, 90)])

    # ---- s18, s19: the gull sign and the fishing net (clues 4 and 5: the gulls and the fish to count)
    close_up("s18", rocks_bg() + rect(0, 330, SCENE_W, 150, ROCK) + g(50, 60, 1.8, sign_body()), [prop("sign", 50, 60, 612, 252)])
    close_up("s19", wall(480) + g(100, 20, 1.7, net_body()), [prop("net", 117, 37, 476, 340)])

    # ---- s37: the pot on the window sill (B_plant): the seeds grow into a plant with four flowers
    spots = FLOWER_SPOTS
    stem = picture("plant_stem.svg", plant_stem_body(), 120, 300)
    motion = {"plant_stem": off_until(295, 12, [[1, {"scaleY": 0.02, "alpha": 0}], [12, {"scaleY": 0.02, "alpha": 1}],
                                                [50, {"scaleY": 1, "alpha": 1}]]),
              "seeds": passing(355, [[1, {"alpha": 0, "y": 150}], [2, {"alpha": 1, "y": 150}], [10, {"alpha": 1, "y": 250}], [12, {"alpha": 0, "y": 250}]])}
    for k, n in enumerate(spots):
        motion[f"obj_mc{n}"] = [[1, {"alpha": 0, "scaleX": 0.1, "scaleY": 0.1}], [50 + k * 8, {"alpha": 0, "scaleX": 0.1, "scaleY": 0.1}],
                                [51 + k * 8, {"alpha": 1, "scaleX": 0.12, "scaleY": 0.12}], [62 + k * 8, {"alpha": 1, "scaleX": 1, "scaleY": 1}]]
    pot_body = f'<path d="M250 380 l22 -80 h166 l22 80 z" fill="{CORAL_E}" stroke="{OUTLINE}" stroke-width="3" transform="translate(0 -2)"/>'
    pot_front = write("pot_front.svg", svg(220, 90, g(-248, -294, 1, '<clipPath id="belowsoil"><rect x="240" y="310" width="240" height="80"/>'
                                                      '</clipPath><g clip-path="url(#belowsoil)">' + pot_body + '</g>'
                                                      + rect(263, 309, 184, 10, CORAL)
                                                      + f'<path d="M262 308 v4 a8 8 0 0 0 8 8 h170 a8 8 0 0 0 8 -8 v-4" '
                                                        f'fill="none" stroke="{OUTLINE}" stroke-width="2"/>')))
    plant = board("item_board", "plant", 0, 0, 88, {"symbol": "B_plant", "item": 15, "reveal": [19, 20, 21, 22], "motion": motion},
                  {"rect": [220, 60, 270, 330], "fill": "#00000000"},
                  [{"name": "plant_stem", "x": 295, "y": 306, "art": {"svg": stem["svg"], "box": [0, -300, 120, 300]}},
                   {"name": "seeds", "x": 355, "y": 150, "art": item_art(15, 70)}]
                  + [{"name": "potfront", "x": 248, "y": 294, "art": art(pot_front, 220, 90)}]
                  + [{"name": f"obj_mc{n}", "x": x, "y": y + FLOWER_FOOT, "art": {"svg": f"art/item{n}.svg", "box": [-38, -38 - FLOWER_FOOT, 76, 76]}}
                     for n, (x, y) in spots.items()])
    sill = wall(480) + window_arch(155, 106, 400, 260, "sill37") + raised(90, 378, 530, 34, WASH_D, 6)
    sill += pot_body + rect(262, 296, 186, 24, CORAL, 8, OUTLINE) + rect(272, 300, 166, 10, "#4a3222", 4)
    close_up("s37", sill, [prop("window", 155, 106, 400, 260), plant])

    # ---- s38: the vase (B_board11): the four flowers stand in it, and a card slides out from under it, the last clue
    # each flower comes down into its hole in the vase's lid, its stem standing in it and filling it
    plug = art(write("vase_plug.svg", svg(18, 18, circle(9, 9, 8, GREEN_D) + circle(9, 9, 4.5, GREEN) + circle(7.5, 7.5, 1.5, WHITE))),
               18, 18, -9, 25)
    parts = []
    for k, n in enumerate(FLOWERS):
        end = 41 if n == 19 else 40
        parts.append({"kind": "part_clip", "name": f"obj{n}", "x": 220 + k * 40, "y": 132, "frames": end, "labels": {"end": end},
                      "settings": {"symbol": f"B_board11_obj{n}", "motion": {"f": [[1, {"y": -70, "alpha": 0}], [2, {"y": -70, "alpha": 1}],
                                                                               [end, {"y": 0, "alpha": 1}]],
                                                                         "plug": appear(end - 6, end)}},
                      "children": [{"name": "f", "art": item_art(n, 80)}, {"name": "plug", "art": plug}]})
    vase = write("vase.svg", svg(300, 260, vase_body()))
    clue14 = write("clue14.svg", svg(270, 80, clue14_body()))
    board11 = board("group_board", "board11", 0, 0, 33, {"symbol": "B_board11", "items": [19, 20, 21, 22], "sets": [14],
                                                         "motion": {"card": [[1, {"alpha": 0, "x": 200}], [4, {"alpha": 0, "x": 200}],
                                                                             [30, {"alpha": 1, "x": 425}]]}},
                    {"rect": [130, 60, 300, 310], "fill": "#00000000"},
                    [{"name": "card", "x": 200, "y": 280, "art": art(clue14, 270, 80)},
                     {"name": "vase", "x": 130, "y": 110, "art": art(vase, 300, 260)}] + parts)
    close_up("s38", tabletop(330), [board11])


def upper_floors():
    # ---- s14: the telescope (B_board2): with its lens in, it shows the code of the sea chest
    view = write("clue3.svg", svg(330, 330, shadow(circle(165, 165, 160, NIGHT), 5) + circle(165, 165, 160, "url(#brass)", AMBER_E, 3)
                                  + '<clipPath id="eyepiece"><circle cx="165" cy="165" r="146"/></clipPath>'
                                  + '<g clip-path="url(#eyepiece)">' + rect(19, 19, 292, 292, "url(#sky)")
                                  + rect(19, 190, 292, 121, "url(#sea)") + '</g>'
                                  + circle(165, 165, 146, "none", NIGHT, 4)
                                  + '<g transform="translate(33 135)">' + code_row(face_code("B_lock_c3"), 0, 0, 60, 8) + '</g>'))
    tx, ty, ts = SCOPE_AT
    board2 = board("still_board", "board2", tx, ty, 2, {"symbol": "B_board2", "item": 2, "sets": [3]},
                   picture("telescope.svg", telescope_body(), 260, 300),
                   [{"name": "lens", "from": 2, "to": 2, "art": picture("telescope_lens.svg", telescope_lens(), 260, 300)},
                    {"name": "scope_lensed", "from": 2, "to": 2, "art": {"rect": [0, 70, 250, 110], "fill": "#00000000"}},
                    {"name": "scope_view", "from": 2, "to": 2, "x": 280, "y": -40, "art": art(view, 330, 330)}], scale=ts)
    # the porthole above the telescope, where the store room has it (its room drawing at 0.7 at (60, 150))
    close_up("s14", zoom_wall(370) + porthole(tx + ts * 90 / 0.7, ty - ts * 40 / 0.7, ts * 50 / 0.7, "p14"),
             [prop("porthole", tx + ts * 90 / 0.7 - 70, ty - ts * 40 / 0.7 - 70, 140, 140), board2])

    # ---- s15: the sea chest (B_lock_c3), the tin inside
    chest = write("chest.svg", svg(400, 260, g(0, 0, 1.25, chest_body())))
    lid = write("chest_lid.svg", svg(412, 88, g(0, 0, 1.25, chest_lid())))
    # opened, the lid folds onto the chest's back edge and stands raised there showing its inside
    lid_inside = write("chest_lid_inside.svg", svg(412, 88, chest_lid_inside()))
    lock3 = code_lock("B_lock_c3", 155, 150, art(chest, 400, 260), {"x": 80, "y": 190, "dx": 80}, 11,
                      [{"name": "lid", "x": -6, "y": CHEST_HINGE, "art": {"svg": lid, "box": [0, 14 - CHEST_HINGE, 412, 88]}},
                       {"name": "lid_in", "x": -6, "y": CHEST_HINGE, "art": {"svg": lid_inside, "box": [0, -88, 412, 88]}},
                       opened("chest_inside", 11, 0, 60, 400, 200), world_item(3, 200, 40, 80)],
                      reveal=[3], size=62, sound="button2", gates=["seen_c3"],
                      motion=dict(lid_motion(2, 10, CHEST_RAISED), obj_mc3=appear(4, 10)))
    lock3["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 5)})
    close_up("s15", zoom_wall(400), [lock3])

    # ---- s20: the sampler (clue 6: the stars to count)
    close_up("s20", wall(480) + g(114, 24, 1.85, sampler_body()), [prop("sampler", 114, 24, 481, 352)])

    # ---- s26: the flag locker (B_board5): the brass token opens it, the signal flags inside
    front = write("locker_front.svg", svg(200, 340, locker_front(False)))
    front_label = write("locker_label.svg", svg(200, 340, LOCKER_LABEL))
    board5 = board("item_board", "board5", 255, 40, 34, {"symbol": "B_board5", "item": 18, "reveal": [8], "motion": {
        "token": passing(100, [[1, {"alpha": 0, "y": 240}], [2, {"alpha": 1, "y": 240}], [10, {"alpha": 1, "y": 160}], [12, {"alpha": 0, "y": 160}]]),
        **door_motion("right", 12, 32, "front", "label", 20), "obj_mc8": appear(14, 30)}},
        picture("locker.svg", locker_body(), 200, 340),
        [opened("locker_inside", 34, 10, 10, 180, 320), world_item(8, 100, 170, 90), hinged("front", front, 0, 0, 200, 340, "right"),
         hinged("front_in", picture("locker_front_in.svg", leaf_back(200, 340, RED_D, 10), 200, 340)["svg"], 0, 0, 200, 340, "right"),
         hinged("label", front_label, 0, 0, 200, 340, "right"),
         {"name": "token", "x": 100, "y": 240, "art": item_art(18, 50)}])
    close_up("s26", zoom_wall(400), [board5])

    # ---- s21: the shell shelf (clue 7: the shells to count)
    close_up("s21", wall(480) + g(15, 60, 1.9, shells_body()), [prop("shells", 15, 60, 646, 323)])

    # ---- s25: the signal desk (B_count_c7): four pads, and a drawer that slides open on the boat hook
    counts, icons = COUNT_C7
    desk = write("desk.svg", svg(420, 220, desk_body()))
    drawer = write("desk_drawer.svg", svg(300, 60, desk_drawer()))
    tray = write("desk_tray.svg", svg(300, 70, g(-60, -212, 1, desk_tray())))
    pad_icons = [{"name": f"icon{k + 1}", "x": 80 + k * 87 - 20, "y": 70, "art": art(f"art/sym_{icons[k]}.svg", 40, 40)}
                 for k in range(4)]
    # under each pad, the taps it has had this visit
    tallies = [{"name": f"n{k + 1}", "x": 80 + k * 87, "y": 183,
                "art": {"text": "", "box": [-24, -9, 48, 18], "size": 15, "color": CREAM, "align": "center", "bold": True}}
               for k in range(4)]
    count7 = {"kind": "count_lock", "name": "B_count_c7", "x": 145, "y": 60, "frames": 3, "labels": {"end": 3},
              "settings": {"symbol": "B_count_c7", "targets": counts, "gates": [f"seen_c{k}" for k in (4, 5, 6, 7)],
                           "solved": "code_c7", "reveal": [4], "off": 0, "on": 0, "layout": dict(zip(("x", "y", "dx", "size"), DESK_PADS)),
                           "motion": {"drawer": [[1, {"y": 222}], [3, {"y": 262}]], "tray": [[1, {"alpha": 0}], [2, {"alpha": 1}]],
                                      "obj_mc4": [[1, {"alpha": 0}], [3, {"alpha": 1}]]}},
              "art": art(desk, 420, 220),
              "children": pad_icons + tallies + [{"name": "tray", "x": 60, "y": 212, "alpha": 0, "art": art(tray, 300, 70)},
                                       world_item(4, 200, 240, 84, rotation=45),
                                       {"name": "drawer", "x": 60, "y": 222, "art": art(drawer, 300, 60)}]}
    close_up("s25", zoom_wall(420), [count7])

    # ---- s27: the crate of lamp glasses, the red one in the straw
    close_up("s27", zoom_wall(360) + g(135, 80, 2.2, crate_body()), [prop("glass_crate", 135, 146, 440, 242), holder(9, 355, 142, 96)])

    # ---- s28: the wall cabinet (B_door3), the small bell inside
    door3 = door(3, 235, 40, 6, picture("cabinet.svg", cabinet_body(), 240, 260),
                 [world_item(12, 120, 140, 90)] + door_leaves("cabinet", cabinet_door(), 14, 14, 212, 232, DECK_D),
                 reveal=[12], motion=dict(door_motion("left", 2, 5), obj_mc12=appear(2, 5)))
    close_up("s28", wall(480), [door3])

    # ---- s34: the lamp's dial box (B_lock_c11): the numbers the lamps show, in the order of the flags
    dials = write("dials.svg", svg(360, 220, dials_body()))
    lock11 = code_lock("B_lock_c11", 175, 80, art(dials, 360, 220), {"x": 80, "y": 106, "dx": 100}, 3,
                       [world_item(14, 430, 150, 96)], reveal=[14], numbers=True, size=64, sound="button2", off=0, on=0,
                       gates=LAMP_GATES,
                       motion={"obj_mc14": [[1, {"alpha": 0, "y": 110}], [3, {"alpha": 1, "y": 150}]],
                               "set": [[1, {"alpha": 0}], [2, {"alpha": 1}]]})
    # opened, the dials stand still at their code: the buttons give way to a picture of them showing it
    lock11["settings"]["motion"].update({f"b{i}": fade_away(1, 2) for i in range(1, 4)})
    lock11["children"].append({"name": "set", "alpha": 0, "art": picture("dials_code.svg", lock_buttons(
        [str(t) for t in TARGETS["B_lock_c11"]], 80, 106, 100, 64, numbers=True), 360, 220)})
    close_up("s34", zoom_wall(420) + BELL_SHELF, [lock11] + dial_gates(175, 80)
             + [opened_view("dials_ready", LAMP_GATES, 195, 312, 320, 60, ready_plate(True), ready_plate(False))])


def gallery():
    # ---- s29, s36: the toolbox and the bucket on the gallery, the green and the blue lamp glass in them
    close_up("s29", gallery_bg(300) + g(155, 120, 2.0, toolbox_body()),
             [prop("toolbox", 155, 140, 400, 220), holder(10, 355, 150, 96)])
    # the bucket stands by the flag mast as in the room, the flags above it once they are up (the room's bucket at
    # (565, 186) scaled 0.45 is this one at (195, 60) scaled 2)
    k = 2.0 / 0.45

    def from_room(x, y):
        return 195 + (x - 565) * k, 60 + (y - 186) * k
    mx, my = from_room(593, 86)
    fx, fy = from_room(614, 98)
    hoisted = "".join(g(0, 38 * i, 0.4, flag_body(n, i + 1)) for i, n in enumerate(FLAG_ORDER))
    close_up("s36", gallery_bg(300) + g(mx, my, 0.4 * k, mast_body()) + g(195, 60, 2.0, bucket_body()),
             [prop("bucket", 235, 120, 240, 240), opened_view("bucket_flags", ["h8"], 410, 0, 300, 170, g(fx - 410, fy, k, hoisted)),
              holder(11, 355, 110, 96)])

    # ---- s30 to s32: the signal lamps (B_board6 to B_board8): each lit by its glass shows its number
    for label, n, name in (("s30", 9, "board6"), ("s31", 10, "board7"), ("s32", 11, "board8")):
        c, light, _ = LAMP_COLOURS[n]
        number = picture(f"lamp_number{n}.svg", lamp_number(n), 220, 200)
        lit = picture(f"lamp_lit{n}.svg", circle(60, 60, 46, c) + circle(60, 60, 30, light) + circle(48, 46, 10, WHITE), 120, 120)
        node = board("item_board", name, 255, 146, 25, {"symbol": "B_" + name, "item": n, "sets": [{9: 8, 10: 9, 11: 10}[n]], "motion": {
            "glass": passing(100, [[1, {"alpha": 0, "y": 20}], [2, {"alpha": 1, "y": 20}], [8, {"alpha": 1, "y": 110}], [10, {"alpha": 0, "y": 110}]]),
            "lamp_lit": off_until(40, 8, appear(8, 14)), "lamp_number": off_until(LAMP_CARD[0], 14, appear(14, 24))}},
            picture(f"lamp{n}.svg", lamp_body(n), 200, 260),
            [{"name": "lamp_lit", "x": 40, "y": 50, "art": art(lit["svg"], 120, 120)},
             {"name": "lamp_number", "x": -3000, "y": LAMP_CARD[1], "art": art(number["svg"], *LAMP_CARD[2:])},
             {"name": "glass", "x": 100, "y": 20, "art": item_art(n, 70)}])
        close_up(label, gallery_bg(300), [node])

    # ---- s33: the flag mast (B_board9): the signal flags go up, one above the other, numbered from the top
    flags = []
    for i, n in enumerate(FLAG_ORDER):
        c = LAMP_COLOURS[n][0]
        flags.append({"name": f"flag{i + 1}", "x": -3000, "y": 250, "art": picture(f"flag{n}.svg", flag_body(n, i + 1), 220, 80)
            | {"box": [-64, 0, 220, 80]}})
    motion = {}
    for i in range(3):
        start = 2 + i * 30
        # each flag stays out of sight until its turn, so that it shows on the line only when the one before is up
        wait = [[start - 1, {"alpha": 0, "y": 250}]] if start > 2 else []
        motion[f"flag{i + 1}"] = off_until(118, start, [[1, {"alpha": 0, "y": 250}]] + wait
                                           + [[start, {"alpha": 1, "y": 250}], [start + 28, {"alpha": 1, "y": 30 + i * 96}]])
    board9 = board("item_board", "board9", 330, 20, 99, {"symbol": "B_board9", "item": 8, "sets": [11], "motion": motion},
                   picture("mast.svg", mast_body(), 200, 420), flags)
    close_up("s33", gallery_bg(300), [board9])

    # ---- s35: the crow's nest (B_board10): the three bells hung in their frame ring and a box drops open
    frame = write("bellframe.svg", svg(500, 260, rect(20, 20, 460, 24, DECK_D, 8) + rect(40, 40, 20, 210, DECK_D, 4)
                                       + rect(440, 40, 20, 210, DECK_D, 4)
                                       + "".join(f'<path d="M{x} 44 v30" stroke="{IRON}" stroke-width="4"/>' + circle(x, 80, 8, "none", IRON, 3)
                                                 for x in (130, 250, 370))))
    box = write("nestbox.svg", svg(200, 110, rect(0, 0, 200, 110, "#2a1f16", 10)))
    lid10 = write("nestbox_lid.svg", svg(200, 110, rect(0, 0, 200, 110, DECK, 10, DECK_D, 3) + rect(80, 44, 40, 22, IRON, 4)))
    board10 = board("group_board", "board10", 105, 40, 33, {"symbol": "B_board10", "items": [12, 13, 14], "reveal": [16], "motion": {
        "obj12": [[1, {"rotation": 0}], [4, {"rotation": 14}], [10, {"rotation": -14}], [16, {"rotation": 0}]],
        "obj13": [[1, {"rotation": 0}], [6, {"rotation": -14}], [12, {"rotation": 14}], [18, {"rotation": 0}]],
        "obj14": [[1, {"rotation": 0}], [8, {"rotation": 14}], [14, {"rotation": -14}], [20, {"rotation": 0}]],
        **lid_motion(16, 30, 0.6), "obj_mc16": appear(18, 30)}},
        art(frame, 500, 260),
        [{"name": f"obj{n}", "x": x, "y": 80, "children": [{"name": "bell", "y": bell_drop(n, size), "art": item_art(n, size)}]}
         for n, x, size in ((12, 130, 64), (13, 250, 80), (14, 370, 96))]
        + [{"name": "box", "x": 150, "y": 250, "art": art(box, 200, 110)}, world_item(16, 250, 305, 84),
           hinged("lid", lid10, 150, 250, 200, 110, "top"),
           hinged("lid_in", picture("nestbox_lid_in.svg", nestbox_underside(), 200, 110)["svg"], 150, 140, 200, 110, "bottom")])
    nest_bg = rect(0, 0, SCENE_W, 480, "url(#sky)") + rect(0, 360, SCENE_W, 120, "url(#sea)")
    nest_bg += (f'<path d="M0 300 h710 v180 h-710 z" fill="{DECK}"/>'
                + "".join(f'<line x1="{x}" y1="300" x2="{x - 30}" y2="480" stroke="{DECK_D}" stroke-width="3"/>' for x in range(40, 760, 60))
                + rect(0, 290, SCENE_W, 20, DECK_L, 6, DECK_D))
    close_up("s35", nest_bg, [board10])


def boathouse():
    # ---- s22: the trap hatch (B_board3): oiled, its rusty hinges let it open on the middle bell
    # the lid's picture reaches above its top edge, where its hinge plates stand
    lid = write("hatch_lid.svg", svg(300, 150, g(0, 10, 1, hatch_lid())))
    board3 = board("item_board", "board3", 105, 140, 50, {"symbol": "B_board3", "item": 5, "reveal": [13], "motion": {
        "can": passing(260, [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [10, {"alpha": 1, "rotation": -50}],
                [18, {"alpha": 1, "rotation": -50}], [22, {"alpha": 0, "rotation": 0}]]),
        **lid_motion(22, 46, HATCH_RAISED), "obj_mc13": appear(28, 46)}},
        picture("hatch.svg", hatch_body(), 300, 140),
        [{"name": "hatch_hole", "from": 46, "to": 50, "art": {"rect": [0, 0, 300, 140], "fill": "#00000000"}},
         world_item(13, 150, 80, 90), hinged("lid", lid, 0, -10, 300, 150, "top"),
         hinged("lid_in", picture("hatch_lid_in.svg", hatch_underside(), 300, 140)["svg"], 0, -140, 300, 140, "bottom"),
         {"name": "can", "x": 260, "y": -20, "art": item_art(5, 80)},
         {"name": "caption", "from": 1, "to": 1, "x": 150, "y": -50, "art": art(write("hatch_caption.svg", svg(
             200, 40, card(2, 2, 196, 36, CREAM) + text("Rusted shut.", 100, 27, 20, RUST_D))), 200, 40, -100, -20)}],
        scale=1.5)
    close_up("s22", boathouse_bg(100), [board3])

    # ---- s23: the tool locker (B_door2), the oil can inside
    door2 = door(2, 255, 40, 20, picture("toollocker.svg", toollocker_body(), 200, 340),
                 [world_item(5, 100, 120, 90)] + door_leaves("toollocker", toollocker_door(), 12, 12, 176, 316, IRON),
                 reveal=[5], motion=dict(door_motion("left", 2, 18), obj_mc5=appear(4, 18)))
    close_up("s23", boathouse_bg(390), [door2])

    # ---- s24: the winch (B_board4): with its crank it winds a crate up from the water, the signal box in it
    crate = write("winch_crate.svg", svg(160, 110, rect(0, 0, 160, 110, DECK_L, 6, DECK_D, 3)
                                         + "".join(f'<line x1="0" y1="{y}" x2="160" y2="{y}" stroke="{DECK_D}" stroke-width="2"/>' for y in (36, 72))))
    rope = write("winch_rope.svg", svg(10, 220, winch_rope()))
    board4 = board("item_board", "board4", 205, 40, 91, {"symbol": "B_board4", "item": 6, "reveal": [17], "motion": {
        "crank": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [80, {"alpha": 1, "rotation": 1440}]],
        "rope": [[1, {"scaleY": 1}], [8, {"scaleY": 1}], [80, {"scaleY": 0.36}]],
        "winch_crate": off_until(70, 8, [[1, {"y": 250, "alpha": 0}], [8, {"y": 250, "alpha": 1}], [80, {"y": 160, "alpha": 1}]]),
        "obj_mc17": appear(80, 90)}},
        picture("winch.svg", winch_body(), 300, 300),
        [{"name": "winch_wound", "from": 91, "to": 91, "art": {"rect": [30, 30, 240, 220], "fill": "#00000000"}},
         {"name": "rope", "x": 145, "y": 80, "art": {"svg": rope, "box": [0, 0, 10, 220]}},
         {"name": "winch_crate", "x": -3000, "y": 250, "alpha": 0, "art": art(crate, 160, 110)},
         world_item(17, 150, 150, 90),
         {"name": "crank", "x": 250, "y": 80, "art": {"svg": "art/item6.svg", "box": [-16, -11, 60, 60]}}])
    close_up("s24", boathouse_bg(480), [board4])

    # ---- s39: the key box by the gate (B_lock_c14), the gate key inside
    kb = write("keybox.svg", svg(300, 240, keybox_body()))
    kdoor = write("keybox_door.svg", svg(268, 208, keybox_door(False)))
    klabel = write("keybox_label.svg", svg(268, 208, KEYBOX_LABEL))
    lock14 = code_lock("B_lock_c14", 205, 70, art(kb, 300, 240), {"x": 52, "y": 130, "dx": 65}, 15,
                       [opened("keybox_inside", 15, 16, 16, 268, 208), world_item(23, 150, 120, 100),
                        hinged("door", kdoor, 16, 16, 268, 208, "left"),
                        hinged("label", klabel, 16, 16, 268, 208, "left"),
                        hinged("door_in", picture("keybox_door_in.svg", leaf_back(268, 208, RED_D, 10), 268, 208)["svg"], 16, 16, 268, 208, "left")],
                       reveal=[23], size=56, sound="button2", gates=["seen_c14"],
                       motion=dict(door_motion("left", 6, 14, "door", "label", 10), obj_mc23=appear(6, 14)))
    lock14["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 5)})
    close_up("s39", boathouse_bg(390), [lock14])

    # ---- s40: the sea gate (B_fdoor), the way off the rock
    left = write("gate_left.svg", svg(196, 412, gate_leaf(False)))
    right = write("gate_right.svg", svg(226, 412, g(30, 0, 1, gate_leaf(True))))
    boat = picture("boat.svg", f'<path d="M10 60 h200 l-30 40 h-140 z" fill="{RED}" stroke="{RED_D}" stroke-width="3"/>'
                   + rect(100, 0, 6, 60, DECK_D) + poly([(106, 4), (170, 54), (106, 54)], WHITE, OUTLINE, 2), 220, 110)
    # the gate scaled to stand clear of the option bar and the banner, on the boathouse floor
    fdoor = board("item_board", "fdoor", 174, 16, 46, {"symbol": "B_fdoor", "item": 23, "cong": True, "motion": {
        "key": passing(300, [[1, {"alpha": 0, "x": 300}], [2, {"alpha": 1, "x": 300}], [8, {"alpha": 1, "x": 225}], [12, {"alpha": 0, "x": 225}]]),
        "left": swing("left", 12, 40, 0.05), "right": swing("right", 12, 40, 0.05),
        "boat": [[1, {"alpha": 0}], [30, {"alpha": 0}], [44, {"alpha": 1}]]}},
        picture("gate.svg", gate_body(), 420, 440),
        [{"name": "boat", "x": 100, "y": 280, "art": art(boat["svg"], 220, 110)},
         {"name": "left", "x": 14, "y": 14, "art": {"svg": left, "box": [0, 0, 196, 412]}},
         {"name": "right", "x": 406, "y": 14, "art": {"svg": right, "box": [-226, 0, 226, 412]}},
         {"name": "key", "x": 300, "y": 214, "art": item_art(23, 70)}], scale=0.86)
    close_up("s40", boathouse_bg(380), [fdoor])


def window_bg(title):
    return (rect(0, 0, SCENE_W, 480, "#14202b") + authoring.lamp_glow(355, 250, 320)
            + text(title, 355, 44, 22, CREAM))


def windows():
    # ---- s44: the signal box from the crate (B_count_c1): tapped right, its lid opens on the small key
    counts, icons = COUNT_C1
    # a pale plate under each pad's picture, so that it reads on the dark wood
    box = write("signalbox.svg", svg(520, 300, card(0, 40, 520, 260, DECK) + rect(20, 60, 480, 220, "#5e3920", 12)
                                     + "".join(rect(95 + k * 110 - 27, 91, 54, 46, CREAM_S, 8) for k in range(4))))
    lid = write("signalbox_lid.svg", svg(540, 70, rect(0, 6, 540, 58, DECK_L, 14, DECK_D, 3) + rect(240, 24, 60, 16, "url(#brass)", 6)))
    icons_k = [{"name": f"icon{k + 1}", "x": 95 + k * 110 - 22, "y": 92, "art": art(f"art/sym_{icons[k]}.svg", 44, 44)}
               for k in range(4)]
    fade = fade_away(2, 8)
    # under each pad, the taps it has had this visit
    tallies = [{"name": f"n{k + 1}", "x": 95 + k * 110, "y": 250,
                "art": {"text": "", "box": [-30, -13, 60, 26], "size": 20, "color": CREAM, "align": "center", "bold": True}}
               for k in range(4)]
    count1 = {"kind": "count_lock", "name": "B_count_c1", "x": 95, "y": 90, "frames": 14, "labels": {"end": 14},
              "settings": {"symbol": "B_count_c1", "targets": counts, "gates": ["seen_c1"], "solved": "code_c1", "usesUp": 17,
                           "reveal": [7], "layout": {"x": 95, "y": 190, "dx": 110, "size": 64},
                           "motion": dict({f"c{k}": fade for k in range(1, 5)},                                           **{f"n{k}": fade for k in range(1, 5)},
                                          **lid_motion(2, 12, 0.9), obj_mc7=appear(6, 13))},
              "art": art(box, 520, 300),
              "children": icons_k + tallies + [world_item(7, 260, 205, 90), hinged("lid", lid, -10, 0, 540, 70, "bottom"),
                                               hinged("lid_in", picture("signalbox_lid_in.svg", signalbox_underside(), 540, 60)["svg"],
                                                      -10, -14, 540, 60, "bottom")]}
    close_up("s44", window_bg("The signal box"), [count1])

    # ---- s45: the blue tin (B_board12): the small key opens it, the brass token inside
    tin = write("tin.svg", svg(400, 260, card(0, 60, 400, 200, BLUE) + rect(20, 80, 360, 160, "#1a2e3e", 10)))
    tlid = write("tin_lid.svg", svg(420, 90, rect(0, 10, 420, 70, BLUE_L, 14, BLUE_D, 3) + circle(210, 45, 10, NIGHT)
                                    + rect(207, 45, 6, 18, NIGHT, 2)))
    board12 = board("item_board", "board12", 155, 110, 20, {"symbol": "B_board12", "item": 7, "reveal": [18], "motion": {
        "key": passing(210, [[1, {"alpha": 0, "y": -30}], [2, {"alpha": 1, "y": -30}], [7, {"alpha": 1, "y": 40}], [9, {"alpha": 0, "y": 40}]]),
        **lid_motion(9, 19, 0.9),
        "obj_mc18": appear(10, 19)}},
        art(tin, 400, 260),
        [world_item(18, 200, 160, 90), hinged("lid", tlid, -10, 40, 420, 90, "bottom"),
         hinged("lid_in", picture("tin_lid_in.svg", tin_underside(), 420, 70)["svg"], -10, -4, 420, 70, "bottom"),
         {"name": "key", "x": 210, "y": -30, "art": item_art(7, 60), "rotation": 90}])
    close_up("s45", window_bg("The blue tin"), [board12])

    # ---- s46: the iron strongbox (B_lock_c13): its code is scratched on a tag tied to its handle, beside the buttons
    sbox = write("strongbox.svg", svg(460, 330, card(0, 110, 460, 220, "url(#iron)") + rect(20, 130, 420, 180, "#1d2228", 10)))
    slid = write("strongbox_lid.svg", svg(480, 130, rect(0, 10, 480, 110, "url(#iron)", 14, NIGHT, 3)
                                          + "".join(circle(x, y, 5, IRON_L, NIGHT, 1.5) for x in (24, 456) for y in (30, 100))
                                          + rect(200, 52, 80, 20, IRON, 8, NIGHT, 2)))
    scratches = "".join(f'<g transform="rotate({r} {34 + i * 52} 92)">' + sym_at(name, 34 + i * 52, 92, 40, "#5a4a3a") + '</g>'
                        for i, (name, r) in enumerate(zip(face_code("B_lock_c13"), (-6, 4, -3, 7))))
    tag = write("strongbox_tag.svg", svg(230, 130, f'<path d="M6 0 C30 20 60 30 70 44" stroke="{ROPE_D}" stroke-width="3" fill="none"/>'
                                         + shadow(rect(4, 44, 222, 82, CREAM_S, 8), 3)
                                         + rect(4, 44, 222, 82, CREAM_S, 8, RIM_D, 2) + circle(70, 56, 5, "none", RIM_D, 2)
                                         + scratches))
    lock13 = code_lock("B_lock_c13", 20, 70, art(sbox, 460, 330), {"x": 95, "y": 240, "dx": 90}, 15,
                       [world_item(15, 230, 200, 90), hinged("lid", slid, -10, 0, 480, 130, "bottom"),
                        hinged("lid_in", picture("strongbox_lid_in.svg", strongbox_underside(), 480, 112)["svg"], -10, 6, 480, 112,
                               "bottom")],
                       reveal=[15], uses=16, size=64, sound="button2", gates=["seen_c13"], reset=[420, 300],
                       motion=dict(lid_motion(4, 14, 1), obj_mc15=appear(6, 14)))
    lock13["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 5)})
    lock13["scale"] = 0.85
    clue13 = {"name": "clue13", "x": 420, "y": 112, "rotation": 4, "art": art(tag, 230, 130)}
    close_up("s46", window_bg("The iron strongbox"), [lock13, clue13])


# ---------------------------------------------------------------- hint pages

HINTS = [
    ("s1", "Keeper's Rock", [
        "Look closer at the rope coil at the foot of the mast: the winding key lies on it.",
        "The sign reading KEEPER'S ROCK shows gulls to count for the signal desk.",
        "The crow's nest needs its rope ladder down: drag the boat hook onto the rolled ladder under it.",
        "The arrow on the tower door goes in; the arrow on the right goes to the boathouse."]),
    ("s2", "The keeper's room", [
        "Look closer at the clock, the net, the cupboard, the shelf, the window sill and the vase.",
        "The crank handle lies on the shelf; the cupboard opens with a tap.",
        "The stairs lead up to the store room."]),
    ("s12", "The rope coil", [
        "Take the winding key lying on the coil.",
        "It winds the ship's clock in the keeper's room, through the tower door."]),
    ("s17", "The mantel shelf", [
        "Take the crank handle from the shelf; the tins and the saucer are of no use.",
        "The crank turns the winch in the boathouse."]),
    ("s13", "The ship's clock", [
        "Take the winding key from the rope coil on the rocks first.",
        "Drag it onto the clock: its little door falls open, and the lens inside is yours to take."]),
    ("s16", "The cupboard", [
        "Tap the cupboard door to open it.",
        "The card inside gives each signal box button's taps: anchor 5, wave 4, bell 2, sun 1.",
        "The signal box itself comes up with the crate at the winch in the boathouse."]),
    ("s18", "The sign", [
        "Count the gulls: the signal desk in the watch room has a pad marked with a gull.",
        "Five gulls: tap the gull pad five times."]),
    ("s19", "The fishing net", [
        "Count the fish: the signal desk in the watch room has a pad marked with a fish.",
        "Seven fish: tap the fish pad seven times."]),
    ("s3", "The store room", [
        "Look closer at the telescope, the sea chest, the sampler on the wall and the red FLAGS locker."]),
    ("s14", "The telescope", [
        "The telescope has no lens: the ship's clock in the keeper's room holds one.",
        "With the lens in, the telescope shows four symbols: they open the sea chest, left to right."]),
    ("s15", "The sea chest", [
        "Look through the telescope first, with its lens in: it shows the chest's code.",
        "Each tap moves a button one symbol on: anchor, wave, shell, star, fish.",
        "Star, anchor, wave, shell."]),
    ("s26", "The flag locker", [
        "The locker has a slot for a brass token with an anchor on it.",
        "The token lies in the blue tin from the sea chest.",
        "Tap the tin in your inventory and open it with the small key from the signal box."]),
    ("s20", "The sampler", [
        "Count the stars: the signal desk in the watch room has a pad marked with a star.",
        "Two stars: tap the star pad twice."]),
    ("s4", "The watch room", [
        "Look closer at the SHELLS shelf, the glasses crate, the wall cabinet, the signal desk and the LAMP box."]),
    ("s21", "The shells", [
        "Count the shells: the signal desk in this room has a pad marked with a shell.",
        "Four shells: tap the shell pad four times."]),
    ("s27", "The glasses crate", [
        "Take the red lamp glass from the straw.",
        "It goes in the red signal lamp up on the gallery."]),
    ("s28", "The wall cabinet", [
        "Tap the cabinet door to open it, and take the small bell: it hangs in the crow's nest."]),
    ("s25", "The signal desk", [
        "Count first: the gulls on the sign on the rocks and the fish in the keeper's net.",
        "Then the stars on the sampler in the store room and the shells here in the watch room.",
        "Tap each pad as often as its picture was counted: gull 5, fish 7, star 2, shell 4.",
        "One tap too many spoils the count: go back and come again to start over."]),
    ("s34", "The lamp's dials", [
        "The dials open nothing while the plate under them reads NOT READY.",
        "READY needs all three signal lamps on the gallery lit and the flags from the FLAGS locker up on its mast.",
        "Each lamp lit with the glass of its colour shows a number; flag 1 flies at the top.",
        "Dial 1 takes the number of the lamp in the colour of flag 1, and so on: red 10, green 9, blue 5.",
        "Once the plate reads READY: 10, 9, 5."]),
    ("s5", "The gallery", [
        "Look closer at the green toolbox, the bucket, the three signal lamps and the flag mast.",
        "The three lamp glasses share one place in your inventory.",
        "The one on top is the last you took: drag it to the lamp showing that glass in its colour."]),
    ("s29", "The toolbox", [
        "Take the green lamp glass lying in the toolbox; the old tools are of no use.",
        "It goes in the green signal lamp on this gallery."]),
    ("s36", "The bucket", [
        "Take the blue lamp glass from the bucket.",
        "It goes in the blue signal lamp on this gallery."]),
    ("s30", "The red lamp", ["Drag the red glass onto it: lit, the lamp shows its number for the LAMP dials."]),
    ("s31", "The green lamp", ["Drag the green glass onto it: lit, the lamp shows its number for the LAMP dials."]),
    ("s32", "The blue lamp", ["Drag the blue glass onto it: lit, the lamp shows its number for the LAMP dials."]),
    ("s33", "The flag mast", [
        "The LAMP dials stay NOT READY until the flags fly here and the three lamps are lit.",
        "The signal flags are in the FLAGS locker in the store room.",
        "Drag them onto the mast: they go up in the order the LAMP dials read them, flag 1 at the top."]),
    ("s6", "The boathouse", [
        "Look closer at the tool locker, the red GATE KEY box, the trap hatch, the winch and the sea gate."]),
    ("s23", "The tool locker", [
        "Tap the locker door to open it, and take the oil can: the rusty trap hatch needs it."]),
    ("s22", "The trap hatch", [
        "The hatch has rusted shut: see the rust on its hinges and lock.",
        "The oil can in the tool locker frees it.",
        "Drag the oil can onto the hatch, and take the bell inside."]),
    ("s24", "The winch", [
        "The winch needs its crank handle, from the shelf in the keeper's room.",
        "Drag it onto the winch: the crate comes up with the signal box in it.",
        "Tap the signal box in your inventory to open it."]),
    ("s44", "The signal box", [
        "Open the cupboard in the keeper's room first: its card gives the taps.",
        "Anchor 5, wave 4, bell 2, sun 1. One tap too many spoils it: close the box and open it again."]),
    ("s45", "The blue tin", [
        "The tin opens with the small key from the signal box: drag the key onto it.",
        "Take the brass token before you close the tin."]),
    ("s35", "The crow's nest", [
        "The small bell is in the wall cabinet in the watch room.",
        "The middle bell is under the trap hatch in the boathouse; the big one comes from the LAMP dials.",
        "Drag the bells onto the frame one by one; hung, they ring and the box below opens.",
        "Tap the iron strongbox in your inventory to open it."]),
    ("s46", "The iron strongbox", [
        "The code is scratched on the tag tied beside the strongbox, left to right.",
        "Bell, shell, fish, star."]),
    ("s37", "The window sill", [
        "The pot is empty: the seed packet from the iron strongbox goes in it.",
        "Drag the seeds onto the pot; the plant grows four flowers. Take them all."]),
    ("s38", "The vase", [
        "The vase takes the four flowers from the pot on the window sill.",
        "With all four in it, a card slides out beside it: the code of the GATE KEY box in the boathouse."]),
    ("s39", "The GATE KEY box", [
        "Put the four flowers in the vase in the keeper's room first: the card beside it shows this code.",
        "Each tap moves a button one picture on: sun, moon, star, drop, leaf.",
        "Leaf, star, moon, drop."]),
    ("s40", "The sea gate", [
        "The gate key is in the red GATE KEY box beside the tool locker.",
        "Drag it onto the gate's lock to open the way to the sea."]),
]


# What the column's tip calls each item, and what each receptacle says to a refused drop and to a tap while it
# waits for its item (refused, needs).
ITEM_NAMES = {
    1: "Winding key", 2: "Lens", 3: "Blue tin", 4: "Boat hook", 5: "Oil can", 6: "Crank handle",
    7: "Small silver key", 8: "Signal flags", 9: "Red lamp glass", 10: "Green lamp glass", 11: "Blue lamp glass",
    12: "Small bell", 13: "Middle bell", 14: "Large bell", 15: "Seed packet", 16: "Iron strongbox", 17: "Signal box",
    18: "Anchor token", 19: "Red flower", 20: "Yellow flower", 21: "White flower", 22: "Purple flower",
    23: "Gate key"
}
CAPTIONS = {
    "board1": ("The clock winds with its own key.", "The clock's little door has a keyhole."),
    "board2": ("The telescope wants a lens.", "The telescope has no lens."),
    "plant": ("Nothing grows from that.", "A pot of bare soil."),
    "board3": ("The rusty hasp and hinges want oil.", "The hasp and hinges are rusted shut."),
    "board4": ("The winch turns with its own crank.", "The winch has no handle."),
    "board5": ("The slot takes a token.", "The locker has a coin slot."),
    "board6": ("This lamp takes a glass of its colour.", "The lamp has no glass."),
    "board7": ("This lamp takes a glass of its colour.", "The lamp has no glass."),
    "board8": ("This lamp takes a glass of its colour.", "The lamp has no glass."),
    "ladder": ("Out of reach: something with a hook?", "The rope ladder is rolled up out of reach."),
    "fdoor": ("The gate wants its big key.", "The sea gate is locked."),
    "board9": ("The line takes the signal flags.", "The mast's line hangs bare."),
    "board12": ("The tin wants a small key.", "The tin has a small keyhole."),
    # the LAMP dials take nothing: the glasses go in the lamps on the gallery above
    **{name: ("The glasses go in the lamps on the gallery.", None) for name in (
        "B_lock_c11", "dials_ready", "dials_set", "dials_ready_room", "dial_flags", "dial_flags_room",
        *(f"dial_lamp{n}{suffix}" for n in (9, 10, 11) for suffix in ("", "_room")))},
    "board10": ("The frame takes bells.", "Empty hooks wait for their bells."),
    "board11": ("The vase wants flowers.", "Holes in the vase's lid wait for flowers."),
    # props that take nothing, with a word for a curious tap
    "shelf_things": (None, "Tea tins and a saucer: nothing of use."),
    "sampler": (None, "A stitched ship sailing under its stars."),
    "toolbox": (None, "Old rusty tools: none of them is needed."),
    "great_lamp": (None, "The great lamp shines out over the sea."),
    "mast": (None, "A tall mast, the lookout at its top."),
    "coil": (None, "A coil of stiff old rope."),
    "sign": (None, "Gulls painted on the keeper's sign."),
    "net": (None, "An old net with its catch of wooden fish."),
    "shells": (None, "The keeper's shells, in a row on the shelf."),
    "porthole": (None, "Grey sea, out to the far headland."),
    "window": (None, "The sea, and a headland far off."),
    "glass_crate": (None, "A crate of straw for the lamp glasses."),
    "bucket": (None, "A tin bucket for the rain."),
    "clock_wound": (None, "The clock ticks on, wound with its key."),
    "scope_lensed": (None, "Through the lens: four signs, far off."),
    "scope_view": (None, "Through the lens: four signs, far off."),
    "hatch_hole": (None, "Cold sea water laps under the floor."),
    "winch_crate": (None, "A crate, hauled up out of the sea."),
    "winch_wound": (None, "The winch is wound up tight."),
    "lamp_lit": (None, "Lit, the lamp shows its number above."),
    "plant_stem": (None, "The seeds grew into a tall plant."),
    "clock_compartment": (None, "The clock's little door hangs open."),
    "chest_inside": (None, "The sea chest stands open."),
    "locker_inside": (None, "The FLAGS locker stands open."),
    "keybox_inside": (None, "The GATE KEY box stands open."),
    "lamp_number": (None, "Lit, the lamp shows this number."),
    "flag1": (None, "Flag 1 flies at the top of the line."),
    "flag2": (None, "Flag 2 flies in the middle of the line."),
    "flag3": (None, "Flag 3 flies at the foot of the line."),
    "obj19": (None, "The red flower stands in the vase."),
    "obj20": (None, "The yellow flower stands in the vase."),
    "obj21": (None, "The white flower stands in the vase."),
    "obj22": (None, "The purple flower stands in the vase."),
    "obj12": (None, "The small bell hangs on its hook."),
    "obj13": (None, "The middle bell hangs on its hook."),
    "obj14": (None, "The large bell hangs on its hook."),
}


def make():
    build()
    settings = {
        "title": "The lighthouse",
        "music": "lighthouse",
        "totalObject": 23,
        "names": authoring.names(ITEM_NAMES),
        "captions": authoring.captions(CAPTIONS, scenes={"s34": ("The glasses go in the lamps on the gallery.", None)}),
        "items": authoring.column(item_art, 23),
        "groups": authoring.groups(("bull", 9, 11, 3), ("cull", 12, 14, 3), ("dull", 19, 22, 4)),
        "closeUps": authoring.close_ups([(17, "s44"), (3, "s45"), (16, "s46")]),
        "closes": [{"window": "s45", "taken": 18}],
        "drops": [
            authoring.drop("s13", 1, "board1", effect={"goto": 2}),
            authoring.drop("s14", 2, "board2", effect={"goto": 2}),
            authoring.drop("s37", 15, "plant"),
            authoring.drop("s22", 5, "board3"),
            authoring.drop("s24", 6, "board4"),
            authoring.drop("s26", 18, "board5"),
            authoring.drop("s30", 9, "board6"),
            authoring.drop("s31", 10, "board7"),
            authoring.drop("s32", 11, "board8"),
            authoring.drop("s1", 4, "ladder"),
            authoring.drop("s40", 23, "fdoor"),
            authoring.drop("s33", 8, "board9"),
            authoring.drop("s45", 7, "board12"),
            authoring.group_drop("s35", "cull", "board10"),
            authoring.group_drop("s38", "dull", "board11", 2),
        ],
        "clues": authoring.clues(CLUES),
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
