#!/usr/bin/env python3
"""Writes Level D, "The night train": level-4.json, hints-4.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how). The art is drawn
here in code on the shared level-authoring module, so that lock buttons and clue pictures share one drawing of
each symbol.

The story: the night express has stopped in the snow at twenty to midnight and its crew is nowhere to be seen. The
player wakes in a sleeping car and works forward through the dining car and the luggage van to the driver's cab,
where the fuses, the fire and the brake must be seen to before the levers start the train again.

Rooms: s1 the sleeping car, s2 the dining car, s3 the luggage van, s4 the driver's cab. Zoom scenes:
  s12 the bunk (ticket)                 s13 the heating vent (board_vent)    s14 the suitcase (lock 1)
  s15 the wash cabinet (door1, and in it board_torch: the battery goes in, the torch lights)
  s16 the picture puzzle (slide board)  s17 the dining table (newspaper, clue 2 readable on the pad)
  s18 the order pad (clue 2)            s19 the service bells (count lock 4) s20 the till (lock 2)
  s21 the dining car clock (clue 3)     s22 the bar shelf (battery)          s23 the trunk (board_trunk)
  s24 the crate (board_crate)           s25 the mail rack (letter)           s26 the dark corner (board_dark)
  s27 the cab door (board_cab)          s28 the fuse box (fuses)             s29 the firebox (fire)
  s30 the brake wheel (board_brake)     s31 the driver's levers (lock 3, the end)
Inner windows, opened from the inventory: s44 the ticket (clue 1), s45 the letter (clue 7).
Every view that shows a clue readably marks it seen (CLUES), so a lock gated on a clue opens for whoever read it
anywhere: the ticket on the bunk, the order pad on the table, the clock in the dining car.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import authoring  # noqa: E402
from authoring import (SCENE_W, AMBER, AMBER_E, AMBER_L, CORAL, CORAL_E, CORAL_L, CREAM, CREAM_S, GLOW, INK, IRON, IRON_L,
                       NIGHT, OUTLINE, RIM, RIM_D, TEAL, TEAL_E, TEAL_L, WHITE, appear, arrow, card, circle, code_row,
                       fade_away, gates, item_art, label_text, lamp_glow, linear, pic, poly, raised, rect, shadow,
                       star_points, sym_at, text, world_item, zoom, lens, hinged, swing)  # noqa: E402

# The train's bottle-green panelling, plum velvet, walnut, snow and the blue of the night outside.
GREEN, GREEN_L, GREEN_D = "#24463d", "#2f5a4e", "#18302a"
PLUM, PLUM_L, PLUM_D = "#5c2a44", "#74395a", "#3f1c2f"
WOOD, WOOD_L, WOOD_D = "#6a4430", "#8a5d42", "#44291b"
PLANK, PLANK_L, PLANK_D = "#7b5a3c", "#94704e", "#5a3f29"
SNOW, SNOW_S = "#eef3f8", "#c9d6e4"
SKY, SKY_D = "#1b2a4e", "#0e1630"
STEEL, STEEL_L, STEEL_E = "#8d99a6", "#c3ccd6", "#5b6571"
CLOTH = "#f3efe6"
TRAIN_DEFS = (linear("wood", [(0, WOOD_L), (1, WOOD_D)]) + linear("plank", [(0, PLANK_L), (1, PLANK_D)])
              + linear("green", [(0, GREEN_L), (1, GREEN_D)]) + linear("plum", [(0, PLUM_L), (1, PLUM_D)])
              + linear("sky", [(0, SKY_D), (0.7, SKY), (1, "#3a4f7e")]) + linear("steel", [(0, STEEL_L), (1, STEEL_E)])
              + linear("fire", [(0, "#ffe08a"), (0.5, "#f29a3a"), (1, "#c2401f")]))

# ---------------------------------------------------------------- lock faces and clue codes

FACES = {
    "D_lock_c1": ["sun", "moon", "star", "snowflake", "pine"],
    "D_lock_c2": [str(n) for n in range(10)],
    "D_lock_c3": ["circle", "triangle", "square", "diamond", "cross"],
}
TARGETS = {
    "D_lock_c1": [2, 4, 3],         # moon, snowflake, star: the holes punched in the ticket
    "D_lock_c2": [2, 2, 5, 1],      # 1 1 4 0: the time the dining car clock stopped
    "D_lock_c3": [3, 1, 4, 2],      # square, circle, diamond, triangle: the letter to the driver
}
# The service bells: tea, soup, fish and cake, rung as often as the waiter's order pad asks.
BELLS = ["cup", "bowl", "fish", "cake"]
BELL_COUNTS = [2, 4, 1, 3]
STOPPED = (11, 40)

# The picture puzzle: three by three tiles of the night express on the viaduct; the start is 14 slides from order.
SLIDE_START = [1, 8, 5, 4, 0, 6, 7, 3, 2]
TILE, TILE_GAP = 84, 4

LABELS = {"s1": 16, "s2": 17, "s3": 18, "s4": 19, "s12": 20, "s13": 21, "s14": 22, "s15": 23, "s16": 24, "s17": 25,
          "s18": 27, "s19": 28, "s20": 31, "s21": 34, "s22": 35, "s23": 36, "s24": 37, "s25": 38, "s26": 39,
          "s27": 40, "s28": 41, "s29": 42, "s30": 43, "s31": 44, "s44": 79, "s45": 80}
# Clue 1 the ticket (s12 on the bunk, s44), 2 the order pad (s17 on the table, s18), 3 the clock (s2, s21), 7 the
# letter (s45): each view that shows one readably marks it, as its own close-up does.
CLUES = {17: [3], 20: [1], 25: [2], 27: [2], 34: [3], 79: [1], 80: [7]}

level = authoring.Level("D", 4, LABELS, FACES, TARGETS, TRAIN_DEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, holder, face_code, opened_view = level.code_lock, level.holder, level.face_code, level.opened_view

# ---------------------------------------------------------------- scene pieces


def panelling(y0=0, y1=480, x0=0, x1=SCENE_W, fill="url(#green)"):
    """The carriage's green panelling: tall panels framed in brass-edged mouldings."""
    out = rect(x0, y0, x1 - x0, y1 - y0, fill)
    for x in range(x0 + 14, x1 - 40, 116):
        out += rect(x, y0 + 16, 100, y1 - y0 - 32, "none", 6, GREEN_D, 3) + rect(x + 6, y0 + 22, 88, y1 - y0 - 44, "none", 4, GREEN_L, 1.5)
    return out


def carriage(dado=300, floor_y=390):
    """Walls, a brass rail at the dado, a plum carpet."""
    out = panelling(0, dado) + rect(0, dado, SCENE_W, floor_y - dado, "url(#wood)")
    for x in range(20, 700, 120):
        out += rect(x, dado + 12, 100, floor_y - dado - 24, "none", 5, WOOD_D, 2.5)
    out += rect(0, dado - 8, SCENE_W, 12, "url(#brass)", 3, AMBER_E, 1)
    out += rect(0, floor_y, SCENE_W, 480 - floor_y, PLUM_D)
    out += "".join(circle(x, y, 3, PLUM_L) for x in range(30, SCENE_W, 60) for y in range(floor_y + 22, 480, 30))
    return out + ceiling()


def ceiling():
    return rect(0, 0, SCENE_W, 18, WOOD_D) + rect(0, 16, SCENE_W, 5, "url(#brass)")


# The cab's front window as one pattern of stars, pines and snowflakes, placed by fractions of the window, so that
# the cab and the levers' close-up show the same sky at their two sizes.
CAB_STARS = [(0.05, 0.12), (0.14, 0.3), (0.22, 0.08), (0.31, 0.22), (0.38, 0.05), (0.45, 0.28), (0.58, 0.1),
             (0.64, 0.33), (0.7, 0.06), (0.9, 0.12), (0.95, 0.3), (0.27, 0.4), (0.86, 0.42)]
CAB_PINES = [0.06, 0.2, 0.34, 0.63, 0.8, 0.93]
CAB_FLAKES = [(0.1, 0.5), (0.18, 0.2), (0.29, 0.62), (0.41, 0.45), (0.52, 0.18), (0.57, 0.58), (0.68, 0.4),
              (0.76, 0.66), (0.84, 0.25), (0.97, 0.55)]


def night(x, y, w, h, moon=True, signal=False, cid=None, fixed=False):
    """The night outside a window: stars, snowy hills, pines, falling snow; `fixed`: the cab window's pattern, the
    same at any size."""
    cid = cid or f"n{x}_{y}"
    inner = rect(x, y, w, h, "url(#sky)")
    if fixed:
        inner += "".join(circle(x + fx * w, y + fy * h, 1.2 + (i % 3) * 0.5 * h / 120, WHITE) for i, (fx, fy) in enumerate(CAB_STARS))
    else:
        for i in range(int(w / 18)):
            inner += circle(x + (i * 53) % w, y + (i * 31) % (h * 0.5) + 6, 1.2 + (i % 3) * 0.5, WHITE)
    if moon:
        inner += circle(x + w * 0.78, y + h * 0.25, min(w, h) * 0.1, "#fdf3c8") + lamp_glow(x + w * 0.78, y + h * 0.25, min(w, h) * 0.25)
    inner += f'<path d="M{x} {y + h * 0.7} Q{x + w * 0.3} {y + h * 0.5} {x + w * 0.6} {y + h * 0.68} T{x + w} {y + h * 0.62} V{y + h} H{x} Z" fill="{SNOW_S}"/>'
    if fixed:
        k = h / 120
        for i, fx in enumerate(CAB_PINES):
            px, py = x + fx * w, y + h * (0.66 + (i % 3) * 0.04)
            inner += poly([(px, py - 26 * k), (px + 10 * k, py), (px - 10 * k, py)], "#1f3b3a")
    else:
        for i in range(int(w / 40)):
            px = x + 12 + i * 40 + (i % 2) * 12
            py = y + h * (0.66 + (i % 3) * 0.04)
            inner += poly([(px, py - 26), (px + 10, py), (px - 10, py)], "#1f3b3a")
    if signal:
        k = h / 120
        inner += (rect(x + w * 0.5 - 3 * k, y + h * 0.35, 6 * k, h * 0.4, IRON) + circle(x + w * 0.5, y + h * 0.35, 8 * k, CORAL)
                  + lamp_glow(x + w * 0.5, y + h * 0.35, 26 * k))
    inner += f'<path d="M{x} {y + h * 0.9} H{x + w} V{y + h} H{x} Z" fill="{SNOW}"/>'
    if fixed:
        inner += "".join(circle(x + fx * w, y + fy * h, 1.6 * h / 120, WHITE, None) for fx, fy in CAB_FLAKES)
    else:
        for i in range(int(w / 14)):
            inner += circle(x + (i * 37) % w, y + (i * 59) % h, 1.6, WHITE, None)
    out = f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14"/></clipPath>'
    out += f'<g clip-path="url(#{cid})">{inner}</g>'
    return out + rect(x, y, w, h, "none", 14, "url(#brass)", 8)


def bunk(x, y, w, h):
    out = shadow(rect(x, y, w, h, PLUM, 10), 6)
    out += rect(x, y + h * 0.3, w, h * 0.7, "url(#wood)", 8, OUTLINE, 2)
    out += rect(x + 6, y, w - 12, h * 0.42, "url(#plum)", 12, PLUM_D, 2)
    out += rect(x + 14, y - 18, w * 0.3, 34, CLOTH, 14, SNOW_S, 2)
    out += f'<path d="M{x + w * 0.4} {y + 6} C{x + w * 0.6} {y - 6} {x + w * 0.8} {y + 8} {x + w - 8} {y + 4} V{y + h * 0.42} H{x + w * 0.4} Z" fill="{TEAL_E}" opacity="0.9"/>'
    return out


def suitcase(x, y, w, h, fill=CORAL_E):
    out = shadow(rect(x, y, w, h, fill, 8), 4)
    out += rect(x + w * 0.38, y - h * 0.16, w * 0.24, h * 0.2, "none", 5, OUTLINE, 4)
    out += rect(x, y, w, h, fill, 8, OUTLINE, 2) + rect(x, y + h * 0.44, w, h * 0.12, "#7a2a18")
    out += rect(x + w * 0.1, y, w * 0.08, h, "#7a2a18") + rect(x + w * 0.82, y, w * 0.08, h, "#7a2a18")
    out += rect(x + w * 0.42, y + h * 0.38, w * 0.16, h * 0.24, "url(#brass)", 3, AMBER_E, 1.5)
    return out


def cabinet(x, y, w, h):
    out = shadow(rect(x, y, w, h, WOOD, 8), 5) + rect(x, y, w, h, "url(#wood)", 8, OUTLINE, 2)
    out += rect(x + 10, y + 10, w - 20, h - 20, "none", 6, WOOD_D, 3) + circle(x + w - 22, y + h / 2, 6, "url(#brass)", AMBER_E)
    return out


def screw_head(cx, cy, r):
    """A steel screw head with its slot, as the vent grille's four screws are drawn."""
    return circle(cx, cy, r, "url(#steel)", NIGHT, max(1, r * 0.18)) + f'<path d="M{cx - r * 0.64:.1f} {cy} h{r * 1.28:.1f}" stroke="{NIGHT}" stroke-width="{r * 0.27:.1f}"/>'


def vent(x, y, w, h, screws=True):
    """The heating vent's brass grille; `screws`: its four corner screws drawn on it (the close-up has them apart)."""
    out = rect(x, y, w, h, "url(#brass)", 5, AMBER_E, 2)
    out += "".join(rect(x + 10 + i * (w - 20) / 7, y + 6, (w - 20) / 7 - 5, h - 12, "#2a1c14", 2) for i in range(7))
    if not screws:
        return out + "".join(circle(cx, cy, 3, AMBER_E) for cx in (x + 5, x + w - 5) for cy in (y + 5, y + h - 5))
    r = max(3, h * 0.1)
    return out + "".join(screw_head(cx, cy, r) for cx in (x + w * 0.043, x + w * 0.957) for cy in (y + h * 0.11, y + h * 0.89))


def frame_grid(x, y, size):
    """The picture puzzle's brass frame seen from across the compartment; its tiles are a board of their own."""
    out = shadow(rect(x - 8, y - 8, size + 16, size + 16, RIM, 6), 4) + rect(x - 8, y - 8, size + 16, size + 16, "url(#brass)", 6, AMBER_E, 2)
    return out + rect(x - 2, y - 2, size + 4, size + 4, "#1a120c", 2)


def table(x, y, w, h):
    out = shadow(rect(x, y, w, 26, CLOTH, 6), 6)
    out += rect(x + w / 2 - 10, y + 24, 20, h - 24, WOOD_D, 3) + rect(x + w / 2 - 40, y + h - 10, 80, 10, WOOD_D, 4)
    out += rect(x, y, w, 26, CLOTH, 6, SNOW_S, 2) + rect(x, y + 20, w, 14, CLOTH, 4)
    return out


def china_plate(cx, cy, r):
    """A china plate on the tablecloth, seen from above: white with a blue rim and a dropped shadow."""
    return (shadow(circle(cx, cy, r, WHITE), max(2, r * 0.08)) + circle(cx, cy, r, WHITE, STEEL_L, max(1, r * 0.06))
            + circle(cx, cy, r * 0.86, "none", "#6f8fb8", max(1, r * 0.05)) + circle(cx, cy, r * 0.62, "#f4f1ea", SNOW_S, max(1, r * 0.04)))


def table_lamp(cx, y):
    return (rect(cx - 3, y - 40, 6, 40, "url(#brass)") + rect(cx - 14, y - 6, 28, 8, "url(#brass)", 3)
            + poly([(cx - 20, y - 40), (cx + 20, y - 40), (cx + 12, y - 64), (cx - 12, y - 64)], CORAL_L, CORAL_E, 1.5)
            + lamp_glow(cx, y - 48, 60))


def station_clock(cx, cy, r, hands=STOPPED):
    out = shadow(circle(cx, cy, r, AMBER), 4) + circle(cx, cy, r, "url(#brass)", AMBER_E, 2) + circle(cx, cy, r * 0.86, CREAM, OUTLINE, 1.5)
    for k in range(60):
        a = math.radians(k * 6 - 90)
        r0 = r * (0.7 if k % 5 == 0 else 0.78)
        if r < 30 and k % 5:
            continue
        out += (f'<line x1="{cx + r0 * math.cos(a):.1f}" y1="{cy + r0 * math.sin(a):.1f}" x2="{cx + r * 0.83 * math.cos(a):.1f}" '
                f'y2="{cy + r * 0.83 * math.sin(a):.1f}" stroke="{OUTLINE}" stroke-width="{3 if k % 5 == 0 else 1}"/>')
    if r >= 40:
        for h in range(1, 13):
            a = math.radians(h * 30 - 90)
            out += text(str(h), f"{cx + r * 0.56 * math.cos(a):.1f}", f"{cy + r * 0.56 * math.sin(a) + r * 0.07:.1f}", round(r * 0.17, 1), OUTLINE)
    hr, mn = hands
    for ang, ln, w in ((hr * 30 + mn / 2, 0.45, r * 0.07), (mn * 6, 0.72, r * 0.045)):
        a = math.radians(ang - 90)
        out += (f'<line x1="{cx}" y1="{cy}" x2="{cx + r * ln * math.cos(a):.1f}" y2="{cy + r * ln * math.sin(a):.1f}" '
                f'stroke="{OUTLINE}" stroke-width="{max(2, w):.1f}" stroke-linecap="round"/>')
    return out + circle(cx, cy, max(2.5, r * 0.06), CORAL_E)


def bar_counter(x, y, w, h):
    out = shadow(rect(x, y, w, h, WOOD, 8), 6) + rect(x, y + 14, w, h - 14, "url(#wood)", 8, OUTLINE, 2)
    for i in range(3):
        out += rect(x + 14 + i * (w - 28) / 3, y + 28, (w - 28) / 3 - 10, h - 40, "none", 6, WOOD_D, 3)
    return out + rect(x - 8, y, w + 16, 18, "url(#brass)", 6, AMBER_E, 1.5)


def till(x, y, s=1.0, code="0000", drawn=False, key=False):
    """The brass till on the bar: its four number wheels showing `code`, its cash drawer shut, or `drawn` out on its
    tray with the cab key lying in it while `key`."""
    w, h = 120 * s, 90 * s
    out = shadow(rect(x, y, w, h, AMBER, 8 * s), 4) + rect(x, y, w, h, "url(#brass)", 8 * s, AMBER_E, 2)
    # its four number wheels in their dark window, as the close-up s20 has them
    out += rect(x + w * 0.1, y + h * 0.12, w * 0.8, h * 0.4, "#1c1218", 4 * s, AMBER_E, 1)
    out += "".join(rect(x + w * (0.14 + 0.19 * i), y + h * 0.16, w * 0.15, h * 0.32, CREAM, 3 * s, OUTLINE, 0.8)
                   + text(code[i], x + w * (0.215 + 0.19 * i), y + h * 0.41, h * 0.24, INK) for i in range(4))
    out += text("CLOSED AT THE HOUR WE STOPPED", x + w / 2, y + h * 0.64, h * 0.075, OUTLINE)
    if not drawn:
        return out + rect(x - 6 * s, y + h * 0.72, w + 12 * s, h * 0.28, "url(#wood)", 4 * s, OUTLINE, 1.5)
    out += till_tray(x - 6 * s, y + h * 0.72, w + 12 * s, h * 0.24, key)
    return out + rect(x - 6 * s, y + h * 0.96, w + 12 * s, h * 0.28, "url(#wood)", 4 * s, OUTLINE, 1.5)


def till_tray(x, y, w, h, key):
    """The inside of the till's drawer pulled out, (x, y, w, h): its dark floor between wooden sides, and the cab
    key lying in it while `key`."""
    out = rect(x, y, w, h, WOOD_D, 3) + rect(x + w * 0.04, y + h * 0.12, w * 0.92, h * 0.88, "#1a120c", 2)
    out += rect(x + w * 0.3, y + h * 0.12, w * 0.02, h * 0.88, WOOD_D) + rect(x + w * 0.68, y + h * 0.12, w * 0.02, h * 0.88, WOOD_D)
    if key:
        size = h * 1.5
        out += item_at(5, x + w / 2 - size / 2, y + h - size * 0.72, size)
    return out


def shelf(x, y, w):
    return shadow(rect(x, y, w, 12, WOOD_L, 3), 3) + rect(x, y, w, 12, WOOD_L, 3, OUTLINE, 1.5)


def bottles(x, y):
    out = ""
    for i, c in enumerate([TEAL, CORAL, "#4f7a4c", AMBER_E, "#6d5a8c"]):
        bx = x + i * 30
        out += rect(bx, y - 50, 20, 50, c, 5, OUTLINE, 1) + rect(bx + 6, y - 66, 8, 18, c, 2, OUTLINE, 1)
    return out


def planks(y0=0, y1=480):
    out = rect(0, y0, SCENE_W, y1 - y0, "url(#plank)")
    for x in range(0, SCENE_W, 44):
        out += f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{y1}" stroke="{PLANK_D}" stroke-width="3"/>'
        out += circle(x + 22, y0 + 30, 2.5, PLANK_D) + circle(x + 22, y1 - 30, 2.5, PLANK_D)
    return out


def van(floor_y=390):
    out = planks(0, floor_y) + rect(0, floor_y, SCENE_W, 480 - floor_y, "#3a2a1e")
    for y in range(floor_y + 18, 480, 24):
        out += f'<line x1="0" y1="{y}" x2="710" y2="{y}" stroke="#2a1c14" stroke-width="2"/>'
    out += rect(0, 0, SCENE_W, 22, "#2a1c14") + rect(0, 130, SCENE_W, 10, "url(#iron)")
    return out


def trunk(x, y, w, h):
    out = shadow(rect(x, y, w, h, NIGHT, 8), 5) + rect(x, y + h * 0.3, w, h * 0.7, TEAL_E, 6, OUTLINE, 2)
    lid = f'M{x} {y + h * 0.32} Q{x + w / 2} {y - h * 0.1} {x + w} {y + h * 0.32} Z'
    out += f'<path d="{lid}" fill="{TEAL}" stroke="{OUTLINE}" stroke-width="2"/>'
    # the straps run over the lid's curve and down the front, no higher than the lid
    out += f'<clipPath id="trunkstraps"><path d="{lid}"/><rect x="{x}" y="{y + h * 0.3}" width="{w}" height="{h * 0.7}"/></clipPath>'
    out += '<g clip-path="url(#trunkstraps)">'
    for fx in (0.12, 0.88):
        out += rect(x + w * fx - 6, y, 12, h, "url(#brass)", 2, AMBER_E, 1)
    out += "</g>"
    out += rect(x + w / 2 - 14, y + h * 0.3, 28, 34, "url(#iron)", 4, NIGHT, 1.5) + circle(x + w / 2, y + h * 0.3 + 14, 4, NIGHT)
    return out


def trunk_lid_open(w, h):
    """The trunk's lid swung up and back, seen from the front: its dark lining in the teal shell, a strap at each
    side, in a w x h box whose foot is the trunk's back edge."""
    out = rect(w * 0.03, 0, w * 0.94, h, TEAL, h * 0.18, OUTLINE, 2) + rect(w * 0.07, h * 0.1, w * 0.86, h * 0.86, "#17423d", h * 0.12)
    out += rect(w * 0.11, h * 0.2, w * 0.78, h * 0.7, "none", h * 0.08, TEAL_E, 2)
    return out + rect(w * 0.12 - w * 0.018, 0, w * 0.036, h, "url(#brass)", 2) + rect(w * 0.88 - w * 0.018, 0, w * 0.036, h, "url(#brass)", 2)


def crate(x, y, w, h):
    out = shadow(rect(x, y, w, h, PLANK, 4), 5) + rect(x, y, w, h, "#a07a50", 4, OUTLINE, 2)
    for i in range(1, 4):
        out += f'<line x1="{x}" y1="{y + i * h / 4}" x2="{x + w}" y2="{y + i * h / 4}" stroke="{PLANK_D}" stroke-width="2"/>'
    out += f'<path d="M{x + 6} {y + 6} L{x + w - 6} {y + h - 6} M{x + w - 6} {y + 6} L{x + 6} {y + h - 6}" stroke="{PLANK_D}" stroke-width="10"/>'
    out += "".join(circle(px, py, 3, IRON) for px in (x + 10, x + w - 10) for py in (y + 10, y + h - 10))
    return out + text("FRAGILE", x + w / 2, y + h / 2 + 6, h * 0.14, CORAL_E)


def mail_rack(x, y, w, h, letter=True):
    """The van's mail rack: twelve pigeonholes, some with post in them, and a brass MAIL plate standing on its top;
    the pigeonhole (2, 1) is the letter's."""
    pw, ph = w * 0.22, h * 0.11
    out = shadow(rect(x + w / 2 - pw / 2, y - ph * 0.8, pw, ph, AMBER, ph * 0.25), 2)
    out += rect(x + w / 2 - pw / 2, y - ph * 0.8, pw, ph, "url(#brass)", ph * 0.25, AMBER_E, max(1, w / 300))
    out += text("MAIL", x + w / 2, y - ph * 0.8 + ph * 0.72, ph * 0.6, OUTLINE)
    out += shadow(rect(x, y, w, h, WOOD, 6), 4) + rect(x, y, w, h, "url(#wood)", 6, OUTLINE, 2)
    cw, ch = (w - 12) / 4, (h - 12) / 3
    for i in range(4):
        for j in range(3):
            out += rect(x + 6 + i * cw + 2, y + 6 + j * ch + 2, cw - 4, ch - 4, "#2a1c14", 2)
            if (i + j) % 3 == 0 and not (i == 2 and j == 1):
                out += rect(x + 6 + i * cw + 6, y + 6 + j * ch + ch * 0.4, cw - 12, ch * 0.5, CREAM_S, 1)
    return out


def letter_place(x, y, w, h):
    """The middle of the letter's pigeonhole (2, 1) of a mail rack at (x, y, w, h)."""
    cw, ch = (w - 12) / 4, (h - 12) / 3
    return x + 6 + 2.5 * cw, y + 6 + 1.5 * ch


def cab_door(x, y, w, h):
    out = rect(x - 10, y - 10, w + 20, h + 10, "#2a1c14", 6) + rect(x, y, w, h, "url(#iron)", 6, NIGHT, 2)
    out += rect(x + w * 0.15, y + h * 0.08, w * 0.7, h * 0.25, "url(#sky)", 6, NIGHT, 3)
    out += text("CAB", x + w / 2, y + h * 0.45, w * 0.2, CREAM)
    out += text("CREW ONLY", x + w / 2, y + h * 0.52, w * 0.1, CREAM_S)
    return out + circle(x + w * 0.8, y + h * 0.62, 7, "url(#brass)", AMBER_E) + rect(x + w * 0.75, y + h * 0.66, 12, 16, NIGHT, 3)


def backhead(x, y, w, h, fittings=True):
    """The engine's boiler end in the cab: a round-topped iron face with gauges and the firebox door; without
    `fittings`, the bare face (the firebox close-up, whose gauges and rail lie above what it shows)."""
    out = shadow(rect(x, y, w, h, IRON, 30), 6)
    out += f'<path d="M{x} {y + h} V{y + w * 0.35} A{w / 2} {w * 0.35} 0 0 1 {x + w} {y + w * 0.35} V{y + h} Z" fill="url(#iron)" stroke="{NIGHT}" stroke-width="2"/>'
    if not fittings:
        return out
    g = min(22, w * 0.12)  # the gauges' size, kept within the boiler's face and apart
    for i, gx in enumerate((0.3, 0.7)):
        cx, cy = x + w * gx, y + w * 0.3
        out += circle(cx, cy, g, "url(#brass)", AMBER_E, max(1, g / 11)) + circle(cx, cy, g * 0.77, CREAM, OUTLINE, 1)
        a = math.radians(200 + i * 40)
        out += (f'<line x1="{cx}" y1="{cy}" x2="{cx + g * 0.6 * math.cos(a):.1f}" y2="{cy + g * 0.6 * math.sin(a):.1f}" '
                f'stroke="{CORAL_E}" stroke-width="{max(1.2, g / 9):.1f}"/>')
    out += rect(x + w * 0.1, y + w * 0.5, w * 0.8, max(4, min(10, w * 0.05)), "url(#brass)", 4)
    return out


def firebox_door(cx, cy, w, h, lit=False):
    out = rect(cx - w / 2 - 8, cy - h / 2 - 8, w + 16, h + 16, "#1c1218", 10, NIGHT, 2)
    if lit:
        out += rect(cx - w / 2, cy - h / 2, w, h, "url(#fire)", 8) + lamp_glow(cx, cy, w)
    else:
        out += rect(cx - w / 2, cy - h / 2, w, h, "#0d0906", 8, NIGHT, 2)
    return out


# Where the newspaper, the kindling and the matches lie on the firebox's grate (s29, in the mouth's 360 x 240):
# item, x, y, size, turn.
FIRE_LAID = [(12, 110, 170, 110, -10), (13, 200, 168, 110, 0), (14, 280, 180, 80, 0)]


def fuse_box(x, y, w, h):
    out = shadow(rect(x, y, w, h, STEEL, 6), 4) + rect(x, y, w, h, "url(#steel)", 6, STEEL_E, 2)
    out += text("FUSES", x + w / 2, y + 22, 14, NIGHT)
    for i in range(3):
        out += rect(x + 16 + i * (w - 32) / 3, y + 34, (w - 32) / 3 - 8, h - 52, "#20252c", 4, NIGHT, 1.5)
    return out


def brake_wheel(cx, cy, r, metal=CORAL_E, turned=0):
    """The brake wheel: rust red until oiled, then bright steel; `turned` degrees round from where it rusted."""
    out = shadow(circle(cx, cy, r, IRON), 4) + circle(cx, cy, r, "none", metal, r * 0.16)
    out += "".join(f'<line x1="{cx}" y1="{cy}" x2="{cx + r * math.cos(math.radians(a)):.1f}" y2="{cy + r * math.sin(math.radians(a)):.1f}" '
                   f'stroke="{metal}" stroke-width="{r * 0.1:.1f}"/>' for a in range(turned, 360 + turned, 60))
    return out + circle(cx, cy, r * 0.2, "url(#iron)", NIGHT, 2) + rect(cx - 8, cy + r, 16, 60, "url(#iron)", 3)


def lever_panel(x, y, w, h, shapes=None):
    out = shadow(rect(x, y, w, h, IRON, 10), 5) + rect(x, y, w, h, "url(#iron)", 10, NIGHT, 2)
    for i in range(4):
        lx = x + w * (0.17 + 0.22 * i)
        out += rect(lx - 6, y + h * 0.2, 12, h * 0.55, "#1c1218", 5)
        out += (rect(lx - 12, y + h * 0.48 - 12, 24, 24, CREAM, 5, RIM_D, 1.5)
                + sym_at(FACES["D_lock_c3"][0], lx, y + h * 0.48, 16, INK))
    return out


OPEN_LEAF = 0.32  # how wide a leaf swung open against the wall looks, for its width shut
LEAF_RISE = 0.04  # how much taller its outer edge looks than its hinge, nearer the eye


def open_leaf(w, h, face, trim, knob=True, window=False):
    """A door or cabinet leaf swung open towards the viewer and back against the wall left of its hinge, seen
    edge on: its inner face `face` in a `trim` frame, w x h its size shut. Drawn right of x 0 (its outer edge) to
    its hinge at x W; returns the body and W."""
    W, r = w * OPEN_LEAF, h * LEAF_RISE
    out = shadow(poly([(W, r), (0, 0), (0, h + 2 * r), (W, h + r)], NIGHT), 4, 0.5)
    out += poly([(W, r), (0, 0), (0, h + 2 * r), (W, h + r)], face, trim, 2)
    # an inset panel, narrowing to the hinge as the leaf does
    def at(fx, fy):
        return (W * (1 - fx), r * fx + fy * (h + 2 * r * fx))
    out += poly([at(0.14, 0.06), at(0.86, 0.08), at(0.86, 0.92), at(0.14, 0.94)], "none", trim, 2.5)
    if window:
        out += poly([at(0.2, 0.1), at(0.8, 0.11), at(0.8, 0.3), at(0.2, 0.31)], "url(#sky)", trim, 2)
    if knob:
        kx, ky = at(0.86, 0.52)
        out += circle(kx + W * 0.04, ky, max(3, W * 0.07), "url(#brass)", AMBER_E, 1.5)
    return out, W


def open_leaf_node(name, file_name, x, y, w, h, face, trim, **kw):
    """The open leaf as a part hung at the hinge (x, y), growing out to the left from scaleX 0 (swing_open)."""
    body, W = open_leaf(w, h, face, trim, **kw)
    r = h * LEAF_RISE
    art = write(file_name, svg(round(W + 4, 1), round(h + 2 * r + 8, 1), f'<g transform="translate(2 2)">{body}</g>'))
    return {"name": name, "x": x, "y": y, "scaleX": 0.02, "alpha": 0,
            "art": {"svg": art, "box": [round(-W - 2, 1), round(-r - 2, 1), round(W + 4, 1), round(h + 2 * r + 8, 1)]}}


def swing_open(start, end):
    """Motion keys of a leaf swinging open: the shut leaf narrows to its hinge, then the open one (its inner face)
    widens out to the left of it."""
    mid = (start + end) // 2
    return {"leaf": [[1, {"scaleX": 1, "alpha": 1}], [start, {"scaleX": 1, "alpha": 1}], [mid, {"scaleX": 0.02, "alpha": 1}],
                     [mid + 1, {"scaleX": 0.02, "alpha": 0}]],
            "leaf_open": [[1, {"scaleX": 0.02, "alpha": 0}], [mid, {"scaleX": 0.02, "alpha": 0}], [mid + 1, {"scaleX": 0.12, "alpha": 1}],
                          [end, {"scaleX": 1, "alpha": 1}]]}


def scenery(body, op=0.6):
    return f'<g opacity="{op}">{body}</g>'


# ---------------------------------------------------------------- little icons of the dining car's dishes


def dish(name, cx, cy, s, c=INK):
    """The tea cup, soup bowl, fish and cake of the order pad and the bells, centred on (cx, cy), s across."""
    k = s / 40
    g = f'<g transform="translate({cx - s / 2:.1f} {cy - s / 2:.1f}) scale({k:.3f})">'
    if name == "cup":
        body = (f'<path d="M6 14 H30 V24 A12 12 0 0 1 6 24 Z" fill="{c}"/>'
                f'<path d="M30 17 A6 6 0 0 1 30 29" fill="none" stroke="{c}" stroke-width="3.5"/>' + rect(2, 34, 34, 4, c, 2)
                + f'<path d="M13 10 C11 6 15 5 13 1 M21 10 C19 6 23 5 21 1" stroke="{c}" stroke-width="2.2" fill="none" stroke-linecap="round"/>')
    elif name == "bowl":
        body = (f'<path d="M2 16 H38 A18 16 0 0 1 2 16 Z" fill="{c}"/>' + rect(13, 31, 14, 5, c, 2)
                + f'<path d="M26 14 L36 2" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>')
    elif name == "fish":
        body = authoring.sym("fish", c)
    else:  # a slice of cake with a cherry
        body = (poly([(4, 34), (36, 34), (36, 16), (4, 24)], c) + f'<path d="M4 24 L36 16" stroke="{WHITE}" stroke-width="2.5" opacity="0.6"/>'
                + circle(28, 11, 5, c))
    return g + body + "</g>"


# ---------------------------------------------------------------- the picture puzzle's picture (252 x 252)


def express_picture():
    """The night express crossing a stone viaduct under the moon: the picture the tiles make."""
    s = 3 * TILE
    out = f'<clipPath id="pic"><rect x="0" y="0" width="{s}" height="{s}"/></clipPath><g clip-path="url(#pic)">'
    out += rect(0, 0, s, s, "url(#sky)")
    for i in range(26):
        out += circle((i * 47) % s, (i * 29) % 110 + 6, 1.3 + (i % 3) * 0.5, WHITE)
    out += circle(196, 52, 26, "#fdf3c8") + circle(206, 46, 22, "#e6dcae", None) + circle(188, 60, 4, "#e6dcae")
    out += f'<path d="M0 176 Q60 136 126 160 T252 150 V252 H0 Z" fill="{SNOW_S}"/>'
    out += "".join(poly([(px, 176 - 34), (px + 13, 176), (px - 13, 176)], "#1f3b3a") for px in (20, 44, 222, 240))
    # the viaduct: a deck on three stone arches
    out += rect(0, 150, s, 14, "#8a7f74") + rect(0, 146, s, 6, "#6c635a")
    for i in range(4):
        ax = i * 72 - 10
        out += f'<path d="M{ax} 164 H{ax + 72} V252 H{ax + 62} V204 A26 26 0 0 0 {ax + 10} 204 V252 H{ax} Z" fill="#a0958a" stroke="#6c635a" stroke-width="2"/>'
    out += f'<path d="M0 236 Q126 222 252 236 V252 H0 Z" fill="{SNOW}"/>'
    # the train: an engine with its smoke, a tender and two lit carriages
    out += f'<path d="M200 108 C218 90 236 98 252 80 V64 C232 80 214 70 196 96 Z" fill="{SNOW_S}" opacity="0.8"/>'
    out += rect(150, 110, 76, 36, CORAL_E, 6, OUTLINE, 1.5) + rect(196, 96, 12, 16, IRON, 2) + rect(150, 100, 30, 18, CORAL, 3, OUTLINE, 1.5)
    out += poly([(226, 146), (244, 146), (226, 124)], IRON) + circle(236, 122, 5, GLOW) + lamp_glow(244, 122, 22)
    out += rect(112, 114, 34, 32, GREEN, 4, OUTLINE, 1.5)
    for cx in (12, 62):
        out += rect(cx, 112, 46, 34, PLUM, 5, OUTLINE, 1.5) + "".join(rect(cx + 5 + j * 14, 118, 9, 11, GLOW, 2) for j in range(3))
    out += "".join(circle(wx, 146, 5, NIGHT) for wx in (20, 48, 70, 98, 124, 160, 182, 208))
    return out + "</g>"


def tile_art(k):
    """Tile k's piece of the picture (k = 9: the gap's piece, the bottom right), as its own picture."""
    cell = k - 1
    x, y = (cell % 3) * TILE, (cell // 3) * TILE
    body = f'<svg xmlns="http://www.w3.org/2000/svg" width="{TILE}" height="{TILE}" viewBox="{x} {y} {TILE} {TILE}">'
    body += f'<defs>{level.defs}</defs>{express_picture()}</svg>\n'
    return {"svg": write(f"tile{k}.svg", body), "box": [-TILE / 2, -TILE / 2, TILE, TILE]}


# ---------------------------------------------------------------- items (each drawn in a 60 x 60 box)


def key_body(metal, edge, tag, tag_fill):
    return (circle(15, 22, 10, metal, edge, 2.5) + circle(15, 22, 4, NIGHT) + rect(24, 19, 28, 6, metal, 2, edge, 2)
            + rect(44, 25, 5, 9, metal, 1, edge, 1.5) + rect(36, 25, 5, 6, metal, 1, edge, 1.5)
            + f'<path d="M12 30 L16 40" stroke="{OUTLINE}" stroke-width="1.5"/>'
            + rect(4, 38, 30, 18, tag_fill, 4, OUTLINE, 1.5) + text(tag, 19, 51, 10, OUTLINE))


def fuse_body(band):
    return (rect(10, 22, 40, 16, WHITE, 6, STEEL_E, 2) + rect(4, 20, 10, 20, "url(#brass)", 3, AMBER_E, 1.5)
            + rect(46, 20, 10, 20, "url(#brass)", 3, AMBER_E, 1.5) + rect(24, 22, 12, 16, band, 1))


def torch_body(lit, capped=True):
    """The torch, its lamp to the right: lit, it shines; not `capped`, its tail stands open for a battery."""
    out = ""
    if lit:
        out += f'<path d="M44 30 L60 10 L60 50 Z" fill="{GLOW}" opacity="0.8"/>'
    out += rect(6, 22, 30, 16, CORAL, 5, CORAL_E, 2) + poly([(36, 20), (46, 16), (46, 44), (36, 40)], STEEL, STEEL_E, 2)
    out += rect(14, 18, 8, 5, STEEL_E, 2) + circle(46, 30, 5, GLOW if lit else STEEL_L)
    if capped:
        out += rect(3, 23, 6, 14, CORAL_E, 2)
    else:
        out += rect(5, 24.5, 5, 11, "#1c1218", 2)
    return out


def torch_cap():
    """The torch's tail cap, off, in the torch's 60 x 60 units (the tail stands at x 6)."""
    return rect(0, 0, 6, 14, CORAL_E, 2) + rect(1.5, 3, 3, 8, CORAL, 1)


def item_body(n):
    if n == 1:  # the ticket, its three holes punched
        return (f'<g transform="rotate(-8 30 30)">' + rect(4, 14, 52, 32, CREAM, 4, RIM, 2) + rect(4, 14, 12, 32, CORAL_L, 4)
                + text("NIGHT", 36, 26, 7, OUTLINE) + text("EXPRESS", 36, 34, 7, OUTLINE)
                + "".join(sym_at(s, 24 + i * 10, 40, 8, OUTLINE) for i, s in enumerate(face_code("D_lock_c1"))) + "</g>")
    if n == 2:  # the screwdriver
        return (f'<g transform="rotate(-35 30 30)">' + rect(26, 4, 8, 22, TEAL, 4, TEAL_E, 2)
                + rect(28.5, 26, 3, 26, "url(#steel)", 1, STEEL_E, 1) + rect(27, 50, 6, 4, STEEL_E, 1) + "</g>")
    if n == 3:
        return key_body("url(#iron)", NIGHT, "VAN", CREAM_S)
    if n == 4:  # the crowbar
        return (f'<path d="M12 52 L44 12 Q50 4 56 10" fill="none" stroke="{NIGHT}" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M12 52 L44 12 Q50 4 56 10" fill="none" stroke="{CORAL_E}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M8 56 L14 48" stroke="{CORAL_E}" stroke-width="6" stroke-linecap="round"/>')
    if n == 5:
        return key_body("url(#brass)", AMBER_E, "CAB", CORAL_L)
    if n == 6:  # the torch, lit: the battery from the bar is in it
        return torch_body(True)
    if n == 7:  # the oil can
        return (f'<path d="M12 30 h28 l4 22 h-36 z" fill="{TEAL}" stroke="{TEAL_E}" stroke-width="2"/>'
                + f'<path d="M16 30 l6 -10 h8 l6 10 z" fill="{TEAL_L}" stroke="{TEAL_E}" stroke-width="2"/>'
                + f'<path d="M26 20 L54 6" stroke="{STEEL_E}" stroke-width="4" stroke-linecap="round"/>'
                + rect(14, 38, 24, 8, CREAM, 2) + text("OIL", 26, 45, 7, OUTLINE))
    if n in (8, 9, 10):
        return fuse_body({8: CORAL, 9: TEAL, 10: AMBER}[n])
    if n == 11:  # the letter
        return (f'<g transform="rotate(6 30 30)">' + rect(6, 14, 48, 32, CREAM, 3, RIM, 2)
                + f'<path d="M6 14 L30 32 L54 14" fill="none" stroke="{RIM}" stroke-width="2"/>' + circle(30, 32, 5, CORAL_E) + "</g>")
    if n == 12:  # the newspaper
        return (f'<g transform="rotate(-10 30 30)">' + rect(6, 12, 48, 36, CREAM_S, 2, OUTLINE, 1.5)
                + rect(10, 16, 40, 6, OUTLINE, 1) + "".join(rect(10 + c * 14, 26 + r * 6, 11, 3, STEEL_E) for c in range(3) for r in range(3)) + "</g>")
    if n == 13:  # the kindling: a bundle of sticks tied with string
        return ("".join(f'<path d="M8 {40 + i * 3 - 8} L52 {20 + i * 3}" stroke="{c}" stroke-width="5" stroke-linecap="round"/>'
                        for i, c in enumerate([PLANK_L, WOOD_L, PLANK, WOOD_L, PLANK_L]))
                + f'<path d="M28 22 L32 44" stroke="{CORAL_E}" stroke-width="3"/>')
    if n == 14:  # the matches
        return (rect(10, 18, 40, 26, CORAL, 3, CORAL_E, 2) + rect(10, 18, 40, 8, CREAM, 2) + sym_at("star", 30, 34, 12, AMBER_L)
                + rect(44, 8, 3, 16, PLANK_L, 1) + circle(45.5, 8, 3, CORAL_E))
    if n == 15:  # the battery
        return (rect(12, 20, 34, 20, TEAL, 4, TEAL_E, 2) + rect(46, 25, 5, 10, STEEL, 1, STEEL_E, 1) + rect(12, 20, 10, 20, NIGHT, 3)
                + text("+", 34, 35, 12, WHITE))
    raise ValueError(n)


# Items that open a close-up when tapped in the column: each wears a small lens in its corner. Neither is dragged
# anywhere: an item that must be dragged has no close-up, since a press on one opens it.
CLOSE_UPS = {1: "s44", 11: "s45"}


def column_art(n):
    """Every item stands in the middle of its column slot at one size; a group's slot shows its top member, under
    the count badge."""
    return authoring.column_art(n, {})


def item_svg(n):
    body = item_body(n)
    badge = lens(50, 50, 9) if n in CLOSE_UPS else ""
    return write(f"item{n}.svg", svg(60, 60, shadow(body, 2, 0.4) + body + badge))


def item_at(n, x, y, size):
    """Item n's drawing placed in a bigger picture, `size` across, its top left at (x, y)."""
    body = item_body(n)
    return f'<g transform="translate({x} {y}) scale({size / 60:.3f})">{shadow(body, 2, 0.4)}{body}</g>'


def until_taken(name, n, x, y, size):
    """What a room shows of item n lying in one of its close-ups, until the item is taken."""
    art = write(f"{name}.svg", svg(size, size, item_at(n, 0, 0, size)))
    return {"kind": "still_board", "name": name, "x": x, "y": y, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"D_{name}", "done": [f"t{n}"]},
            "children": [{"name": "item", "from": 1, "to": 1, "art": {"svg": art, "box": [0, 0, size, size]}}]}


def placed_view(name, parts):
    """What a room shows of the members placed on a group board in a close-up."""
    items = [n for n, *_ in parts]
    return {"kind": "group_board", "name": name, "x": 0, "y": 0, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"D_{name}", "items": items, "off": 0, "on": 0},
            "children": [{"name": f"obj{n}", "x": x, "y": y, "rotation": rot, "art": item_art(n, size)}
                         for n, x, y, size, rot in parts]}


captions = authoring.close_up_captions


def board(kind, name, frames, art, children, motion=None, x=0, y=0, **settings):
    return authoring.board(kind, name, f"D_{name}", frames, art, children, motion, x, y, **settings)


def prop(name, x, y, w, h):
    """An unseen box over a prop drawn in a scene's picture, so that a tap on it gets the prop's words (PROP_WORDS)."""
    return {"name": name, "x": x, "y": y, "art": {"rect": [0, 0, w, h], "fill": "#00000000"}}


def gone(start, end):
    """Fades a part out and then moves it off the scene, so that it takes no taps once gone."""
    return [[1, {"alpha": 1}], [start, {"alpha": 1}], [end, {"alpha": 0}], [end + 1, {"alpha": 0, "x": -3000}]]


def order_pad():
    """The waiter's order pad (clue 2) as s18 draws it: how many of each dish table 4 ordered."""
    out = shadow(rect(170, 20, 370, 370, CREAM, 6), 6) + rect(170, 20, 370, 370, CREAM, 6, RIM, 3)
    out += rect(170, 20, 370, 40, CORAL_L, 6) + text("TABLE 4 - ORDER", 355, 48, 20, WHITE)
    for r, (d, n) in enumerate(zip(BELLS, BELL_COUNTS)):
        y = 100 + r * 72
        out += dish(d, 226, y, 44, INK) + "".join(f'<line x1="{286 + i * 26}" y1="{y - 20}" x2="{286 + i * 26}" y2="{y + 20}" stroke="{CORAL_E}" stroke-width="6" stroke-linecap="round"/>' for i in range(n))
        out += text(f"x {n}", 490, y + 10, 26, INK)
    return out


# The torch on the wash cabinet's shelf (s15): its top left and size, and where its tail cap stands beside it.
TORCH_AT = (245, 230, 110)
CAP_AT = (229, 274)


def torch_at(lit, capped, x=TORCH_AT[0], y=TORCH_AT[1], size=TORCH_AT[2]):
    body = torch_body(lit, capped)
    return f'<g transform="translate({x} {y}) scale({size / 60:.3f})">{shadow(body, 2, 0.4)}{body}</g>'


def cap_art():
    return f'<g transform="scale({TORCH_AT[2] / 60:.3f})">{torch_cap()}</g>'


def soap_and_towel():
    """The wash cabinet's bar of soap in its dish and its folded towel, on the shelf's right (s15's units)."""
    return (shadow(rect(392, 276, 64, 24, STEEL_L, 10), 2) + rect(392, 286, 64, 14, STEEL_L, 7, STEEL_E, 1.5)
            + rect(400, 270, 48, 20, WHITE, 8, SNOW_S, 1.5) + text("SOAP", 424, 285, 9, STEEL_E)
            + shadow(rect(466, 250, 50, 50, TEAL, 6), 3) + rect(466, 250, 50, 50, TEAL_L, 6, TEAL_E, 1.5)
            + rect(466, 266, 50, 6, WHITE, 0) + rect(466, 284, 50, 6, WHITE, 0) + rect(466, 250, 50, 10, TEAL, 6))


def cabinet_interior():
    """Inside the wash cabinet, as s15 draws it behind its door: the shelf, the soap and the towel."""
    return rect(186, 76, 338, 298, "#1a120c", 6) + shelf(186, 300, 338) + soap_and_towel()


def cabinet_torch(state):
    """The torch on the shelf: "off" with its cap beside it, "lit", or None once taken."""
    if state == "off":
        return torch_at(False, False) + f'<g transform="translate({CAP_AT[0]} {CAP_AT[1]})">{cap_art()}</g>'
    return torch_at(True, True) if state == "lit" else ""


# The open wash cabinet as the compartment draws it: a box from (498, 250), the cabinet's inside at (540, 260).
CABINET_BOX = (498, 250, 164, 124)


def cabinet_inside(torch):
    """The open wash cabinet as the compartment sees it (s15, small): what s15 shows inside, the torch as it lies
    there (`torch`: as cabinet_torch), and its door swung open against the wall."""
    k = (120 / 338, 104 / 298)
    leaf, W = open_leaf(120, 104, "url(#wood)", WOOD_D)
    return (f'<g transform="translate(42 10) scale({k[0]:.4f} {k[1]:.4f}) translate(-186 -76)">{cabinet_interior() + cabinet_torch(torch)}</g>'
            + f'<g transform="translate({42 - W:.1f} {10 - 104 * LEAF_RISE:.1f})">{leaf}</g>')


def bells_drawer(item):
    """The drawer under the service bells slid out (s19), in a box from (318, 270), the fuse in it while it lies there."""
    out = rect(4, 2, 66, 16, "#1a120c", 3) + rect(4, 12, 66, 16, "url(#wood)", 3, OUTLINE, 1.5) + rect(29, 18, 16, 4, "url(#brass)", 2)
    return out + (item_at(10, 26, 2, 22) if item else "")


def corner_lit_body(w=470, h=340):
    """The dark corner of the van lit by the torch, in a w x h box (s26: 470 x 340; the van: 150 x 190): a shelf
    across it with a square crate and a tool box on it, laid out the same at any size."""
    u = min(w / 470, h / 340)
    sy = h * 0.68
    out = rect(0, 0, w, h, "#3b2a1c", 10 * u) + lamp_glow(w / 2, h / 2, 0.55 * max(w, h))
    out += shadow(rect(w * 0.06, sy, w * 0.88, 12 * u, WOOD_L, 3 * u), 3 * u) + rect(w * 0.06, sy, w * 0.88, 12 * u, WOOD_L, 3 * u, OUTLINE, 1.5 * u)
    c = 100 * u
    out += scenery(crate(w * 0.13, sy - c, c, c) + rect(w * 0.68, sy - 60 * u, 80 * u, 60 * u, STEEL_E, 8 * u)
                   + rect(w * 0.68 + 28 * u, sy - 70 * u, 24 * u, 12 * u, "none", 4 * u, STEEL_E, 4 * u), 0.75)
    return out


def corner_can(w, h, size):
    """Where the oil can stands on the lit corner's shelf: its top left, `size` across."""
    return w * 0.5 - size / 2, h * 0.68 - size * 52 / 60


def corner_lit_small(can):
    """The lit corner as the van sees it, in its 150 x 190 box, with the oil can on the shelf while it is there."""
    size = 34
    cx, cy = corner_can(150, 190, size)
    return corner_lit_body(150, 190) + (item_at(7, cx, cy, size) if can else "")


def crate_inside():
    """The crate opened, as the van sees it in its 170 x 130 box (s24's box made small): its sides, its dark inside
    and the straw at the bottom."""
    return rect(0, 0, 170, 130, "#a07a50", 4, OUTLINE, 2) + rect(8, 8, 154, 114, "#1a120c", 3) + rect(8, 84, 154, 38, "#c9b28a", 2)


def trunk_inside_small():
    """The trunk opened, as the van sees it in its 190 x 124 box (s23 made small): the lid standing up behind and
    the whole front of the trunk its dark inside."""
    return trunk_lid_open(190, 46) + rect(0, 47, 190, 77, TEAL_E, 6, OUTLINE, 2) + rect(10, 52, 170, 66, "#1a120c", 4)


def left_in(name, done, x, y, w, h, inside, things):
    """What a room shows of a box opened up close holding two items: a whole view for each set of them still in it
    (`things`: (item, word, (x, y, size)) each), so that a taken item leaves the box's plain inside and no seam."""
    (a, wa, pa), (b, wb, pb) = things
    return [opened_view(f"{name}_open", done, x, y, w, h, inside + item_at(a, *pa) + item_at(b, *pb)),
            opened_view(f"{name}_{wa}_taken", [f"t{a}"], x, y, w, h, inside + item_at(b, *pb)),
            opened_view(f"{name}_{wb}_taken", [f"t{b}"], x, y, w, h, inside + item_at(a, *pa)),
            opened_view(f"{name}_emptied", [f"t{a}", f"t{b}"], x, y, w, h, inside)]


CAB_K = 0.87  # the cab door's close-up (s27) drawn at this scale round the scene's middle, between caption and bar


def cab_doorway_small():
    """The open cab door as the van sees it, in a box from (518, 44): the doorway on the boiler's end (as s27 has
    it) and the door swung back against the wall left of its hinge."""
    inner = (rect(42, 16, 120, 320, "#120c08", 6) + f'<g opacity="0.85">{backhead(57, 75, 90, 261)}</g>'
             + lamp_glow(102, 176, 90))
    leaf, W = open_leaf(120, 320, "url(#iron)", NIGHT, window=True)
    return inner + f'<g transform="translate({42 - W:.1f} {16 - 320 * LEAF_RISE:.1f})">{leaf}</g>'


def dark_open(w, h):
    return rect(0, 0, w, h, "#1a120c", 4) + rect(0, 0, w * 0.1, h, WOOD_L, 3, OUTLINE, 1.5)


# ---------------------------------------------------------------- rooms


def rooms():
    # ---- s1: the sleeping car: the picture puzzle, the window and its vent, the rack and suitcase, the bunk, the
    # wash cabinet
    bg = carriage(300, 390)
    bg += night(250, 50, 210, 150, cid="w1")
    bg += vent(290, 211, 130, 34)
    bg += frame_grid(70, 60, 132)
    # the postcard of the express beside the puzzle (s16)
    bg += (f'<g transform="rotate(4 224 116)">' + shadow(rect(207, 96, 34, 40, CREAM, 2), 2) + rect(207, 96, 34, 40, CREAM, 2, RIM, 1)
           + f'<g transform="translate(209 98) scale({30 / 252:.4f})">{express_picture()}</g>' + '</g>')
    bg += rect(480, 40, 210, 10, "url(#brass)", 3) + rect(480, 104, 210, 8, "url(#brass)", 3)
    bg += "".join(rect(x, 40, 4, 70, "url(#brass)") for x in range(490, 690, 24))
    bg += suitcase(530, 58, 120, 46)
    bg += bunk(24, 250, 300, 120)
    bg += cabinet(530, 250, 140, 124) + rect(555, 268, 80, 50, STEEL_L, 6, STEEL_E, 2)
    bg += lamp_glow(355, 24, 90)
    scene("s1", scene_svg("s1.svg", bg), [
        *puzzle_drawer_views(), puzzle_in_room(),
        # opened, each shows what its close-up holds until it is taken: the duct's fuse (s13), the screwdriver in the
        # suitcase (s14)
        opened_view("vent_open", ["h2"], 290, 211, 130, 34, rect(0, 0, 130, 34, "#1a120c", 5) + item_at(8, 53, 4, 26)),
        opened_view("vent_emptied", ["t8"], 290, 211, 130, 34, rect(52, 3, 28, 28, "#1a120c", 3)),
        opened_view("suitcase_open", ["code_c1"], 530, 40, 120, 64,
                    rect(0, 18, 120, 46, CORAL_E, 8, OUTLINE, 2) + rect(6, 24, 108, 34, "#3a1a12", 5)
                    + poly([(0, 18), (120, 18), (110, 0), (10, 0)], CORAL, OUTLINE, 2) + item_at(2, 50, 27, 26)),
        opened_view("suitcase_emptied", ["t2"], 530, 40, 120, 64, rect(48, 25, 30, 32, "#3a1a12", 3)),
        opened_view("cabinet_open", ["door1"], *CABINET_BOX, cabinet_inside("off")),
        opened_view("cabinet_lit", ["h15"], *CABINET_BOX, cabinet_inside("lit")),
        opened_view("cabinet_emptied", ["t6"], *CABINET_BOX, cabinet_inside(None)),
        until_taken("ticket_on_bunk", 1, 60, 268, 46),
        zoom(16, 56, 46, 190, 160), zoom(13, 282, 205, 146, 48), zoom(14, 516, 30, 150, 86),
        zoom(12, 24, 236, 300, 140), zoom(15, 524, 240, 152, 144),
        arrow(2, 676, 240, "right"),
    ])

    # ---- s2: the dining car: windows, the clock, a laid table, the service bells, the bar with its till and shelf
    scene("s2", scene_svg("s2.svg", dining_car()), [
        until_taken("paper_on_table", 12, 150, 222, 40),
        until_taken("battery_on_shelf", 15, *BATTERY_AT),
        *till_views(),
        opened_view("bells_drawer", ["code_c4"], 318, 270, 74, 30, bells_drawer(True)),
        opened_view("bells_drawer_emptied", ["t10"], 318, 270, 74, 30, bells_drawer(False)),
        zoom(21, 274, 14, 162, 142), zoom(19, 284, 174, 142, 118), zoom(17, 24, 210, 236, 100),
        zoom(20, 456, 188, 96, 72), zoom(22, 458, 112, 238, 76),
        arrow(1, 36, 320, "left"), arrow(3, 676, 320, "right"),
    ])

    # ---- s3: the luggage van: the mail rack, the dark corner, the trunk, the crate, the door to the cab
    rooms_van_and_cab()


# The battery on the bar shelf (s2): its top left and size, standing on the shelf at y 190.
BATTERY_AT = (630, 166, 36)
# The till on the bar (s2) and the box its opened views draw in.
TILL_AT, TILL_BOX = (470, 206, 0.55), (458, 180, 90, 90)


def till_views(k=1.0, dx=0.0, dy=0.0):
    """What the dining car shows of the till once open (1140 on its wheels, the drawer out, the cab key in it until
    taken); k, dx, dy: the same drawn k times bigger at (dx, dy) plus k times its place (the bar shelf's close-up)."""
    x0, y0, w, h = TILL_BOX
    views = []
    for name, done, key in (("till_open", ["code_c2"], True), ("till_emptied", ["t5"], False)):
        tx, ty, ts = TILL_AT
        body = till(tx - x0, ty - y0, ts, "1140", True, key)
        node = opened_view(name, done, x0, y0, w, h, body)
        if k != 1.0:
            node = dict(node, name=name + "_shelf", x=round(dx + x0 * k, 1), y=round(dy + y0 * k, 1), scale=k)
            node["settings"] = dict(node["settings"], symbol=f"D_{name}_shelf")
        views.append(node)
    return views


def dining_car():
    """The dining car's picture (s2), also the ground of the bar shelf's close-up (s22)."""
    bg = carriage(300, 390)
    bg += night(30, 44, 180, 130, moon=False, cid="w2a") + night(490, 44, 190, 130, cid="w2b")
    bg += station_clock(355, 80, 44)
    bg += rect(278, 131, 154, 20, PLUM_D, 5) + text("STOPPED WITH THE TRAIN", 355, 145, 10, CREAM)
    # the service bells as s19 has them: a card for each dish and its push, the drawer below
    bg += rect(290, 180, 130, 90, "url(#brass)", 10, AMBER_E, 2)
    bg += "".join(rect(301 + i * 29, 186, 22, 76, CREAM_S, 4, AMBER_E, 1) for i in range(4))
    bg += "".join(dish(d, 312 + i * 29, 200, 20, OUTLINE) + circle(312 + i * 29, 240, 10, TEAL, TEAL_E, 2) for i, d in enumerate(BELLS))
    bg += rect(322, 272, 66, 16, "url(#wood)", 3, OUTLINE, 1.5) + rect(347, 278, 16, 4, "url(#brass)", 2)
    bg += table(30, 250, 220, 140) + table_lamp(200, 250)
    bg += china_plate(80, 246, 14) + rect(110, 236, 34, 14, CREAM_S, 2, RIM, 1)
    # the till stands in front of the shelf, shut as here or open as till_views draws it over the room
    bg += bar_counter(450, 260, 240, 130) + shelf(460, 190, 230) + bottles(470, 190) + till(*TILL_AT)
    return bg


def rooms_van_and_cab():
    # ---- s3: the luggage van: the mail rack, the dark corner, the trunk, the crate, the door to the cab
    bg = van(390)
    bg += mail_rack(40, 52, 190, 114)
    bg += rect(300, 30, 150, 190, "#0d0906", 6, "#2a1c14", 4) + rect(310, 210, 130, 10, "#2a1c14")
    bg += trunk(40, 270, 190, 110) + crate(260, 250, 170, 130)
    # the trunk's padlock as s23 shows it: its shackle, marked VAN
    bg += (f'<path d="M127 304 v-5 a8 8 0 0 1 16 0 v5" stroke="{STEEL_L}" stroke-width="3" fill="none"/>'
           + text("VAN", 135, 332, 7, WHITE))
    bg += cab_door(560, 60, 120, 320)
    bg += lamp_glow(480, 40, 70) + circle(480, 40, 8, GLOW)
    scene("s3", scene_svg("s3.svg", bg), [
        until_taken("letter_in_rack", 11, round(letter_place(40, 52, 190, 114)[0] - 17), round(letter_place(40, 52, 190, 114)[1] - 14), 34),
        opened_view("corner_lit_room", ["h6"], 300, 30, 150, 190, corner_lit_small(True)),
        opened_view("corner_lit_room_emptied", ["t7"], 300, 30, 150, 190, corner_lit_small(False)),
        # opened as up close: the lid standing up behind, the whole front of the trunk its dark inside, the
        # crowbar and the matches in it until each is taken
        *left_in("trunk", ["h3"], 40, 256, 190, 124, trunk_inside_small(), [(4, "crowbar", (40, 66, 40)), (14, "matches", (113, 73, 34))]),
        # opened as up close: the lid gone, the whole front the crate's dark inside with its straw, the kindling
        # and the fuse in it until each is taken
        *left_in("crate", ["h4"], 260, 250, 170, 130, crate_inside(), [(13, "kindling", (35, 56, 44)), (9, "fuse", (104, 64, 36))]),
        opened_view("cabdoor_open", ["h5"], 518, 44, 162, 356, cab_doorway_small()),
        zoom(25, 34, 34, 202, 132), zoom(26, 294, 24, 162, 202), zoom(23, 34, 236, 202, 150),
        zoom(24, 254, 240, 182, 146), zoom(27, 548, 50, 144, 336),
        arrow(2, 36, 220, "left"),
    ])

    # ---- s4: the driver's cab: the fuse box, the brake wheel, the boiler end with its firebox, the levers, the
    # front window on the snowy line
    bg = rect(0, 0, SCENE_W, 480, "#262b33") + rect(0, 390, SCENE_W, 90, "#1a1d22")
    bg += night(470, 30, 220, 120, moon=True, signal=True, cid="w4", fixed=True)
    bg += backhead(240, 40, 230, 350) + firebox_door(355, 320, 110, 70)
    bg += fuse_box(90, 50, 150, 150)
    bg += brake_wheel(130, 290, 52)
    # as s30 shows it: rust on the wheel's rim and the red BRAKE ON plate beside it
    bg += "".join(circle(130 + 52 * math.cos(math.radians(a)), 290 + 52 * math.sin(math.radians(a)), 4, "#7a3418")
                  for a in range(20, 360, 75))
    bg += rect(72, 352, 46, 16, CORAL_E, 4, NIGHT, 1) + text("BRAKE ON", 95, 363.5, 7, WHITE)
    bg += lever_panel(500, 190, 190, 130)
    bg += f'<g opacity="0.5">{rect(0, 386, 710, 6, STEEL_E)}</g>'
    brake_off = opened_view("brake_off", ["seen_c6"], 70, 230, 150, 180, circle(60, 60, 58, "#262b33") + brake_wheel(60, 60, 52, STEEL_L, 30)
                            + rect(2, 122, 46, 16, "#3f7a4c", 4, NIGHT, 1) + text("BRAKE OFF", 25, 133.5, 6.5, WHITE))
    # as s29 has them: what is laid on the grate, each where it lies up close, then the fire
    kx, ky = 110 / 320, 70 / 200
    laid = placed_view("fire_laid", [(n, round(300 + (x - 20) * kx, 1), round(285 + (y - 20) * ky, 1), round(size * kx, 1), rot)
                                     for n, x, y, size, rot in FIRE_LAID])
    fire = opened_view("fire_lit", ["seen_c5"], 300, 285, 110, 70, rect(0, 0, 110, 70, "url(#fire)", 8) + lamp_glow(55, 35, 70))
    scene("s4", scene_svg("s4.svg", bg), [
        placed_view("fuses_in", [(8, 121.5, 133, 44, 90), (9, 160.8, 133, 44, 90), (10, 200.2, 133, 44, 90)]),
        laid, fire, brake_off,
        # the lamps under the fuses, lit as up close once all three are in
        opened_view("cab_lamps_lit", ["seen_c4"], 90, 178, 150, 26,
                    "".join(lamp_glow(cx, 13, 12) + circle(cx, 13, 5, GLOW, AMBER_E, 1.2) for cx in (31.7, 71, 110.3))),
        zoom(28, 84, 44, 162, 162), zoom(30, 70, 226, 124, 170), zoom(29, 284, 270, 142, 110),
        zoom(31, 494, 184, 202, 142),
        prop("cab_window", 470, 30, 220, 120),
        arrow(3, 36, 120, "left"),
    ])


# ---------------------------------------------------------------- zoom scenes


def zooms():
    # ---- s12: the bunk; the ticket lies on the blanket
    bg = panelling(0, 200) + rect(0, 200, SCENE_W, 280, "url(#plum)") + rect(0, 196, SCENE_W, 10, "url(#brass)")
    bg += rect(40, 150, 260, 120, CLOTH, 40, SNOW_S, 3) + f'<path d="M300 220 C420 190 560 240 710 210 V480 H300 Z" fill="{TEAL_E}"/>'
    bg += f'<path d="M300 260 C420 230 560 280 710 250" stroke="{TEAL}" stroke-width="10" fill="none"/>'
    scene("s12", scene_svg("s12.svg", bg), [prop("pillow", 40, 150, 260, 120), holder(1, 470, 300, 120)])

    # ---- s13: the heating vent under the window (board_vent): four screws; behind the grille, a fuse
    # the compartment's window above it, the room's own drawing made big round the vent (x 290, y 211 there), and a
    # dark band along its top for the caption to read on
    k, dx, dy = 3.2, 147 - 290 * 3.2, 202 - 211 * 3.2
    bg = panelling(0, 480) + f'<g transform="translate({dx:.1f} {dy:.1f}) scale({k})">{night(250, 50, 210, 150, cid="w13")}</g>'
    bg += f'<g opacity="0.88">{rect(16, 6, 678, 46, "#1c1218", 12)}</g>'
    bgf = scene_svg("s13.svg", bg)
    duct = write("vent_duct.svg", svg(420, 160, rect(0, 0, 420, 160, "#1a120c", 10) + rect(16, 16, 388, 128, "#2a1c14", 8)))
    grille = write("vent_grille.svg", svg(420, 160, shadow(rect(2, 2, 416, 154, AMBER, 10), 4) + vent(2, 2, 416, 154, screws=False)))
    screw = write("screw.svg", svg(30, 30, circle(15, 15, 11, "url(#steel)", NIGHT, 2)
                                   + f'<path d="M8 15 h14" stroke="{NIGHT}" stroke-width="3"/>'))
    screws = [{"name": f"screw{i + 1}", "x": x, "y": y, "art": {"svg": screw, "box": [-15, -15, 30, 30]}}
              for i, (x, y) in enumerate(((18, 18), (402, 18), (18, 142), (402, 142)))]
    vent_board = board("item_board", "board_vent", 24, {"svg": duct, "box": [0, 0, 420, 160]},
                       [world_item(8, 210, 80, 100), {"name": "grille", "x": 0, "y": 0, "art": {"svg": grille, "box": [0, 0, 420, 160]}}]
                       + screws + [{"name": "driver", "x": 60, "y": 40, "alpha": 0, "art": item_art(2, 80)}],
                       dict({f"screw{i}": [[1, {"rotation": 0, "alpha": 1}], [2, {"rotation": 0, "alpha": 1}],
                                           [10, {"rotation": -720, "alpha": 0}], [11, {"rotation": -720, "alpha": 0, "x": -3000}]]
                             for i in range(1, 5)},
                            driver=[[1, {"alpha": 0}], [2, {"alpha": 1}], [10, {"alpha": 0}]],
                            grille=[[1, {"y": 0, "alpha": 1}], [11, {"y": 0, "alpha": 1}], [22, {"y": 200, "alpha": 0}],
                                    [23, {"x": -3000, "alpha": 0}]], obj_mc8=appear(16, 23)),
                       x=145, y=200, item=2, reveal=[8])
    scene("s13", bgf, [captions(vent_board, "The vent grille is held by four screws", "The grille is off the duct")])

    # ---- s15: the wash cabinet (door1): a tap opens it on a torch with its tail cap off and no battery in it
    # (board_torch); the battery from the bar goes in, the cap goes on and it lights, ready to take
    bg = panelling(0, 480) + shadow(rect(160, 50, 390, 350, WOOD, 10), 6) + rect(160, 50, 390, 350, "url(#wood)", 10, OUTLINE, 2)
    bg += cabinet_interior()
    bgf = scene_svg("s15.svg", bg)
    tx, ty, tsize = TORCH_AT
    off = write("torch_off.svg", svg(tsize, tsize, torch_at(False, False, 0, 0)))
    cap = write("torch_cap.svg", svg(12, 26, cap_art()))
    beam = write("torch_beam.svg", svg(220, 160, f'<path d="M0 80 L220 0 L220 160 Z" fill="{GLOW}" opacity="0.55"/>'))
    k = tsize / 60
    torch = board("item_board", "board_torch", 20, {"rect": [215, 226, 190, 74], "fill": "#00000000"},
                  [{"name": "battery", "x": 170, "y": ty + 30 * k, "alpha": 0, "art": item_art(15, 70)},
                   {"name": "torch_off", "x": tx, "y": ty, "art": {"svg": off, "box": [0, 0, tsize, tsize]}},
                   {"name": "cap", "x": CAP_AT[0], "y": CAP_AT[1], "art": {"svg": cap, "box": [0, 0, 12, 26]}},
                   {"name": "beam", "x": tx + 46 * k, "y": ty + 30 * k, "alpha": 0, "art": {"svg": beam, "box": [0, -80, 220, 160]}},
                   world_item(6, tx + tsize / 2, ty + tsize / 2, tsize), prop("soap", 390, 266, 68, 36), prop("towel", 464, 248, 54, 54)],
                  {"battery": [[1, {"alpha": 0, "x": 170}], [2, {"alpha": 1, "x": 170}], [7, {"alpha": 1, "x": 290}], [8, {"alpha": 0, "x": 290}]],
                   "cap": [[1, {"x": CAP_AT[0], "y": CAP_AT[1], "alpha": 1}], [8, {"x": CAP_AT[0], "y": CAP_AT[1], "alpha": 1}],
                           [11, {"x": tx + 3 * k, "y": ty + 23 * k, "alpha": 1}], [13, {"alpha": 0}], [14, {"x": -3000, "alpha": 0}]],
                   "torch_off": gone(12, 15), "obj_mc6": appear(12, 15),
                   "beam": [[1, {"alpha": 0}], [12, {"alpha": 0}], [15, {"alpha": 1}], [19, {"alpha": 0}]]},
                  item=15, reveal=[6])
    leaf = write("cabinet_door.svg", svg(338, 298, rect(0, 0, 338, 298, "url(#wood)", 6, OUTLINE, 2)
                                         + rect(24, 24, 290, 250, "none", 8, WOOD_D, 4)
                                         + rect(60, 50, 218, 150, STEEL_L, 10, STEEL_E, 3)
                                         + shadow(circle(306, 150, 12, AMBER), 3) + circle(306, 150, 12, "url(#brass)", AMBER_E)))
    # the torch stands off the scene until the door opens, so that nothing dropped on the shut door reaches it
    door1 = {"kind": "door_clip", "name": "D_door1", "x": 0, "y": 0, "frames": 15, "labels": {"end": 15},
             "settings": {"symbol": "D_door1", "door": 1,
                          "motion": dict(swing_open(2, 14), board_torch=[[1, {"x": -3000}], [2, {"x": 0}]])},
             "art": {"rect": [186, 76, 338, 298], "fill": "#00000000"},
             "children": [captions(torch, "A torch with no battery in it", "The torch is lit"), hinged("leaf", leaf, 186, 76, 338, 298),
                          open_leaf_node("leaf_open", "cabinet_door_open.svg", 186, 76, 338, 298, "url(#wood)", WOOD_D)]}
    scene("s15", bgf, [door1])

    # ---- s17: the dining table: the lamp, a plate, the newspaper and the waiter's order pad
    bg = panelling(0, 190) + rect(0, 190, SCENE_W, 290, CLOTH) + rect(0, 186, SCENE_W, 10, "url(#brass)")
    bg += "".join(f'<line x1="{x}" y1="196" x2="{x}" y2="480" stroke="{SNOW_S}" stroke-width="1.5"/>' for x in range(0, SCENE_W, 40))
    bg += table_lamp(600, 250)
    bg += china_plate(150, 250, 40)
    bg += raised(250, 226, 120, 150, CREAM, 4)
    bg += f'<g transform="translate(251 229) scale({118 / 370:.4f}) translate(-170 -20)">{order_pad()}</g>'
    scene("s17", scene_svg("s17.svg", bg), [holder(12, 470, 260, 110), zoom(18, 244, 220, 132, 162)])

    # ---- s18: the order pad, close (clue 2): how many of each dish table 4 ordered
    bg = rect(0, 0, SCENE_W, 480, CLOTH) + order_pad()
    scene("s18", scene_svg("s18.svg", bg), [])

    # ---- s19: the service bells (D_count_c4): four bell pushes under the dishes they call for
    bg = panelling(0, 480) + shadow(rect(110, 50, 490, 270, AMBER, 16), 6) + rect(110, 50, 490, 270, "url(#brass)", 16, AMBER_E, 2)
    bg += text("SERVICE", 355, 88, 22, OUTLINE)
    bg += "".join(rect(150 + i * 110, 110, 90, 180, CREAM_S, 10, AMBER_E, 2) + dish(d, 195 + i * 110, 150, 54, INK) for i, d in enumerate(BELLS))
    bgf = scene_svg("s19.svg", bg)
    flap = write("bell_drawer.svg", svg(250, 60, rect(0, 0, 250, 60, "url(#wood)", 8, OUTLINE, 2) + rect(100, 24, 50, 10, "url(#brass)", 4)))
    slot = write("bell_slot.svg", svg(250, 60, rect(0, 0, 250, 60, "#1a120c", 8)))
    count4 = {"kind": "count_lock", "name": "D_count_c4", "x": 0, "y": 0, "frames": 20, "labels": {"end": 20},
              "settings": {"symbol": "D_count_c4", "targets": BELL_COUNTS, "gates": ["seen_c2"], "solved": "code_c4",
                           "reveal": [10], "layout": {"x": 195, "y": 222, "dx": 110, "size": 60},
                           "motion": {"drawer": [[1, {"y": 326}], [3, {"y": 326}], [16, {"y": 372}]],
                                      "obj_mc10": appear(8, 18)}},
              "children": [pic("slot", slot, 230, 326, 250, 60), world_item(10, 355, 356, 70),
                           pic("drawer", flap, 230, 326, 250, 60)]
              # under each push, how often it has rung this visit
              + [{"name": f"n{k + 1}", "x": 195 + k * 110, "y": 268,
                  "art": {"text": "", "box": [-40, -12, 80, 24], "size": 18, "color": CORAL_E, "align": "center", "bold": True}}
                 for k in range(4)]}
    scene("s19", bgf, [captions(count4, "Ring for what table 4 ordered", "A drawer slides out")])

    # ---- s20: the till (D_lock_c2): four number wheels; the drawer opens on the cab key
    bg = panelling(0, 300) + rect(0, 300, SCENE_W, 180, "url(#wood)") + rect(0, 292, SCENE_W, 14, "url(#brass)")
    bg += shadow(rect(140, 40, 430, 250, AMBER, 16), 6) + rect(140, 40, 430, 250, "url(#brass)", 16, AMBER_E, 2)
    bg += rect(170, 64, 370, 100, "#1c1218", 10, AMBER_E, 2) + text("CLOSED AT THE HOUR WE STOPPED", 355, 196, 15, OUTLINE)
    bgf = scene_svg("s20.svg", bg)
    drawer = write("till_drawer.svg", svg(420, 80, rect(0, 0, 420, 80, "url(#wood)", 8, OUTLINE, 2) + rect(180, 30, 60, 12, "url(#brass)", 5)))
    # the drawer's inside, hidden behind its front until the front slides down; the cab key lies in it
    tray = write("till_tray.svg", svg(420, 70, till_tray(0, 0, 420, 70, False)))
    lock2 = code_lock("D_lock_c2", 0, 0, None, {"x": 230, "y": 114, "dx": 84}, 20,
                      [pic("tray", tray, 145, 246, 420, 70), world_item(5, 355, 282, 80), pic("drawer", drawer, 145, 246, 420, 80)],
                      reveal=[5], numbers=True, size=64, sound="button2",
                      motion={"drawer": [[1, {"y": 246}], [4, {"y": 246}], [16, {"y": 316}]], "obj_mc5": appear(10, 18)},
                      reset=[536, 222])
    # opened, the wheels stay on the hour that opened them (the lock's own buttons rest on their first faces)
    wheels = "".join(rect(198 + i * 84, 84, 64, 64, AMBER_E, 12) + rect(198 + i * 84, 82, 64, 63, RIM, 12)
                     + rect(202 + i * 84, 86, 56, 55, CREAM, 10) + text(d, 230 + i * 84, 128, 34, INK) for i, d in enumerate("1140"))
    scene("s20", bgf, [gates(captions(lock2, "The till's four wheels", "The drawer opens"), ["seen_c3"]),
                       opened_view("till_wheels", ["code_c2"], 190, 76, 340, 80,
                                   f'<g transform="translate(-190 -76)">{wheels}</g>')])

    # ---- s21: the dining car clock, close (clue 3): it stopped with the train
    bg = panelling(0, 480) + station_clock(355, 186, 124)
    bg += rect(145, 326, 420, 50, PLUM_D, 12) + text("STOPPED WITH THE TRAIN", 355, 359, 26, CREAM)
    scene("s21", scene_svg("s21.svg", bg), [])

    # ---- s22: the bar shelf: the dining car's own picture made big round the shelf (x 460..690 at y 190), its
    # window behind the bottles, the till's top below; the battery stands on the shelf
    k, dx, dy = 2.7, 40 - 460 * 2.7, 360 - 190 * 2.7
    bg = f'<g transform="translate({dx:.1f} {dy:.1f}) scale({k})">{dining_car()}</g>'
    bx, by, bs = BATTERY_AT
    scene("s22", scene_svg("s22.svg", bg), till_views(k, dx, dy) + [
        prop("bottles", round(dx + 468 * k), round(dy + 122 * k), round(144 * k), round(68 * k)),
        holder(15, round(dx + (bx + bs / 2) * k), round(dy + (by + bs / 2) * k), round(bs * k))])

    # ---- s23: the trunk (board_trunk): the van key opens its padlock; inside, a crowbar and matches
    bg = van(420)
    bgf = scene_svg("s23.svg", bg)
    inside = write("trunk_inside.svg", svg(440, 300, shadow(rect(4, 80, 432, 216, NIGHT, 10), 6)
                                           + rect(4, 80, 432, 216, TEAL_E, 10, OUTLINE, 2) + rect(24, 96, 392, 184, "#1a120c", 8)))
    lid = write("trunk_lid.svg", svg(440, 110, f'<path d="M4 106 Q220 -20 436 106 Z" fill="{TEAL}" stroke="{OUTLINE}" stroke-width="2"/>'
                                     + '<clipPath id="lidstraps"><path d="M4 106 Q220 -20 436 106 Z"/></clipPath>'
                                     + '<g clip-path="url(#lidstraps)">' + rect(50, 0, 16, 110, "url(#brass)", 3) + rect(374, 0, 16, 110, "url(#brass)", 3)
                                     + "</g>"))
    # opened, the lid stands up behind the trunk: its lining seen from the front
    lid_open = write("trunk_lid_open.svg", svg(440, 96, trunk_lid_open(440, 96)))
    front = write("trunk_front.svg", svg(440, 220, rect(4, 0, 432, 216, TEAL_E, 10, OUTLINE, 2)
                                         + rect(50, 0, 16, 216, "url(#brass)", 3) + rect(374, 0, 16, 216, "url(#brass)", 3)))
    padlock = write("padlock.svg", svg(70, 90, f'<path d="M16 40 V24 A19 19 0 0 1 54 24 V40" fill="none" stroke="{STEEL_E}" stroke-width="8"/>'
                                       + rect(6, 36, 58, 50, "url(#iron)", 8, NIGHT, 2) + circle(35, 52, 5, NIGHT) + rect(32, 54, 6, 10, NIGHT, 2)
                                       + text("VAN", 35, 80, 13, CREAM)))
    trunk_board = board("item_board", "board_trunk", 30, {"svg": inside, "box": [0, 0, 440, 300]},
                        [world_item(4, 140, 190, 110), world_item(14, 300, 200, 90),
                         {"name": "front", "x": 0, "y": 80, "art": {"svg": front, "box": [0, 0, 440, 220]}},
                         {"name": "lid_open", "x": 0, "y": 82, "scaleY": 0.02, "alpha": 0, "art": {"svg": lid_open, "box": [0, -94, 440, 96]}},
                         {"name": "lid", "x": 0, "y": 80, "art": {"svg": lid, "box": [0, -106, 440, 110]}},
                         {"name": "padlock", "x": 185, "y": 60, "art": {"svg": padlock, "box": [0, 0, 70, 90]}},
                         {"name": "key", "x": 230, "y": 120, "alpha": 0, "art": item_art(3, 60)}],
                        {"key": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [8, {"alpha": 1, "rotation": 90}], [12, {"alpha": 0, "rotation": 90}]],
                         "padlock": [[1, {"y": 60, "alpha": 1}], [8, {"y": 60, "alpha": 1}], [16, {"y": 240, "alpha": 0}], [17, {"x": -3000, "alpha": 0}]],
                         "lid": [[1, {"scaleY": 1, "alpha": 1}], [12, {"scaleY": 1, "alpha": 1}], [18, {"scaleY": 0.02, "alpha": 1}],
                                 [19, {"scaleY": 0.02, "alpha": 0}], [20, {"x": -3000, "alpha": 0}]],
                         "lid_open": [[1, {"scaleY": 0.02, "alpha": 0}], [18, {"scaleY": 0.02, "alpha": 0}], [19, {"scaleY": 0.15, "alpha": 1}],
                                      [26, {"scaleY": 1, "alpha": 1}]],
                         "front": [[1, {"alpha": 1}], [14, {"alpha": 1}], [22, {"alpha": 0}], [23, {"x": -3000, "alpha": 0}]],
                         "obj_mc4": appear(18, 28), "obj_mc14": appear(18, 28)},
                        x=135, y=60, item=3, reveal=[4, 14])
    scene("s23", bgf, [captions(trunk_board, "A padlock marked VAN", "The padlock is off and the lid up")])

    # ---- s24: the crate (board_crate): the crowbar prises its lid off; inside, kindling and a fuse
    bg = van(420)
    bgf = scene_svg("s24.svg", bg)
    box = write("crate_box.svg", svg(420, 300, shadow(rect(4, 4, 412, 292, PLANK, 6), 6) + rect(4, 4, 412, 292, "#a07a50", 6, OUTLINE, 2)
                                     + rect(24, 24, 372, 252, "#1a120c", 4) + rect(24, 200, 372, 76, "#c9b28a", 2)))
    lidart = write("crate_lid.svg", svg(420, 300, crate(4, 4, 412, 292)))
    crate_board = board("item_board", "board_crate", 30, {"svg": box, "box": [0, 0, 420, 300]},
                        [world_item(13, 140, 180, 110), world_item(9, 300, 190, 90),
                         {"name": "lid", "x": 0, "y": 0, "art": {"svg": lidart, "box": [0, 0, 420, 300]}},
                         {"name": "bar", "x": 360, "y": 40, "alpha": 0, "art": item_art(4, 110)}],
                        {"bar": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [10, {"alpha": 1, "rotation": -30}], [14, {"alpha": 0, "rotation": -30}]],
                         "lid": [[1, {"y": 0, "rotation": 0, "alpha": 1}], [10, {"y": 0, "rotation": 0, "alpha": 1}], [20, {"y": -60, "rotation": -12, "alpha": 0.9}],
                                 [26, {"y": 260, "rotation": -20, "alpha": 0}], [27, {"x": -3000, "alpha": 0}]],
                         "obj_mc13": appear(18, 28), "obj_mc9": appear(18, 28)},
                        x=145, y=60, item=4, reveal=[13, 9])
    scene("s24", bgf, [captions(crate_board, "The crate is nailed shut", "The crate's lid is off")])

    # ---- s25: the mail rack; a letter addressed to the driver in one of its pigeonholes
    bg = van(420) + mail_rack(80, 66, 550, 330)
    lx, ly = letter_place(80, 66, 550, 330)
    scene("s25", scene_svg("s25.svg", bg), [holder(11, round(lx), round(ly + 8), 100)])

    # ---- s26: the dark corner (board_dark): too dark to see; the lit torch shows an oil can on a shelf
    bg = van(420) + rect(120, 40, 470, 340, "#0d0906", 10, "#2a1c14", 6)
    bgf = scene_svg("s26.svg", bg)
    lit = write("corner_lit.svg", svg(470, 340, corner_lit_body()))
    dark_board = board("item_board", "board_dark", 24, None,
                       [{"name": "lit", "x": 120, "y": 40, "alpha": 0, "art": {"svg": lit, "box": [0, 0, 470, 340]}},
                        world_item(7, round(120 + corner_can(470, 340, 100)[0] + 50), round(40 + corner_can(470, 340, 100)[1] + 50), 100),
                        {"name": "torch", "x": 200, "y": 330, "alpha": 0, "art": item_art(6, 90)},
                        {"name": "area", "x": 120, "y": 40, "art": {"rect": [0, 0, 470, 340], "fill": "#00000000"}}],
                       {"lit": appear(2, 12), "torch": [[1, {"alpha": 0}], [2, {"alpha": 1}], [12, {"alpha": 1}], [18, {"alpha": 0}]],
                        "obj_mc7": appear(8, 16), "area": [[1, {"x": 120}], [2, {"x": -3000}]]},
                       item=6, reveal=[7])
    scene("s26", bgf, [captions(dark_board, "Too dark to see a thing", "The torch lights up the corner")])

    # ---- s27: the door to the cab (board_cab): the cab key opens it, and the way to the cab
    bg = van(420)
    bgf = scene_svg("s27.svg", bg)
    doorway = write("cab_doorway.svg", svg(260, 400, rect(0, 0, 260, 400, "#120c08", 8) + f'<g opacity="0.85">{backhead(40, 80, 180, 320)}</g>'
                                           + lamp_glow(130, 200, 150)))
    leaf = write("cab_leaf.svg", svg(260, 400, cab_door(10, 10, 240, 380)))
    way = {"kind": "arrow_spot", "name": "arw4", "from": 30, "to": 30, "x": 355, "y": 240, "settings": {"dir": "up"}}
    cab_board = board("item_board", "board_cab", 30, {"svg": doorway, "box": [225, 10, 260, 400]},
                      [hinged("leaf", leaf, 225, 10, 260, 400),
                       open_leaf_node("leaf_open", "cab_leaf_open.svg", 235, 20, 240, 380, "url(#iron)", NIGHT, window=True),
                       {"name": "key", "x": 440, "y": 234, "alpha": 0, "art": item_art(5, 60)}, way],
                      {"key": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [8, {"alpha": 1, "rotation": 90}], [12, {"alpha": 0}]],
                       **swing_open(10, 26)},
                      item=5)
    cab_board.update(x=round(355 * (1 - CAB_K), 2), y=round(52 - 10 * CAB_K, 2), scale=CAB_K)
    scene("s27", bgf, [captions(cab_board, "The cab door is locked", "The way into the driver's cab")])

    # ---- s28: the fuse box (board_fuses, the bull group): three fuses light the cab's lamps
    bg = rect(0, 0, SCENE_W, 480, "#262b33")
    bgf = scene_svg("s28.svg", bg)
    boxart = write("fusebox.svg", svg(440, 360, shadow(rect(4, 4, 432, 352, STEEL, 12), 6) + rect(4, 4, 432, 352, "url(#steel)", 12, STEEL_E, 2)
                                      + text("FUSES", 220, 50, 26, NIGHT)
                                      + "".join(rect(40 + i * 130, 80, 100, 240, "#20252c", 8, NIGHT, 2)
                                                + rect(76 + i * 130, 96, 28, 16, "url(#brass)", 3) + rect(76 + i * 130, 288, 28, 16, "url(#brass)", 3)
                                                for i in range(3))))
    lampart = write("cab_lamp.svg", svg(60, 60, circle(30, 30, 26, "url(#glow)") + circle(30, 30, 12, GLOW, AMBER_E, 2)))
    fuses = board("group_board", "board_fuses", 16, {"svg": boxart, "box": [0, 0, 440, 360]},
                  [{"name": f"obj{n}", "x": 90 + i * 130, "y": 200, "rotation": 90, "art": item_art(n, 180)} for i, n in enumerate((8, 9, 10))]
                  + [{"name": f"lamp{i}", "x": 90 + i * 130, "y": 336, "alpha": 0, "art": {"svg": lampart, "box": [-30, -30, 60, 60]}} for i in range(3)],
                  {f"lamp{i}": appear(4 + 3 * i, 8 + 3 * i) for i in range(3)},
                  x=135, y=40, items=[8, 9, 10], sets=[4])
    scene("s28", bgf, [captions(fuses, "Each empty slot wants a fuse", "The cab's lamps are lit")])

    # ---- s29: the firebox (board_fire, the cull group): newspaper, kindling and a match light the fire
    bg = rect(0, 0, SCENE_W, 480, "#262b33") + f'<g transform="translate(0 -60)">{backhead(60, 0, 590, 560, False)}</g>'
    bgf = scene_svg("s29.svg", bg)
    # the grate at the foot of the mouth, where each thing laid in lies until the fire takes it
    grate = rect(30, 204, 300, 8, IRON_L, 3) + "".join(rect(44 + i * 34, 200, 6, 18, IRON, 2) for i in range(9))
    mouth = write("firebox_mouth.svg", svg(360, 240, rect(0, 0, 360, 240, "#1c1218", 14, NIGHT, 3) + rect(20, 20, 320, 200, "#0d0906", 10) + grate))
    flames = write("flames.svg", svg(320, 200, rect(0, 0, 320, 200, "url(#fire)", 10) + lamp_glow(160, 100, 200)
                                     + "".join(f'<path d="M{40 + i * 60} 200 C{20 + i * 60} 140 {70 + i * 60} 120 {60 + i * 60} 60 C{90 + i * 60} 110 {100 + i * 60} 150 {80 + i * 60} 200 Z" fill="#ffe08a" opacity="0.8"/>' for i in range(5))))
    fire = board("group_board", "board_fire", 20, {"svg": mouth, "box": [0, 0, 360, 240]},
                 [{"name": "flames", "x": 20, "y": 20, "alpha": 0, "art": {"svg": flames, "box": [0, 0, 320, 200]}},
                  *({"name": f"obj{n}", "x": x, "y": y, "rotation": rot, "art": item_art(n, size)} for n, x, y, size, rot in FIRE_LAID)],
                 {"flames": appear(3, 14), "obj12": gone(6, 14), "obj13": gone(8, 16), "obj14": gone(2, 8)},
                 x=175, y=110, items=[12, 13, 14], sets=[5])
    scene("s29", bgf, [captions(fire, "Paper, kindling and a match will light it", "The fire is lit")])

    # ---- s30: the brake wheel (board_brake): rusted fast until oiled
    bg = rect(0, 0, SCENE_W, 480, "#262b33") + rect(0, 400, SCENE_W, 80, "#1a1d22")
    bgf = scene_svg("s30.svg", bg)
    wheel = write("brake_wheel.svg", svg(300, 300, brake_wheel(150, 150, 120).replace(rect(142, 270, 16, 60, "url(#iron)", 3), "")
                                         + "".join(circle(150 + 120 * math.cos(math.radians(a)), 150 + 120 * math.sin(math.radians(a)), 9, "#7a3418")
                                                   for a in range(20, 360, 75))))
    clean = write("brake_wheel_clean.svg", svg(300, 300, brake_wheel(150, 150, 120, STEEL_L).replace(rect(142, 270, 16, 60, "url(#iron)", 3), "")))
    plate = write("brake_plate.svg", svg(160, 44, rect(0, 0, 160, 44, CORAL_E, 8, NIGHT, 2) + text("BRAKE ON", 80, 29, 17, WHITE)))
    plate_off = write("brake_plate_off.svg", svg(160, 44, rect(0, 0, 160, 44, "#3f7a4c", 8, NIGHT, 2) + text("BRAKE OFF", 80, 29, 17, WHITE)))
    column = write("brake_column.svg", svg(60, 200, rect(14, 0, 32, 200, "url(#iron)", 6, NIGHT, 2)))
    drip = write("oil_drip.svg", svg(30, 40, f'<path d="M15 2 C20 12 26 20 26 27 A11 11 0 0 1 4 27 C4 20 10 12 15 2 Z" fill="{AMBER}" stroke="{AMBER_E}" stroke-width="2"/>'))
    brake = board("item_board", "board_brake", 40, None,
                  [{"name": "shaft", "x": 120, "y": 262, "art": {"svg": column, "box": [0, 0, 60, 140]}},
                   {"name": "plate", "x": -190, "y": 300, "art": {"svg": plate, "box": [0, 0, 160, 44]}},
                   {"name": "plate_off", "x": -190, "y": 300, "alpha": 0, "art": {"svg": plate_off, "box": [0, 0, 160, 44]}},
                   {"name": "wheel", "x": 150, "y": 150, "art": {"svg": wheel, "box": [-150, -150, 300, 300]}},
                   {"name": "clean", "x": 150, "y": 150, "alpha": 0, "art": {"svg": clean, "box": [-150, -150, 300, 300]}},
                   {"name": "can", "x": 240, "y": 40, "alpha": 0, "art": item_art(7, 90)},
                   {"name": "drip", "x": 180, "y": 110, "alpha": 0, "art": {"svg": drip, "box": [-15, -20, 30, 40]}}],
                  {"can": [[1, {"alpha": 0}], [2, {"alpha": 1}], [10, {"alpha": 1}], [13, {"alpha": 0}]],
                   "drip": [[1, {"alpha": 0, "y": 110}], [4, {"alpha": 1, "y": 110}], [10, {"alpha": 0, "y": 140}]],
                   "wheel": [[1, {"rotation": 0, "alpha": 1}], [6, {"rotation": 0, "alpha": 1}], [12, {"rotation": 0, "alpha": 0}],
                             [13, {"rotation": 0, "alpha": 0, "x": -3000}]],
                   "clean": [[1, {"rotation": 0, "alpha": 0}], [6, {"rotation": 0, "alpha": 0}], [12, {"rotation": 0, "alpha": 1}],
                             [38, {"rotation": 570, "alpha": 1}]],
                   "plate": [[1, {"alpha": 1}], [30, {"alpha": 1}], [36, {"alpha": 0}]],
                   "plate_off": [[1, {"alpha": 0}], [30, {"alpha": 0}], [36, {"alpha": 1}]]},
                  x=205, y=40, item=7, sets=[6])
    captions(brake, "The brake wheel has rusted fast", "Oiled, the wheel turns now: the brake is off")
    # its words come up as the oiled wheel starts to turn, not only once it has stopped
    brake["settings"]["motion"]["caption_open"] = [[1, {"alpha": 0}], [12, {"alpha": 0}], [16, {"alpha": 1}]]
    scene("s30", bgf, [brake])

    # ---- s31: the driver's levers (D_lock_c3, the end): four levers, each with a shape on its knob
    bg = rect(0, 0, SCENE_W, 480, "#262b33") + night(60, 52, 590, 128, moon=True, signal=True, cid="w31", fixed=True)
    bg += shadow(rect(110, 190, 490, 210, IRON, 14), 6) + rect(110, 190, 490, 210, "url(#iron)", 14, NIGHT, 2)
    bg += "".join(rect(180 + i * 110, 208, 20, 172, "#1c1218", 8) for i in range(4))
    bgf = scene_svg("s31.svg", bg)
    green = write("signal_green.svg", svg(60, 60, circle(30, 30, 26, "url(#glow)") + circle(30, 30, 10, "#7fe08a")))
    lock3 = code_lock("D_lock_c3", 0, 0, None, {"x": 190, "y": 292, "dx": 110}, 20,
                      [{"name": "go", "x": 355, "y": 97, "alpha": 0, "art": {"svg": green, "box": [-30, -30, 60, 60]}}],
                      cong=True, size=70, sound="button2", motion={"go": appear(4, 16)}, reset=[560, 366])
    gates(lock3, ["seen_c4", "seen_c5", "seen_c6", "seen_c7"])
    scene("s31", bgf, [prop("cab_window", 60, 52, 590, 128), captions(lock3, "Fuses, fire and brake first; then the letter's levers", "The night train moves again")])


def slide_settings():
    return {"symbol": "D_slide_c5", "cols": 3, "rows": 3, "tile": TILE, "spacing": TILE_GAP, "start": SLIDE_START,
            "tiles": [tile_art(k) for k in range(1, 10)], "solved": "code_c5"}


# How far below the picture the little drawer stands once open (its top, under the frame's foot).
TRAY_OUT = 8


def puzzle_tray():
    return rect(0, 0, 200, 60, "url(#brass)", 8, AMBER_E, 2) + rect(14, 10, 172, 40, "#1a120c", 6)


def puzzle_drawer_views():
    """The little drawer under the picture as the compartment shows it once open, the van key in it until taken."""
    s = 3 * TILE + 2 * TILE_GAP
    k = 132 / s
    x, y = 70 + (s / 2 - 100) * k, 60 + (s + TRAY_OUT) * k
    w, h = 200 * k, 60 * k
    body = f'<g transform="scale({k:.4f})">{puzzle_tray()}</g>'
    key = item_at(3, (100 - 30) * k, 0, 60 * k)
    return [opened_view("puzzle_drawer", ["code_c5"], round(x, 1), round(y, 1), round(w, 1), round(h, 1), body + key),
            opened_view("puzzle_drawer_emptied", ["t3"], round(x, 1), round(y, 1), round(w, 1), round(h, 1), body)]


def puzzle_in_room():
    """The picture puzzle as the compartment shows it: the same board (one name, so one arrangement) drawn small,
    its tiles where the close-up left them; the zoom spot above it takes the taps."""
    s = 3 * TILE + 2 * TILE_GAP
    return {"kind": "slide_board", "name": "D_slide_c5", "x": 70, "y": 60, "scale": round(132 / s, 4), "frames": 2,
            "labels": {"end": 2}, "settings": dict(slide_settings(), view=True, off=0, on=0), "children": []}


def puzzles():
    # ---- s14: the suitcase on the rack (D_lock_c1): three symbol wheels by its clasp; inside, a screwdriver
    bg = panelling(0, 480) + rect(40, 60, 630, 14, "url(#brass)", 4) + rect(40, 380, 630, 12, "url(#brass)", 4)
    bg += "".join(rect(x, 60, 6, 330, "url(#brass)") for x in range(60, 660, 50))
    bgf = scene_svg("s14.svg", bg)
    case_in = write("suitcase_inside.svg", svg(480, 260, shadow(rect(4, 4, 472, 252, CORAL_E, 14), 6)
                                              + rect(4, 4, 472, 252, CORAL_E, 14, OUTLINE, 2) + rect(24, 24, 432, 212, "#3a1a12", 10)
                                              + rect(24, 24, 432, 212, "none", 10, "#7a2a18", 3)))
    lid = write("suitcase_lid.svg", svg(480, 260, suitcase(4, 40, 472, 216).replace(
        rect(4 + 472 * 0.42, 40 + 216 * 0.38, 472 * 0.16, 216 * 0.24, "url(#brass)", 3, AMBER_E, 1.5),
        rect(120, 110, 240, 86, "url(#brass)", 10, AMBER_E, 2))))
    # opened, the lid leans back behind the case, its lining towards the player, as the compartment shows it
    lid_open = write("suitcase_lid_open.svg", svg(480, 78, poly([(4, 76), (476, 76), (446, 2), (34, 2)], CORAL, OUTLINE, 2)
                                                 + poly([(26, 70), (454, 70), (430, 12), (50, 12)], "#3a1a12")
                                                 + rect(226, 2, 28, 74, "#7a2a18")))
    lock1 = code_lock("D_lock_c1", 115, 110, {"svg": case_in, "box": [0, 0, 480, 260]}, {"x": 170, "y": 128, "dx": 70}, 20,
                      [world_item(2, 240, 140, 110),
                       {"name": "lid_open", "x": 0, "y": 6, "scaleY": 0.02, "alpha": 0, "art": {"svg": lid_open, "box": [0, -76, 480, 78]}},
                       {"name": "lid", "x": 0, "y": -36, "art": {"svg": lid, "box": [0, 0, 480, 260]}}],
                      reveal=[2], size=60, sound="button2",
                      motion={"lid": [[1, {"y": -36, "alpha": 1}], [6, {"y": -36, "alpha": 1}], [16, {"y": -300, "alpha": 0}], [17, {"x": -3000, "alpha": 0}]],
                              "lid_open": [[1, {"scaleY": 0.02, "alpha": 0}], [10, {"scaleY": 0.02, "alpha": 0}], [11, {"scaleY": 0.1, "alpha": 1}],
                                           [18, {"scaleY": 1, "alpha": 1}]],
                              "obj_mc2": appear(10, 18)}, reset=[420, 128])
    lock1["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 4)})
    scene("s14", bgf, [gates(captions(lock1, "The suitcase's clasp has three symbol wheels", "The suitcase is open"), ["seen_c1"])])

    # ---- s16: the picture puzzle (D_slide_c5): the night express in nine tiles, a postcard of it tucked in the frame
    bg = panelling(0, 480)
    card_x, card_y = 470, 120
    bg += f'<g transform="rotate(4 {card_x + 85} {card_y + 95})">' + shadow(rect(card_x, card_y, 170, 190, CREAM, 6), 4)
    bg += rect(card_x, card_y, 170, 190, CREAM, 6, RIM, 2)
    bg += f'<g transform="translate({card_x + 10} {card_y + 10}) scale({150 / 252:.4f})">{express_picture()}</g>'
    bg += text("THE NIGHT EXPRESS", card_x + 85, card_y + 178, 12, OUTLINE) + "</g>"
    bgf = scene_svg("s16.svg", bg)
    s = 3 * TILE + 2 * TILE_GAP
    frame_art = write("puzzle_frame.svg", svg(s + 40, s + 40, shadow(rect(2, 2, s + 36, s + 36, RIM, 10), 6)
                                              + rect(2, 2, s + 36, s + 36, "url(#brass)", 10, AMBER_E, 2) + rect(16, 16, s + 8, s + 8, "#1a120c", 4)))
    tray = write("puzzle_tray.svg", svg(200, 60, puzzle_tray()))
    slide = {"kind": "slide_board", "name": "D_slide_c5", "x": 110, "y": 66, "frames": 24, "labels": {"end": 24},
             "art": {"svg": frame_art, "box": [-20, -20, s + 40, s + 40]},
             "settings": dict(slide_settings(), **{
                          "reveal": [3],
                          "motion": {"tray": [[1, {"y": s - 40, "alpha": 0}], [8, {"y": s - 40, "alpha": 0}], [12, {"y": s - 40, "alpha": 1}],
                                              [22, {"y": s + TRAY_OUT, "alpha": 1}]],
                                     "obj_mc3": [[1, {"y": s - 10, "alpha": 0}], [12, {"y": s - 10, "alpha": 0}], [14, {"y": s - 10, "alpha": 1}],
                                                 [22, {"y": s + TRAY_OUT + 30, "alpha": 1}]]}}),
             "children": [{"name": "tray", "x": s / 2 - 100, "y": s - 40, "alpha": 0, "art": {"svg": tray, "box": [0, 0, 200, 60]}},
                          world_item(3, s / 2, s - 10, 60)]}
    scene("s16", bgf, [captions(slide, "Tap a tile beside the gap to slide it", "A little drawer opens under the picture"),
                       prop("postcard", card_x - 8, card_y - 6, 186, 204)])


def windows():
    table_bg = rect(0, 0, SCENE_W, 480, "#1d1a24") + lamp_glow(355, 220, 330) + rect(0, 380, SCENE_W, 100, PLUM_D)

    # ---- s44: the ticket, close (clue 1): three holes punched in the shapes of the suitcase's wheels
    bg = table_bg + f'<g transform="rotate(-4 355 220)">' + shadow(rect(110, 80, 490, 270, CREAM, 12), 6)
    bg += rect(110, 80, 490, 270, CREAM, 12, RIM, 3) + rect(110, 80, 110, 270, CORAL_L, 12) + rect(200, 80, 20, 270, CORAL_L)
    bg += text("NIGHT EXPRESS", 410, 130, 28, CORAL_E) + text("Sleeping car - berth 4", 410, 164, 16, OUTLINE)
    bg += text("Punched by the guard:", 410, 206, 15, OUTLINE, weight="normal")
    for i, sname in enumerate(face_code("D_lock_c1")):
        cx = 300 + i * 110
        bg += circle(cx, 270, 42, "#1d1a24") + sym_at(sname, cx, 270, 60, CREAM)
    bg += text("1st", 300, 334, 12, OUTLINE) + text("2nd", 410, 334, 12, OUTLINE) + text("3rd", 520, 334, 12, OUTLINE)
    bg += text("ADMIT ONE", 165, 220, 14, WHITE, extra_opacity=0.8) + "</g>"
    scene("s44", scene_svg("s44.svg", bg), [label_text("caption", "The ticket: three holes punched by the guard", [30, 14, 600, 30], 18)])

    # ---- s45: the letter to the driver, close (clue 7): what to do if the engine stalls, and the levers' shapes
    bg = table_bg + shadow(rect(130, 50, 450, 330, CREAM, 8), 6) + rect(130, 50, 450, 330, CREAM, 8, RIM, 3)
    lines = ["To the driver of the night express:", "if she stalls in the snow, put new fuses", "in the box, light the fire and oil the",
             "brake. Then set the levers, left to right:"]
    bg += "".join(text(t, 355, 92 + i * 28, 16, OUTLINE, weight="normal") for i, t in enumerate(lines))
    bg += code_row(face_code("D_lock_c3"), 195, 220, 70, 15)
    bg += text("- the shed master", 470, 350, 14, OUTLINE, weight="normal")
    scene("s45", scene_svg("s45.svg", bg), [label_text("caption", "A letter for the driver", [30, 14, 600, 30], 18)])



# ---------------------------------------------------------------- hint pages: what to look at, then the answer

HINTS = [
    ("s1", "The sleeping car", [
        "Look closer at the picture on the wall, the suitcase on the rack, the vent under the window, the bunk and the wash cabinet.",
        "The arrow on the right leads to the dining car.",
    ]),
    ("s12", "The bunk", ["Take the ticket from the blanket: the three holes punched in it open the suitcase on the rack.",
                         "Tap it in the column to read it close."]),
    ("s44", "The ticket", [
        "The guard punched three holes in it: they are the code of the suitcase on the rack.",
        "Moon, snowflake, star, in that order.",
    ]),
    ("s14", "The suitcase", [
        "Its three wheels take the shapes punched in the ticket on the bunk: look at the ticket first.",
        "Tap the wheels until they show moon, snowflake, star. Each tap moves a wheel one symbol on: sun, moon, star, snowflake, pine; the round arrow turns them back.",
        "Inside lies a screwdriver.",
    ]),
    ("s13", "The heating vent", [
        "Four screws hold its grille: drag the screwdriver from the suitcase onto it.",
        "Behind it lies a fuse.",
    ]),
    ("s15", "The wash cabinet", ["Tap the cabinet's door to open it: the torch inside has no battery.",
                                 "The battery lies on the shelf over the bar in the dining car.",
                                 "Drag the battery onto the torch in the cabinet: it lights. Then take the torch."]),
    ("s16", "The picture puzzle", [
        "Tap a tile beside the gap to slide it into the gap. The postcard beside the frame shows the picture the tiles make.",
        "Put the top row right first (the moon's sky), then the left column; the last four tiles come round in a ring.",
        "Solved, the frame gives the key of the luggage van.",
    ]),
    ("s2", "The dining car", [
        "Look closer at the clock, the service bells, the table, the till on the bar and the shelf above it.",
        "The arrows lead back to the sleeping car and on to the luggage van.",
    ]),
    ("s17", "The dining table", ["Take the newspaper: it is good for lighting a fire.",
                                 "The waiter's order pad says how many of each dish table 4 ordered: ring the service bells as often."]),
    ("s18", "The order pad", ["It says how many of each dish table 4 ordered: 2 teas, 4 soups, 1 fish and 3 cakes.",
                              "Ring the service bells as many times each."]),
    ("s19", "The service bells", [
        "Each bell push calls for the dish above it. Read the waiter's order pad on the dining table first: it says how many of each.",
        "Then tap tea twice, soup four times, fish once and cake three times. A tap too many: leave the close-up and come back.",
        "A drawer slides out with a fuse.",
    ]),
    ("s21", "The clock", ["It stopped when the train stopped: at twenty to twelve, 11:40.",
                          "The till on the bar opens at the hour the train stopped."]),
    ("s20", "The till", [
        "The till opens at the hour the train stopped: look at the dining car's clock over the bells first.",
        "Set the wheels to 1 1 4 0. Each tap moves a wheel one number on from 0; the round arrow turns them back.",
        "The drawer holds the key of the cab.",
    ]),
    ("s22", "The bar shelf", ["Take the battery: the torch in the wash cabinet of the sleeping car needs it."]),
    ("s3", "The luggage van", [
        "Look closer at the mail rack, the dark corner, the trunk, the crate and the cab door.",
    ]),
    ("s25", "The mail rack", ["Take the letter for the driver and tap it in the column to read it."]),
    ("s45", "The letter", ["It tells what the engine needs: new fuses, a fire and an oiled brake.",
                           "Then the levers in the cab: square, circle, diamond, triangle."]),
    ("s23", "The trunk", ["Its padlock takes the van key from the picture puzzle in the sleeping car.",
                          "Drag the key onto it: inside lie a crowbar and matches."]),
    ("s24", "The crate", ["The lid is nailed down: drag the crowbar from the trunk onto it.",
                          "Inside lie kindling and a fuse."]),
    ("s26", "The dark corner", ["It is too dark to see: light the torch in the wash cabinet with the battery from the bar.",
                                "Drag the lit torch onto the corner: an oil can stands on the shelf."]),
    ("s27", "The cab door", ["It takes the cab key from the till in the dining car.",
                             "Drag the key onto the door, then tap the arrow to go into the cab."]),
    ("s4", "The driver's cab", [
        "Look closer at the fuse box, the brake wheel, the firebox and the levers.",
        "The letter from the mail rack says what to do; the arrow leads back to the luggage van.",
    ]),
    ("s28", "The fuse box", ["It takes three fuses: from the vent in the sleeping car, the bell drawer in the dining car and the crate in the luggage van.",
                             "Drag the fuses onto the box."]),
    ("s29", "The firebox", ["The fire needs the newspaper from the dining table, the kindling from the crate and the matches from the trunk.",
                            "Drag all three onto the firebox."]),
    ("s30", "The brake wheel", ["It has rusted fast: drag the oil can from the luggage van's dark corner onto it."]),
    ("s31", "The levers", [
        "First the fuses, the fire and the brake, as the letter from the mail rack says, and read the letter.",
        "Then tap the levers until they show square, circle, diamond, triangle, left to right.",
        "Each tap moves a lever one shape on: circle, triangle, square, diamond, cross; the round arrow turns them back.",
    ]),
]


# What the level says when the player gets nowhere: a wrong item, or a tap on something that wants one.
CAPTIONS = {
    "refused": "That is no use here.",
    "needs": "Something from the train is needed here.",
    "closer": "Take a closer look first.",
    "nothing": "Nothing more to find here.",
    "things": {
        "board_vent": {"refused": "The grille's screws want a screwdriver.", "needs": "Four screws hold the grille."},
        "board_trunk": {"refused": "The padlock wants the van key.", "needs": "A padlock marked VAN."},
        "board_crate": {"refused": "The nails want prising out.", "needs": "The lid is nailed down."},
        "board_dark": {"refused": "It wants a light.", "needs": "Too dark to see a thing."},
        "board_cab": {"refused": "The cab door wants its own key.", "needs": "The cab door is locked."},
        "board_fuses": {"refused": "The box takes fuses.", "needs": "Each empty slot wants a fuse."},
        "board_fire": {"refused": "That will not light a fire.", "needs": "Paper, kindling and a match will light it."},
        "board_brake": {"refused": "The rust wants oil.", "needs": "The brake wheel has rusted fast."},
        "board_torch": {"refused": "The torch takes a battery.", "needs": "The torch has no battery."},
        "D_door1": {"refused": "Open the cabinet first."},
        "soap": {"needs": "A bar of soap. Nothing hides under it."},
        "towel": {"needs": "A clean towel, neatly folded."},
        "cap": {"needs": "The torch's tail cap: a battery goes in first."},
        "postcard": {"needs": "The night express: the tiles make this picture."},
        "pillow": {"needs": "A soft pillow. Nothing under it."},
        "bottles": {"needs": "Cordial and ginger beer. No use now."},
        "cab_window": {"needs": "Snow on the line, and the signal ahead."},
    },
}
NAMES = {"1": "Sleeping car ticket", "2": "Screwdriver", "3": "Van key", "4": "Crowbar", "5": "Cab key",
         "6": "Torch", "7": "Oil can", "8": "Fuse", "9": "Fuse", "10": "Fuse", "11": "Letter for the driver",
         "12": "Newspaper", "13": "Kindling", "14": "Matches", "15": "Battery"}


def make():
    for n in range(1, 16):
        item_svg(n)
    level.symbol_files()
    rooms()
    zooms()
    puzzles()
    windows()
    settings = {
        "title": "The night train",
        "music": "nighttrain",
        # 2: the torch is lit in the wash cabinet and is one item (6); a save of the first document, whose item 6
        # was the unlit torch and 16 the lit one, is set aside and the level starts afresh
        "version": 2,
        "totalObject": 15,
        "items": authoring.column(column_art, 15),
        "groups": authoring.groups(("bull", 8, 10, 3), ("cull", 12, 14, 3)),
        "closeUps": authoring.close_ups(sorted(CLOSE_UPS.items())),
        "drops": [
            authoring.drop("s13", 2, "board_vent"),
            authoring.drop("s23", 3, "board_trunk"),
            authoring.drop("s24", 4, "board_crate"),
            authoring.drop("s26", 6, "board_dark"),
            authoring.drop("s27", 5, "board_cab"),
            authoring.group_drop("s28", "bull", "board_fuses"),
            authoring.group_drop("s29", "cull", "board_fire"),
            authoring.drop("s30", 7, "board_brake"),
            authoring.drop("s15", 15, "board_torch"),
        ],
        "clues": authoring.clues(CLUES),
        "captions": CAPTIONS,
        "names": NAMES,
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
