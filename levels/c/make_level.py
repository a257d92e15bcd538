#!/usr/bin/env python3
"""Writes Level C, "The clockmaker's shop": level-3.json, hints-3.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how). The art is drawn
here in code on the shared level-authoring module, so that the lock buttons and the clue pictures share one
drawing of each symbol: the symbol a button shows on frame k is the one the clue draws.

Rooms: s1 the shop, s2 the workbench, s3 the clock corner, s4 the back parlour. Zoom scenes:
  s12 the counter (the handless clock)    s13 the wall cabinet (clue 1)      s14 the shop window (hour hand)
  s15 the bench drawer (board2)           s16 the screwed panel (board3)     s17 the cuckoo clock (board4)
  s18 the token machine (board5)          s19 the bench top (minute hand)    s20 the tool board (small gear)
  s21 the gear train (board6)             s22 the parts shelf (copper weight) s23 the desk (spring)
  s24 the tall clock (board7, weights)    s25 the rusty safe (board8)        s26 the low cupboard (door3)
  s27 the songbird box (board9)           s28 the little theatre (board10, its film, the drawer lock)
  s29 the plan of the door                s30 the shop door (finale)         s31 the card in the cabinet (clue 1)
Inner windows, opened from the inventory: s44 the handless clock (board1), s45 the pocket watch (first lock),
s46 the enamel egg (door2), s47 the music box (the eighteen-key lock and its melody card).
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
                       fade_away, gates, item_art, label_text, lamp_glow, linear, pic, poly, rect, shadow,
                       star_points, sym_at, text, zoom, lens, board)  # noqa: E402

# The shop's wine-red wallpaper, walnut, green baize and copper, beside the house colours.
WALL, WALL_L, WALL_D, STRIPE = "#5b2a3a", "#6e3648", "#451f2c", "#74404f"
WOOD, WOOD_L, WOOD_D = "#5a3a28", "#76503a", "#3b2519"
FLOOR, FLOOR_D = "#6b4a33", "#4e3423"
BAIZE, BAIZE_D = "#2f5d4a", "#244838"
COPPER, COPPER_L, COPPER_E = "#c0713f", "#dc935f", "#8a4a24"
SILVER, SILVER_L, SILVER_E = "#b9c2cc", "#e3e8ee", "#7b8591"
DUSK = "#31406b"
SHOP_DEFS = (linear("wood", [(0, WOOD_L), (1, WOOD_D)]) + linear("floor", [(0, FLOOR), (1, FLOOR_D)])
             + linear("silver", [(0, SILVER_L), (1, SILVER_E)]) + linear("copper", [(0, COPPER_L), (1, COPPER_E)])
             + linear("dusk", [(0, "#20294a"), (0.6, DUSK), (1, "#c07a5a")])
             + linear("glass", [(0, "#ffffff"), (1, "#9fc4d8")], 1, 1))
# Room props: solid, their colours dulled and darkened so that they read as part of the room.
MUTED = ('<defs><filter id="muted" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
         'values="0.42 0.12 0.06 0 0.02  0.08 0.44 0.08 0 0.02  0.06 0.12 0.42 0 0.03  0 0 0 1 0"/></filter></defs>')

# ---------------------------------------------------------------- lock faces and clue codes

FACES = {
    "C_lock_c1": [str(n) for n in range(1, 13)],
    "C_lock_c2": ["circle", "triangle", "square", "diamond", "star", "moon", "bell", "cross"],
    "C_lock_c3": ["sun", "moon", "star", "bell", "key"],
}
TARGETS = {
    "C_lock_c1": [9, 7, 6, 10],
    "C_lock_c2": [5, 5, 5, 7, 5, 3, 1, 8, 7, 1, 8, 1, 6, 2, 5, 5, 4, 1],
    "C_lock_c3": [2, 3, 5, 4],
}
# The music box's eighteen keys and its melody card share one grid: six to a row, three rows.
KEYS_PER_ROW = 6

LABELS = {"s1": 16, "s2": 17, "s3": 18, "s4": 19, "s12": 20, "s13": 21, "s14": 22, "s15": 23, "s16": 24, "s17": 25,
          "s18": 27, "s19": 28, "s20": 31, "s21": 34, "s22": 35, "s23": 36, "s24": 37, "s25": 38, "s26": 39,
          "s27": 40, "s28": 41, "s29": 42, "s30": 43, "s31": 44, "s44": 79, "s45": 80, "s46": 81, "s47": 82}
CLUES = {82: [2]}

level = authoring.Level("C", 3, LABELS, FACES, TARGETS, SHOP_DEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, face_code, opened_view = level.code_lock, level.face_code, level.opened_view


# ---------------------------------------------------------------- scene pieces


def wallpaper(y0=0, y1=480, x0=0, x1=SCENE_W):
    """Wine-red wallpaper with pale stripes and little brass dots between them."""
    out = rect(x0, y0, x1 - x0, y1 - y0, WALL)
    x = x0 + 20
    while x < x1:
        out += rect(x, y0, 14, y1 - y0, STRIPE, extra='opacity="0.7"')
        x += 58
    dots = "".join(circle(xx, yy, 3, AMBER_E) for i, xx in enumerate(range(x0 + 56, x1, 58))
                   for yy in range(y0 + 30 + (i % 2) * 30, y1, 60))
    return out + f'<g opacity="0.55">{dots}</g>'


def wainscot(y, x0=0, x1=SCENE_W, y1=480):
    """Walnut panelling below the dado rail."""
    out = rect(x0, y, x1 - x0, y1 - y, "url(#wood)") + rect(x0, y - 10, x1 - x0, 14, WOOD_L, 3)
    for x in range(x0 + 20, x1 - 60, 120):
        out += rect(x, y + 18, 100, y1 - y - 36, "none", 6, WOOD_D, 3)
    return out


def floor(y=380, x1=SCENE_W):
    out = rect(0, y, x1, 480 - y, "url(#floor)")
    for i, yy in enumerate(range(y + 18, 480, 26)):
        out += f'<line x1="0" y1="{yy}" x2="{x1}" y2="{yy}" stroke="{FLOOR_D}" stroke-width="2" opacity="0.7"/>'
        for x in range(40 + (i % 2) * 60, x1, 120):
            out += f'<line x1="{x}" y1="{yy - 26}" x2="{x}" y2="{yy}" stroke="{FLOOR_D}" stroke-width="2" opacity="0.5"/>'
    return out + rect(0, y - 6, x1, 8, WOOD_D)


def scenery(body):
    """Things that are only part of the room, drawn solid but dulled so that they do not look like something to tap."""
    return MUTED + f'<g filter="url(#muted)">{body}</g>'


def crate(x, y, w, h, fill, k=1.0):
    """A flat storage box with its lid's edge and an outline, drawn k times its close-up's size: scenery on a shelf."""
    return (rect(x, y, w, h, fill, 3 * k) + rect(x, y, w, h * 0.22, "#000000", 3 * k, extra='opacity="0.22"')
            + rect(x, y, w, h, "none", 3 * k, OUTLINE, max(0.6, 2 * k)))


def room_wall(dado=300, floor_y=380):
    return wallpaper(0, dado) + wainscot(dado, 0, SCENE_W, floor_y) + floor(floor_y)


def dial(cx, cy, r, hands=None, numbers=True, rim="url(#brass)", face=CREAM):
    """A clock face: a brass rim, ticks, numbers and, if given, hands at (hour, minute)."""
    out = shadow(circle(cx, cy, r, rim), 4) + circle(cx, cy, r, rim, AMBER_E, 2) + circle(cx, cy, r * 0.86, face, OUTLINE, 1.5)
    # minute ticks on a large face, hour ticks only on a small one
    for k in range(0, 60, 1 if r > 24 else 5):
        a = math.radians(k * 6 - 90)
        r0 = r * (0.74 if k % 5 == 0 else 0.79)
        out += (f'<line x1="{cx + r0 * math.cos(a):.1f}" y1="{cy + r0 * math.sin(a):.1f}" '
                f'x2="{cx + r * 0.83 * math.cos(a):.1f}" y2="{cy + r * 0.83 * math.sin(a):.1f}" stroke="{OUTLINE}" '
                f'stroke-width="{2 if k % 5 == 0 else 1}"/>')
    if numbers and r >= 30:
        for h in range(1, 13):
            a = math.radians(h * 30 - 90)
            out += text(str(h), f"{cx + r * 0.6 * math.cos(a):.1f}", f"{cy + r * 0.6 * math.sin(a) + r * 0.07:.1f}",
                        round(r * 0.2, 1), OUTLINE)
    if hands:
        hr, mn = hands
        for ang, ln, w in ((hr * 30 + mn / 2, 0.45, 4), (mn * 6, 0.7, 2.5)):
            a = math.radians(ang - 90)
            out += (f'<line x1="{cx}" y1="{cy}" x2="{cx + r * ln * math.cos(a):.1f}" y2="{cy + r * ln * math.sin(a):.1f}" '
                    f'stroke="{OUTLINE}" stroke-width="{w}" stroke-linecap="round"/>')
        out += circle(cx, cy, max(2, r * 0.06), OUTLINE)
    return out


def gear_shape(cx, cy, r, teeth, fill, edge, hole=True):
    out = poly(star_points(cx, cy, r, r * 0.8, teeth, -90), fill, edge)
    out += circle(cx, cy, r * 0.62, fill, edge, 1.5)
    if hole:
        out += circle(cx, cy, r * 0.18, NIGHT)
    return out


def keyhole(cx, cy, s=1.0, fill=NIGHT):
    return (circle(cx, cy - 6 * s, 6 * s, fill)
            + poly([(cx - 4 * s, cy - 4 * s), (cx + 4 * s, cy - 4 * s), (cx + 6 * s, cy + 12 * s), (cx - 6 * s, cy + 12 * s)], fill))


def escutcheon(cx, cy, s=1.0):
    """A brass keyhole plate."""
    return (shadow(f'<ellipse cx="{cx}" cy="{cy}" rx="{16 * s}" ry="{24 * s}"/>', 3)
            + f'<ellipse cx="{cx}" cy="{cy}" rx="{16 * s}" ry="{24 * s}" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
            + keyhole(cx, cy, s))


def shop_window(x, y, w, h):
    """The shop window: the street at dusk, gas lamps, the shop's name on the glass."""
    clip = f"sw{x}_{y}"
    inner = rect(x, y, w, h, "url(#dusk)")
    for i in range(5):
        bx = x + i * w / 5
        bh = h * (0.35 + 0.12 * (i % 3))
        inner += rect(bx + 4, y + h - bh, w / 5 - 8, bh, "#1a2038")
        for j in range(2):
            inner += rect(bx + 12 + j * 16, y + h - bh + 14, 8, 10, GLOW, 1, extra='opacity="0.8"')
    inner += lamp_glow(x + w * 0.8, y + h * 0.45, 40) + circle(x + w * 0.8, y + h * 0.45, 6, GLOW)
    out = f'<clipPath id="{clip}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>'
    out += f'<g clip-path="url(#{clip})">{inner}</g>'
    out += rect(x, y, w, h, "url(#glass)", 0, extra='opacity="0.12"')
    out += rect(x - 10, y - 10, w + 20, h + 20, "none", 6, WOOD_D, 14)
    out += f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{WOOD_D}" stroke-width="8"/>'
    return out


def counter(x, y, w, h):
    out = shadow(rect(x, y, w, h, WOOD, 8), 6)
    out += rect(x, y + 16, w, h - 16, "url(#wood)", 8, OUTLINE, 2)
    for i in range(3):
        out += rect(x + 16 + i * (w - 32) / 3, y + 30, (w - 32) / 3 - 12, h - 44, "none", 6, WOOD_D, 3)
    out += rect(x - 10, y, w + 20, 20, WOOD_L, 6, OUTLINE, 2)
    return out


def counter_bell(cx, base_y, k):
    """The shop's counter bell standing on the counter at base_y: a brass dome with its plunger on a dark wooden
    base, 80 wide at k = 1 (its size on the counter's close-up)."""
    def at(x, y):
        return f"{cx + x * k:.1f} {base_y + y * k:.1f}"
    base = rect(cx - 40 * k, base_y - 12 * k, 80 * k, 12 * k, WOOD_D, 5 * k, OUTLINE, max(0.8, 1.5 * k))
    dome = f'<path d="M{at(-32, -12)} C{at(-32, -50)} {at(32, -50)} {at(32, -12)} Z" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="{max(0.8, 2 * k):.1f}"/>'
    rim = rect(cx - 35 * k, base_y - 15 * k, 70 * k, 5 * k, AMBER_E, 2 * k)
    glint = f'<path d="M{at(-18, -24)} C{at(-16, -34)} {at(-8, -39)} {at(0, -40)}" fill="none" stroke="{WHITE}" stroke-opacity="0.6" stroke-width="{max(0.8, 3 * k):.1f}" stroke-linecap="round"/>'
    plunger = rect(cx - 3 * k, base_y - 50 * k, 6 * k, 10 * k, IRON_L, 1 * k) + circle(cx, base_y - 52 * k, 6 * k, "url(#iron)", NIGHT, max(0.6, 1.2 * k))
    return shadow(base, 3 * k) + base + plunger + dome + rim + glint


def shop_door(x, y, w, h, keys=True, frame=True):
    """The shop's front door: panelled walnut, a fan light, and a brass plate with three keyholes."""
    out = rect(x - 16, y - 16, w + 32, h + 16, WOOD_D, 10) if frame else ""
    out += rect(x, y, w, h, "url(#wood)", 6, OUTLINE, 2)
    out += rect(x + w * 0.12, y + h * 0.06, w * 0.76, h * 0.24, "url(#dusk)", 8, WOOD_D, 4)
    out += rect(x + w * 0.12, y + h * 0.66, w * 0.76, h * 0.28, "none", 8, WOOD_D, 4)
    if keys:
        out += door_plate(x + w / 2, y + h * 0.47, w * 0.8 / 240)
    return out


# The shop door's close-up: the plate's scale and the height of its middle, below the fan light as in the shop.
DOOR_PLATE_K, DOOR_PLATE_Y = 1.1, 210

# The three locks of the shop door, top to bottom, with the bow each key has (items 19, 20, 21).
DOOR_KEYS = [(19, "round"), (20, "clover"), (21, "star")]


def bow_outline(kind, cx, cy, r, fill="none", stroke=OUTLINE, sw=3):
    if kind == "round":
        return circle(cx, cy, r, fill, stroke, sw)
    if kind == "clover":
        return "".join(circle(cx + r * 0.5 * math.cos(math.radians(a)), cy + r * 0.5 * math.sin(math.radians(a)),
                              r * 0.55, fill, stroke, sw) for a in (-90, 30, 150))
    return poly(star_points(cx, cy, r * 1.15, r * 0.55), fill, stroke, sw)


def door_plate(cx, cy, s):
    """A wide brass plate with three keyholes side by side, each marked on its left with the shape of its key's bow,
    clear of the bow of a key standing in it."""
    w, h = 240 * s, 110 * s
    out = shadow(rect(cx - w / 2, cy - h / 2, w, h, AMBER, 14 * s), 4)
    out += rect(cx - w / 2, cy - h / 2, w, h, "url(#brass)", 14 * s, AMBER_E, 2)
    for i, (_, kind) in enumerate(DOOR_KEYS):
        kx = cx + (i - 1) * 76 * s
        out += bow_outline(kind, kx - 27 * s, cy + 12 * s, 9.5 * s, "none", OUTLINE, 2.5 * s)
        out += keyhole(kx, cy + 16 * s, 1.3 * s)
    return out


def saw(x, y, s):
    """A hand saw hanging blade down from its peg by its wooden handle, (x, y) the handle's top left: the blade
    narrows to its tip, its teeth along the left edge, held in the handle by three brass rivets. Tools on the tool
    board are only scenery."""
    def p(u, v):
        return f"{x + u * s:.1f},{y + v * s:.1f}"
    # the blade: a tapered plate from under the handle to its rounded tip, teeth cut along its left edge
    top, tip = 70, 262
    left = [(14 + (20 - 14) * (v - top) / (tip - top), v) for v in range(top, tip + 1, 12)]
    teeth = " ".join(p(u - (7 if i % 2 else 0), v) for i, (u, v) in enumerate(left))
    blade = (f'<polygon points="{teeth} {p(44, tip + 6)} {p(82, top)}" fill="url(#silver)" stroke="{SILVER_E}" '
             f'stroke-width="{1.5 * s:.1f}" stroke-linejoin="round"/>'
             + f'<path d="M{p(66, top + 16)} L{p(42, tip - 14)}" stroke="{WHITE}" stroke-opacity="0.5" stroke-width="{3 * s:.1f}" '
               f'stroke-linecap="round"/>')
    # the handle: a closed wooden grip with a hole for the hand, over the blade's top
    grip = (f'<path d="M{p(4, 18)} Q{p(4, 0)} {p(24, 0)} L{p(74, 0)} Q{p(94, 0)} {p(94, 20)} L{p(94, 70)} Q{p(94, 88)} {p(76, 88)} '
            f'L{p(22, 88)} Q{p(4, 88)} {p(4, 70)} Z" fill="{WOOD_L}" stroke="{OUTLINE}" stroke-width="{2 * s:.1f}"/>'
            + rect(x + 24 * s, y + 16 * s, 50 * s, 34 * s, "#c9a77a", 12 * s, WOOD_D, 1.5 * s))
    rivets = "".join(circle(x + u * s, y + 72 * s, 4 * s, "url(#brass)", AMBER_E, 1) for u in (26, 48, 70))
    return shadow(blade, 3 * s, 0.3) + blade + shadow(grip, 3 * s, 0.35) + grip + rivets


def pliers(x, y, s):
    arm = f'stroke="{IRON}" stroke-width="{10 * s:.1f}" stroke-linecap="round"'
    return (f'<path d="M{x} {y} L{x + 90 * s:.1f} {y + 150 * s:.1f}" {arm}/><path d="M{x + 60 * s:.1f} {y} L{x - 30 * s:.1f} {y + 150 * s:.1f}" {arm}/>'
            + f'<path d="M{x + 58 * s:.1f} {y + 100 * s:.1f} L{x + 90 * s:.1f} {y + 200 * s:.1f}" stroke="{TEAL}" stroke-width="{16 * s:.1f}" stroke-linecap="round"/>'
            + f'<path d="M{x + 2 * s:.1f} {y + 100 * s:.1f} L{x - 30 * s:.1f} {y + 200 * s:.1f}" stroke="{TEAL}" stroke-width="{16 * s:.1f}" stroke-linecap="round"/>'
            + circle(x + 30 * s, y + 50 * s, 8 * s, IRON_L, NIGHT, 1.5))


def shelf(x, y, w, h=14):
    return shadow(rect(x, y, w, h, WOOD_L, h * 0.3), 4) + rect(x, y, w, h, WOOD_L, h * 0.3, OUTLINE, 1.5)


def workbench(x, y, w, h):
    out = shadow(rect(x, y, w, h, WOOD, 8), 6)
    out += rect(x + 16, y + 24, 22, h - 24, WOOD_D, 4) + rect(x + w - 38, y + 24, 22, h - 24, WOOD_D, 4)
    out += rect(x, y, w, 30, "url(#wood)", 6, OUTLINE, 2) + rect(x + 8, y + 4, w - 16, 10, BAIZE, 4)
    return out


def tall_clock(x, y, w, h):
    """The tall case clock: hood with a face, a long trunk with a glass window onto the pendulum, a base."""
    out = shadow(rect(x, y, w, h, WOOD, 10), 6)
    out += rect(x + w * 0.1, y + w, w * 0.8, h - w * 1.4, "url(#wood)", 6, OUTLINE, 2)
    out += rect(x, y, w, w, "url(#wood)", 10, OUTLINE, 2) + dial(x + w / 2, y + w / 2, w * 0.38, (10, 10))
    out += rect(x - 6, y + h - w * 0.45, w + 12, w * 0.45, "url(#wood)", 8, OUTLINE, 2)
    return out  # the trunk's window and base door are its close-up's, set in by the room (TALL_ROOM)


# The tall clock's close-up draws its case in a 460 x 420 box; TALL_ROOM sets that box on the clock corner's
# tall clock, so that its window and base door show there what they show up close.
TALL_ROOM = (266.2, 134, 0.19, 0.395)
TALL_DOOR, TALL_PRIZES = (80, 290, 300, 118), ((16, 170, 350, 90), (17, 290, 350, 90))


def tall_case_inside():
    """The case's window with the three chains, each with its metal's disc and an empty hook at its end where its
    weight's ring goes, and the dark opening behind the base door."""
    return (rect(50, 20, 360, 250, "#1c1218", 8, RIM_D, 3)
            + "".join(f'<path d="M{x} 20 v{60 + 20 * k}" stroke="{IRON_L}" stroke-width="3" stroke-dasharray="6 3"/>'
                      + circle(x, 86 + 20 * k, 7, "none", IRON_L, 3)
                      + f'<path d="M{x} {93 + 20 * k} v8 a5 5 0 1 1 -7 4" fill="none" stroke="{SILVER}" stroke-width="3.5" '
                        f'stroke-linecap="round"/>'
                      + shadow(circle(x, 34, 11, metal), 2) + circle(x, 34, 11, metal, edge, 2)
                      for k, (x, metal, edge) in enumerate(WEIGHT_HOOKS))
            + rect(*TALL_DOOR, "#1c1218", 8, RIM_D, 3))


def pendulum():
    """The pendulum, hanging from the top middle of a 60 x 240 box."""
    return rect(28, 0, 4, 200, "url(#brass)", 2) + circle(30, 210, 26, "url(#brass)", AMBER_E, 2)


def tall_door():
    return (rect(0, 0, 300, 118, "url(#wood)", 8, OUTLINE, 2) + rect(16, 14, 268, 90, "none", 6, WOOD_D, 3)
            + circle(280, 59, 8, "url(#brass)"))


# ---------------------------------------------------------------- items (each drawn in a 60 x 60 box)


def key_svg(bow, metal, edge):
    """A key lying left to right: its bow on the left, the bit on the right."""
    if bow == "round":
        head = circle(16, 30, 12, metal, edge, 2.5) + circle(16, 30, 5, NIGHT)
    elif bow == "clover":
        head = bow_outline("clover", 16, 30, 12, metal, edge, 2.5) + circle(16, 30, 3.5, NIGHT)
    elif bow == "star":
        head = bow_outline("star", 16, 30, 12, metal, edge, 2.5) + circle(16, 30, 3.5, NIGHT)
    else:  # a plain small key
        head = circle(16, 30, 10, metal, edge, 2.5) + circle(16, 30, 4, NIGHT)
    shaft = rect(26, 27, 28, 6, metal, 2, edge, 2)
    bit = rect(44, 33, 5, 10, metal, 1, edge, 1.5) + rect(36, 33, 5, 7, metal, 1, edge, 1.5)
    return head + shaft + bit


# The tall clock's chains, left to right, for the brass, copper and iron weights (items 13, 14, 15), clear of the
# pendulum's swing on the right; the hook at chain k's end is lowest at (x - 2, WEIGHT_HOOK_Y + 20 k).
WEIGHT_HOOKS = [(100, "url(#brass)", AMBER_L), (185, "url(#copper)", COPPER_L), (270, "url(#iron)", SILVER_E)]
WEIGHT_HOOK_Y = 110.6
# The pendulum hangs at x PENDULUM_X of the case's window (x 50 to 410), shown at 0.8 of its drawing: its bob swings
# PENDULUM_SWING degrees either way, clear of the iron weight and inside the window.
PENDULUM_X, PENDULUM_SWING = 360, 9


def weight_body(fill, edge, band):
    """A weight's body in its item's 60 x 60 box, below its ring."""
    return (rect(17, 12, 26, 44, fill, 5, edge, 2) + rect(17, 20, 26, 5, band, 1) + rect(17, 44, 26, 5, band, 1)
            + rect(21, 14, 5, 40, WHITE, 2, extra='opacity="0.3"'))


def weight_svg(fill, edge, band):
    return (f'<path d="M30 4 v8" stroke="{IRON}" stroke-width="3"/>' + circle(30, 6, 4, "none", IRON, 2.5)
            + weight_body(fill, edge, band))


WEIGHT_LOOKS = {13: ("url(#brass)", AMBER_E, AMBER_E), 14: ("url(#copper)", COPPER_E, COPPER_E), 15: ("url(#iron)", NIGHT, IRON_L)}


def weight_hung(n):
    """Weight n as it hangs on its chain's hook in the tall clock's close-up (the size it has there, 1.5 times its
    item's): no ring of its own, its stem's top pierced by the hook, at the drawing's origin (22, 4) of 44 x 84."""
    body = (rect(-2.75, -3, 5.5, 14, IRON, 2) + circle(0, 0, 1.7, NIGHT)
            + f'<g transform="translate(-45 -8) scale(1.5)">{weight_body(*WEIGHT_LOOKS[n])}</g>')
    return write(f"weight{n}_hung.svg", svg(44, 84, f'<g transform="translate(22 4)">{shadow(body, 2, 0.4) + body}</g>'))


# The carriage clock's hands as its close-up leaves them (degrees from twelve): the hour hand alone at ten, where
# it waits for the minute hand, then both at two o'clock once the clock runs.
CLOCK_HANDS = {"hour": ((300, 7.5, 3.2),), "both": ((60, 7.5, 3.2), (0, 11, 2))}


def carriage_clock_body(hands):
    """The carriage clock: its brass case, its face's hour marks and, given as (angle, length, width), its hands."""
    out = (f'<path d="M20 12 a10 8 0 0 1 20 0" fill="none" stroke="{AMBER_E}" stroke-width="3"/>'
           + rect(10, 12, 40, 42, "url(#brass)", 5, AMBER_E, 2) + circle(30, 31, 14, CREAM, OUTLINE, 1.5)
           + "".join(f'<line x1="{30 + 9.5 * math.cos(math.radians(a)):.1f}" y1="{31 + 9.5 * math.sin(math.radians(a)):.1f}" '
                     f'x2="{30 + 12.5 * math.cos(math.radians(a)):.1f}" y2="{31 + 12.5 * math.sin(math.radians(a)):.1f}" '
                     f'stroke="{OUTLINE}" stroke-width="{2 if a % 90 == 0 else 1.2}"/>' for a in range(0, 360, 30)))
    for ang, ln, w in hands:
        a = math.radians(ang - 90)
        out += (f'<line x1="30" y1="31" x2="{30 + ln * math.cos(a):.1f}" y2="{31 + ln * math.sin(a):.1f}" stroke="{OUTLINE}" '
                f'stroke-width="{w}" stroke-linecap="round"/>')
    if hands:
        out += circle(30, 31, 2, "url(#brass)", AMBER_E, 0.8)
    # a glint on the glass, clear of the hands
    out += f'<path d="M21 25 a11 11 0 0 1 6 -6" fill="none" stroke="{WHITE}" stroke-width="2" stroke-linecap="round" opacity="0.8"/>'
    return out + rect(14, 48, 32, 4, AMBER_E, 1)


def item_body(n):
    if n == 1:  # the hour hand: a pointed spade on a tapered blade, a short tail behind its hub
        return (f'<g transform="rotate(-35 30 30)">'
                + poly([(25.5, 44), (28.5, 27), (22, 18), (30, 1), (38, 18), (31.5, 27), (34.5, 44)], OUTLINE, CREAM, 2)
                + poly([(30, 10), (33, 17), (30, 22), (27, 17)], CREAM)
                + rect(28, 44, 4, 9, OUTLINE, 1, CREAM, 1.5) + circle(30, 55, 4, OUTLINE, CREAM, 1.5)
                + circle(30, 44, 6.5, "url(#brass)", AMBER_E, 1.5) + circle(30, 44, 2, NIGHT) + '</g>')
    if n == 2:  # the minute hand: long and slender, with an arrow tip
        return (f'<g transform="rotate(40 30 30)">' + rect(28, 6, 4, 46, OUTLINE, 2, CREAM, 1.5)
                + poly([(30, 0), (36, 10), (24, 10)], OUTLINE, CREAM, 1.5) + circle(30, 50, 6, "url(#brass)", AMBER_E) + '</g>')
    if n == 3:
        return carriage_clock_body(())
    if n == 4:
        return key_svg("plain", "url(#brass)", AMBER_E)
    if n == 5:  # the screwdriver
        return (f'<g transform="rotate(-30 30 30)">' + rect(26, 4, 8, 24, CORAL, 4, CORAL_E, 2)
                + rect(28, 8, 2, 16, WHITE, 1, extra='opacity="0.4"') + rect(28.5, 28, 3, 24, "url(#silver)", 1, SILVER_E, 1)
                + rect(27, 50, 6, 4, SILVER_E, 1) + '</g>')
    if n == 6:  # the winding crank
        return (rect(8, 40, 34, 7, "url(#iron)", 3, NIGHT, 1.5) + rect(36, 14, 7, 33, "url(#iron)", 3, NIGHT, 1.5)
                + rect(34, 6, 11, 12, WOOD_L, 4, OUTLINE, 1.5) + rect(4, 38, 10, 11, SILVER, 2, SILVER_E, 1.5))
    if n == 7:  # the brass token with a gear stamped on it
        return (circle(30, 30, 22, "url(#brass)", AMBER_E, 2.5) + circle(30, 30, 17, "none", AMBER_E, 1.5)
                + f'<g opacity="0.8">{gear_shape(30, 30, 11, 8, AMBER_E, AMBER_E, False)}</g>' + circle(30, 30, 3, AMBER_L))
    if n == 8:  # the pocket watch
        return (circle(30, 8, 5, "none", SILVER_E, 3) + rect(27, 10, 6, 6, "url(#silver)", 2, SILVER_E, 1.5)
                + circle(30, 34, 22, "url(#silver)", SILVER_E, 2.5) + circle(30, 34, 17, CREAM, OUTLINE, 1.5)
                # hour marks but no hands: no time on it to mistake for its code
                + "".join(circle(30 + 13 * math.cos(math.radians(a)), 34 + 13 * math.sin(math.radians(a)), 1.3, OUTLINE)
                          for a in range(0, 360, 30)) + circle(30, 34, 2, OUTLINE))
    if n == 9:  # the enamel egg
        return (f'<path d="M30 4 C44 4 50 24 50 36 C50 48 41 56 30 56 C19 56 10 48 10 36 C10 24 16 4 30 4 Z" '
                f'fill="{TEAL}" stroke="{TEAL_E}" stroke-width="2.5"/>'
                + rect(10, 30, 40, 6, "url(#brass)", 2) + f'<path d="M18 16 C22 10 28 9 32 10" stroke="{WHITE}" '
                  f'stroke-opacity="0.6" stroke-width="3" fill="none" stroke-linecap="round"/>'
                + circle(30, 45, 4, CORAL) + circle(21, 44, 2.5, AMBER_L) + circle(39, 44, 2.5, AMBER_L))
    if n == 10:  # the little music box
        return (rect(8, 24, 44, 28, "url(#wood)", 4, OUTLINE, 2) + rect(6, 16, 48, 10, WOOD_L, 3, OUTLINE, 2)
                + rect(24, 34, 12, 8, "url(#brass)", 2, AMBER_E, 1) + rect(52, 34, 6, 4, "url(#brass)", 1)
                + rect(55, 28, 3, 12, "url(#brass)", 1) + sym_at("bell", 30, 10, 10, AMBER_E))
    if n == 11:
        return gear_shape(30, 30, 25, 12, "url(#brass)", AMBER_E)
    if n == 12:
        return gear_shape(30, 30, 18, 8, "url(#silver)", SILVER_E)
    if n in WEIGHT_LOOKS:
        return weight_svg(*WEIGHT_LOOKS[n])
    if n == 16:  # the oil can
        return (f'<path d="M12 30 h28 l4 22 h-36 z" fill="{TEAL}" stroke="{TEAL_E}" stroke-width="2"/>'
                + f'<path d="M16 30 l6 -10 h8 l6 10 z" fill="{TEAL_L}" stroke="{TEAL_E}" stroke-width="2"/>'
                + f'<path d="M26 20 L54 6" stroke="{SILVER_E}" stroke-width="4" stroke-linecap="round"/>'
                + rect(14, 38, 24, 8, CREAM, 2) + text("OIL", 26, 45, 7, OUTLINE)
                + f'<path d="M56 8 c2 4 2 6 0 8 c-2 -2 -2 -4 0 -8 z" fill="{AMBER}"/>')
    if n == 17:  # the butterfly winding key
        return (f'<path d="M30 30 C16 10 4 14 6 26 C8 36 22 34 30 30 Z" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
                f'<path d="M30 30 C44 10 56 14 54 26 C52 36 38 34 30 30 Z" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
                + rect(27, 28, 6, 26, "url(#brass)", 2, AMBER_E, 1.5) + rect(25, 48, 10, 8, AMBER_E, 2))
    if n == 18:  # the coil spring
        coils = "".join(f'<ellipse cx="30" cy="{12 + i * 7}" rx="16" ry="5" fill="none" stroke="{NIGHT}" stroke-width="5"/>'
                        f'<ellipse cx="30" cy="{12 + i * 7}" rx="16" ry="5" fill="none" stroke="{SILVER_L}" stroke-width="2.5"/>'
                        for i in range(6))
        return coils + f'<path d="M14 12 v-6 M46 47 v7" stroke="{SILVER_E}" stroke-width="3" stroke-linecap="round"/>'
    if n in (19, 20, 21):
        bow = dict(DOOR_KEYS)[n]
        metal, edge = {19: ("url(#copper)", COPPER_E), 20: ("url(#silver)", SILVER_E), 21: ("url(#brass)", AMBER_E)}[n]
        return key_svg(bow, metal, edge)
    raise ValueError(n)


# Items that open a close-up when tapped in the column: each wears a small lens in its corner.
CLOSE_UPS = {3: "s44", 8: "s45", 9: "s46", 10: "s47"}


# The members of a group share one slot of the column, which shows the one on top of those held; each stands in
# the slot's middle at its own size (dx, dy, size), the count badge drawn above it in the slot's top left corner.
GROUP_PLACES = {11: (0, 0, 44), 12: (0, 0, 44), 13: (0, 0, 44), 14: (0, 0, 44), 15: (0, 0, 44),
                19: (0, 0, 40), 20: (0, 0, 40), 21: (0, 0, 40)}
# Their column pictures are cut to the part of the 60 x 60 drawing that they fill (x, y, w, h).
GROUP_CROPS = {11: (2, 2, 56, 56), 12: (9, 9, 43, 43), 13: (14, 0, 33, 60), 14: (14, 0, 33, 60), 15: (14, 0, 33, 60),
               19: (1, 15, 58, 32), 20: (1, 15, 58, 32), 21: (1, 15, 58, 32)}


def column_art(n):
    if n not in GROUP_PLACES:
        return item_art(n)
    dx, dy, size = GROUP_PLACES[n]
    x, y, w, h = GROUP_CROPS[n]
    k = size / 60
    return {"svg": f"art/item{n}_column.svg", "box": [dx - size / 2 + x * k, dy - size / 2 + y * k, w * k, h * k]}


def world_item(n, x, y, size=56, **kw):
    """Item n lying in a scene; an item with a close-up of its own lies there without the lens it wears in the
    column, as the room's view of it draws it."""
    node = authoring.world_item(n, x, y, size, **kw)
    if n in CLOSE_UPS:
        node["art"]["svg"] = f"art/item{n}_world.svg"
    return node


def holder(n, x, y, size=56):
    node = level.holder(n, x, y, size)
    node["children"] = [world_item(n, x, y, size)]
    return node


def item_svg(n):
    body = item_body(n)
    if n == 3:  # the clock's looks in the column once its hands go on (the "looks" setting)
        for name, hands in CLOCK_HANDS.items():
            look = carriage_clock_body(hands)
            write(f"item3_{name}.svg", svg(60, 60, shadow(look, 2, 0.4) + look + lens(50, 50, 9)))
    badge = lens(50, 50, 9) if n in CLOSE_UPS else ""
    if n in GROUP_CROPS:
        x, y, w, h = GROUP_CROPS[n]
        write(f"item{n}_column.svg", svg(w, h, f'<g transform="translate({-x} {-y})">{shadow(body, 2, 0.4) + body}</g>'))
    if badge:
        write(f"item{n}_world.svg", svg(60, 60, shadow(body, 2, 0.4) + body))
    return write(f"item{n}.svg", svg(60, 60, shadow(body, 2, 0.4) + body + badge))


captions = authoring.close_up_captions


def hinged(name, file, x, y, w, h, side="left"):
    """A door leaf whose origin is its hinge, so that scaling it in x swings it open about that edge."""
    box = [0, 0, w, h] if side == "left" else [-w, 0, w, h]
    return {"name": name, "x": x if side == "left" else x + w, "y": y, "art": {"svg": file, "box": box}}


def leaf_drawing(w, h, side, fill, edge, bars=0, bolts=False, s=1.0):
    """A leaf swung wide open towards the viewer, seen at an angle: a narrow trapezoid standing out from its hinge
    to the `side` given, its free edge a little taller for being nearer; drawn in a box w wide and h * 1.14 tall,
    the hinge's top at its top corner on the other side, h * 0.07 down. `s` scales its lines and fittings."""
    g = h * 0.07
    far = 0 if side == "left" else w  # x of the free edge in the drawing; the hinge stands at the other side
    near = w - far

    def at(t, y):  # a point t of the way from the hinge to the free edge, at height y of the shut leaf
        return (near + (far - near) * t, g + y + (y - h / 2) * (2 * g / h) * t)

    body = poly([at(0, 0), at(1, 0), at(1, h), at(0, h)], fill, edge, 3)
    if bars:
        body = "".join(f'<path d="M{at(t, 0)[0]:.1f} {at(t, 0)[1]:.1f} L{at(t, h)[0]:.1f} {at(t, h)[1]:.1f}" stroke="{fill}" '
                       f'stroke-width="{5 * s:g}" stroke-linecap="round"/>' for t in [i / (bars - 1) for i in range(bars)])
        rail = 12 * s
        body += "".join(poly([at(0, y0), at(1, y0), at(1, y0 + rail), at(0, y0 + rail)], edge, edge, 1) for y0 in (0, h - rail))
    else:
        body += poly([at(0.15, h * 0.06), at(0.85, h * 0.06), at(0.85, h * 0.94), at(0.15, h * 0.94)], "none", IRON_L, 2 * s)
    if bolts:
        body += "".join(rect(at(0.88, y)[0] - 5 * s, at(0.88, y)[1] - 6 * s, 10 * s, 12 * s, SILVER, 2 * s, NIGHT, 1.5 * s)
                        for y in (h * 0.2, h * 0.5, h * 0.8))
    return body


def open_leaf(name, w, h, side, fill, edge, bars=0, bolts=False):
    """An open leaf (see leaf_drawing) as a node whose origin is the hinge's top."""
    g = h * 0.07
    art = write(f"{name}.svg", svg(w, h + 2 * g, leaf_drawing(w, h, side, fill, edge, bars, bolts)))
    return {"name": name, "x": 0, "y": 0, "art": {"svg": art, "box": [0 if side == "right" else -w, -g, w, h + 2 * g]}}


def fitted_key(n):
    """Key n in its keyhole, seen from the front, drawn upright: a short shank from the hole to its bow, its bit
    hidden in the hole. It is short enough to stay on the plate, upright and turned (the bow to the right, clear of
    the next hole's mark). The origin is the keyhole."""
    bow = dict(DOOR_KEYS)[n]
    metal, edge = {19: ("url(#copper)", COPPER_E), 20: ("url(#silver)", SILVER_E), 21: ("url(#brass)", AMBER_E)}[n]
    hole = circle(30, 72, 7, NIGHT)
    body = (shadow(hole, 2) + hole
            + rect(26.5, 50, 7, 22, metal, 2, edge, 2) + rect(23, 56, 14, 5, metal, 2, edge, 1.5)
            + bow_outline(bow, 30, 44, 9.5, metal, edge, 2.5) + circle(30, 44, 3, NIGHT))
    return write(f"key{n}_fitted.svg", svg(60, 80, shadow(body, 2, 0.4) + body))


def swing(start, end, to=0.08):
    return [[1, {"scaleX": 1}], [start, {"scaleX": 1}], [end, {"scaleX": to}]]


def swing_out(x, start, mid, end):
    """Motion keys for a leaf hinged at x that turns edge-on over frames start..mid, and for the picture of it
    open (see open_leaf), which then stands out past its hinge by `end`: the leaf never jumps from one to the other."""
    shut = [[1, {"scaleX": 1, "x": x}], [start, {"scaleX": 1, "x": x}], [mid, {"scaleX": 0.02, "x": x}],
            [mid + 1, {"scaleX": 0.02, "x": -3000}]]
    opened = [[1, {"alpha": 0, "scaleX": 0.02}], [mid, {"alpha": 0, "scaleX": 0.02}], [mid + 1, {"alpha": 1, "scaleX": 0.1}],
              [end, {"alpha": 1, "scaleX": 1}]]
    return shut, opened


def until_taken(name, n, x, y, size):
    """What a room shows of item n lying in one of its close-ups: its picture, until the item is taken. A still
    board resting on its empty second frame once `t` + n is set; it takes no drops and no taps."""
    art = write(f"{name}.svg", svg(size, size, item_body_at(n, size / 2, size / 2, size)))
    return {"kind": "still_board", "name": name, "x": x, "y": y, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"C_{name}", "done": [f"t{n}"]},
            "children": [{"name": "item", "from": 1, "to": 1, "art": {"svg": art, "box": [0, 0, size, size]}}]}


def stages_view(name, x, y, w, h, stages):
    """What a room shows of something that changes in its close-up, in two or three stages: `stages` lists
    (flags, body); stage k shows once its flags are all set (the first needs none). A body of "" draws nothing.
    Two stages make a still board, three a phased board of still phases; it takes no drops and no taps."""
    kids = []
    for k, (_, body) in enumerate(stages):
        if body:
            art = write(f"{name}_{k}.svg", svg(w, h, body))
            kids.append({"name": f"stage{k}", "from": k + 1, "to": k + 1, "art": {"svg": art, "box": [0, 0, w, h]}})
    frames = len(stages)
    node = {"name": name, "x": x, "y": y, "frames": frames, "children": kids}
    if frames == 2:
        node.update(kind="still_board", labels={"end": 2}, settings={"symbol": f"C_{name}", "done": stages[1][0]})
    else:
        node.update(kind="phased_board", labels={"end": 2, "end1": 3},
                    settings={"symbol": f"C_{name}", "phases": [{"done": f, "still": True} for f, _ in stages[1:]]})
    return node


def scaled(body, k):
    """A drawing made in a close-up's box, scaled by k for the room's view of it."""
    return f'<g transform="scale({k})">{body}</g>'


def room_part(transform, body):
    """A drawing made in a close-up's box, set into the room by `transform`."""
    return f'<g transform="{transform}">{body}</g>'


def item_in(n, x, y, size, rot=0):
    """Item n's picture (no lens badge) centred on (x, y), `size` across, turned `rot` degrees."""
    body = item_body_at(n, x, y, size)
    return f'<g transform="rotate({rot} {x} {y})">{body}</g>' if rot else body


def placed_view(name, parts):
    """What a room shows of the members placed on a group board in a close-up: each part (name, item, x, y,
    size, rotation, and optionally the art it shows there instead of the item's) shows once its item's `h` flag
    is set."""
    items = [n for _, n, *_ in parts]
    return {"kind": "group_board", "name": name, "x": 0, "y": 0, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"C_{name}", "items": items, "off": 0, "on": 0},
            "children": [{"name": f"obj{n}", "x": x, "y": y, "rotation": rot, "art": art[0] if art else item_art(n, size)}
                         for _, n, x, y, size, rot, *art in parts]}


def drawer_view(driver):
    """The bench drawer pulled out as the workbench shows it (170 x 46, its close-up's drawer scaled): the dark
    inside, the screwdriver in it until taken, the front pulled out and down."""
    kx, ky = 170 / 420, 46 / 200
    y0, sy = DRAWER_PULLED
    out = rect(0, 0, 170, 46, "#1c1218", 5)
    if driver:
        out += item_in(5, DRAWER_DRIVER[0] * kx, DRAWER_DRIVER[1] * ky, 34)
    out += rect(0, y0 * ky, 170, 200 * sy * ky, "url(#wood)", 5, OUTLINE, 2)
    return out + f'<g transform="translate(85 {(y0 + 98 * sy) * ky:.1f}) scale(0.42 0.42)">{escutcheon(0, 0)}</g>'


# The low cupboard's close-up: its inside (x, y, w, h), the shelf in it and where the iron weight stands.
CUPBOARD_INSIDE, CUPBOARD_SHELF, CUPBOARD_WEIGHT = (156, 86, 398, 288), 300, (355, 246, 100)


def cupboard_view(weight):
    """The low cupboard open as the clock corner shows it (86 x 111): its dark inside, the shelf and the iron weight
    of its close-up, and the edge of its door."""
    x0, y0, w, h = CUPBOARD_INSIDE
    kx, ky = 86 / w, 111 / h
    out = dark_open(86, 111) + rect(0, (CUPBOARD_SHELF - y0) * ky, 86, 14 * ky, WOOD_L, 2, OUTLINE, 1)
    if weight:
        out += item_in(15, (CUPBOARD_WEIGHT[0] - x0) * kx, (CUPBOARD_WEIGHT[1] - y0) * ky, 34)
    return out


def dark_open(w, h, leaf="left"):
    """An open cabinet seen from across the room: its dark inside and the thin edge of its door."""
    edge = rect(0, 0, w * 0.12, h, WOOD_L, 3, OUTLINE, 1.5) if leaf == "left" else ""
    return rect(0, 0, w, h, "#1c1218", 4) + edge


# Both side arrows of every room stand at one height, clear of the hotspots beside them.
ARROW_Y = 270


# The bench top's close-up: where the minute hand lies; the transform that sets that close-up on the workbench.
BENCH_HAND, BENCH_ROOM = (440, 300, 96), (76, 186, 0.2676)


def bench_things(glow):
    """The vise, the lamp and the magnifying glass on the bench top, drawn in its close-up's box."""
    out = scenery(rect(90, 120, 30, 110, IRON, 4) + rect(60, 110, 140, 40, "url(#iron)", 6, NIGHT, 2) + rect(200, 120, 60, 14, IRON_L, 4))
    out += (lamp_glow(470, 200, 160) if glow else "") + poly([(430, 90), (540, 110), (515, 160), (410, 140)], "url(#brass)", AMBER_E)
    out += f'<path d="M480 130 L560 230 h40" stroke="{IRON}" stroke-width="8" fill="none" stroke-linecap="round"/>'
    # the magnifier: its handle runs out from the lens's rim, joined to it by a brass collar
    out += scenery(f'<path d="M250 330 L312 376" stroke="{OUTLINE}" stroke-width="18" stroke-linecap="round"/>'
                   + f'<path d="M250 330 L312 376" stroke="{WOOD_L}" stroke-width="13" stroke-linecap="round"/>'
                   + f'<path d="M246 327 L258 336" stroke="{AMBER_E}" stroke-width="16"/>'
                   + circle(220, 300, 40, "url(#glass)", AMBER_E, 6))
    return out


# The tool board's close-up: where the small gear hangs; the transform that sets it on the workbench's board.
TOOL_GEAR, TOOL_ROOM = (560, 190, 96), (300, 36, 0.352, 0.375)


def tool_things():
    """The saw, the hammer, the pliers and the gear's hook on the tool board, drawn in its close-up's box."""
    return (scenery(saw(70, 74, 1.0) + rect(200, 90, 140, 26, "url(#iron)", 8, NIGHT) + rect(260, 116, 22, 130, WOOD_L, 5, OUTLINE)
                    + pliers(420, 110, 1.0))
            + circle(560, 110, 5, IRON) + f'<path d="M560 110 v40" stroke="{IRON}" stroke-width="3"/>')


# The maker's panel's close-up (its plate and niche drawn in a 400 x 280 box): where the crank lies behind it.
PANEL_CRANK = (200, 140, 120)


def panel_niche():
    return rect(4, 4, 392, 272, "#1c1218", 12) + rect(18, 18, 364, 244, "#2a1a20", 10)


# Where the panel's four screws stand on its plate.
PANEL_SCREWS = ((36, 36), (364, 36), (36, 244), (364, 244))


def panel_plate():
    return (shadow(rect(4, 4, 392, 268, SILVER, 12), 4) + rect(4, 4, 392, 268, "url(#silver)", 12, SILVER_E, 2)
            + rect(24, 24, 352, 228, "none", 8, SILVER_E, 2) + text("MAKER'S PANEL", 200, 150, 22, SILVER_E))


def panel_screw():
    """One of the panel's screws, in a 40 x 40 box."""
    return circle(20, 20, 15, "url(#iron)", NIGHT, 2) + f'<path d="M10 20 h20 M20 10 v20" stroke="{NIGHT}" stroke-width="3"/>'


# The parts shelf's boxes, by shelf (0 the upper): left edge and width along the shelf from its left end, height,
# colour; where the copper weight stands on the lower shelf.
SHELF_BOXES = [(0, 30, 120, 80, CORAL), (0, 170, 90, 60, TEAL), (0, 440, 150, 90, "#8a6a44"),
               (1, 40, 90, 70, "#6d5a8c"), (1, 150, 70, 50, CORAL), (1, 480, 110, 70, CREAM_S)]
SHELF_WEIGHT = (400, 300, 110)


def shelf_boxes(x0, tops, k):
    """The boxes standing on the parts shelf whose left end is x0 and whose shelves' tops are `tops`, drawn k times
    their size in its close-up (where k is 1), with the PARTS label on the last; solid, in their own colours."""
    out = "".join(crate(x0 + x * k, tops[n] - h * k, w * k, h * k, c, k) for n, x, w, h, c in SHELF_BOXES)
    label = rect(535, 318, 80, 26, CREAM, 4, OUTLINE, 1.5) + text("PARTS", 575, 337, 16, OUTLINE)
    # the label is drawn where it stands in the close-up (shelf at x 40, lower top 360), set on this shelf
    return out + f'<g transform="translate({x0 - 40 * k:.2f} {tops[1] - 360 * k:.2f}) scale({k:.4f})">{label}</g>'


def rooms():
    # ---- s1: the shop: the window, the wall cabinet, the counter and the shop door
    bg = room_wall(300, 380) + shop_window(60, 50, 190, 170) + rect(50, 228, 210, 14, WOOD_L, 4, OUTLINE, 1.5)
    bg += shadow(rect(290, 50, 140, 200, WOOD, 8), 5) + rect(290, 50, 140, 200, "url(#wood)", 8, OUTLINE, 2)
    bg += rect(304, 64, 112, 172, WOOD_D, 6) + rect(306, 66, 108, 168, "url(#wood)", 5, RIM_D, 2) + circle(402, 150, 5, "url(#brass)")
    # the door's nested panels, as its close-up draws them
    bg += "".join(rect(306 + 108 * f, 66 + 168 * g, 108 * (1 - 2 * f), 168 * (1 - 2 * g), "none", 3, c, 1.5)
                  for f, g, c in ((24 / 362, 24 / 332, WOOD_D), (48 / 362, 48 / 332, WOOD_L), (72 / 362, 72 / 332, WOOD_D)))
    bg += dial(360, 24, 18, (3, 0), False)
    # on the window ledge, the two little clocks of the window's close-up, the hour hand between them
    bg += dial(89, 216, 12, (2, 50)) + dial(221, 216, 12, (7, 25))
    bg += counter(140, 290, 310, 90) + scenery(counter_bell(400, 290, 30 / 80))
    # the repair ticket lies on the counter left of the clock, as its close-up has it
    bg += (shadow(rect(156, 248, 76, 42, CREAM, 3), 2) + rect(156, 248, 76, 42, CREAM, 3, RIM, 1)
           + rect(172, 253, 44, 3, CORAL_E, 1) + "".join(rect(164, 261 + 6 * i, 60, 1.8, OUTLINE, 0.7) for i in range(4)))
    bg += shop_door(505, 80, 135, 300)
    # the keys fitted in the door's plate lie turned in their keyholes, as the door's close-up shows them
    plate_k = 0.45 / 1.2
    shop_keys = {"kind": "group_board", "name": "shop_keys", "x": 0, "y": 0, "frames": 2, "labels": {"end": 2},
                 "settings": {"symbol": "C_shop_keys", "items": [n for n, _ in DOOR_KEYS], "off": 0, "on": 0},
                 "children": [{"name": f"obj{n}", "x": 572.5 + (i - 1) * 34.2, "y": 221 + 16 * 0.45, "rotation": 90,
                               "art": {"svg": f"art/key{n}_fitted.svg",
                                       "box": [-30 * plate_k, -72 * plate_k, 60 * plate_k, 80 * plate_k]}}
                              for i, (n, _) in enumerate(DOOR_KEYS)]}
    scene("s1", scene_svg("s1.svg", bg), [
        # open, the cabinet shows the card its close-up holds, where that close-up has it
        opened_view("cabinet_open", ["door1"], 304, 64, 112, 172, dark_open(112, 172)
                    + clue_card(31 * 112 / 362, 47, 300 * 112 / 362, 250 * 112 / 362)), shop_keys,
        until_taken("clock_on_counter", 3, 262, 252, 42), until_taken("window_hand", 1, 140, 210, 28),
        prop("wall_clock", 340, 4, 40, 40),
        zoom(14, 48, 40, 214, 204), zoom(13, 286, 46, 148, 208), zoom(12, 130, 246, 330, 134), zoom(30, 488, 64, 170, 318),
        arrow(2, 676, ARROW_Y, "right"), arrow(4, 36, ARROW_Y, "left"),
    ])

    # ---- s2: the workbench: the screwed panel, the tool board, the lamp and the bench drawer
    bg = room_wall(300, 380)
    bg += rect(300, 36, 250, 180, "#c9a77a", 6, OUTLINE, 2) + "".join(
        circle(316 + i * 22, 52 + j * 22, 2.5, "#8a6a44") for i in range(11) for j in range(8))
    tx, ty, kx, ky = TOOL_ROOM
    bg += f'<g transform="translate({tx} {ty}) scale({kx} {ky})">{tool_things()}</g>'
    bg += workbench(70, 250, 540, 130) + rect(260, 290, 170, 46, "url(#wood)", 5, OUTLINE, 2)
    bg += rect(268, 296, 154, 34, "none", 4, WOOD_D, 1.5) + escutcheon(345, 313, 0.42)
    bx, by, bk = BENCH_ROOM
    bg += lamp_glow(bx + 470 * bk, by + 200 * bk, 60) + f'<g transform="translate({bx} {by}) scale({bk})">{bench_things(False)}</g>'
    pk = (150 / 400, 110 / 280)
    niche = rect(0, 0, 400, 280, "#1c1218", 12) + panel_niche()
    # the plate with its screws and its shadow until it is taken off, then the bare niche as up close; the view
    # stands a margin out from the panel, so that the plate's shadow goes with it
    plate = panel_plate() + "".join(f'<g transform="translate({x - 20} {y - 20})">{panel_screw()}</g>' for x, y in PANEL_SCREWS)
    panel = [([], plate), (["h5"], niche + item_in(6, *PANEL_CRANK)), (["t6"], niche)]
    scene("s2", scene_svg("s2.svg", bg), [
        stages_view("panel_open", 80, 30, 170, 130, [(f, f'<g transform="translate(10 10) scale({pk[0]:.4f} {pk[1]:.4f})">{b}</g>')
                                                     for f, b in panel]),
        until_taken("bench_hand", 2, bx + BENCH_HAND[0] * bk - 13, by + BENCH_HAND[1] * bk - 13, 26),
        until_taken("tool_gear", 12, tx + TOOL_GEAR[0] * kx - 17, ty + TOOL_GEAR[1] * ky - 17, 34),
        stages_view("drawer_open", 260, 290, 170, 74, [([], ""), (["h4"], drawer_view(True)), (["t5"], drawer_view(False))]),
        zoom(16, 84, 34, 162, 122), zoom(20, 296, 32, 258, 188), zoom(19, 76, 196, 172, 84), zoom(15, 250, 280, 190, 66),
        arrow(3, 676, ARROW_Y, "right"), arrow(1, 36, ARROW_Y, "left"),
    ])

    # ---- s3: the clock corner: the cuckoo clock, the tall clock, the token machine, the parts shelf, the cupboard
    bg = room_wall(300, 385)
    bg += cuckoo_house(90, 40, 120, 150) + f'<g transform="{CUCKOO_ROOM}">{cuckoo_tray()}</g>'
    bg += tall_clock(258, 26, 104, 360)
    tx, ty, kx, ky = TALL_ROOM
    tall = f"translate({tx} {ty}) scale({kx} {ky})"
    bg += room_part(tall, tall_case_inside() + f'<g transform="translate({PENDULUM_X - 24} 30) scale(0.8)">{pendulum()}</g>')
    bg += token_machine(400, 170, 120, 215)
    shelf_k = 110 / 630
    # the shelves' planks as thin as up close, so that the boxes on them keep their size beside them
    bg += shelf(550, 80, 110, 6) + shelf(550, 150, 110, 6) + shelf_boxes(550, (80, 150), shelf_k)
    bg += shadow(rect(550, 250, 110, 135, WOOD, 8), 5) + rect(550, 250, 110, 135, "url(#wood)", 8, OUTLINE, 2)
    bg += rect(562, 262, 86, 111, "none", 6, WOOD_D, 3) + rect(639, 308, 4.5, 18.5, "url(#brass)", 2, AMBER_E, 1)
    wk = 26 / 90  # the weights keep their shape in the room, at the size they had there as items
    weights = placed_view("weights_hung", [(None, n, tx + (x - 2) * kx, ty + (WEIGHT_HOOK_Y + 20 * k) * ky, 26, 0,
                                            {"svg": f"art/weight{n}_hung.svg", "box": [-22 * wk, -4 * wk, 44 * wk, 84 * wk]})
                                           for k, (n, (x, _, _)) in enumerate(zip((13, 14, 15), WEIGHT_HOOKS))])
    dx, dy, dw, dh = TALL_DOOR
    tall_prizes = [until_taken(f"tall_prize{n}", n, tx + x * kx - 12, ty + y * ky - 12, 24) for n, x, y, _ in TALL_PRIZES]
    tall_base = stages_view("tall_base", 0, 0, 400, 320, [
        ([], room_part(tall, f'<g transform="translate({dx} {dy})">{tall_door()}</g>')),
        (["h13", "h14", "h15"], room_part(tall, f'<g transform="translate({dx} {dy}) scale(0.08 1)">{tall_door()}</g>'))])
    scene("s3", scene_svg("s3.svg", bg), [
        until_taken("shelf_weight", 14, 550 + (SHELF_WEIGHT[0] - 40) * shelf_k - 10, 150 - 20 * 52 / 60, 20),
        stages_view("cupboard_open", 562, 262, 86, 111, [([], ""), (["door3"], cupboard_view(True)), (["t15"], cupboard_view(False))]),
        weights, *tall_prizes, tall_base,
        stages_view("cuckoo_out", 0, 0, 230, 240, [([], room_part(CUCKOO_ROOM, cuckoo_state(False, False))),
                                                    (["h6"], room_part(CUCKOO_ROOM, cuckoo_state(True, True))),
                                                    (["t7"], room_part(CUCKOO_ROOM, cuckoo_state(True, False)))]),
        stages_view("tray_open", 400, 170, 120, 215, [([], room_part(TRAY_ROOM, tray_state(True, False))),
                                                       (["h7"], room_part(TRAY_ROOM, tray_state(False, True))),
                                                       (["t8"], room_part(TRAY_ROOM, tray_state(False, False)))]),
        prop("tall_face", 262, 28, 96, 104),
        zoom(17, 84, 34, 132, 200), zoom(24, 250, 134, 120, 256), zoom(18, 394, 164, 132, 222), zoom(22, 546, 40, 118, 126),
        zoom(26, 546, 246, 118, 142),
        arrow(4, 680, ARROW_Y, "right"), arrow(2, 36, ARROW_Y, "left"),
    ])

    # ---- s4: the back parlour: the gear train, the plan, the little theatre, the desk, the safe and the songbird box
    bg = room_wall(300, 385)
    bg += gear_wall(80, 40, 170, 150)
    bg += shadow(rect(280, 44, 140, 100, "#2b5f8a", 4), 4) + rect(280, 44, 140, 100, "#2b5f8a", 4, WHITE, 2)
    # the plan as its close-up draws it: its title, the door's plate and the three bows under it
    bg += text("THE SHOP DOOR", 350, 60, 7, WHITE)
    bg += "".join(f'<g opacity="0.9">{bow_outline(kind, 321 + i * 29, 125, 5.7, "none", WHITE, 1.2)}</g>'
                  + rect(321 + i * 29 + 5.2, 124.3, 9.5, 1.5, WHITE, 0.5) for i, (_, kind) in enumerate(DOOR_KEYS))
    bg += door_plate(350, 90, 0.38) + "".join(
        f'<line x1="{290 + i * 20}" y1="50" x2="{290 + i * 20}" y2="138" stroke="{WHITE}" stroke-opacity="0.15"/>' for i in range(7))
    # the little theatre on its ledge and the drawer under it, as their close-up draws them
    tx0, ty0 = THEATRE
    dx0, dy0 = STAR_DRAWER
    bg += room_part(THEATRE_ROOM, rect(tx0, 270, 480, 136, "url(#wood)", 6, OUTLINE, 2) + rect(tx0 - 6, 262, 492, 16, WOOD_L, 4, OUTLINE, 1.5)
                    + f'<g transform="translate({tx0} {ty0})">{theatre_stage()}</g>')
    # the desk: its top seen a little from above, with the blotter and the note its close-up shows
    desk_kx, desk_ky, desk_x, desk_y = 0.27, 0.17, 74, 292 - 380 * 0.17
    bg += authoring.table(80, 290, 180, 95, WOOD_L, WOOD_D) + rect(80, 262, 180, 30, "url(#wood)", 6, OUTLINE, 1.5)
    bg += f'<g transform="translate({desk_x} {desk_y:.1f}) scale({desk_kx} {desk_ky})">{desk_top(1, words=False)}</g>'

    bg += rusty_safe(290, 262, 110, 123)
    cage_k, cage_x, cage_y = 0.37, 424, 386 - 390 * 0.37
    bg += (f'<g transform="translate({cage_x} {cage_y:.1f}) scale({cage_k})">{cage_body()}'
           f'<g transform="translate({CAGE_BIRD[0] - 60} {CAGE_BIRD[1] - 45})">{bird_body()}</g></g>')
    gears = placed_view("gears_placed", [(None, 11, 131, 107.5, 33 * 60 / 25, 0), (None, 12, 185.4, 85, 22 * 60 / 18, 0)])
    hx, hy, hw, hh = GEAR_HATCH
    bg += room_part(GEAR_ROOM, rect(hx, hy, hw, hh, "#1c1218", 8, GEAR_SOCKET, 3))
    gk = (0.3036, 0.3947)
    gear_weight = until_taken("gear_weight", 13, 80 + GEAR_WEIGHT[0] * gk[0] - 15, 40 + GEAR_WEIGHT[1] * gk[1] - 15, 30)
    gear_door = stages_view("gear_hatch_open", 0, 0, 260, 200, [
        ([], room_part(GEAR_ROOM, f'<g transform="translate({hx} {hy})">{gear_hatch()}</g>')),
        (["h11", "h12"], room_part(GEAR_ROOM, f'<g transform="translate({hx} {hy}) scale(0.08 1)">{gear_hatch()}</g>'))])
    scene("s4", scene_svg("s4.svg", bg), [
        gears, gear_weight, gear_door, until_taken("desk_spring", 18, desk_x + DESK_SPRING[0] * desk_kx - 14, desk_y + DESK_SPRING[1] * desk_ky - 14, 28),
        stages_view("safe_open", 262, 262, 130, 123, [([], "")] + [
            (flags, room_part("translate(28 0)", safe_inside(110, 123, key))
             + leaf_drawing(36, 107, "left", "url(#iron)", NIGHT, bolts=True, s=0.36))
            for flags, key in ((["h16"], True), (["t19"], False))]),
        stages_view("show_on", 0, 0, 660, 240, [
            ([], room_part(THEATRE_ROOM, f'<g transform="translate({tx0} {ty0})">{theatre_show(False)}</g>')),
            (["h17"], room_part(THEATRE_ROOM, f'<g transform="translate({tx0} {ty0})">{theatre_show(True)}</g>'))]),
        stages_view("star_drawer_view", 0, 0, 660, 240, [
            ([], room_part(THEATRE_ROOM, f'<g transform="translate({dx0} {dy0})">{star_drawer_state(False, False)}</g>')),
            (["code_c3"], room_part(THEATRE_ROOM, f'<g transform="translate({dx0} {dy0})">{star_drawer_state(True, True)}</g>')),
            (["t21"], room_part(THEATRE_ROOM, f'<g transform="translate({dx0} {dy0})">{star_drawer_state(True, False)}</g>'))]),
        stages_view("cage_open", cage_x, cage_y, 156, 148,
                    [([], scaled(cage_state(False, False, False), cage_k)), (["h18"], scaled(cage_state(True, True, True), cage_k)),
                     (["t20"], scaled(cage_state(True, True, False), cage_k))]),
        zoom(21, 74, 34, 182, 162), zoom(29, 274, 38, 152, 112), zoom(28, 440, 30, 206, 168), zoom(23, 74, 240, 192, 90),
        zoom(25, 284, 256, 122, 132), zoom(27, 420, 232, 162, 156),
        arrow(1, 680, ARROW_Y, "right"), arrow(3, 36, ARROW_Y, "left"),
    ])


def cuckoo_house(x, y, w, h):
    """The cuckoo clock: a little house with a steep roof, a face, the bird's doors under the gable and a winding
    socket under the face."""
    roof = [(x - w * 0.1, y + h * 0.38), (x + w / 2, y), (x + w * 1.1, y + h * 0.38)]
    out = shadow(rect(x, y + h * 0.3, w, h * 0.7, WOOD, 6), 5)
    out += rect(x, y + h * 0.3, w, h * 0.7, "url(#wood)", 6, OUTLINE, 2)
    out += poly(roof, WOOD_D, OUTLINE)
    out += rect(x + w * 0.38, y + h * 0.14, w * 0.24, h * 0.18, "#1c1218", 3, RIM_D, 1.5)
    out += dial(x + w / 2, y + h * 0.62, w * 0.3, (12, 0))
    out += winding_socket(x + w * 0.42, y + h * 0.945, h * 0.045)
    # a brass plate beside the winding socket says what it is for
    out += rect(x + w * 0.5, y + h * 0.905, w * 0.3, h * 0.08, "url(#brass)", 4, AMBER_E, 1.5)
    out += text("WIND", x + w * 0.65, y + h * 0.945 + h * 0.02, h * 0.055, OUTLINE)
    return out


# The cuckoo clock's close-up (its house drawn in a 360 x 400 box): the tray under it, where the token lies in
# it, and the transform that sets that box on the clock corner's cuckoo clock.
CUCKOO_TRAY, CUCKOO_TOKEN = (86, 340, 188, 56), (180, 368, 44)
CUCKOO_ROOM = "translate(78 35.45) scale(0.4 0.4545)"


def cuckoo_tray():
    x, y, w, h = CUCKOO_TRAY
    return rect(x, y, w, h, "#1c1218", 8, WOOD_D, 3)


def cuckoo_door():
    """One of the two little doors the cuckoo comes out by (36 x 60)."""
    return rect(1, 1, 34, 58, WOOD_L, 3, OUTLINE, 1.5) + circle(28, 30, 3, "url(#brass)")


def cuckoo_bird():
    return (f'<path d="M10 30 C20 10 60 10 70 30 C60 48 20 48 10 30 Z" fill="{CORAL_L}" stroke="{CORAL_E}" stroke-width="2"/>'
            + poly([(70, 26), (88, 30), (70, 34)], AMBER) + circle(58, 26, 4, NIGHT)
            + f'<path d="M20 30 C30 20 40 22 46 32" fill="none" stroke="{CORAL_E}" stroke-width="3"/>')


def cuckoo_state(out, token):
    """The cuckoo clock's doors (shut, or open with the bird out) and the token in its tray, in its close-up's box."""
    if not out:
        body = (f'<g transform="translate(144 56)">{cuckoo_door()}</g>'
                + f'<g transform="translate(216 56) scale(-1 1)">{cuckoo_door()}</g>')
    else:
        body = (f'<g transform="translate(144 56) scale(0.1 1)">{cuckoo_door()}</g>'
                + f'<g transform="translate(216 56) scale(-0.1 1)">{cuckoo_door()}</g>'
                + f'<g transform="translate(135 52)">{cuckoo_bird()}</g>')
    if token:
        body += item_in(7, *CUCKOO_TOKEN)
    return body


def winding_socket(cx, cy, r):
    """A clock's winding hole: a brass bush round a dark hole with the square end of the arbor in it."""
    a = r * 0.28
    return (shadow(circle(cx, cy, r, AMBER), 2) + circle(cx, cy, r, "url(#brass)", AMBER_E, max(1, r * 0.12))
            + circle(cx, cy, r * 0.62, "#120b0f") + rect(cx - a, cy - a, 2 * a, 2 * a, "url(#silver)", r * 0.05, SILVER_E, 1))


def token_machine(x, y, w, h):
    """The token machine: a glass dome on a cabinet, a coin slot with a gear on it, a tray below."""
    out = shadow(rect(x, y + h * 0.35, w, h * 0.65, CORAL_E, 8), 5)
    out += rect(x, y + h * 0.35, w, h * 0.65, CORAL, 8, CORAL_E, 2)
    out += f'<path d="M{x + w * 0.08} {y + h * 0.36} a{w * 0.42} {h * 0.34} 0 0 1 {w * 0.84} 0 z" fill="url(#glass)" fill-opacity="0.35" stroke="{WHITE}" stroke-width="2"/>'
    out += dial(x + w / 2, y + h * 0.22, w * 0.18, (6, 0), False)
    out += rect(x + w * 0.35, y + h * 0.5, w * 0.3, h * 0.07, "#1c1218", 3, AMBER_E, 2)
    # the gear stamped on the token, outlined in the middle of the slot, and what the machine asks for
    out += slot_gear(x + w / 2, y + h * 0.535, h * 0.027, False)
    out += text("ONE TOKEN", x + w / 2, y + h * 0.684, round(h * 0.042, 1), WHITE)
    out += rect(x + w * 0.2, y + h * 0.78, w * 0.6, h * 0.12, "#1c1218", 4, CORAL_E, 2)
    return out


def slot_gear(cx, cy, r, lit):
    """The gear on the token machine's slot: an outline drawn in lines that keep to its size, so that it reads as
    one in the room as up close, or, `lit` once the token is in, the gold gear of the token filling it."""
    if lit:
        return gear_shape(cx, cy, r, 8, "url(#brass)", AMBER_E)
    sw = r * 0.2
    return (poly(star_points(cx, cy, r, r * 0.8, 8, -90), "none", AMBER_L, sw) + circle(cx, cy, r * 0.62, "none", AMBER_L, sw * 0.75)
            + circle(cx, cy, r * 0.18, NIGHT))


# The middle of the token machine's slot in its close-up's box (the machine drawn there at 20, 10, 260 x 380) and
# its gear's radius.
SLOT_GEAR = (150, 10 + 380 * 0.535, 380 * 0.027)

# The token machine's tray in its close-up (the machine drawn in a 300 x 400 box): its flap, the flap folded
# down, and where the pocket watch lies behind it.
TRAY_ROOM = "scale(0.4615 0.5658) translate(-20 -10)"
TRAY_FLAP, TRAY_FOLDED, TRAY_WATCH = (72, 306, 156, 46), (350, 0.08), (150, 326, 50)


def tray_flap():
    return rect(0, 0, 156, 46, CORAL_E, 5, "#7a2a18", 2)


def tray_handle():
    """The flap's brass handle, on the flap's outer face: turned away once the flap is folded down."""
    return rect(50, 14, 56, 10, "url(#brass)", 4)


def tray_state(shut, watch):
    """The tray as its close-up shows it, in the machine's box: the flap up, or folded down with the watch in the
    tray until it is taken, the slot's gear lit by the token in it."""
    fx, fy, _, fh = TRAY_FLAP
    if shut:
        return f'<g transform="translate({fx} {fy})">{tray_flap() + tray_handle()}</g>'
    y, k = TRAY_FOLDED
    return (slot_gear(*SLOT_GEAR, True) + (item_in(8, *TRAY_WATCH) if watch else "")
            + f'<g transform="translate({fx} {y}) scale(1 {k})">{tray_flap()}</g>')


# The gear train's plate: dark steel, so that the brass and silver gears stand out on it, with brass rivets.
GEAR_PLATE, GEAR_PLATE_E, GEAR_SOCKET = "#2f343d", "#1a1d23", "#8a93a3"


def gear_plate(x, y, w, h, r=16, rivet=9):
    out = shadow(rect(x, y, w, h, GEAR_PLATE, r), 5) + rect(x, y, w, h, GEAR_PLATE, r, GEAR_PLATE_E, 2)
    return out + "".join(circle(cx, cy, rivet, "url(#brass)", AMBER_E, 1.5)
                         for cx in (x + rivet * 2.2, x + w - rivet * 2.2) for cy in (y + rivet * 2.2, y + h - rivet * 2.2))


def gear_socket(cx, cy, r, teeth, hole):
    """An axle's place: the outline of the gear that goes on it, engraved pale on the plate, the same size as that gear."""
    return gear_shape(cx, cy, r, teeth, "#262a32", GEAR_SOCKET, False) + circle(cx, cy, hole, NIGHT, GEAR_SOCKET, 1.5)


def gear_wall(x, y, w, h):
    """The gear train: a steel plate with two empty axles and a shut hatch beside them."""
    out = gear_plate(x, y, w, h, 10, 3.5)
    out += gear_socket(x + w * 0.3, y + h * 0.45, 33, 12, 5) + gear_socket(x + w * 0.62, y + h * 0.3, 22, 8, 4)
    return out  # its hatch is its close-up's, set in by the room (GEAR_ROOM)


# The gear train's close-up draws its plate in a 560 x 380 box; GEAR_ROOM sets it on the back parlour's gear train.
GEAR_ROOM = "translate(80 40) scale(0.3036 0.3947)"
GEAR_HATCH, GEAR_WEIGHT = (330, 210, 190, 150), (425, 285, 110)


def gear_hatch():
    return (rect(0, 0, 190, 150, "url(#wood)", 8, OUTLINE, 2) + rect(16, 16, 158, 118, "none", 6, WOOD_D, 3)
            + circle(170, 75, 8, "url(#brass)"))


def cage_body():
    """The cage's arch, bars and walnut base with the spring's empty socket; the bars of its door (CAGE_DOOR) are
    the door's, and the cage's own stop at its top."""
    dx, dy, dw, _ = CAGE_DOOR

    def bar_end(x):
        return dy if dx < x < dx + dw else 290
    return (f'<path d="M60 90 a150 80 0 0 1 300 0" fill="none" stroke="{AMBER_E}" stroke-width="8"/>'
            + "".join(f'<line x1="{x}" y1="70" x2="{x}" y2="{bar_end(x)}" stroke="{AMBER}" stroke-width="5"/>'
                      for x in (70 + i * 35 for i in range(9)))
            + rect(62, 190, 116, 7, WOOD_L, 3, OUTLINE, 1.5)
            + rect(40, 280, 340, 110, "url(#wood)", 10, OUTLINE, 2)
            + rect(150, 306, 120, 64, "#1c1218", 8, AMBER_E, 2)
            + rect(178, 312, 64, 50, "#0b0f1a", 10, extra='fill-opacity="0.45"'))


def bird_body():
    """The songbird, in a 120 x 90 box."""
    return (f'<path d="M14 50 C24 20 80 14 96 44 C84 72 30 76 14 50 Z" fill="{TEAL_L}" stroke="{TEAL_E}" stroke-width="2.5"/>'
            + poly([(96, 40), (116, 46), (96, 52)], AMBER) + circle(80, 38, 5, NIGHT)
            + f'<path d="M30 48 C44 34 58 36 64 52" fill="none" stroke="{TEAL_E}" stroke-width="3"/>'
            + rect(48, 70, 6, 16, AMBER_E, 2) + rect(64, 70, 6, 16, AMBER_E, 2))


def gate_body():
    """The cage's door, in its CAGE_DOOR box: a piece of the cage's own wirework, the three bars between two of the
    cage's bars, held by a rail at the top and one at the foot with a little ring to lift it by."""
    _, _, w, h = CAGE_DOOR
    return ("".join(f'<line x1="{x}" y1="0" x2="{x}" y2="{h}" stroke="{AMBER}" stroke-width="5"/>' for x in (35, 70, 105))
            + rect(-2, 0, w + 4, 6, AMBER_E, 3) + rect(-2, h - 8, w + 4, 6, AMBER_E, 3)
            + circle(w / 2, h - 1, 5, "none", AMBER_E, 2.5))


# Where the songbird box's parts stand in its close-up's box: the bird's centre, on its perch clear of the door,
# the door (x, y, w, h: the lower part of the cage's front between its bars at x 210 and 350, down to the cage's
# floor, the top of its base at y 280) and how far it slides up its bars to open, the prize lying behind it on the
# floor and the spring in its socket.
CAGE_BIRD, CAGE_DOOR, CAGE_LIFT = (122, 150), (210, 176, 140, 104), 84
CAGE_KEY, CAGE_SPRING = (280, 258, 96), (210, 338, 70)


def cage_state(gate_open, spring, key):
    """The songbird box's door, spring and prize in one state, drawn in its close-up's box: the door down, or slid
    up its bars, inside the cage, on the key lying behind it."""
    gx, gy, _, _ = CAGE_DOOR
    out = ""
    if key:
        out += item_in(20, *CAGE_KEY)
    out += f'<g transform="translate({gx} {gy - (CAGE_LIFT if gate_open else 0)})">{gate_body()}</g>'
    if spring:
        out += item_in(18, *CAGE_SPRING)
    return out


# The rusty safe's close-up draws it in a 360 x 340 box, its door at SAFE_DOOR, its wheel and the copper key behind
# the door at SAFE_MIDDLE.
SAFE_DOOR, SAFE_MIDDLE = (30, 30), (180, 170)


def safe_body():
    return (shadow(rect(4, 4, 352, 332, IRON, 14), 6) + rect(4, 4, 352, 332, "url(#iron)", 14, NIGHT, 2)
            + rect(30, 30, 300, 280, "#14161a", 10))


def safe_door():
    return (rect(0, 0, 300, 280, "url(#iron)", 10, NIGHT, 3) + rect(16, 16, 268, 248, "none", 8, IRON_L, 2)
            + "".join(circle(x, y, 9, "#8a4a24") for x, y in ((60, 60), (240, 210), (90, 220), (230, 70))))


def safe_wheel():
    """The rusted wheel, in a 140 x 140 box."""
    return (circle(70, 70, 30, "#8a4a24", "#5a2e14", 4)
            + "".join(rect(64, 4, 12, 132, "#9a5a30", 5, "#5a2e14", 2, f'transform="rotate({a} 70 70)"') for a in (0, 60, 120))
            + circle(70, 70, 14, "#b86a3a", "#5a2e14", 3)
            + "".join(circle(70 + 40 * math.cos(math.radians(a)), 70 + 40 * math.sin(math.radians(a)), 5, "#c0713f")
                      for a in (20, 150, 260)))


def safe_inside(w, h, key):
    """The open safe (w x h): its body with the dark inside its close-up shows and, until taken, the copper key."""
    kx, ky = w / 360, h / 340
    out = room_part(f"scale({kx:.4f} {ky:.4f})", safe_body())
    return out + (item_in(19, SAFE_MIDDLE[0] * kx, SAFE_MIDDLE[1] * ky, 34) if key else "")


def rusty_safe(x, y, w, h):
    """The rusty safe as a room shows it: its close-up's body and door, and its wheel kept round."""
    kx, ky = w / 360, h / 340
    cx, cy = x + SAFE_MIDDLE[0] * kx, y + SAFE_MIDDLE[1] * ky
    k = min(kx, ky)
    return (room_part(f"translate({x} {y}) scale({kx:.4f} {ky:.4f})", safe_body()
                      + f'<g transform="translate({SAFE_DOOR[0]} {SAFE_DOOR[1]})">{safe_door()}</g>')
            + f'<g transform="translate({cx - 70 * k:.1f} {cy - 70 * k:.1f}) scale({k:.4f})">{safe_wheel()}</g>')


# ---------------------------------------------------------------- widgets


def door(n, frames, art, children, motion, **settings):
    symbol = f"C_door{n}"
    return {"kind": "door_clip", "name": symbol, "x": 0, "y": 0, "frames": frames, "labels": {"end": frames},
            "settings": dict({"symbol": symbol, "door": n, "motion": motion}, **settings), "art": art,
            "children": children}


def part(name, n, x, y, size, frames=None, motion=None):
    """A member's picture on a group board; with `frames` it is an animated part that plays when placed."""
    node = {"name": name, "x": x, "y": y, "art": item_art(n, size)}
    if frames:
        node = {"kind": "part_clip", "name": name, "x": x, "y": y, "frames": frames, "labels": {"end": frames},
                "settings": {"symbol": f"C_fdoor_{name}", "item": n, "motion": motion},
                "children": [{"name": "key", "art": item_art(n, size)}]}
    return node


def prop(name, x, y, w, h):
    """An unseen box over a prop drawn in a scene's picture, so that a tap on it gets the prop's words (PROP_WORDS)."""
    return {"name": name, "x": x, "y": y, "art": {"rect": [0, 0, w, h], "fill": "#00000000"}}


def zooms():
    # ---- s12: the counter, seen from the front as the shop shows it: the repair ticket stands on it beside the
    # clock that has lost its hands, the bell at the end
    bg = wallpaper(0, 330) + rect(0, 344, SCENE_W, 136, "url(#wood)") + rect(0, 320, SCENE_W, 24, WOOD_L, 4, OUTLINE, 1.5)
    bg += "".join(rect(30 + i * 225, 362, 200, 150, "none", 8, WOOD_D, 4) for i in range(3))
    bg += scenery(counter_bell(560, 320, 1))
    # the repair ticket says how the clock's hands go on, and in which order
    bg += shadow(rect(60, 176, 230, 144, CREAM, 6), 3) + rect(60, 176, 230, 144, CREAM, 6, RIM, 2) + circle(78, 194, 5, "#2a1a20")
    bg += text("REPAIR TICKET", 175, 204, 16, CORAL_E)
    bg += "".join(text(t, 175, 232 + 20 * i, 14, OUTLINE) for i, t in enumerate(
        ("Fit the hour hand first,", "then the minute hand.", "Take the clock, then", "tap it in the column.")))
    scene("s12", scene_svg("s12.svg", bg), [prop("shop_bell", 518, 254, 84, 68), prop("repair_ticket", 60, 176, 230, 144),
                                            holder(3, 370, 264, 130)]
          + [prop(f"counter_drawer{i + 1}", 30 + i * 225, 362, 200, 118) for i in range(3)])

    # ---- s13: the wall cabinet; its wooden door opens on a card with the pocket watch's numbers (clue 1)
    bg = wallpaper() + shadow(rect(150, 20, 410, 380, WOOD, 10), 6) + rect(150, 20, 410, 380, "url(#wood)", 10, OUTLINE, 2)
    bg += rect(174, 44, 362, 332, "#2a1a20", 6)
    bg += clue_card(205, 80, 300, 250)
    bgf = scene_svg("s13.svg", bg)
    leaf = write("cabinet_door.svg", svg(362, 332, rect(0, 0, 362, 332, "url(#wood)", 6, OUTLINE, 2)
                                         + rect(24, 24, 314, 284, "none", 8, WOOD_D, 4)
                                         + rect(48, 48, 266, 236, "none", 6, WOOD_L, 2)
                                         + rect(72, 72, 218, 188, "none", 4, WOOD_D, 2)
                                         + shadow(circle(326, 166, 12, AMBER), 3) + circle(326, 166, 12, "url(#brass)", AMBER_E)))
    door1 = door(1, 24, {"rect": [174, 44, 362, 332], "fill": "#00000000"},
                 [hinged("leaf", leaf, 174, 44, 362, 332),
                  dict(zoom(31, 205, 80, 300, 250), **{"from": 24, "to": 24})],
                 {"leaf": swing(2, 23)}, sets=[1])
    scene("s13", bgf, [door1])

    # ---- s31: the card from the cabinet, close (clue 1)
    bg = wallpaper() + rect(40, 30, 630, 360, "#2a1a20", 10) + clue_card(90, 50, 530, 320)
    scene("s31", scene_svg("s31.svg", bg), [])

    # ---- s14: the shop window; the hour hand lies on the ledge
    bg = wallpaper() + shop_window(60, 30, 590, 260) + rect(40, 300, 630, 30, WOOD_L, 6, OUTLINE, 2)
    bg += rect(40, 330, 630, 150, "url(#wood)") + dial(150, 262, 34, (2, 50)) + dial(560, 262, 34, (7, 25))
    scene("s14", scene_svg("s14.svg", bg), [prop("sill_clock1", 114, 226, 72, 72), prop("sill_clock2", 524, 226, 72, 72),
                                            holder(1, 355, 300, 90)])

    # ---- s19: the bench top: the vise and the lamp; the minute hand lies by the magnifier
    bg = wallpaper(0, 220) + rect(0, 220, SCENE_W, 260, "url(#wood)") + rect(0, 220, SCENE_W, 30, BAIZE, 4)
    bg += bench_things(True)
    scene("s19", scene_svg("s19.svg", bg), [prop("bench_vise", 60, 108, 202, 124), prop("bench_lamp", 406, 86, 200, 150),
                                            prop("bench_glass", 176, 256, 146, 130), holder(2, *BENCH_HAND)])

    # ---- s20: the tool board; a small silver gear hangs among the tools
    bg = rect(0, 0, SCENE_W, 480, "#c9a77a") + "".join(circle(30 + i * 40, 30 + j * 40, 4, "#8a6a44") for i in range(17) for j in range(10))
    bg += tool_things()
    scene("s20", scene_svg("s20.svg", bg), [prop("board_saw", 60, 68, 112, 280), prop("board_hammer", 196, 86, 148, 164),
                                            prop("board_pliers", 380, 104, 140, 212), holder(12, *TOOL_GEAR)])

    # ---- s22: the parts shelf; a copper weight stands among the boxes
    bg = wallpaper() + shelf(40, 200, 630) + shelf(40, 360, 630)
    bg += shelf_boxes(40, (200, 360), 1)
    boxes = [prop(f"parts_box{i + 1}", 40 + x, (200, 360)[k] - h, w, h) for i, (k, x, w, h, _) in enumerate(SHELF_BOXES)]
    scene("s22", scene_svg("s22.svg", bg), boxes + [holder(14, *SHELF_WEIGHT)])

    # ---- s23: the desk; a coil spring lies on the blotter beside the note (the room's table shows the same)
    bg = wallpaper(0, 230) + rect(0, 230, SCENE_W, 250, "url(#wood)") + desk_top(1)
    bg += lamp_glow(120, 130, 110)
    scene("s23", scene_svg("s23.svg", bg), [holder(18, *DESK_SPRING)])

    # ---- s29: the plan of the shop door: three keys, each with its own bow
    bg = wallpaper() + shadow(rect(60, 30, 590, 370, "#2b5f8a", 6), 6) + rect(60, 30, 590, 370, "#2b5f8a", 6, WHITE, 3)
    bg += "".join(f'<line x1="{60 + i * 30}" y1="30" x2="{60 + i * 30}" y2="400" stroke="{WHITE}" stroke-opacity="0.12"/>' for i in range(20))
    bg += text("THE SHOP DOOR", 355, 80, 26, WHITE)
    bg += door_plate(355, 200, 1.6)
    bg += "".join(f'<g opacity="0.9">{bow_outline(kind, 233 + i * 122, 330, 24, "none", WHITE, 3)}</g>'
                  + rect(233 + i * 122 + 22, 327, 40, 6, WHITE, 2) for i, (_, kind) in enumerate(DOOR_KEYS))
    scene("s29", scene_svg("s29.svg", bg), [])


# The desk's blotter, the note on it and where the spring lies, in the desk's close-up.
DESK_SPRING = (470, 312, 100)


def desk_top(k, words=True):
    """The blotter and the note on the desk, at k times the size of its close-up (where k is 1); without
    `words`, the note's lines are drawn as ink strokes, for a room that shows it too small to read."""
    return (rect(120 * k, 250 * k, 460 * k, 130 * k, BAIZE, 8 * k, BAIZE_D, 3 * k)
            + shadow(rect(150 * k, 272 * k, 200 * k, 96 * k, CREAM, 3 * k), 4 * k)
            + rect(150 * k, 272 * k, 200 * k, 96 * k, CREAM, 3 * k, OUTLINE, 2 * k, 'stroke-opacity="0.4"')
            + (text("No. 12 - songbird", 250 * k, 312 * k, 15 * k, OUTLINE) + text("spring wanted", 250 * k, 338 * k, 15 * k, OUTLINE)
               if words else rect(180 * k, 300 * k, 140 * k, 10 * k, OUTLINE, 3 * k) + rect(195 * k, 328 * k, 110 * k, 10 * k, OUTLINE, 3 * k)))


def watch_back(cx, cy, k, bow=True):
    """The back of the pocket watch, centred at (cx, cy) and drawn at k times the size of its close-up: the silver
    case, its rings and the cream band where its four number dials sit; with `bow`, its bow and crown on top."""
    out = ""
    if bow:
        out += circle(cx, cy - 208 * k, 18 * k, "none", SILVER_E, 8 * k) + rect(cx - 14 * k, cy - 196 * k, 28 * k, 24 * k, "url(#silver)", 6 * k, SILVER_E, 2 * k)
    return (out + circle(cx, cy, 178 * k, "url(#silver)", SILVER_E, 3 * k) + circle(cx, cy, 150 * k, "none", SILVER_E, 2 * k)
            + circle(cx, cy, 120 * k, "none", SILVER_E, 1 * k) + rect(cx - 140 * k, cy - 40 * k, 280 * k, 80 * k, CREAM_S, 14 * k, SILVER_E, 2 * k))


def clue_card(x, y, w, h):
    """The card in the wall cabinet: a print of the back of the pocket watch, in ink lines inside a printed frame,
    with the four numbers that open it printed where its dials sit: flat, so that it reads as a picture, not a lock."""
    m = w * 0.027
    out = card(x, y, w, h) + rect(x + m, y + m, w - 2 * m, h - 2 * m, "none", m * 0.75, CORAL_E, max(0.6, m * 0.19))
    k = min((h - 30) / 410, (w - 30) / 360)
    cx, cy = x + w / 2, y + 15 + 230 * k
    ink, lw = "#5a4636", max(1, 2.5 * k)
    out += (circle(cx, cy - 208 * k, 18 * k, "none", ink, lw) + rect(cx - 14 * k, cy - 196 * k, 28 * k, 24 * k, "none", 6 * k, ink, lw)
            + circle(cx, cy, 178 * k, "#efe3c8", ink, lw) + circle(cx, cy, 150 * k, "none", ink, lw * 0.6)
            + f'<line x1="{cx - 140 * k:.1f}" y1="{cy + 44 * k:.1f}" x2="{cx + 140 * k:.1f}" y2="{cy + 44 * k:.1f}" stroke="{ink}" stroke-width="{lw * 0.6:.1f}"/>')
    # the numbers stand well inside the inner ring, as the watch's dials sit inside its band
    for i, t in enumerate(face_code("C_lock_c1")):
        out += text(t, cx + (i - 1.5) * 68 * k, cy + 18 * k, 44 * k, INK)
    return out


# The bench drawer in its close-up (420 x 200): where the screwdriver lies inside, and where its front rests
# pulled out (y, scaleY).
DRAWER_DRIVER, DRAWER_PULLED = (210, 72, 110), (130, 0.6)


def receptacles():
    # ---- s15: the bench drawer (C_board2): the little brass key opens it on a screwdriver
    bg = wallpaper(0, 120) + rect(0, 120, SCENE_W, 360, "url(#wood)") + rect(0, 120, SCENE_W, 26, BAIZE, 4)
    bgf = scene_svg("s15.svg", bg)
    cavity = write("drawer_cavity.svg", svg(420, 200, rect(4, 4, 412, 192, "#24160e", 10) + rect(20, 20, 380, 160, "#3b2519", 8)))
    front = write("drawer_front.svg", svg(420, 200, shadow(rect(4, 4, 412, 188, WOOD, 10), 4)
                                          + rect(4, 4, 412, 188, "url(#wood)", 10, OUTLINE, 2)
                                          + rect(24, 24, 372, 148, "none", 8, WOOD_D, 3)))
    # the keyhole plate rides on the front unsquashed, as the front is pulled out and down
    plate = write("drawer_plate.svg", svg(60, 84, escutcheon(30, 42, 1.6)))
    board2 = board("item_board", "board2", "C_board2", 35, {"svg": cavity, "box": [0, 0, 420, 200]},
                   [{"name": "front", "x": 0, "y": 0, "art": {"svg": front, "box": [0, 0, 420, 200]}},
                    {"name": "plate", "x": 210, "y": 98, "art": {"svg": plate, "box": [-30, -42, 60, 84]}},
                    {"name": "key", "x": 226, "y": 98, "alpha": 0, "art": item_art(4, 56)},
                    world_item(5, *DRAWER_DRIVER)],
                   {"key": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}], [10, {"alpha": 1, "rotation": 90}],
                            [16, {"alpha": 0, "rotation": 90}]],
                    # the front is pulled out and down, and stays there below the drawer's inside, as the room shows it
                    "front": [[1, {"y": 0, "scaleY": 1}], [10, {"y": 0, "scaleY": 1}],
                              [30, {"y": DRAWER_PULLED[0], "scaleY": DRAWER_PULLED[1]}]],
                    "plate": [[1, {"y": 98}], [10, {"y": 98}], [30, {"y": DRAWER_PULLED[0] + 98 * DRAWER_PULLED[1]}]],
                    "obj_mc5": appear(14, 32)},
                   x=145, y=160, item=4, reveal=[5])
    scene("s15", bgf, [board2])

    # ---- s16: the screwed panel (C_board3): the screwdriver takes its four screws out; behind it, a crank
    bg = wallpaper()
    bgf = scene_svg("s16.svg", bg)
    niche = write("panel_niche.svg", svg(400, 280, panel_niche()))
    plate = write("panel_plate.svg", svg(400, 280, panel_plate()))
    screw = write("screw.svg", svg(40, 40, panel_screw()))
    screws = [{"name": f"screw{i + 1}", "x": x, "y": y, "art": {"svg": screw, "box": [-20, -20, 40, 40]}}
              for i, (x, y) in enumerate(PANEL_SCREWS)]
    board3 = board("item_board", "board3", "C_board3", 20, {"svg": niche, "box": [0, 0, 400, 280]},
                   [world_item(6, *PANEL_CRANK), {"name": "plate", "x": 0, "y": 0, "art": {"svg": plate, "box": [0, 0, 400, 280]}}]
                   + screws + [{"name": "driver", "x": 60, "y": 60, "alpha": 0, "art": item_art(5, 90)}],
                   dict({f"screw{i}": [[1, {"rotation": 0, "alpha": 1}], [2, {"rotation": 0, "alpha": 1}],
                                       [9, {"rotation": 720, "alpha": 0}], [10, {"rotation": 720, "alpha": 0, "x": -3000}]]
                         for i in range(1, 5)},
                        driver=[[1, {"alpha": 0}], [2, {"alpha": 1}], [9, {"alpha": 0}]],
                        plate=[[1, {"y": 0, "alpha": 1, "rotation": 0}], [10, {"y": 0, "alpha": 1, "rotation": 0}],
                               [19, {"y": 260, "alpha": 0, "rotation": 8}], [20, {"x": -3000, "alpha": 0}]]),
                   x=155, y=80, item=5, reveal=[6])
    scene("s16", bgf, [board3])

    # ---- s17: the cuckoo clock (C_board4): the crank winds it; the cuckoo comes out and a token drops in the tray
    bg = wallpaper()
    bgf = scene_svg("s17.svg", bg)
    house = write("cuckoo.svg", svg(360, 400, cuckoo_house(30, 10, 300, 330) + cuckoo_tray()))
    cdoor = write("cuckoo_door.svg", svg(36, 60, cuckoo_door()))
    bird = write("cuckoo_bird.svg", svg(90, 60, cuckoo_bird()))
    board4 = board("item_board", "board4", "C_board4", 40, {"svg": house, "box": [0, 0, 360, 400]},
                   [{"name": "bird", "x": 180, "y": 82, "alpha": 0, "art": {"svg": bird, "box": [-45, -30, 90, 60]}},
                    {"name": "doorL", "x": 144, "y": 56, "art": {"svg": cdoor, "box": [0, 0, 36, 60]}},
                    {"name": "doorR", "x": 216, "y": 56, "art": {"svg": cdoor, "box": [0, 0, 36, 60]}, "scaleX": -1},
                    {"name": "crank", "x": 156, "y": 322, "alpha": 0, "art": item_art(6, 70)},
                    world_item(7, *CUCKOO_TOKEN),
                    # once the bird is out and the board rests, a tap on the bird gets its words
                    dict(prop("cuckoo_out", 135, 52, 90, 60), **{"from": 40, "to": 40})],
                   {"crank": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1, "rotation": 0}], [14, {"alpha": 1, "rotation": 720}],
                              [18, {"alpha": 0, "rotation": 720}]],
                    "doorL": swing(12, 20, 0.1), "doorR": [[1, {"scaleX": -1}], [12, {"scaleX": -1}], [20, {"scaleX": -0.1}]],
                    "bird": [[1, {"alpha": 0, "y": 82}], [18, {"alpha": 0, "y": 82}], [20, {"alpha": 1, "y": 82, "x": 180}],
                             [26, {"alpha": 1, "y": 60, "x": 180}], [32, {"alpha": 1, "y": 82, "x": 180}]],
                    "obj_mc7": [[1, {"alpha": 0, "y": 250}], [26, {"alpha": 0, "y": 250}], [39, {"alpha": 1, "y": CUCKOO_TOKEN[1]}]]},
                   x=175, y=0, item=6, reveal=[7])
    scene("s17", bgf, [board4])

    # ---- s18: the token machine (C_board5): the token goes in the slot; the tray's flap opens on a pocket watch
    bg = wallpaper(0, 380) + floor(380)
    bgf = scene_svg("s18.svg", bg)
    machine = write("token_machine.svg", svg(300, 400, token_machine(20, 10, 260, 380)))
    flap = write("tray_flap.svg", svg(160, 50, tray_flap()))
    handle = write("tray_handle.svg", svg(160, 50, tray_handle()))
    lit = write("slot_gear_lit.svg", svg(24, 24, slot_gear(12, 12, SLOT_GEAR[2], True)))
    board5 = board("item_board", "board5", "C_board5", 30, {"svg": machine, "box": [0, 0, 300, 400]},
                   [{"name": "token", "x": 150, "y": 200, "alpha": 0, "art": item_art(7, 40)},
                    world_item(8, *TRAY_WATCH),
                    {"name": "flap", "x": 72, "y": 306, "art": {"svg": flap, "box": [0, 0, 156, 46]}},
                    {"name": "handle", "x": 72, "y": 306, "art": {"svg": handle, "box": [0, 0, 156, 46]}},
                    {"name": "slot_lit", "x": SLOT_GEAR[0], "y": SLOT_GEAR[1], "alpha": 0, "art": {"svg": lit, "box": [-12, -12, 24, 24]}}],
                   {"token": [[1, {"alpha": 0, "y": 200}], [2, {"alpha": 1, "y": 200}], [8, {"alpha": 0, "y": 213}]],
                    "slot_lit": appear(7, 10),
                    # the flap folds down and stays, a strip under the tray, as the room shows it
                    "flap": [[1, {"scaleY": 1, "y": 306}], [10, {"scaleY": 1, "y": 306}],
                             [26, {"scaleY": TRAY_FOLDED[1], "y": TRAY_FOLDED[0]}]],
                    # its handle folds with it and turns away, so that none of it shows below the opening
                    "handle": [[1, {"scaleY": 1, "y": 306, "alpha": 1}], [10, {"scaleY": 1, "y": 306, "alpha": 1}],
                               [26, {"scaleY": TRAY_FOLDED[1], "y": TRAY_FOLDED[0], "alpha": 0}]],
                    "obj_mc8": appear(16, 28)},
                   x=205, y=2, item=7, reveal=[8])
    scene("s18", bgf, [board5])

    # ---- s21: the gear train (C_board6, the bull group): two gears on their axles turn and open the hatch
    bg = wallpaper()
    bgf = scene_svg("s21.svg", bg)
    # each gear's part is drawn the size of its engraved outline (gear radius 25 and 18 of its item's 60)
    gplate = write("gear_plate.svg", svg(560, 380, gear_plate(4, 4, 552, 372)
                                         + gear_socket(170, 190, 104, 12, 12) + gear_socket(330, 112, 74, 8, 9)
                                         + rect(330, 210, 190, 150, "#1c1218", 8, GEAR_SOCKET, 3)))
    hatch = write("gear_hatch.svg", svg(190, 150, gear_hatch()))
    board6 = board("group_board", "board6", "C_board6", 15, {"svg": gplate, "box": [0, 0, 560, 380]},
                   [world_item(13, *GEAR_WEIGHT), part("obj11", 11, 170, 190, 104 * 60 / 25), part("obj12", 12, 330, 112, 74 * 60 / 18),
                    hinged("hatch", hatch, *GEAR_HATCH)],
                   {"obj11": [[1, {"rotation": 0}], [2, {"rotation": 0}], [14, {"rotation": 90}]],
                    "obj12": [[1, {"rotation": 0}], [2, {"rotation": 0}], [14, {"rotation": -135}]],
                    "hatch": swing(6, 14), "obj_mc13": appear(8, 14)},
                   x=75, y=20, items=[11, 12], reveal=[13])
    scene("s21", bgf, [board6])

    # ---- s24: the tall clock (C_board7, the cull group): three weights on its chains set it going; each chain
    # wears a disc of its weight's metal and the outline where that weight hangs, so each goes to its own chain
    bg = wallpaper(0, 400) + floor(400)
    bgf = scene_svg("s24.svg", bg)
    case = write("tall_case.svg", svg(460, 420, shadow(rect(20, 0, 420, 420, WOOD, 12), 6)
                                      + rect(20, 0, 420, 420, "url(#wood)", 12, OUTLINE, 2) + tall_case_inside()))
    pend = write("pendulum.svg", svg(60, 240, pendulum()))
    bdoor = write("tall_door.svg", svg(300, 118, tall_door()))
    board7 = board("group_board", "board7", "C_board7", 15, {"svg": case, "box": [0, 0, 460, 420]},
                   [{"name": "pend", "x": PENDULUM_X, "y": 30, "art": {"svg": pend, "box": [-30, 0, 60, 240]}, "scale": 0.8},
                    *[{"name": f"obj{n}", "x": x - 2, "y": WEIGHT_HOOK_Y + 20 * k, "art": {"svg": weight_hung(n), "box": [-22, -4, 44, 84]}}
                      for k, (n, (x, _, _)) in enumerate(zip((13, 14, 15), WEIGHT_HOOKS))],
                    world_item(*TALL_PRIZES[0]), world_item(*TALL_PRIZES[1]),
                    hinged("bdoor", bdoor, *TALL_DOOR)],
                   {"pend": [[1, {"rotation": 0}], [2, {"rotation": 0}], [5, {"rotation": PENDULUM_SWING}], [8, {"rotation": -PENDULUM_SWING}],
                             [11, {"rotation": PENDULUM_SWING * 0.7}], [13, {"rotation": -PENDULUM_SWING * 0.35}], [15, {"rotation": 0}]],
                    "bdoor": swing(5, 14), "obj_mc16": appear(8, 14), "obj_mc17": appear(8, 14)},
                   x=136.5, y=0, items=[13, 14, 15], reveal=[16, 17])
    board7["scale"] = 0.95  # the case stands clear of the option bar
    scene("s24", bgf, [board7])

    # ---- s25: the rusty safe (C_board8): oil on its wheel, the wheel turns and the door opens on a copper key
    bg = wallpaper(0, 400) + floor(400)
    bgf = scene_svg("s25.svg", bg)
    body = write("safe_body.svg", svg(360, 340, safe_body()))
    sdoor = write("safe_door.svg", svg(300, 280, safe_door()))
    wheel = write("safe_wheel.svg", svg(140, 140, safe_wheel()))
    drip = write("oil_drip.svg", svg(30, 40, f'<path d="M15 2 C20 12 26 20 26 27 A11 11 0 0 1 4 27 C4 20 10 12 15 2 Z" fill="{AMBER}" stroke="{AMBER_E}" stroke-width="2"/>'))
    door_shut, door_open = swing_out(30, 28, 35, 42)
    board8 = board("item_board", "board8", "C_board8", 45, {"svg": body, "box": [0, 0, 360, 340]},
                   [world_item(19, *SAFE_MIDDLE, 110),
                    {"name": "sdoor", "x": SAFE_DOOR[0], "y": SAFE_DOOR[1], "art": {"svg": sdoor, "box": [0, 0, 300, 280]}},
                    dict(open_leaf("safe_open_door", 100, 280, "left", "url(#iron)", NIGHT, bolts=True), x=30, y=30),
                    {"name": "wheel", "x": 180, "y": 170, "art": {"svg": wheel, "box": [-70, -70, 140, 140]}},
                    {"name": "can", "x": 250, "y": 80, "alpha": 0, "art": item_art(16, 90)},
                    {"name": "drip", "x": 200, "y": 130, "alpha": 0, "art": {"svg": drip, "box": [-15, -20, 30, 40]}}],
                   {"can": [[1, {"alpha": 0}], [2, {"alpha": 1}], [10, {"alpha": 1}], [13, {"alpha": 0}]],
                    "drip": [[1, {"alpha": 0, "y": 130}], [4, {"alpha": 1, "y": 130}], [10, {"alpha": 0, "y": 165}]],
                    "wheel": [[1, {"rotation": 0, "alpha": 1}], [12, {"rotation": 0, "alpha": 1}], [26, {"rotation": 300, "alpha": 1}],
                              [30, {"rotation": 300, "alpha": 0}], [31, {"x": -3000, "alpha": 0}]],
                    # the key stands behind the shut door, there as soon as the door swings
                    "sdoor": door_shut, "safe_open_door": door_open},
                   x=175, y=40, item=16, reveal=[19])
    scene("s25", bgf, [board8])

    # ---- s26: the low cupboard (C_door3): a tap opens it on an iron weight
    bg = wallpaper(0, 400) + floor(400) + shadow(rect(130, 60, 450, 340, WOOD, 10), 6) + rect(130, 60, 450, 340, "url(#wood)", 10, OUTLINE, 2)
    bg += rect(*CUPBOARD_INSIDE, "#1c1218", 6) + shelf(156, CUPBOARD_SHELF, 398)
    bgf = scene_svg("s26.svg", bg)
    cleaf = write("cupboard_door.svg", svg(398, 288, rect(0, 0, 398, 288, "url(#wood)", 6, OUTLINE, 2)
                                           + rect(24, 22, 350, 244, "none", 8, WOOD_D, 4)
                                           + shadow(rect(356, 120, 18, 48, AMBER, 6), 3) + rect(356, 120, 18, 48, "url(#brass)", 6, AMBER_E)))
    door3 = door(3, 15, {"rect": [156, 86, 398, 288], "fill": "#00000000"},
                 [world_item(15, *CUPBOARD_WEIGHT), hinged("leaf", cleaf, *CUPBOARD_INSIDE)],
                 {"leaf": swing(2, 14), "obj_mc15": appear(6, 14)}, reveal=[15])
    scene("s26", bgf, [door3])

    # ---- s27: the songbird box (C_board9): the spring goes in its empty socket; the bird sings, the cage opens
    bg = wallpaper(0, 390) + floor(390)
    bgf = scene_svg("s27.svg", bg)
    cage = write("cage.svg", svg(420, 400, cage_body()))
    cbird = write("song_bird.svg", svg(120, 90, bird_body()))
    gx, gy, gw, gh = CAGE_DOOR
    gate = write("cage_gate.svg", svg(gw + 8, gh + 8, f'<g transform="translate(4 4)">{gate_body()}</g>'))
    board9 = board("item_board", "board9", "C_board9", 40, {"svg": cage, "box": [0, 0, 420, 400]},
                   [world_item(20, *CAGE_KEY),
                    {"name": "bird", "x": CAGE_BIRD[0], "y": CAGE_BIRD[1], "art": {"svg": cbird, "box": [-60, -45, 120, 90]}},
                    {"name": "gate", "x": gx, "y": gy, "art": {"svg": gate, "box": [-4, -4, gw + 8, gh + 8]}},
                    {"name": "spring", "x": CAGE_SPRING[0], "y": CAGE_SPRING[1], "alpha": 0, "art": item_art(18, CAGE_SPRING[2])},
                    # once the bird has sung and the board rests, a tap on the bird gets its words
                    dict(prop("songbird_sings", CAGE_BIRD[0] - 60, CAGE_BIRD[1] - 45, 120, 90), **{"from": 40, "to": 40})],
                   {"spring": [[1, {"alpha": 0}], [2, {"alpha": 1}]],
                    "bird": [[1, {"rotation": 0, "y": 150}], [4, {"rotation": 0, "y": 150}], [8, {"rotation": -14, "y": 140}],
                             [12, {"rotation": 8, "y": 150}], [16, {"rotation": -14, "y": 140}], [20, {"rotation": 0, "y": 150}]],
                    # the door slides up its bars, staying inside the cage
                    "gate": [[1, {"y": gy}], [18, {"y": gy}], [28, {"y": gy - CAGE_LIFT}]], "obj_mc20": appear(24, 38)},
                   x=145, y=0, item=18, reveal=[20])
    scene("s27", bgf, [board9])

    # ---- s28: the little theatre (C_board10 with its film `channel`) and the drawer under it (C_lock_c3)
    bg = wallpaper(0, 400) + rect(0, 270, SCENE_W, 210, "url(#wood)") + rect(0, 262, SCENE_W, 16, WOOD_L, 4, OUTLINE, 1.5)
    bgf = scene_svg("s28.svg", bg)
    stage = write("theatre.svg", svg(480, 250, theatre_stage()))
    curtain = write("curtain.svg", svg(186, 170, curtain_body()))
    faces3 = face_code("C_lock_c3")
    placards = []
    motion = {"curtainL": [[1, {"scaleX": 1}], [12, {"scaleX": 1}], [60, {"scaleX": 0.12}]],
              "curtainR": [[1, {"scaleX": 1}], [12, {"scaleX": 1}], [60, {"scaleX": 0.12}]],
              "dancer": [[1, {"alpha": 0, "x": 80}], [60, {"alpha": 0, "x": 80}], [70, {"alpha": 1, "x": 80}],
                         [400, {"alpha": 1, "x": 330, "rotation": 0}], [430, {"alpha": 0, "x": 360}]]}
    for i, s in enumerate(faces3):
        name = f"card{i + 1}"
        t0 = 90 + i * 70
        placards.append({"name": name, "x": 65 + i * 80, "y": 128, "art": {"svg": placard(s), "box": [-36, -42, 72, 84]}})
        motion[name] = [[1, {"alpha": 0, "y": 40}], [t0, {"alpha": 0, "y": 40}], [t0 + 30, {"alpha": 1, "y": 128}]]
    dancer = write("dancer.svg", svg(60, 90, circle(30, 16, 12, CREAM, OUTLINE) + poly([(30, 26), (52, 86), (8, 86)], TEAL, TEAL_E)))
    channel = {"kind": "film_clip", "name": "channel", "x": 40, "y": 44, "frames": 500,
               "settings": {"symbol": "C_channel", "item": 17, "from": 12, "stopAt": 500, "motion": motion},
               # the puppet walks in front of the cards it lowers, solid over them
               "children": placards
               + [{"name": "dancer", "x": 80, "y": 100, "alpha": 0, "art": {"svg": dancer, "box": [-30, -45, 60, 90]}}]
               + [hinged("curtainL", curtain, 0, 0, 186, 170), hinged("curtainR", curtain, 184, 0, 186, 170, "right")]}
    board10 = board("still_board", "board10", "C_board10", 2, {"svg": stage, "box": [0, 0, 480, 250]},
                    [channel, {"name": "key", "from": 2, "to": 2, "x": THEATRE_KEY[0], "y": THEATRE_KEY[1],
                               "art": item_art(17, THEATRE_KEY[2])}],
                    x=THEATRE[0], y=THEATRE[1], item=17, sets=[3], nested={"clip": "channel", "from": 12})
    drawer = write("star_drawer.svg", svg(380, 120, star_drawer()))
    dfront = write("star_drawer_front.svg", svg(380, 120, star_drawer_front()))
    lock3 = code_lock("C_lock_c3", *STAR_DRAWER, {"svg": drawer, "box": [0, 0, 380, 120]},
                      {"x": 82, "y": 58, "dx": 72}, 15,
                      [world_item(21, *STAR_KEY),
                       {"name": "front", "x": 0, "y": 0, "art": {"svg": dfront, "box": [0, 0, 380, 120]}}],
                      reveal=[21], size=60, sound="button2",
                      # the front is pulled out and down, and stays there under the open drawer, as the room shows it
                      motion={"front": [[1, {"y": 0, "scaleY": 1}], [6, {"y": 0, "scaleY": 1}],
                                        [14, {"y": STAR_PULLED[0], "scaleY": STAR_PULLED[1]}]],
                              "obj_mc21": appear(8, 14)})
    lock3["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 5)})
    scene("s28", bgf, [board10, gates(lock3, ["seen_c3"])])

    # ---- s30: the shop door (C_fdoor, the dull group): three keys turn in their locks and the door swings open
    bg = wallpaper() + rect(150, 14, 410, 386, WOOD_D, 12) + rect(170, 30, 370, 368, "url(#dusk)", 6)
    bg += "".join(rect(180 + i * 72, 200 - 40 * (i % 2), 60, 198 + 40 * (i % 2), "#1a2038") for i in range(5))
    bg += lamp_glow(450, 170, 90) + circle(450, 170, 9, GLOW) + rect(170, 364, 370, 34, "#3a3a44")
    # the doorway's depth on the latch side: the jamb's inner face and its shadow, which the leaf's free edge
    # uncovers first as it swings, so that no sliver of the street shows along that edge
    bg += ('<linearGradient id="jamb" x1="0" y1="0" x2="1" y2="0">'
           f'<stop offset="0" stop-color="{WOOD_D}" stop-opacity="0"/><stop offset="1" stop-color="{WOOD_D}" stop-opacity="0.9"/>'
           '</linearGradient>' + rect(492, 30, 36, 368, "url(#jamb)") + rect(526, 30, 14, 368, WOOD_D))
    bgf = scene_svg("s30.svg", bg)
    dleaf = write("shop_door.svg", svg(370, 368, shop_door(0, 0, 370, 368, keys=False, frame=False)))
    dplate = write("door_plate.svg", svg(300, 150, door_plate(150, 75, DOOR_PLATE_K)))
    # Each key goes into its keyhole, bow up, beside the hole's mark, and turns a quarter there, its bow to the right.
    keys = []
    for i, ((n, _), frames) in enumerate(zip(DOOR_KEYS, (30, 25, 25))):
        k = part(f"obj{n}", n, 355 + (i - 1) * 76 * DOOR_PLATE_K, DOOR_PLATE_Y + 16 * DOOR_PLATE_K, 80, frames,
                 {"key": [[1, {"rotation": 0}], [4, {"rotation": 0}], [frames, {"rotation": 90}]]})
        kk = DOOR_PLATE_K / 1.2
        k["children"][0]["art"] = {"svg": fitted_key(n), "box": [-30 * kk, -72 * kk, 60 * kk, 80 * kk]}
        keys.append(k)
    # The plate and the keys fitted in it stay on the leaf and swing with it about its hinge (x 170).
    def on_leaf(x):
        return [[1, {"x": x, "scaleX": 1}], [30, {"x": x, "scaleX": 1}], [120, {"x": 170 + (x - 170) * 0.06, "scaleX": 0.06}]]
    fdoor = board("group_board", "fdoor", "C_fdoor", 125, {"rect": [170, 30, 370, 368], "fill": "#00000000"},
                  [hinged("leaf", dleaf, 170, 30, 370, 368),
                   {"name": "plate", "x": 205, "y": DOOR_PLATE_Y - 75, "art": {"svg": dplate, "box": [0, 0, 300, 150]}}] + keys,
                  dict({"leaf": on_leaf(170), "plate": on_leaf(205)}, **{k["name"]: on_leaf(k["x"]) for k in keys}),
                  items=[19, 20, 21], cong=True)
    scene("s30", bgf, [fdoor])


def item_body_at(n, x, y, size):
    s = size / 60
    return f'<g transform="translate({x - size / 2:.1f} {y - size / 2:.1f}) scale({s:.3f})">{item_body(n)}</g>'


def placard_body(symbol):
    return (f'<path d="M20 0 v12 M52 0 v12" stroke="{CREAM_S}" stroke-width="2"/>'
            + shadow(rect(4, 12, 64, 68, CREAM, 8), 3) + rect(4, 12, 64, 68, CREAM, 8, RIM, 3) + sym_at(symbol, 36, 46, 48, INK))


def placard(symbol):
    """A card the theatre's puppets lower onto the stage, with one symbol of the drawer's code."""
    return write(f"placard_{symbol}.svg", svg(72, 84, placard_body(symbol)))


# The little theatre's close-up: the stage (a 480 x 250 box) stands at THEATRE, the drawer under it at STAR_DRAWER,
# its gold key in it at STAR_KEY and its front pulled out at STAR_PULLED (y, scaleY); THEATRE_ROOM sets the
# close-up on the back parlour's wall.
THEATRE, STAR_DRAWER, STAR_KEY, STAR_PULLED = (115, 10), (165, 278), (190, 58, 90), (78, 0.35)
THEATRE_ROOM = "translate(400 32) scale(0.4)"
# The butterfly key wound into the stage's brass plate (x 424 to 464): its wings within the plate, its shank down in
# the winding hole (y 140).
THEATRE_KEY = (444, 122, 38)


def engraved(body):
    """A flat, dark brass picture of `body`'s shape, as engraved on a plate: where a thing goes, not the thing."""
    return ('<defs><filter id="engrave" color-interpolation-filters="sRGB"><feFlood flood-color="#8f6534"/>'
            '<feComposite in2="SourceAlpha" operator="in"/></filter></defs>'
            f'<g filter="url(#engrave)" opacity="0.8">{body}</g>')


def theatre_stage():
    return (shadow(rect(10, 10, 460, 230, WOOD, 12), 5) + rect(10, 10, 460, 230, "url(#wood)", 12, OUTLINE, 2)
            + rect(40, 44, 370, 170, "#1c1218", 6)
            + f'<path d="M20 44 h410 l-16 -26 h-378 z" fill="{AMBER}" stroke="{AMBER_E}" stroke-width="2"/>'
            + rect(30, 214, 390, 18, WOOD_L, 4)
            # the winding plate: a dark mount in a brass rim, so that the brass key shows on it
            + shadow(rect(424, 92, 40, 64, AMBER, 8), 3) + rect(424, 92, 40, 64, "#2a1a20", 8, AMBER, 3)
            + engraved(item_body_at(17, *THEATRE_KEY)) + circle(444, 140, 6, NIGHT))


def curtain_body():
    return rect(0, 0, 186, 170, "#9c2f3a", 2) + "".join(
        f'<line x1="{12 + i * 24}" y1="0" x2="{12 + i * 24}" y2="170" stroke="#6e1f28" stroke-width="5"/>' for i in range(8))


def theatre_show(shown):
    """The stage as its close-up leaves it, in the stage's box: curtains shut, or (`shown`) drawn back with the
    four cards of the drawer's code hanging and the butterfly key in its winding hole."""
    k = 0.12 if shown else 1
    out = (f'<g transform="translate(40 44) scale({k} 1)">{curtain_body()}</g>'
           + f'<g transform="translate(410 44) scale({k} 1) translate(-186 0)">{curtain_body()}</g>')
    if shown:
        out += "".join(f'<g transform="translate({40 + 65 + i * 80 - 36} {44 + 128 - 42})">{placard_body(s_)}</g>'
                       for i, s_ in enumerate(face_code("C_lock_c3")))
        out += item_in(17, *THEATRE_KEY)
    return out


def star_drawer():
    return shadow(rect(4, 4, 372, 110, WOOD, 10), 4) + rect(4, 4, 372, 110, "#24160e", 10, OUTLINE, 2)


def star_drawer_front():
    return rect(4, 4, 372, 110, "url(#wood)", 10, OUTLINE, 2) + rect(16, 14, 348, 90, "none", 8, WOOD_D, 3)


def star_drawer_state(solved, key):
    """The drawer under the theatre in its drawer's box: shut with its four buttons on their first symbol (as
    leaving its close-up leaves them), or open with its front pulled out and the gold key until it is taken."""
    if not solved:
        first = FACES["C_lock_c3"][0]
        return star_drawer_front() + "".join(rect(82 + 72 * i - 27, 31, 54, 54, CREAM, 10, RIM, 3) + sym_at(first, 82 + 72 * i, 58, 43, INK)
                                             for i in range(4))
    y, k = STAR_PULLED
    return (star_drawer() + (item_in(21, *STAR_KEY) if key else "")
            + f'<g transform="translate(0 {y}) scale(1 {k})">{star_drawer_front()}</g>')


def hand_svg(name, length, width, fill=OUTLINE, spade=False):
    """A clock hand pointing up from its hub at (20, 110) of a 40 x 130 box; with `spade`, the hour hand's pierced
    spade tip and short tail, as its picture in the column shows it."""
    tip = 110 - length
    if spade:
        w = width
        hand = (poly([(20 - w / 2, 110), (20 - w / 4, tip + 24), (20 - w * 1.1, tip + 12), (20, tip - 10), (20 + w * 1.1, tip + 12),
                      (20 + w / 4, tip + 24), (20 + w / 2, 110)], fill)
                + poly([(20, tip + 2), (20 + w * 0.35, tip + 12), (20, tip + 19), (20 - w * 0.35, tip + 12)], CREAM)
                + rect(18, 110, 4, 10, fill, 1) + circle(20, 121, 5, fill))
    else:
        hand = (rect(20 - width / 2, tip, width, length, fill, width / 2)
                + poly([(20, tip - 12), (20 + width + 3, tip + 8), (20 - width - 3, tip + 8)], fill))
    return write(name, svg(40, 130, shadow(hand, 2) + hand + circle(20, 110, 9, "url(#brass)", AMBER_E)))


def windows():
    table_bg = rect(0, 0, SCENE_W, 480, "#241a22") + lamp_glow(355, 220, 330) + rect(0, 380, SCENE_W, 100, WOOD_D)

    # ---- s44: the handless clock (C_board1): the hour hand, then the minute hand; it runs and its base opens
    bgf = scene_svg("s44.svg", table_bg)
    body = write("carriage_clock.svg", svg(360, 380, f'<path d="M120 40 a60 40 0 0 1 120 0" fill="none" stroke="{AMBER_E}" stroke-width="10"/>'
                                           + shadow(rect(20, 40, 320, 330, AMBER, 18), 6)
                                           + rect(20, 40, 320, 330, "url(#brass)", 18, AMBER_E, 3)
                                           + dial(180, 170, 118)
                                           + rect(120, 300, 120, 56, "#1c1218", 6, AMBER_E, 2)))
    bdoor = write("clock_base_door.svg", svg(120, 56, rect(0, 0, 120, 56, "url(#brass)", 6, AMBER_E, 2)
                                            + rect(50, 20, 20, 10, AMBER_E, 3)))
    hour, minute = hand_svg("hand_hour.svg", 62, 10, spade=True), hand_svg("hand_minute.svg", 92, 6)
    board1 = {"kind": "phased_board", "name": "board1", "x": 184, "y": 38, "scale": 0.95, "frames": 15, "labels": {"end": 2, "end1": 15},
              "settings": {"symbol": "C_board1", "phases": [{"item": 1, "still": True}, {"item": 2, "reveal": [4]}],
                           "motion": {"hour": [[1, {"alpha": 0, "rotation": 300}], [3, {"alpha": 1, "rotation": 300}],
                                               [14, {"alpha": 1, "rotation": 420}]],
                                      "minute": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 0, "rotation": 0}],
                                                 [3, {"alpha": 1, "rotation": 0}], [14, {"alpha": 1, "rotation": 720}]],
                                      "door": [[1, {"scaleY": 1}], [6, {"scaleY": 1}], [14, {"scaleY": 0.1}]],
                                      "obj_mc4": appear(8, 14)}},
              "art": {"svg": body, "box": [0, 0, 360, 380]},
              "children": [world_item(4, 180, 328, 60),
                           {"name": "door", "x": 120, "y": 356, "art": {"svg": bdoor, "box": [0, -56, 120, 56]}},
                           {"name": "minute", "x": 180, "y": 170, "art": {"svg": minute, "box": [-20, -110, 40, 130]}},
                           {"name": "hour", "x": 180, "y": 170, "art": {"svg": hour, "box": [-20, -110, 40, 130]}}]}
    # the hour hand shows from frame 2, where the board rests until the minute hand comes
    board1["settings"]["motion"]["hour"].insert(1, [2, {"alpha": 1, "rotation": 300}])
    # until the first hand is on, the caption says in the ticket's words which hand goes on first
    captions(board1, "Hour hand first, then the minute hand", "The clock runs again")
    scene("s44", bgf, [board1])

    # ---- s45: the pocket watch (C_lock_c1): four number dials on its back; open, it holds an enamel egg
    bgf = scene_svg("s45.svg", table_bg)
    inside = write("watch_inside.svg", svg(420, 420, circle(210, 22, 18, "none", SILVER_E, 8) + rect(196, 34, 28, 24, "url(#silver)", 6, SILVER_E, 2)
                                           + shadow(circle(210, 230, 180, SILVER), 6) + circle(210, 230, 180, "url(#silver)", SILVER_E, 3)
                                           + circle(210, 230, 160, "#2a2f38", SILVER_E, 2)
                                           + circle(210, 230, 120, "none", SILVER_E, 2) + circle(210, 230, 80, "none", SILVER_E, 2)
                                           + "".join(circle(210 + 100 * math.cos(math.radians(a)), 230 + 100 * math.sin(math.radians(a)), 7, CORAL, CORAL_E, 1.5)
                                                     for a in range(0, 360, 60))))
    back = write("watch_back.svg", svg(360, 360, watch_back(180, 180, 1, bow=False)))
    # the back swung open on its hinge, seen nearly edge on: the silver inside of the lid, left of the hinge
    lid = write("watch_lid_open.svg", svg(60, 360, f'<ellipse cx="31" cy="180" rx="28" ry="177" fill="url(#silver)" stroke="{SILVER_E}" stroke-width="3"/>'
                                          + f'<ellipse cx="33" cy="180" rx="18" ry="150" fill="{SILVER_E}" fill-opacity="0.45"/>'))
    lid_shut, lid_opened = swing_out(30, 4, 9, 13)
    lock1 = code_lock("C_lock_c1", 170.2, 30, {"svg": inside, "box": [0, 0, 420, 420]},
                      {"x": 90, "y": 230, "dx": 80}, 15,
                      [world_item(9, 210, 230, 120), hinged("back", back, 30, 50, 360, 360),
                       {"name": "lid_open", "x": 30, "y": 50, "alpha": 0, "art": {"svg": lid, "box": [-60, 0, 60, 360]}}],
                      reveal=[9], uses=8, numbers=True, size=60, sound="button2",
                      motion={"back": lid_shut, "lid_open": lid_opened, "obj_mc9": appear(8, 14)})
    lock1["settings"]["motion"].update({f"b{i}": fade_away(1, 5) for i in range(1, 5)})
    lock1["scale"] = 0.88  # the whole watch stands clear of the option bar
    captions(lock1, "Four number dials on the back of the watch", "The watch is open")
    scene("s45", bgf, [gates(lock1, ["seen_c1"])])

    # ---- s46: the enamel egg (C_door2): a tap on it lifts its lid on a tiny music box
    bgf = scene_svg("s46.svg", table_bg)
    lower = write("egg_lower.svg", svg(340, 200, f'<path d="M10 0 H330 C330 110 260 196 170 196 C80 196 10 110 10 0 Z" fill="{TEAL}" stroke="{TEAL_E}" stroke-width="3"/>'
                                       + rect(0, 0, 340, 22, "url(#brass)", 8, AMBER_E, 2)
                                       + f'<ellipse cx="170" cy="14" rx="150" ry="10" fill="#1c1218"/>'
                                       + "".join(circle(70 + i * 50, 110, 10, CORAL if i % 2 else AMBER_L) for i in range(5))))
    upper = write("egg_upper.svg", svg(340, 220, f'<path d="M10 220 H330 C330 100 270 4 170 4 C70 4 10 100 10 220 Z" fill="{TEAL}" stroke="{TEAL_E}" stroke-width="3"/>'
                                       + rect(0, 200, 340, 20, "url(#brass)", 8, AMBER_E, 2)
                                       + f'<path d="M90 70 C120 36 160 30 190 34" stroke="{WHITE}" stroke-opacity="0.6" stroke-width="8" fill="none" stroke-linecap="round"/>'
                                       + "".join(circle(80 + i * 45, 140, 8, AMBER_L) for i in range(5))
                                       + rect(150, 196, 40, 24, "url(#brass)", 4, AMBER_E, 2) + circle(170, 208, 5, AMBER_E)))
    door2 = door(2, 35, {"svg": lower, "box": [227.5, 220, 255, 150]},
                 [world_item(10, 355, 190, 100),
                  {"name": "top", "x": 227.5, "y": 230, "art": {"svg": upper, "box": [0, -165, 255, 165]}}],
                 {"top": [[1, {"rotation": 0, "y": 230}], [2, {"rotation": 0, "y": 230}], [30, {"rotation": -100, "y": 280}]],
                  "obj_mc10": appear(14, 32)},
                 reveal=[10])
    scene("s46", bgf, [captions(door2, "The egg has a golden clasp", "The egg is open")])

    # ---- s47: the music box (C_lock_c2), opened as the little box in the inventory looks: walnut with a lighter lid,
    # brass hinges and a winding key at its side; its melody card in the raised lid (clue 2), its eighteen keys below
    code = face_code("C_lock_c2")
    bg = table_bg + shadow(rect(140, 40, 430, 160, WOOD_L, 10), 5) + rect(140, 40, 430, 160, WOOD_L, 10, OUTLINE, 2)
    bg += card(156, 52, 398, 136)
    for i, s in enumerate(code):
        cx, cy = 200 + 62 * (i % KEYS_PER_ROW), 80 + 40 * (i // KEYS_PER_ROW)
        bg += rect(cx - 18, cy - 18, 36, 36, CREAM_S, 7, OUTLINE, 1.5, 'stroke-opacity="0.5"') + sym_at(s, cx, cy, 28, INK)
    bg += "".join(rect(x, 196, 40, 14, "url(#brass)", 3, AMBER_E, 1.5) for x in (200, 470))
    bg += rect(100, 282, 24, 12, "url(#brass)", 2, AMBER_E, 1.5) + rect(94, 264, 10, 48, "url(#brass)", 3, AMBER_E, 1.5)
    bgf = scene_svg("s47.svg", bg)
    box = write("music_box.svg", svg(470, 196, shadow(rect(4, 4, 462, 188, WOOD, 12), 6)
                                     + rect(4, 4, 462, 188, "url(#wood)", 12, OUTLINE, 2)
                                     + rect(40, 16, 390, 164, "#1c1218", 8)))
    tray = write("music_tray.svg", svg(390, 164, rect(0, 0, 390, 164, "url(#brass)", 8, AMBER_E, 2)
                                       + "".join(rect(14 + i * 20, 8, 8, 148, AMBER_E, 3, extra='opacity="0.35"') for i in range(19))))
    lock2 = code_lock("C_lock_c2", 0, 0, None, {"x": 200, "y": 250, "dx": 62, "dy": 56, "perRow": KEYS_PER_ROW}, 15,
                      [pic("box", box, 120, 206, 470, 196), world_item(11, 355, 306, 130),
                       pic("tray", tray, 160, 222, 390, 164)],
                      reveal=[11], uses=10, size=54, sound="button2",
                      motion={"tray": [[1, {"y": 222, "alpha": 1}], [4, {"y": 222, "alpha": 1}], [13, {"y": 336, "alpha": 0}],
                                       [14, {"x": -3000, "alpha": 0}]],
                              "obj_mc11": appear(8, 14)})
    lock2["settings"]["motion"].update({f"b{i}": fade_away(1, 6) for i in range(1, 19)})
    captions(lock2, "A melody card in the lid, eighteen keys below", "The music box is open")
    scene("s47", bgf, [gates(lock2, ["seen_c2"])])


# ---------------------------------------------------------------- hint pages: what to look at, then the answer

HINTS = [
    ("s1", "The shop", [
        "Look closer at the shop window, the wall cabinet, the counter and the shop door.",
        "The arrows at the sides lead to the workbench and to the back parlour.",
    ]),
    ("s12", "The counter", [
        "Take the little clock: it has lost both its hands. The repair ticket beside it says how to mend it.",
        "Tap the clock in the column (the inventory) to open its close-up, then drag the hour hand onto it, then the minute hand.",
    ]),
    ("s44", "The handless clock", [
        "The hour hand lies in the shop window, the minute hand on the workbench by the lamp.",
        "Drag the short hour hand onto the clock first, then the long minute hand: it takes them in that order only.",
        "The clock runs and its base opens: take the little brass key, then close the window.",
    ]),
    ("s14", "The shop window", [
        "Look along the window ledge, between the two little clocks.",
        "Take the clock's short hour hand lying there: the handless clock on the counter needs it.",
    ]),
    ("s13", "The wall cabinet", [
        "Tap the cabinet's door to open it.",
        "The card inside shows a pocket watch and four numbers: 9 7 6 10. Remember them for the watch.",
    ]),
    ("s31", "The card in the cabinet", [
        "The card is a picture of the back of a pocket watch, with four numbers where its dials sit.",
        "The numbers are 9 7 6 10: the pocket watch from the token machine opens on them.",
    ]),
    ("s2", "The workbench", [
        "Look closer at the maker's panel, the tool board, the lamp and the bench drawer.",
        "The drawer has a keyhole; the panel is held by four screws.",
    ]),
    ("s19", "The bench top", [
        "Look on the bench beside the magnifying glass.",
        "Take the long minute hand: with the hour hand from the shop window it goes on the handless clock.",
    ]),
    ("s20", "The tool board", [
        "The saw, the hammer and the pliers stay on the board; look at what hangs from the hook on the right.",
        "Take the small silver gear: it belongs on the gear train in the back parlour.",
    ]),
    ("s15", "The bench drawer", [
        "The drawer takes the little brass key from the handless clock's base.",
        "Drag the key onto the drawer: it opens on a screwdriver.",
    ]),
    ("s16", "The maker's panel", [
        "Four screws hold the panel: drag the screwdriver from the bench drawer onto it.",
        "Behind it lies a winding crank.",
    ]),
    ("s3", "The clock corner", [
        "Look closer at the cuckoo clock, the tall clock, the token machine, the parts shelf and the low cupboard.",
    ]),
    ("s22", "The parts shelf", [
        "Look between the boxes on the lower shelf.",
        "Take the copper weight: it is one of the three weights of the tall clock.",
    ]),
    ("s17", "The cuckoo clock", [
        "The socket marked WIND under its face takes the winding crank from behind the maker's panel.",
        "Drag the crank onto the clock: the cuckoo comes out and a brass token drops into the tray.",
    ]),
    ("s18", "The token machine", [
        "The slot takes one brass token; the cuckoo clock gives it.",
        "Drag the token onto the machine: the tray opens on a pocket watch.",
    ]),
    ("s45", "The pocket watch", [
        "The card in the wall cabinet by the shop window shows a pocket watch and its four numbers.",
        "Tap each dial until it shows its number: 9, 7, 6, 10. Each tap moves a dial one number on; the round arrow turns them all back.",
        "Open, the watch holds an enamel egg: take it.",
    ]),
    ("s46", "The enamel egg", [
        "Tap the egg to open it and take the tiny music box inside, then close the window.",
    ]),
    ("s47", "The music box", [
        "The card in the lid shows the melody: each key below plays the symbol above it, row by row.",
        "Tap each key until it shows the symbol of the card in the same place.",
        "Row 1: star star star bell star square. Row 2: circle cross bell circle cross circle.",
        "Row 3: moon triangle star star diamond circle. A key on the circle needs no tap; one tap too many, and the round arrow turns them all back.",
        "Open, the box gives a big brass gear.",
    ]),
    ("s26", "The low cupboard", [
        "Tap the cupboard's door to open it and take the iron weight inside.",
        "It is one of the three weights of the tall clock.",
    ]),
    ("s29", "The plan of the shop door", [
        "The shop door has three locks, and each takes its own key: round, clover and star.",
        "The copper key is in the rusty safe, the silver key in the songbird box, the gold key in the theatre's drawer.",
    ]),
    ("s4", "The back parlour", [
        "Look closer at the gear train, the plan on the wall, the little theatre, the desk, the safe and the songbird box.",
    ]),
    ("s23", "The desk", [
        "Read the note on the blotter, then look beside it.",
        "Take the coil spring: the songbird box in this room wants it.",
    ]),
    ("s21", "The gear train", [
        "Its two empty axles take two gears: the big brass one from the music box and the small silver one from the tool board.",
        "Drag both onto the gear train: it turns and its hatch opens on a brass weight.",
    ]),
    ("s24", "The tall clock", [
        "Its three chains take three weights: brass from the gear train, copper from the parts shelf, iron from the low cupboard.",
        "Each weight hangs on the chain whose disc is of its own metal: brass on the left, copper in the middle, iron on the right.",
        "Hung on, the weights set the clock going and its base opens: take the oil can and the winding key.",
    ]),
    ("s25", "The rusty safe", [
        "Its wheel has rusted fast: drag the oil can from the tall clock onto it.",
        "The wheel turns and the safe opens on a copper key.",
    ]),
    ("s27", "The songbird box", [
        "The empty socket in its base takes the coil spring from the desk.",
        "Drag the spring onto it: the bird sings and the cage opens on a silver key.",
    ]),
    ("s28", "The little theatre", [
        "Drag the butterfly winding key from the tall clock onto the theatre's side.",
        "Watch the show: the puppets lower four cards, left to right. They are the code of the drawer below.",
        "Moon, star, key, bell. Each tap moves a button one symbol on: sun, moon, star, bell, key; the round arrow turns them back.",
        "The drawer opens on a gold key.",
    ]),
    ("s30", "The shop door", [
        "The door has three locks; the plan in the back parlour shows their keys.",
        "The copper key comes from the rusty safe, the silver key from the songbird box, the gold key from the theatre's drawer.",
        "Drag the three keys onto the door.",
    ]),
]


# What the column's tip calls each item, and what each receptacle says to a refused drop and to a tap while it
# waits for its item (refused, needs).
ITEM_NAMES = {
    1: "Hour hand", 2: "Minute hand", 3: "Carriage clock", 4: "Little brass key", 5: "Screwdriver",
    6: "Winding crank", 7: "Gear token", 8: "Pocket watch", 9: "Enamel egg", 10: "Music box", 11: "Brass gear",
    12: "Silver gear", 13: "Brass weight", 14: "Copper weight", 15: "Iron weight", 16: "Oil can",
    17: "Butterfly key", 18: "Coil spring", 19: "Copper door key", 20: "Silver door key", 21: "Brass door key"
}
# Props that invite a tap and take nothing: their words, said to a tap (prop() places them).
PROP_WORDS = {
    "shop_bell": "Just a shop bell.",
    "repair_ticket": "The ticket: hour hand first, then the minute.", "sill_clock1": "A little clock, ticking away.",
    "sill_clock2": "Another little clock, keeping time.", "bench_vise": "The vise holds nothing.",
    "bench_lamp": "The bench lamp, lit for fine work.", "bench_glass": "A glass for the finest work.",
    "board_saw": "A saw. Nothing here wants cutting.", "board_hammer": "A hammer. Best left on its hooks.",
    "board_pliers": "Pliers. Nothing wants gripping.",
    "parts_box1": "Odd screws and pins, nothing useful.", "parts_box2": "Spare watch glasses, all wrapped.",
    "parts_box3": "Brass shavings and a broken cog.", "parts_box4": "Tiny watch jewels, none you need.",
    "parts_box5": "Old price tags and a pencil stub.", "parts_box6": "Loose parts, none that you need.",
    "cuckoo_out": "The cuckoo is out: the clock runs again.",
    "songbird_sings": "The songbird sings; its cage stands open.",
    "wall_clock": "The shop's own clock. It needs no mending.",
    "tall_face": "A fine face; the works are in the case below.",
    "counter_drawer1": "Old receipts and string, nothing of use.",
    "counter_drawer2": "Spare price tags, nothing of use.",
    "counter_drawer3": "Rags and polish, nothing you need.",
}
CAPTIONS = {
    "board1": ("Only the clock's own hands fit it.", "It will not run without both hands."),
    "board2": ("The drawer wants a little brass key.", "The drawer is locked."),
    "board3": ("The screws want a screwdriver.", "Four screws hold the panel."),
    "board4": ("The cuckoo clock winds with a crank.", "The cuckoo clock has run down."),
    "board5": ("The slot takes a token.", "The machine has a coin slot."),
    "board6": ("The axles take gears.", "Two bare axles in the gear train."),
    "board7": ("The chains take weights.", "Three chains hang without weights."),
    "board8": ("The rusty wheel wants oil.", "The wheel is rusted fast."),
    "board9": ("The socket takes a spring.", "The spring's socket is empty."),
    "board10": ("The theatre winds with a key.", "The theatre has a winding hole."),
    "fdoor": ("The locks want their keys.", "Three locks bar the shop door."),
}


def make():
    for n in range(1, 22):
        item_svg(n)
    level.symbol_files()
    rooms()
    zooms()
    receptacles()
    windows()
    settings = {
        "title": "The clockmaker's shop",
        "music": "clockshop",
        "totalObject": 21,
        "names": authoring.names(ITEM_NAMES),
        "captions": authoring.captions(dict(CAPTIONS, **{k: (None, v) for k, v in PROP_WORDS.items()})),
        "items": authoring.column(column_art, 21),
        # the carriage clock shows its hands as they go on: the hour hand (h1), then both (h2)
        "looks": {"3": [{"when": ["h2"], "art": dict(item_art(3), svg="art/item3_both.svg")},
                        {"when": ["h1"], "art": dict(item_art(3), svg="art/item3_hour.svg")}]},
        "groups": authoring.groups(("bull", 11, 12, 2), ("cull", 13, 15, 3), ("dull", 19, 21, 3)),
        "closeUps": authoring.close_ups(sorted(CLOSE_UPS.items())),
        "drops": [
            authoring.drop("s44", 1, "board1", effect={"goto": 2}),
            authoring.drop("s44", 2, "board1", 2, {"play": 2}),
            authoring.drop("s15", 4, "board2"),
            authoring.drop("s16", 5, "board3"),
            authoring.drop("s17", 6, "board4"),
            authoring.drop("s18", 7, "board5"),
            authoring.group_drop("s21", "bull", "board6"),
            authoring.group_drop("s24", "cull", "board7"),
            authoring.drop("s25", 16, "board8"),
            authoring.drop("s27", 18, "board9"),
            authoring.drop("s28", 17, "board10", effect={"goto": 2}),
            authoring.group_drop("s30", "dull", "fdoor", 2),
        ],
        "closes": [{"window": "s44", "taken": 4}, {"window": "s46", "taken": 10}],
        "clues": authoring.clues(CLUES),
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
