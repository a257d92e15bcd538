#!/usr/bin/env python3
"""Writes Level E, "The apothecary": level-5.json, hints-5.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how). The art is drawn
here in code on the shared level-authoring module.

The story: old Mistress Hollin has gone to the coast and left her apprentice locked in the shop overnight with a
letter: brew her revealing water, read her strongbox's number with it, and the front door key is yours.

Rooms: s1 the shop counter, s2 the back room with the still, s3 the herb loft, s4 the cellar. Zoom scenes:
  s12 the counter drawer (lock 1)      s13 the great jars (clue 1, the hook pole)   s14 the scales (the balance)
  s15 the front door (finale)          s16 the window sill (1-dram weight)          s17 the counter top (the letter)
  s20 the still (three phases)         s21 the work table (4-dram weight, oil can)  s22 the trapdoor (cellar key)
  s23 the cupboard (door 1, poppy seed) s24 the recipe on the wall                  s25 the loft hatch (hook pole)
  s30 the drying rack (clue 2)         s31 the herb chest (tap-count lock)          s32 the rafters (lavender)
  s33 the basket (sage, 8-dram weight) s40 the strongbox (lock 3)                   s41 the cellar cupboard (oil)
Inner windows, opened from the inventory: s44 Mistress Hollin's letter, s45 the blank card (the revealing
water brings out the strongbox's number).
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import authoring  # noqa: E402
from authoring import (SCENE_W, AMBER, AMBER_E, AMBER_L, CORAL, CORAL_E, CREAM, CREAM_S, GLOW, INK, IRON, IRON_L, NIGHT,
                       OUTLINE, RIM, RIM_D, TEAL, TEAL_E, TEAL_L, WHITE, appear, arrow, card, circle, code_row,
                       fade_away, item_art, label_text, lamp_glow, linear, pic, poly, rect, shadow, sym_at, text,
                       world_item, zoom, lens)  # noqa: E402

# The shop's sage walls, dark oak, copper and apothecary glass, beside the house colours.
WALL, WALL_L, WALL_D = "#56705c", "#67836c", "#3f5546"
OAK, OAK_L, OAK_D = "#5e3f27", "#7b5536", "#3d2816"
FLOOR, FLOOR_D = "#6a5038", "#4b3725"
COPPER, COPPER_L, COPPER_E = "#c0713f", "#e09a66", "#84451f"
BLUE, BLUE_L, BLUE_D = "#356a9c", "#6f9fcc", "#23476b"
GREEN, GREEN_L, GREEN_D = "#4f8a4c", "#79b36f", "#33592f"
STONE, STONE_L, STONE_D = "#55535c", "#6d6a75", "#3c3a42"
LAV, SAGE, MINT = "#9b7ac8", "#9fb392", "#3fae76"
ROOF, ROOF_D = "#6b4b36", "#4a3222"
DEFS = (linear("oak", [(0, OAK_L), (1, OAK_D)]) + linear("floor", [(0, FLOOR), (1, FLOOR_D)])
        + linear("copper", [(0, COPPER_L), (1, COPPER_E)]) + linear("wallg", [(0, WALL_L), (1, WALL_D)])
        + linear("stone", [(0, STONE_L), (1, STONE_D)]) + linear("roof", [(0, ROOF), (1, ROOF_D)])
        + linear("blueglass", [(0, BLUE_L), (1, BLUE_D)], 1, 1) + linear("greenglass", [(0, GREEN_L), (1, GREEN_D)], 1, 1)
        + linear("night", [(0, "#1b2545"), (1, "#3b4f7a")]))

# ---------------------------------------------------------------- puzzles: faces, codes, weights

FACES = {
    "E_lock_c1": ["leaf", "drop", "moon", "sun"],
    "E_lock_c3": [str(n) for n in range(1, 10)],
}
TARGETS = {"E_lock_c1": [3, 1, 2, 4], "E_lock_c3": [5, 2, 8, 6]}
# The drying rack: bundles of each herb hang there; the chest's pads count them.
RACK = [("lavender", LAV, 3), ("sage", SAGE, 5), ("mint", MINT, 2), ("thyme", "#c9a15a", 4)]
# The balance: the brass weights (drams) and the poppy seed; both pans must hold seven drams.
WEIGHTS = {1: 1, 2: 2, 3: 4, 4: 8, 5: 7}
GOAL = 7

LABELS = {"s1": 16, "s2": 17, "s3": 18, "s4": 19, "s12": 20, "s13": 21, "s14": 22, "s15": 23, "s16": 24, "s17": 25,
          "s20": 27, "s21": 28, "s22": 31, "s23": 34, "s24": 35, "s25": 36, "s30": 37, "s31": 38, "s32": 39,
          "s33": 40, "s40": 41, "s41": 42, "s44": 79, "s45": 80}
# The shop shows the great jars' symbols and the loft the rack's bundles as readably as their close-ups do, so
# entering the room marks those clues seen, as the close-ups do: the drawer and the herb chest open on what the
# rooms show.
CLUES = {16: [1], 18: [2], 21: [1], 37: [2]}
CLOSE_UPS = {17: "s44", 13: "s45"}
HERBS = {7: ("lavender", LAV), 8: ("sage", SAGE), 9: ("mint", MINT)}

level = authoring.Level("E", 5, LABELS, FACES, TARGETS, DEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, holder, face_code, opened_view = level.code_lock, level.holder, level.face_code, level.opened_view


def g(x, y, k, body):
    return f'<g transform="translate({x} {y}) scale({k})">{body}</g>'


def art(file, w, h, x=0, y=0):
    return {"svg": file, "box": [x, y, w, h]}


def widget(kind, name, x, y, frames, settings, look=None, children=(), **kw):
    symbol = name if name.startswith("E_") else "E_" + name
    node = authoring.widget(kind, name, x, y, frames, dict({"symbol": symbol}, **settings), look, children)
    node.update(kw)
    return node


def prompt(name, x, y, gate, target, message, area, width=300, at=None, clip=None):
    """A way on that waits for a flag: a tap on `area` (w, h) goes to `target`, or says `message` in dark ink on
    its card, `at` below the middle of the area (default: just above it)."""
    w, h = area
    at = -h / 2 - 30 if at is None else at
    return {"kind": "gate_prompt", "name": name, "x": x, "y": y,
            "settings": {"symbol": "E_" + name, "gate": gate, "target": target, "message": message},
            "children": [{"name": "nest", "alpha": 0, "art": {"rect": [-w / 2, -h / 2, w, h], "fill": "#ffffff"}},
                         {"name": "hintbox", "y": at, "art": {"text": "", "box": [-width / 2, -14, width, 28],
                                                               "size": 17, "color": INK, "align": "center",
                                                               "bold": True}}]}


def prop(name, x, y, w, h):
    """An unseen box over a prop drawn in a scene's picture, so that a tap on it gets the prop's words (captions)."""
    return {"name": name, "x": x, "y": y, "art": {"rect": [0, 0, w, h], "fill": "#00000000"}}


def title(t):
    """The line at the top of a close-up that says what it is."""
    return label_text("caption", t, [20, 10, 670, 28], 18)


def state_title(name, done, before, after):
    """A close-up's title that changes once the flags `done` are all set, so its words are true in each state."""
    return {"kind": "still_board", "name": name, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": "E_" + name, "done": done},
            "children": [dict(title(before), name="before", **{"from": 1, "to": 1}),
                         dict(title(after), name="after", **{"from": 2, "to": 2})]}


# ---------------------------------------------------------------- item pictures (drawn in a 60 x 60 box)


def weight_body(drams):
    k = 0.95 + 0.12 * math.log2(drams)
    w, h = 34 * k, 34 * k
    x, y = 30 - w / 2, 55 - h
    return (f'<path d="M{x + 4:.1f} {y + h:.1f} L{x + w * 0.2:.1f} {y + 6:.1f} H{x + w * 0.8:.1f} L{x + w - 4:.1f} {y + h:.1f} Z" '
            f'fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2" stroke-linejoin="round"/>'
            + circle(30, y + 2, 5 * k + 2, "none", AMBER_E, 3)
            + text(str(drams), 30, y + h * 0.78, 14 * k + 4, OUTLINE))


def herb_body(colour):
    stems = "".join(f'<path d="M30 52 L{18 + i * 6} 12" stroke="{GREEN_D}" stroke-width="2.5"/>' for i in range(5))
    buds = "".join(circle(18 + i * 6 + dx, 12 + j * 7 + dy, 4.5, colour, OUTLINE, 1)
                   for i in range(5) for j, (dx, dy) in enumerate([(0, 0), (1, 2), (-1, 4)]))
    return stems + buds + rect(22, 36, 16, 7, CORAL_E, 3, OUTLINE, 1.5)


def item_body(n):
    if n in (1, 2, 3, 4):
        return weight_body(WEIGHTS[n])
    if n == 5:  # the pouch of poppy seed, tied, with its label
        return (f'<path d="M14 52 C8 40 12 26 22 20 L38 20 C48 26 52 40 46 52 Z" fill="#c9b08a" stroke="{OAK_D}" stroke-width="2"/>'
                + f'<path d="M22 20 L18 10 M38 20 L42 10 M30 20 L30 8" stroke="#b79a70" stroke-width="4" stroke-linecap="round"/>'
                + rect(20, 17, 20, 6, CORAL, 3, CORAL_E, 1.5) + rect(19, 32, 22, 14, CREAM, 3, OUTLINE, 1)
                + text("7", 30, 44, 11, INK))
    if n == 6:  # the iron cellar key
        steel, edge = "#c3ccd6", "#20262e"
        return (circle(16, 30, 10, "none", edge, 8) + rect(24, 26, 30, 8, edge, 3) + rect(43, 32, 7, 12, edge, 2)
                + rect(35, 32, 7, 9, edge, 2) + circle(16, 30, 10, "none", steel, 5) + rect(25, 27, 28, 6, steel, 2)
                + rect(44, 33, 5, 10, steel, 1) + rect(36, 33, 5, 7, steel, 1))
    if n in HERBS:
        return herb_body(HERBS[n][1])
    if n == 10:  # the box of matches
        return (rect(10, 22, 40, 24, "#c23b2a", 4, OUTLINE, 2) + rect(14, 26, 32, 16, CREAM, 3)
                + poly([(22, 40), (30, 29), (38, 40)], "#c23b2a") + rect(42, 14, 4, 14, "#e8cf9a", 1) + circle(44, 14, 3.5, CORAL_E))
    if n in (11, 12):  # the flask, empty or full of the revealing water
        body = (f'<path d="M24 8 H36 V22 C48 28 50 50 38 54 H22 C10 50 12 28 24 22 Z" fill="#dfeef5" fill-opacity="0.75" '
                f'stroke="{BLUE_D}" stroke-width="2"/>')
        if n == 12:
            body += (f'<path d="M15 36 C20 33 40 33 45 36 C46 48 40 53 37 53 H23 C20 53 14 48 15 36 Z" fill="{TEAL_L}"/>'
                     + circle(26, 44, 2.5, WHITE) + circle(33, 40, 1.8, WHITE))
        return body + rect(22, 4, 16, 7, OAK_L, 2, OAK_D, 1.5)
    if n == 13:  # the blank card
        return (rect(8, 14, 44, 32, CREAM, 4, RIM, 2) + rect(12, 18, 36, 24, "none", 2, RIM_D, 1)
                + f'<path d="M16 24 h28" stroke="{RIM}" stroke-width="1.5" stroke-dasharray="2 3"/>')
    if n == 14:  # the hook pole
        return (f'<path d="M10 56 L44 12" stroke="{OAK_L}" stroke-width="6" stroke-linecap="round"/>'
                + f'<path d="M44 12 C48 4 56 8 52 16" fill="none" stroke="{IRON}" stroke-width="4" stroke-linecap="round"/>')
    if n == 15:  # the brass front-door key
        return (circle(16, 30, 10, "none", AMBER_E, 6) + circle(16, 30, 10, "none", AMBER_L, 2.5) + rect(25, 27, 28, 6, AMBER, 2, AMBER_E, 1)
                + rect(44, 33, 5, 10, AMBER, 1, AMBER_E, 1) + rect(37, 33, 4, 6, AMBER, 1, AMBER_E, 1))
    if n == 17:  # Mistress Hollin's letter, folded and sealed
        return (rect(8, 12, 44, 34, CREAM, 3, RIM, 2) + poly([(8, 12), (30, 32), (52, 12)], CREAM_S, RIM, 1.5)
                + circle(30, 32, 5, CORAL_E))
    if n == 16:  # the oil can
        return (f'<path d="M12 50 L16 28 H38 L42 50 Z" fill="{BLUE}" stroke="{BLUE_D}" stroke-width="2"/>'
                + f'<path d="M36 30 L54 14" stroke="{IRON}" stroke-width="4" stroke-linecap="round"/>'
                + rect(20, 22, 14, 7, IRON_L, 2) + f'<path d="M18 28 C16 18 8 20 10 30" fill="none" stroke="{IRON}" stroke-width="3"/>'
                + circle(54, 16, 2.5, AMBER))
    raise ValueError(n)


def card_code_body():
    """The card once brushed with revealing water: the strongbox's number stands on it in teal ink."""
    code = "".join(str(TARGETS["E_lock_c3"][i]) for i in range(4))
    return rect(8, 14, 44, 32, CREAM, 4, RIM, 2) + text(code, 30, 36, 14, TEAL_E)


def item_svg(n, name=None, body=None):
    body = item_body(n) if body is None else body
    badge = lens(50, 50, 9) if n in CLOSE_UPS else ""
    return write(name or f"item{n}.svg", svg(60, 60, shadow(body, 2, 0.4) + body + badge))


# ---------------------------------------------------------------- scene pieces


def wall(y1=480):
    """Sage-green panelled wall."""
    out = rect(0, 0, SCENE_W, y1, "url(#wallg)")
    for x in range(0, SCENE_W, 88):
        out += rect(x + 6, 20, 76, y1 - 40, "none", 6, WALL_D, 2, 'opacity="0.5"')
    return out


def floorboards(y=380):
    out = rect(0, y, SCENE_W, 480 - y, "url(#floor)")
    for yy in range(y + 20, 480, 24):
        out += f'<line x1="0" y1="{yy}" x2="710" y2="{yy}" stroke="{FLOOR_D}" stroke-width="2" opacity="0.6"/>'
    return out + rect(0, y - 8, SCENE_W, 10, OAK_D)


def stone_wall():
    out = rect(0, 0, SCENE_W, 480, "url(#stone)")
    for r, yy in enumerate(range(0, 480, 40)):
        for x in range(-40 + (r % 2) * 40, SCENE_W, 80):
            out += rect(x + 3, yy + 3, 74, 34, STONE_L if (x + r) % 3 else STONE, 6, STONE_D, 2, 'opacity="0.55"')
    return out


def rafters():
    out = rect(0, 0, SCENE_W, 480, "url(#roof)")
    out += poly([(0, 0), (355, 0), (0, 260)], ROOF_D) + poly([(SCENE_W, 0), (355, 0), (SCENE_W, 260)], ROOF_D)
    for x in range(40, SCENE_W, 110):
        out += rect(x, 0, 22, 480, OAK, 3, OAK_D, 2, 'opacity="0.8"')
    return out + rect(0, 60, SCENE_W, 20, OAK_L, 3, OAK_D, 2)


def shelf(x, y, w):
    return shadow(rect(x, y, w, 12, OAK, 3), 5) + rect(x, y, w, 12, "url(#oak)", 3, OAK_D, 2)


def jar(x, y, w, h, glass, face=None, label_colour=CREAM):
    """An apothecary jar: glass body, a lid and a cream label with a symbol."""
    out = shadow(rect(x, y, w, h, glass, w * 0.25), 4)
    out += rect(x, y, w, h, glass, w * 0.25, OUTLINE, 2, 'stroke-opacity="0.5"')
    out += rect(x + w * 0.1, y - h * 0.12, w * 0.8, h * 0.14, OAK_L, 4, OAK_D, 1.5)
    out += rect(x + w * 0.12, y + h * 0.08, w * 0.14, h * 0.6, WHITE, 4, extra='opacity="0.25"')
    if face:
        lw = w * 0.7
        out += rect(x + (w - lw) / 2, y + h * 0.3, lw, lw * 0.8, label_colour, 5, RIM_D, 1.5)
        out += sym_at(face, x + w / 2, y + h * 0.3 + lw * 0.4, lw * 0.62, INK)
    return out


def bottles(x, y, n, k=1.0):
    colours = ["url(#blueglass)", "url(#greenglass)", COPPER, BLUE, GREEN]
    out = ""
    for i in range(n):
        bx, bh = x + i * 26 * k, (34 + (i * 7) % 14) * k
        out += rect(bx, y - bh, 20 * k, bh, colours[i % 5], 6 * k, OUTLINE, 1.5, 'stroke-opacity="0.5"')
        out += rect(bx + 6 * k, y - bh - 8 * k, 8 * k, 10 * k, colours[i % 5], 2)
    return out


def seedling(x, y, k):
    """A copper pot of seedlings standing on a sill at height y, its left side at x."""
    return rect(x, y - 52 * k, 70 * k, 52 * k, COPPER, 8 * k, COPPER_E, max(1, 2 * k)) + "".join(
        f'<path d="M{x + 35 * k:.1f} {y - 50 * k:.1f} C{x + (20 + i * 15) * k:.1f} {y - 82 * k:.1f} {x + (10 + i * 25) * k:.1f} '
        f'{y - 92 * k:.1f} {x + (8 + i * 27) * k:.1f} {y - 100 * k:.1f}" stroke="{GREEN}" stroke-width="{max(1.5, 4 * k):.1f}" fill="none"/>'
        for i in range(3))


def counter(x, y, w, h):
    out = shadow(rect(x, y, w, h, OAK, 6), 6) + rect(x, y + 18, w, h - 18, "url(#oak)", 4, OAK_D, 2)
    n, gap = 4, 20
    pw = (w - gap * (n + 1)) / n
    for i in range(n):
        out += rect(x + gap + i * (pw + gap), y + 36, pw, h - 54, "none", 6, OAK_D, 2, 'opacity="0.7"')
    return out + rect(x - 10, y, w + 20, 20, OAK_L, 6, OAK_D, 2)


def scales(view=False):
    """The shop's brass scales (s14): a balance whose base drawer holds the cellar key. As `view` it is the shop's
    picture of them, drawn from the same flags at a third of the size, with no key of its own to take."""
    post = write("post.svg", svg(40, 260, rect(12, 0, 16, 200, "url(#brass)", 4, AMBER_E, 1.5)))
    base = write("base.svg", svg(240, 90, shadow(rect(0, 0, 240, 80, OAK, 10), 5) + rect(0, 0, 240, 80, "url(#oak)", 10, OAK_D, 3)
                                 + rect(60, 18, 120, 48, "#2a1a0f", 6)))
    drawer = write("base_drawer.svg", svg(124, 52, rect(2, 2, 120, 48, OAK_L, 6, OAK_D, 2) + rect(44, 20, 36, 10, "url(#brass)", 4)))
    beam = write("beam.svg", svg(320, 24, rect(4, 6, 312, 12, "url(#brass)", 6, AMBER_E, 2) + circle(160, 12, 10, AMBER_L, AMBER_E, 2)))
    pan = write("pan.svg", svg(150, 110, f'<path d="M75 4 L12 92 M75 4 L138 92 M75 4 L75 92" stroke="{AMBER_E}" stroke-width="2"/>'
                               + shadow('<ellipse cx="75" cy="96" rx="70" ry="11"/>', 3)
                               + f'<ellipse cx="75" cy="96" rx="70" ry="11" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
                               + circle(75, 4, 4, AMBER_L, AMBER_E, 1.5)))
    pieces = [{"name": f"wt{n}", "art": item_art(n, 64)} for n in sorted(WEIGHTS)]
    settings = {"weights": {str(n): w for n, w in sorted(WEIGHTS.items())}, "goal": {"left": GOAL, "right": GOAL},
                "solved": "code_c2", "arm": 150, "tilt": 3, "maxTilt": 14, "seat": [0, 66], "spread": 40,
                "motion": {"drawer": [[1, {"x": -62}], [4, {"x": -62}], [18, {"x": -200, "alpha": 0}], [19, {"x": -3000, "alpha": 0}]]}}
    settings.update({"view": True} if view else {"reveal": [6]})
    key = [] if view else [world_item(6, 0, 232, 60)]
    x, y, extra = (SCALES_AT[0], SCALES_AT[1], {"scale": SCALES_K}) if view else (250, 120, {})
    return widget("balance", "scales_view" if view else "scales", x, y, 20, settings, None,
                  [pic("post", post, -20, 0, 40, 260), pic("base", base, -120, 190, 240, 90)] + key
                  + [{"name": "drawer", "x": -62, "y": 208, "art": art(drawer, 124, 52)},
                     {"name": "beam", "art": art(beam, 320, 24, -160, -12)},
                     {"name": "pan1", "art": art(pan, 150, 110, -75, -4)}, {"name": "pan2", "art": art(pan, 150, 110, -75, -4)}]
                  + pieces, **extra)


# Where the shop shows the scales: the beam's pivot and the scale of the picture.
SCALES_AT, SCALES_K = (170, 192), 0.36


# The still's sight glass (in the still's own coordinates) and where each herb lies in it once in the pot.
SIGHT = (125, 150)
HEAP_AT = {n: (111 + k * 14, 158) for k, n in enumerate((7, 8, 9))}
STILL_AT, STILL_K = (20, 110), 0.62  # where the back room draws the still, and its scale


def heap(n):
    """Herb n's buds lying in the still's pot, as the sight glass shows them, in a 30 x 30 box."""
    return "".join(circle(15 + dx, 15 + dy, 5, HERBS[n][1], OUTLINE, 0.8)
                   for dx, dy in ((-7, 1), (0, -4), (7, 1), (-4, 7), (4, 7)))


# In the still's own 420 x 300 box: its lid on the pot's neck (x, y, w, h), where the steam rises from the
# condenser's vent, and the flask's middle and size under the spout.
STILL_LID = (93, 50, 64, 17)
STEAM_AT = (322, 42)
FLASK_AT, FLASK_SIZE = (404, 248), 64


def flame_body():
    return (lamp_glow(60, 48, 48) + f'<path d="M44 76 C40 56 54 48 60 30 C66 48 80 56 76 76 Z" fill="{AMBER}"/>'
            + f'<path d="M52 76 C50 64 58 60 60 50 C62 60 70 64 68 76 Z" fill="{GLOW}"/>')


def steam_body():
    return "".join(circle(20 + i * 18, 40 - i * 10, 10 - i * 2, WHITE) for i in range(3))


def still_body():
    """The copper still: a pot on a brick burner, a swan neck to a coiled condenser, and its spout."""
    out = rect(40, 190, 170, 90, "#8a4a34", 6, OUTLINE, 2)
    for yy in range(200, 280, 18):
        out += f'<line x1="40" y1="{yy}" x2="210" y2="{yy}" stroke="#6b3626" stroke-width="2"/>'
    out += rect(95, 236, 60, 34, NIGHT, 8)
    out += shadow('<ellipse cx="125" cy="140" rx="80" ry="62"/>', 5)
    out += f'<ellipse cx="125" cy="140" rx="80" ry="62" fill="url(#copper)" stroke="{COPPER_E}" stroke-width="3"/>'
    # the sight glass, where the herbs in the pot show
    out += circle(*SIGHT, 28, "#243330", AMBER_E, 5) + circle(SIGHT[0], SIGHT[1], 28, "none", "url(#brass)", 2.5)
    out += f'<path d="M{SIGHT[0] - 16} {SIGHT[1] - 12} a20 20 0 0 1 14 -9" stroke="{WHITE}" stroke-width="3" fill="none" opacity="0.35" stroke-linecap="round"/>'
    out += rect(95, 66, 60, 24, "url(#copper)", 8, COPPER_E, 2)
    out += f'<path d="M150 76 C220 40 290 50 320 110" fill="none" stroke="{COPPER_E}" stroke-width="16" stroke-linecap="round"/>'
    out += f'<path d="M150 76 C220 40 290 50 320 110" fill="none" stroke="{COPPER_L}" stroke-width="9" stroke-linecap="round"/>'
    out += rect(290, 110, 80, 150, "#7a8b92", 10, IRON, 2)
    # the condenser's vent, where the steam escapes
    out += rect(336, 92, 20, 22, "url(#copper)", 3, COPPER_E, 2) + f'<ellipse cx="346" cy="92" rx="10" ry="3.5" fill="{NIGHT}"/>'
    for yy in range(126, 250, 22):
        out += f'<path d="M296 {yy} C330 {yy + 10} 336 {yy + 10} 364 {yy}" fill="none" stroke="{COPPER}" stroke-width="6"/>'
    out += f'<path d="M370 194 H404 V208" fill="none" stroke="{COPPER_E}" stroke-width="8" stroke-linecap="round"/>'
    return out


def barrel(cx, cy):
    """A cellar barrel seen from the side: bellied staves bound by iron hoops."""
    out = shadow(f'<ellipse cx="{cx}" cy="{cy}" rx="26" ry="40"/>', 4)
    out += f'<ellipse cx="{cx}" cy="{cy}" rx="26" ry="40" fill="{OAK_L}" stroke="{OAK_D}" stroke-width="3"/>'
    for dx in (-16, -6, 6, 16):
        out += f'<path d="M{cx + dx * 0.7:.1f} {cy - 39} Q{cx + dx * 1.45:.1f} {cy} {cx + dx * 0.7:.1f} {cy + 39}" fill="none" stroke="{OAK_D}" stroke-width="1.5" opacity="0.7"/>'
    for dy, half in ((-26, 19), (26, 19), (-8, 25), (8, 25)):
        out += f'<line x1="{cx - half}" y1="{cy + dy}" x2="{cx + half}" y2="{cy + dy}" stroke="{IRON}" stroke-width="4" stroke-linecap="round"/>'
    return out


def cupboard(x, y, w, h):
    return shadow(rect(x, y, w, h, OAK, 8), 6) + rect(x, y, w, h, "url(#oak)", 8, OAK_D, 3)


def leaf_door(w, h, fill="url(#oak)", knob=True):
    out = rect(0, 0, w, h, fill, 6, OAK_D, 3) + rect(12, 14, w - 24, h - 28, "none", 5, OAK_D, 2, 'opacity="0.7"')
    if knob:
        out += circle(w - 16, h / 2, 6, "url(#brass)", AMBER_E, 1.5)
    return out


def chest_body(w, h):
    return (shadow(rect(0, 0, w, h, OAK, 10), 6) + rect(0, 0, w, h, "url(#oak)", 10, OAK_D, 3)
            + rect(0, h * 0.35, w, 10, "url(#brass)", 2) + rect(w / 2 - 16, h * 0.35 - 6, 32, 22, "url(#brass)", 4, AMBER_E, 1.5))


def bundle(x, y, colour, k=1.0):
    """A herb bundle hanging head down from a string."""
    out = f'<line x1="{x}" y1="{y - 30 * k}" x2="{x}" y2="{y}" stroke="#d8c8a0" stroke-width="2"/>'
    out += rect(x - 6 * k, y - 2 * k, 12 * k, 8 * k, CORAL_E, 3)
    for i in range(5):
        dx = (i - 2) * 5 * k
        out += f'<path d="M{x} {y + 4 * k} L{x + dx * 1.6:.1f} {y + 40 * k:.1f}" stroke="{GREEN_D}" stroke-width="2"/>'
        for j in range(3):
            out += circle(x + dx * (1.1 + 0.2 * j), y + (18 + j * 9) * k, 4.5 * k, colour, OUTLINE, 0.8)
    return out


# ---------------------------------------------------------------- the rooms


def cupboard_inside(pouch):
    """The herb cupboard opened (s23), in its 130 x 200 box: two shelves where the close-up has them, the bottles
    and the POPPY SEED label drawn at one scale (k) so the label's words fit it, and the pouch of seed while it is
    there."""
    k, sy = 116 / 338, 186 / 318

    def at(x, y):
        return 7 + (x - 186) * k, 7 + (y - 56) * sy
    top, low = at(226, 210), at(226, 300)
    out = rect(7, 7, 116, 186, "#2a1a0f", 6)
    out += rect(top[0], low[1], 298 * k, 5, OAK_L, 2, OAK_D, 1) + bottles(at(250, 0)[0], low[1], 8, 1.2 * k)
    out += rect(top[0], top[1], 298 * k, 5, OAK_L, 2, OAK_D, 1)
    lx, ly = at(290, 0)[0], top[1] - 34 * k
    out += rect(lx, ly, 110 * k, 34 * k, CREAM, 1.5, RIM, 0.8)
    out += text("POPPY SEED", lx + 55 * k, ly + 15 * k, 11 * k, INK) + text("seven drams", lx + 55 * k, ly + 29 * k, 11 * k, INK, "normal")
    if pouch:
        px, size = at(416, 0)[0], 80 * k
        out += g(px, top[1] - size * 52 / 60, size / 60, shadow(item_body(5), 2, 0.4) + item_body(5))
    return out + rect(0, 0, 18, 200, "url(#oak)", 4, OAK_D, 2)


# Where the back room's hatch stands, and how its work table maps the close-up's (s21: the table top at y 300,
# from x 30 to 680) onto its own (y 250, from x 290, 180 wide).
HATCH_X = 466
TABLE_K = 180 / 650


def table_at(x, y):
    return 290 + (x - 30) * TABLE_K, 250 + (y - 300) * TABLE_K


def mortar():
    """The stone mortar and its pestle on the work table, as s21 draws them."""
    return (f'<path d="M104 246 H196 L184 300 H116 Z" fill="#d9d2c3" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
            + f'<ellipse cx="150" cy="246" rx="46" ry="8" fill="#bcb4a3" stroke="{OUTLINE}" stroke-width="2"/>'
            + f'<path d="M146 250 L176 196" stroke="{OUTLINE}" stroke-width="15" stroke-linecap="round"/>'
            + f'<path d="M146 250 L176 196" stroke="#ece6d8" stroke-width="11" stroke-linecap="round"/>')


def lying(name, n, x, y, size):
    """Item n as a room shows it where its close-up holds it, until it is taken."""
    k = size / 60
    return opened_view(name, [f"t{n}"], x, y, size, size, "", before=g(0, 0, k, shadow(item_body(n), 2, 0.4) + item_body(n)))


def rooms():
    # ---- s1: the shop counter: the great jars, the scales and the drawer on the counter, the window, the door
    bg = wall(370) + floorboards(370)
    bg += shelf(30, 120, 300) + "".join(jar(44 + i * 72, 58, 50, 60, ["url(#blueglass)", "url(#greenglass)"][i % 2],
                                            face_code("E_lock_c1")[i]) for i in range(4))
    bg += shelf(30, 210, 300) + bottles(48, 208, 10, 1.0)
    bg += rect(500, 40, 150, 130, "url(#night)", 8, OAK_D, 6) + f'<path d="M575 40 V170 M500 105 H650" stroke="{OAK_D}" stroke-width="6"/>'
    bg += rect(492, 168, 166, 14, OAK_L, 3, OAK_D, 2) + "".join(seedling(x, 168, 0.3) for x in (512, 613))
    bg += rect(590, 190, 110, 190, "url(#oak)", 6, OAK_D, 3) + rect(603, 203, 84, 56, "url(#night)", 4, OAK_D, 2)
    bg += rect(677, 268, 14, 28, "url(#brass)", 3, AMBER_E, 1) + circle(684, 277, 2.5, NIGHT)
    bg += counter(60, 260, 420, 120)
    # the counter drawer as s12 has it: four buttons on their first face above its pull
    bg += rect(270, 300, 120, 40, OAK_L, 5, OAK_D, 2) + rect(315, 326, 30, 8, "url(#brass)", 4)
    bg += "".join(rect(296 + i * 20, 304, 12, 12, CREAM, 2.5, OUTLINE, 0.8) + sym_at(FACES["E_lock_c1"][0], 302 + i * 20, 310, 9, INK)
                  for i in range(4))
    # the price card on the counter (s17)
    bg += rect(350, 246, 40, 14, CREAM, 2, RIM, 1) + text("PRICES", 370, 252, 4.5, INK) + text("Tonic 1/- Salve 6d", 370, 257.5, 3.5, INK, "normal")
    bgf = scene_svg("s1.svg", bg)
    # the open counter drawer (s12) holds the matches and the blank card until each is taken
    drawer_open = opened_view("drawer_view", ["code_c1"], 262, 292, 136, 60,
                              rect(0, 8, 136, 44, OAK_D, 5) + rect(8, 22, 120, 36, OAK_L, 5, OAK_D, 2)
                              + g(48 - 13 / 2, 17 - 13 / 2, 13 / 60, item_body(10)) + g(88 - 14 / 2, 17 - 14 / 2, 14 / 60, item_body(13)))
    matches_gone = opened_view("drawer_matches_taken", ["t10"], 262, 292, 136, 60, rect(40, 9, 17, 13, OAK_D, 2))
    card_gone = opened_view("drawer_card_taken", ["t13"], 262, 292, 136, 60, rect(80, 9, 17, 13, OAK_D, 2))
    # the scales weighed true (s14): their base's drawer out and the cellar key in its place until it is taken
    kx, ky, kk = SCALES_AT[0] - 60 * SCALES_K, SCALES_AT[1] + 208 * SCALES_K, SCALES_K
    hole = rect(0, 0, 120 * kk, 48 * kk, "#2a1a0f", 6 * kk)
    weighed = opened_view("scales_weighed", ["code_c2"], kx, ky, 120 * kk, 48 * kk,
                          hole + g(60 * kk - 30 * kk, 24 * kk - 30 * kk, kk, item_body(6)))
    weighed_emptied = opened_view("scales_weighed_emptied", ["t6"], kx, ky, 120 * kk, 48 * kk, hole)
    scene("s1", bgf, [prop("tonics", 40, 150, 290, 60), drawer_open, matches_gone, card_gone, scales(view=True), weighed, weighed_emptied, lying("letter_view", 17, 304, 226, 40), lying("sill_view", 1, 566, 142, 28),
                      lying("pole_view", 14, 296, 66, 56),
                      zoom(12, 262, 292, 136, 56), zoom(13, 30, 40, 300, 90), zoom(14, 84, 176, 172, 116),
                      zoom(15, 590, 190, 110, 190), zoom(16, 492, 40, 166, 150), zoom(17, 298, 226, 96, 40),
                      arrow(2, 540, 300, "right")])

    # ---- s2: the back room: the still, the work table, the cupboard, the recipe, the loft hatch, the trapdoor
    bg = wall(360) + floorboards(360)
    bg += g(*STILL_AT, STILL_K, still_body())
    bg += cupboard(560, 70, 130, 200) + g(567, 77, 1, leaf_door(116, 186))
    # the recipe as s24 has it: its title and three numbered steps
    bg += rect(300, 40, 110, 70, CREAM, 4, RIM, 3) + text("REVEALING WATER", 355, 52, 7, INK)
    bg += "".join(circle(312, 64 + i * 13, 4, TEAL) + f'<path d="M320 {64 + i * 13} h{62 + (i * 13) % 18}" stroke="{INK}" stroke-width="2" opacity="0.6"/>'
                  for i in range(3)) + f'<path d="M318 101 h74" stroke="{INK}" stroke-width="2" opacity="0.6"/>'
    # the loft hatch in the ceiling, shut, its ring hanging from it (s25), clear of the recipe, the table and the
    # cupboard so that its ladder comes down between them
    hx, hw = HATCH_X, 98
    bg += rect(hx, 0, hw, 40, OAK_D) + rect(hx + 8, 0, hw - 16, 30, "url(#oak)", 4, OAK_D, 2)
    bg += f'<line x1="{hx + hw / 2}" y1="29" x2="{hx + hw / 2}" y2="32" stroke="{IRON_L}" stroke-width="2"/>' + circle(hx + hw / 2, 36, 3.8, "none", IRON_L, 2)
    # the work table (s21), its mortar, bottles and what lies on it drawn where its close-up has them
    tx, tw = 290, 180
    bg += rect(tx, 250, tw, 18, OAK_L, 5, OAK_D, 2) + rect(tx + 10, 266, 14, 94, OAK_D) + rect(tx + tw - 24, 266, 14, 94, OAK_D)
    bg += g(*table_at(0, 0), TABLE_K, mortar() + bottles(470, 300, 6, 1.3))
    # the trapdoor, its iron bar and padlock (s22)
    bg += f'<ellipse cx="620" cy="372" rx="72" ry="20" fill="{OAK_D}"/>' + rect(555, 356, 130, 30, OAK, 6, OAK_D, 2)
    bg += rect(561, 368, 118, 5, IRON_L, 2) + f'<path d="M616 366 v-4 a4 4 0 0 1 8 0 v4" stroke="{IRON_L}" stroke-width="2" fill="none"/>'
    bg += rect(614, 365, 12, 11, IRON, 2, NIGHT, 1)
    bgf = scene_svg("s2.svg", bg)
    # the still as s20 has it: what lies in its pot, its lid once the three herbs are in, the flame and steam once
    # lit, and the flask of revealing water under the spout until it is taken
    sx, sy = STILL_AT
    k = STILL_K
    herbs_in = [opened_view(f"still_herb{n}_view", [f"h{n}"], sx + (hx_ - 15) * k, sy + (hy_ - 15) * k, 30 * k, 30 * k,
                            g(0, 0, k, heap(n))) for n, (hx_, hy_) in sorted(HEAP_AT.items())]
    lid = opened_view("still_lid_view", ["h7", "h8", "h9"], sx + STILL_LID[0] * k, sy + STILL_LID[1] * k, STILL_LID[2] * k, STILL_LID[3] * k,
                      rect(0, 0, STILL_LID[2] * k, STILL_LID[3] * k, COPPER, 8 * k, COPPER_E, 1.5))
    still_lit = opened_view("still_view", ["h10"], sx, sy, 420 * k, 300 * k,
                            g(0, 0, k, g(65, 196, 1, flame_body()) + f'<g transform="translate({STEAM_AT[0]} {STEAM_AT[1]})" opacity="0.8">{steam_body()}</g>'))
    fw = FLASK_SIZE * k
    full = write("still_flask_view.svg", svg(fw, fw, g(0, 0, fw / 60, shadow(item_body(12), 2, 0.4) + item_body(12))))
    flask = {"kind": "still_board", "name": "still_flask_view", "x": sx + (FLASK_AT[0] - FLASK_SIZE / 2) * k, "y": sy + (FLASK_AT[1] - FLASK_SIZE / 2) * k, "frames": 2,
             "labels": {"end": 2}, "settings": {"symbol": "E_still_flask_view", "done": ["h11"]},
             "children": [{"name": "open", "from": 2, "to": 2, "children": [
                 {"kind": "still_board", "name": "still_flask_taken", "frames": 2, "labels": {"end": 2},
                  "settings": {"symbol": "E_still_flask_taken", "done": ["t12"]},
                  "children": [{"name": "before", "from": 1, "to": 1, "art": {"svg": full, "box": [0, 0, fw, fw]}}]}]}]}
    cup_open = opened_view("cupboard_view", ["door1"], 560, 70, 130, 200, cupboard_inside(True))
    cup_emptied = opened_view("cupboard_view_emptied", ["t5"], 560, 70, 130, 200, cupboard_inside(False))
    # the hatch open as s25 has it: its panel swung up against its hinge, the dark loft above, the ladder down
    lw, lx = 34, hw / 2 - 17
    rungs = "".join(rect(lx + 3, 26 + i * 40, lw - 6, 6, OAK_L, 2, OAK_D, 1) for i in range(9))
    ladder = opened_view("ladder_view", ["h14"], hx, 0, hw, 372,
                         rect(0, 0, hw, 40, OAK_D) + rect(8, 0, hw - 16, 32, NIGHT, 4) + rect(8, 0, 9, 34, "url(#oak)", 2, OAK_D, 1.5)
                         + rungs + rect(lx, 4, 6, 368, OAK, 2, OAK_D, 1) + rect(lx + lw - 6, 4, 6, 368, OAK, 2, OAK_D, 1))
    climb = prompt("ladder_prompt", hx + hw / 2, 206, "h14", "s3", "The loft hatch above is shut.", (44, 320), 300, at=-110)
    trap_open = opened_view("trapdoor_view", ["h6"], 540, 346, 160, 44,
                            f'<ellipse cx="80" cy="26" rx="70" ry="16" fill="{NIGHT}"/>' + rect(20, 0, 120, 12, OAK_L, 4, OAK_D, 2))
    tw_at, to_at = table_at(280, 272), table_at(390, 268)
    ws = 28
    scene("s2", bgf, [lying("table_weight_view", 3, tw_at[0] - ws / 2, tw_at[1] - ws / 2, ws),
                      lying("table_oil_view", 16, to_at[0] - ws / 2, to_at[1] - ws / 2, ws)] + herbs_in
          + [lid, still_lit, flask, cup_open, cup_emptied, ladder, trap_open,
             zoom(20, 20, 120, 262, 220), zoom(21, 290, 200, 180, 70), zoom(22, 540, 340, 160, 56),
             zoom(23, 560, 70, 130, 200), zoom(24, 296, 36, 118, 78), zoom(25, hx, 0, hw, 44), climb,
             arrow(1, 40, 300, "left")])

    # ---- s3: the herb loft: the drying rack, the herb chest, the rafters, the basket
    bg = rafters() + floorboards(372)
    bg += rect(60, 100, 280, 10, OAK_L, 3, OAK_D, 2)
    for i, (name, colour, count) in enumerate(RACK):
        for j in range(count):
            bg += bundle(80 + i * 70 + j * 12, 140 + (j % 2) * 6, colour, 0.5)
    # the slate naming the herbs under the rack (s30)
    bg += rect(96, 200, 220, 16, "#2f3a36", 4, RIM, 1) + "".join(
        circle(108 + i * 55, 208, 4, c, WHITE, 0.8) + rect(115 + i * 55, 206.5, 26, 3, CREAM, 1) for i, (_, c, _) in enumerate(RACK))
    bg += g(400, 270, 0.6, chest_body(200, 120))
    # the herb chest's front as s31 has it: a herb and a pad for each
    bg += rect(412, 274, 96, 20, "#3a2614", 3) + "".join(
        circle(424 + i * 24, 279, 3, c, OUTLINE, 0.6) + circle(424 + i * 24, 288, 4, TEAL, TEAL_E, 0.8) for i, (_, c, _) in enumerate(RACK))
    # the string the rafters' lavender hangs on (s32), left hanging once the bundle is taken
    bg += circle(490, 82, 3, OAK_D) + f'<line x1="490" y1="82" x2="490" y2="96" stroke="#d8c8a0" stroke-width="2"/>'
    bg += f'<ellipse cx="160" cy="346" rx="80" ry="26" fill="#b08d57" stroke="{OAK_D}" stroke-width="3"/>'
    bg += rect(80, 300, 160, 46, "#c29f68", 14, OAK_D, 3) + "".join(
        f'<path d="M{92 + i * 14} 304 V344" stroke="{OAK_D}" stroke-width="1.5" opacity="0.5"/>' for i in range(11))
    bg += f'<ellipse cx="160" cy="302" rx="80" ry="11" fill="#5a4326" stroke="{OAK_D}" stroke-width="3"/>'
    bgf = scene_svg("s3.svg", bg)
    # the open herb chest (s31): its lid up, its inside with the mint and the 2-dram weight until each is taken
    chest_open = opened_view("chest_view", ["code_c4"], 400, 250, 120, 50, rect(0, 10, 120, 14, OAK_L, 5, OAK_D, 2)
                             + rect(10, 23, 100, 22, "#2a1a0f", 3) + g(45 - 18 / 2, 33 - 18 / 2, 18 / 60, item_body(9)) + g(76 - 16 / 2, 34 - 16 / 2, 16 / 60, item_body(2)))
    mint_gone = opened_view("chest_mint_taken", ["t9"], 400, 250, 120, 50, rect(34, 23, 22, 22, "#2a1a0f", 2))
    weight_gone = opened_view("chest_weight_taken", ["t2"], 400, 250, 120, 50, rect(66, 23, 20, 22, "#2a1a0f", 2))
    lav = opened_view("lavender_view", ["t7"], 460, 70, 60, 70, "", before=bundle(30, 38, LAV, 0.6))
    scene("s3", bgf, [chest_open, mint_gone, weight_gone, lav, lying("basket_sage_view", 8, 104, 262, 44), lying("basket_weight_view", 4, 176, 272, 34), zoom(30, 50, 90, 300, 150), zoom(31, 396, 250, 130, 100), zoom(32, 410, 50, 160, 120),
                      zoom(33, 76, 256, 170, 120), arrow(2, 640, 330, "down")])

    # ---- s4: the cellar: the strongbox and the cupboard
    bg = stone_wall() + rect(0, 380, SCENE_W, 100, "#3a3530")
    bg += rect(80, 0, 140, 200, OAK_D, 4) + "".join(rect(90, 20 + i * 32, 120, 10, OAK_L, 3) for i in range(6))
    # the strongbox as s40 has it: its lid, and four number wheels on 1
    bg += g(300, 250, 1.0, rect(0, 0, 150, 120, "url(#iron)", 10, NIGHT, 3) + rect(0, 0, 150, 36, IRON_L, 10, NIGHT, 2)
            + rect(58, 12, 34, 12, IRON, 3, NIGHT, 1) + rect(14, 48, 122, 58, "#1c2026", 6, NIGHT, 1.5)
            + "".join(rect(24 + i * 28, 64, 18, 22, CREAM, 3, RIM_D, 1) + text("1", 33 + i * 28, 80, 13, INK) for i in range(4)))
    bg += cupboard(500, 120, 150, 230) + g(507, 127, 1, leaf_door(136, 216, knob=True))
    bg += rect(503, 150, 9, 16, "#a0522d", 2, OUTLINE, 1) + rect(503, 306, 9, 16, "#a0522d", 2, OUTLINE, 1)
    bg += "".join(barrel(120 + i * 60, 360) for i in range(3))
    bgf = scene_svg("s4.svg", bg)
    # the open strongbox (s40): its lid up and, inside, the front-door key until it is taken
    box_inside = (rect(0, 30, 150, 120, "url(#iron)", 10, NIGHT, 3) + rect(14, 78, 122, 58, "#14171c", 6, NIGHT, 1.5)
                  + g(0, 74 - 34, 1, strongbox_underside(150, 34)))
    box_open = opened_view("strongbox_view", ["code_c3"], 300, 220, 150, 150, box_inside + g(75 - 30 / 2, 107 - 30 / 2, 30 / 60, item_body(15)))
    box_emptied = opened_view("strongbox_view_emptied", ["t15"], 300, 220, 150, 150, box_inside)
    # the cellar cupboard oiled open (s41): its shelf and the flask on it until it is taken
    cup_inside = rect(7, 7, 136, 216, "#1a140f", 6) + rect(7, 120, 136, 6, OAK_L, 2, OAK_D, 1)
    cup4 = opened_view("cellar_cupboard_view", ["h16"], 500, 120, 150, 230, cup_inside + g(72 - 38 / 2, 100 - 38 / 2, 38 / 60, item_body(11))
                       + rect(0, 0, 18, 230, "url(#oak)", 4, OAK_D, 2))
    cup4_emptied = opened_view("cellar_cupboard_view_emptied", ["t11"], 500, 120, 150, 230, cup_inside
                               + rect(0, 0, 18, 230, "url(#oak)", 4, OAK_D, 2))
    scene("s4", bgf, [prop("barrels", 92, 318, 176, 82), prop("cellar_rack", 80, 0, 140, 200), box_open, box_emptied, cup4, cup4_emptied, zoom(40, 300, 250, 150, 120), zoom(41, 500, 120, 150, 230), arrow(2, 340, 90, "up")])


# ---------------------------------------------------------------- the shop's close-ups


def shop():
    # ---- s12: the counter drawer (lock 1): four symbol buttons; open, the matches and the blank card
    bg = wall(480) + rect(0, 120, SCENE_W, 360, "url(#oak)") + rect(0, 108, SCENE_W, 24, OAK_L, 6, OAK_D, 2)
    bgf = scene_svg("s12.svg", bg)
    front = write("drawer_front.svg", svg(460, 200, shadow(rect(4, 4, 452, 190, OAK_L, 10), 4) + rect(4, 4, 452, 190, OAK_L, 10, OAK_D, 3)
                                          + rect(180, 160, 100, 16, "url(#brass)", 6, AMBER_E, 1.5)
                                          + text("AS THE GREAT JARS STAND", 230, 34, 15, OAK_D)))
    inside = write("drawer_inside.svg", svg(460, 200, rect(0, 0, 460, 200, "#2a1a0f", 10) + rect(10, 10, 440, 180, "#3d2816", 8)))
    fade = fade_away(2, 8)
    lock1 = code_lock("E_lock_c1", 125, 150, None, {"x": 80, "y": 100, "dx": 100, "size": 64}, 20,
                      [pic("inside", inside, 0, 0, 460, 200), world_item(10, 140, 100, 80), world_item(13, 310, 100, 80),
                       {"name": "front", "art": art(front, 460, 200)}],
                      reveal=[10, 13], gates=["seen_c1"], reset=[430, 40], sound="button2",
                      motion=dict({"front": [[1, {"y": 0, "alpha": 1}], [2, {"y": 0, "alpha": 1}], [18, {"y": 230, "alpha": 0}],
                                             [19, {"x": -3000, "alpha": 0}]]},
                                  **{f"b{k}": fade for k in range(1, 5)}, reset=fade))
    scene("s12", bgf, [lock1, title("The counter drawer")])

    # ---- s13: the great jars (clue 1) and the hook pole leaning beside them
    bg = wall(480) + shelf(20, 330, 670)
    for i, face in enumerate(face_code("E_lock_c1")):
        bg += jar(60 + i * 150, 150, 120, 170, ["url(#blueglass)", "url(#greenglass)"][i % 2], face)
    bg += rect(20, 342, 670, 138, OAK_D)
    jars = [prop(f"jar_{face}", 60 + i * 150, 130, 120, 190) for i, face in enumerate(face_code("E_lock_c1"))]
    scene("s13", scene_svg("s13.svg", bg), jars + [holder(14, 660, 240, 110), title("The great jars on the top shelf")])

    # ---- s14: the scales (the balance): the seed against brass; the drawer in its base holds the cellar key
    bg = wall(480) + rect(0, 390, SCENE_W, 90, "url(#oak)") + rect(0, 380, SCENE_W, 16, OAK_L, 4, OAK_D, 2)
    bg += card(470, 46, 220, 150) + text("Weigh the seed true:", 580, 80, 15, INK) + text("both pans alike,", 580, 104, 15, INK)
    bg += text("seed against brass,", 580, 128, 15, INK) + text("and the drawer opens.", 580, 152, 14, INK, "normal")
    bg += text("Tap a pan's load to lift it off.", 580, 182, 12, RIM_D, "normal")
    bgf = scene_svg("s14.svg", bg)
    scene("s14", bgf, [scales(), title("The shop's brass scales")])

    # ---- s15: the front door (finale): the brass key opens it on the dawn street
    bg = wall(480) + floorboards(420)
    bgf = scene_svg("s15.svg", bg)
    street = write("street.svg", svg(240, 360, rect(0, 0, 240, 360, "url(#night)") + circle(170, 70, 30, GLOW)
                                     + rect(0, 250, 240, 110, STONE) + poly([(20, 250), (60, 170), (100, 250)], STONE_D)))
    leaf = write("front_leaf.svg", svg(240, 360, leaf_door(240, 360, knob=False) + rect(30, 30, 180, 120, "url(#night)", 6, OAK_D, 3)
                                       + rect(190, 170, 30, 60, "url(#brass)", 6, AMBER_E, 2) + circle(205, 190, 6, NIGHT)
                                       + rect(202, 190, 6, 20, NIGHT, 2)))
    fdoor = widget("item_board", "fdoor", 235, 60, 24, {"item": 15, "cong": True,
                                                          "motion": {"leaf": [[1, {"scaleX": 1}], [6, {"scaleX": 1}], [22, {"scaleX": 0.12}]],
                                                                     "key": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}],
                                                                             [6, {"alpha": 1, "rotation": 90}], [8, {"alpha": 0, "rotation": 90}]]}},
                   {"rect": [0, 0, 240, 360], "fill": "#00000000"},
                   [pic("street", street, 0, 0, 240, 360), {"name": "leaf", "art": art(leaf, 240, 360)},
                    {"name": "key", "x": 205, "y": 200, "art": item_art(15, 50)}])
    scene("s15", bgf, [fdoor, state_title("fdoor_title", ["t15"], "The front door: locked fast",
                                          "The front door: locked; try the brass key")])

    # ---- s16: the window sill: the 1-dram weight among the seedlings
    bg = wall(480) + rect(110, 40, 490, 300, "url(#night)", 10, OAK_D, 10) + f'<path d="M355 40 V340 M110 190 H600" stroke="{OAK_D}" stroke-width="10"/>'
    bg += "".join(circle(160 + i * 90, 70 + (i * 37) % 90, 2.5, WHITE) for i in range(5))
    bg += rect(80, 330, 550, 36, OAK_L, 6, OAK_D, 3)
    bg += "".join(seedling(x, 332, 1.0) for x in (150, 480))
    scene("s16", scene_svg("s16.svg", bg), [prop("seedlings", 150, 230, 70, 102), prop("seedlings2", 480, 230, 70, 102),
                                            holder(1, 340, 305, 70), title("The shop window")])

    # ---- s17: the counter top: the letter Mistress Hollin left, by the till
    bg = wall(480) + rect(0, 250, SCENE_W, 230, "url(#oak)") + rect(0, 238, SCENE_W, 24, OAK_L, 6, OAK_D, 2)
    bg += shadow(rect(400, 160, 240, 84, CREAM, 4), 4) + rect(400, 160, 240, 84, CREAM, 4, RIM, 2)
    bg += text("PRICES", 520, 188, 15, INK) + text("Tonic  1/-    Salve  6d", 520, 220, 15, INK, "normal")
    scene("s17", scene_svg("s17.svg", bg), [holder(17, 250, 215, 90), title("The counter top")])


# ---------------------------------------------------------------- the back room's close-ups


def back_room():
    # ---- s20: the still: three herbs in the pot, a flame under it, a flask at the spout: the revealing water
    bg = wall(400) + floorboards(400)
    bgf = scene_svg("s20.svg", bg)
    cold = write("still_cold.svg", svg(420, 300, still_body()))
    flame = write("still_flame.svg", svg(120, 80, flame_body()))
    steam = write("still_steam.svg", svg(80, 60, steam_body()))
    drip = write("still_drip.svg", svg(12, 16, f'<path d="M6 0 C9 6 11 9 11 11 A5 5 0 0 1 1 11 C1 9 3 6 6 0 Z" fill="{TEAL_L}"/>'))
    # each herb drops into the pot's neck and then lies in the sight glass
    parts = []
    for k, n in enumerate(HERBS):
        px, py = 90 + k * 35, 80
        hx, hy = HEAP_AT[n]
        heap_art = write(f"still_heap{n}.svg", svg(30, 30, heap(n)))
        parts.append({"kind": "part_clip", "name": f"obj{n}", "x": px, "y": py, "frames": 8, "labels": {"end": 8},
                      "settings": {"symbol": f"E_still_obj{n}",
                                   "motion": {"h": [[1, {"alpha": 0, "y": -80}], [2, {"alpha": 1, "y": -80}], [6, {"alpha": 1, "y": -10}],
                                                    [8, {"alpha": 0, "y": 10}]],
                                              "in_pot": [[1, {"alpha": 0}], [6, {"alpha": 0}], [8, {"alpha": 1}]]}},
                      "children": [{"name": "h", "art": item_art(n, 64)},
                                   {"name": "in_pot", "x": hx - 15 - px, "y": hy - 15 - py, "art": art(heap_art, 30, 30)}]})
    still = widget("phased_board", "still", 60, 90, 60, {
        "phases": [{"done": ["h7", "h8", "h9"]}, {"item": 10}, {"item": 11, "reveal": [12]}],
        "motion": {"lid": [[1, {"y": -60, "alpha": 0}], [4, {"y": -60, "alpha": 0}], [12, {"y": 0, "alpha": 1}]],
                   "flame": [[1, {"alpha": 0, "scaleY": 0.2}], [14, {"alpha": 0, "scaleY": 0.2}], [26, {"alpha": 1, "scaleY": 1}]],
                   "steam": [[1, {"alpha": 0}], [24, {"alpha": 0}], [30, {"alpha": 0.8}]],
                   "flask": [[1, {"alpha": 0}], [31, {"alpha": 0}], [33, {"alpha": 1}], [56, {"alpha": 1}], [58, {"alpha": 0}]],
                   "drip": [[1, {"alpha": 0, "y": 204}], [33, {"alpha": 0, "y": 204}], [34, {"alpha": 1, "y": 204}], [40, {"alpha": 1, "y": 222}],
                            [41, {"alpha": 1, "y": 204}], [47, {"alpha": 1, "y": 222}], [48, {"alpha": 1, "y": 204}],
                            [54, {"alpha": 1, "y": 222}], [55, {"alpha": 0, "y": 222}]],
                   "obj_mc12": [[1, {"alpha": 0}], [56, {"alpha": 0}], [59, {"alpha": 1}]]}},
        {"svg": cold, "box": [0, 0, 420, 300]},
        parts + [{"name": "lid", "x": STILL_LID[0], "y": 0, "art": {"roundrect": [0, STILL_LID[1], STILL_LID[2], STILL_LID[3]], "fill": COPPER, "radius": 8,
                                                           "stroke": COPPER_E, "strokeWidth": 2}},
                 {"name": "flame", "x": 65, "y": 196, "art": art(flame, 120, 80)},
                 {"name": "steam", "x": STEAM_AT[0], "y": STEAM_AT[1], "art": art(steam, 80, 60)},
                 {"name": "drip", "x": 398, "y": 204, "art": art(drip, 12, 16)},
                 {"name": "flask", "x": FLASK_AT[0], "y": FLASK_AT[1], "art": item_art(11, FLASK_SIZE)},
                 world_item(12, FLASK_AT[0], FLASK_AT[1], FLASK_SIZE)])
    still["labels"] = {"end": 12, "end1": 30, "end2": 60}
    scene("s20", bgf, [still, title("The still: pot, burner, condenser and spout")])

    # ---- s21: the work table: the 4-dram weight and the oil can among the mortars
    bg = wall(480) + rect(30, 300, 650, 30, OAK_L, 8, OAK_D, 3) + rect(50, 328, 610, 152, "url(#oak)")
    bg += mortar() + bottles(470, 300, 6, 1.3)
    scene("s21", scene_svg("s21.svg", bg), [prop("mortar", 100, 186, 100, 116), prop("tinctures", 466, 240, 206, 62),
                                            holder(3, 280, 272, 76), holder(16, 390, 268, 76), title("The work table")])

    # ---- s22: the trapdoor: the cellar key opens its padlock; then it leads down
    bg = floorboards(0)
    bgf = scene_svg("s22.svg", bg)
    hatch = write("hatch_door.svg", svg(340, 220, shadow(rect(0, 0, 340, 220, OAK, 10), 5) + leaf_door(340, 220, "url(#oak)", False)
                                        + rect(20, 96, 300, 16, IRON, 4)))
    stairs = write("hatch_stairs.svg", svg(340, 220, rect(0, 0, 340, 220, NIGHT, 10)
                                           + "".join(rect(40 + i * 10, 20 + i * 42, 260 - i * 20, 22, OAK_D, 4) for i in range(5))))
    padlock = write("padlock.svg", svg(80, 100, f'<path d="M20 44 V28 A20 20 0 0 1 60 28 V44" fill="none" stroke="{IRON_L}" stroke-width="9"/>'
                                       + rect(8, 40, 64, 52, "url(#iron)", 10, NIGHT, 2) + circle(40, 62, 7, NIGHT) + rect(37, 62, 6, 16, NIGHT, 2)))
    trap = widget("item_board", "trapdoor", 185, 110, 24, {"item": 6, "motion": {
        "padlock": [[1, {"alpha": 1, "y": 60}], [6, {"alpha": 1, "y": 60}], [12, {"alpha": 0, "y": 200}], [13, {"alpha": 0, "x": -3000}]],
        "lid": [[1, {"scaleY": 1}], [10, {"scaleY": 1}], [22, {"scaleY": -0.2}]],
        "key": [[1, {"alpha": 0}], [2, {"alpha": 1}], [6, {"alpha": 0}]]}},
        {"rect": [0, 0, 340, 220], "fill": "#00000000"},
        [pic("stairs", stairs, 0, 0, 340, 220), {"name": "lid", "art": art(hatch, 340, 220)},
         {"name": "padlock", "x": 130, "y": 60, "art": art(padlock, 80, 100)},
         {"name": "key", "x": 170, "y": 140, "art": item_art(6, 50)}])
    down = prompt("cellar_prompt", 355, 220, "h6", "s4", "Locked: it needs its key.", (340, 220), 260, at=140)
    scene("s22", bgf, [trap, down, title("The trapdoor to the cellar")])

    # ---- s23: the cupboard (door 1): the pouch of poppy seed on its shelf
    bg = wall(480) + floorboards(400)
    bg += cupboard(170, 40, 370, 350) + rect(186, 56, 338, 318, "#2a1a0f", 6) + shelf(226, 300, 298) + bottles(250, 298, 8, 1.2)
    bg += shelf(226, 210, 298) + rect(290, 174, 110, 34, CREAM, 4, RIM, 2) + text("POPPY SEED", 345, 188, 12, INK)
    bg += text("seven drams", 345, 203, 12, INK, "normal")
    bgf = scene_svg("s23.svg", bg)
    door_leaf = write("cup_leaf.svg", svg(338, 318, leaf_door(338, 318)))
    cup = widget("door_clip", "E_door1", 186, 56, 14, {"door": 1, "reveal": [5],
                                                        "motion": {"leaf": [[1, {"scaleX": 1}], [13, {"scaleX": 0.1}]]}},
                 None, [world_item(5, 270, 150, 80), {"name": "leaf", "art": art(door_leaf, 338, 318)}])
    scene("s23", bgf, [prop("cup_bottles", 246, 226, 250, 74), cup, title("The herb cupboard")])

    # ---- s24: the recipe pinned to the wall
    bg = wall(480) + card(110, 50, 490, 350, CREAM)
    bg += text("REVEALING WATER", 355, 86, 24, INK)
    steps = [("1", "Lavender, sage and mint from the loft", "into the pot."), ("2", "Light the burner.", ""),
             ("3", "Set a flask under the spout", "and wait for the drops.")]
    for i, (num, a, b) in enumerate(steps):
        y = 136 + i * 76
        bg += circle(160, y, 22, TEAL) + text(num, 160, y + 8, 22, WHITE)
        bg += text(a, 200, y + 2, 18, INK, "normal", "start") + (text(b, 200, y + 28, 18, INK, "normal", "start") if b else "")
    bg += text("Brush it on a blank card: hidden ink shows.", 355, 372, 16, INK, "bold")
    scene("s24", scene_svg("s24.svg", bg), [title("The recipe on the wall")])

    # ---- s25: the loft hatch: the hook pole brings its ladder down; then up into the loft
    # the hatch's frame in the ceiling and the dark loft above it, below the title
    bg = wall(480) + floorboards(440) + rect(186, 40, 338, 104, OAK_D, 6) + rect(204, 50, 302, 86, NIGHT, 4)
    bgf = scene_svg("s25.svg", bg)
    ladder_art = write("ladder.svg", svg(120, 390, "".join(rect(10, 24 + i * 46, 100, 12, OAK_L, 4, OAK_D, 2) for i in range(8))
                                        + rect(0, 0, 14, 390, OAK, 4, OAK_D, 2) + rect(106, 0, 14, 390, OAK, 4, OAK_D, 2)))
    panel = write("hatch_panel.svg", svg(302, 86, rect(0, 0, 302, 86, "url(#oak)", 4, OAK_D, 3)
                                         + rect(14, 12, 274, 62, "none", 4, OAK_D, 2, 'opacity="0.7"')))
    ring = write("hatch_ring.svg", svg(40, 48, f'<line x1="20" y1="0" x2="20" y2="12" stroke="{IRON_L}" stroke-width="4"/>'
                                       + circle(20, 28, 14, "none", IRON_L, 5)))
    # the ladder unfolds down from the hatch's top edge; the panel swings up on its left hinge
    hatch = widget("item_board", "hatch", 204, 50, 30, {"item": 14, "motion": {
        "ladder": [[1, {"alpha": 0, "scaleY": 0.05}], [8, {"alpha": 0, "scaleY": 0.05}], [9, {"alpha": 1, "scaleY": 0.05}],
                   [28, {"alpha": 1, "scaleY": 1}]],
        "panel": [[1, {"scaleX": 1}], [6, {"scaleX": 1}], [12, {"scaleX": 0.06}]],
        "pole": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}], [8, {"alpha": 1, "rotation": 20}], [11, {"alpha": 0}]],
        "ring": [[1, {"alpha": 1}], [6, {"alpha": 1}], [8, {"alpha": 0}]]}},
        {"rect": [0, 0, 302, 390], "fill": "#00000000"},
        [{"name": "ladder", "x": 91, "art": art(ladder_art, 120, 390)}, {"name": "panel", "art": art(panel, 302, 86)},
         {"name": "ring", "x": 131, "y": 86, "art": art(ring, 40, 48)},
         {"name": "pole", "x": 190, "y": 200, "art": item_art(14, 110)}])
    up = prompt("loft_prompt", 355, 240, "h14", "s3", "Too high to reach: something with a hook?", (160, 300), 440, at=120)
    scene("s25", bgf, [hatch, up, title("The loft hatch")])


# ---------------------------------------------------------------- the loft's and the cellar's close-ups


def loft():
    # ---- s30: the drying rack (clue 2): bundles of four herbs, with a slate naming them
    bg = rafters() + rect(40, 80, 630, 14, OAK_L, 4, OAK_D, 2)
    x = 70
    for name, colour, count in RACK:
        for j in range(count):
            bg += bundle(x + j * 34, 130 + (j % 2) * 10, colour, 0.9)
        x += count * 34 + 30
    bg += card(60, 330, 590, 70, "#2f3a36")
    x = 90
    for name, colour, count in RACK:
        bg += circle(x, 365, 11, colour, WHITE, 1.5) + text(name, x + 18, 372, 17, CREAM, "bold", "start")
        x += 145
    # a tap on a herb's bundles names them, as the slate does
    herbs, x = [], 70
    for name, colour, count in RACK:
        herbs.append(prop(f"rack_{name}", x - 16, 96, count * 34, 110))
        x += count * 34 + 30
    scene("s30", scene_svg("s30.svg", bg), herbs + [title("The drying rack")])

    # ---- s31: the herb chest (tap-count lock): one pad per herb; open, the mint and the 2-dram weight
    bg = rafters() + floorboards(420)
    bgf = scene_svg("s31.svg", bg)
    body = write("chest.svg", svg(460, 250, chest_body(460, 250)))
    lid = write("chest_lid.svg", svg(460, 210, rect(0, 0, 460, 210, "url(#oak)", 10, OAK_D, 3) + rect(0, 196, 460, 10, "url(#brass)", 2)
                                      + rect(20, 20, 420, 160, "none", 8, OAK_D, 2, 'opacity="0.6"')))
    inside = write("chest_inside.svg", svg(420, 150, rect(0, 0, 420, 150, "#2a1a0f", 8)))
    fade = fade_away(2, 8)
    # each pad's herb, drawn as a sprig with its name burnt into the lid above it: a label, not a button
    icons = [{"name": f"icon{k + 1}", "x": 95 + k * 90, "y": 80,
              "art": {"svg": f"art/herb_{RACK[k][0]}.svg", "box": [-45, -42, 90, 84]}} for k in range(4)]
    # under each pad, the taps it has had this visit
    counts = [{"name": f"n{k + 1}", "x": 95 + k * 90, "y": 218,
               "art": {"text": "", "box": [-30, -13, 60, 26], "size": 20, "color": GLOW, "align": "center", "bold": True}}
              for k in range(4)]
    for name, colour, _ in RACK:
        write(f"herb_{name}.svg", svg(90, 84, g(15, 0, 1.0, herb_body(colour)) + text(name, 45, 78, 15, CREAM)))
    count = widget("count_lock", "E_count_c4", 115, 120, 16, {
        "targets": [c for _, _, c in RACK], "gates": ["seen_c2"], "solved": "code_c4", "reveal": [9, 2],
        "layout": {"x": 95, "y": 160, "dx": 90, "size": 60},
        "motion": dict({f"c{k}": fade for k in range(1, 5)}, **{f"icon{k}": fade for k in range(1, 5)},
                       **{f"n{k}": fade for k in range(1, 5)},
                       lid=[[1, {"y": 0, "alpha": 1}], [3, {"y": 0, "alpha": 1}], [14, {"y": -160, "alpha": 0}], [15, {"x": -3000, "alpha": 0}]])},
        {"svg": body, "box": [0, 0, 460, 250]},
        [pic("inside", inside, 20, 40, 420, 150), world_item(9, 150, 130, 80), world_item(2, 300, 130, 80),
         {"name": "lid", "art": art(lid, 460, 210)}] + icons + counts)
    scene("s31", bgf, [count, title("The herb chest: a pad for each herb on the rack")])

    # ---- s32: the rafters: the lavender bundle hangs from a beam
    bg = rafters() + rect(0, 140, SCENE_W, 30, OAK_L, 4, OAK_D, 2)
    bg += f'<line x1="360" y1="168" x2="360" y2="222" stroke="#d8c8a0" stroke-width="3"/>' + circle(360, 166, 4, OAK_D)
    # the bundle hangs head down from its string, as the loft shows it
    lavender = holder(7, 360, 260, 100)
    lavender["children"][0]["rotation"] = 180
    scene("s32", scene_svg("s32.svg", bg), [lavender, title("The rafters")])

    # ---- s33: the basket: the sage bundle and the 8-dram weight
    bg = rafters() + floorboards(380)
    bg += f'<ellipse cx="355" cy="360" rx="250" ry="60" fill="#b08d57" stroke="{OAK_D}" stroke-width="4"/>'
    bg += rect(105, 250, 500, 110, "#c29f68", 30, OAK_D, 4) + "".join(
        f'<path d="M{120 + i * 40} 256 V354" stroke="{OAK_D}" stroke-width="2" opacity="0.5"/>' for i in range(12))
    bg += f'<ellipse cx="355" cy="252" rx="250" ry="34" fill="#5a4326" stroke="{OAK_D}" stroke-width="4"/>'
    scene("s33", scene_svg("s33.svg", bg), [holder(8, 280, 230, 100), holder(4, 460, 236, 80), title("The basket")])


def strongbox_underside(w, h):
    """The strongbox lid's inside as it stands raised on its hinges along its bottom edge, leaning back: a riveted
    iron panel narrowing towards its far edge, with two hinge straps."""
    d = w * 0.08
    k = h / 110
    rivets = "".join(circle(x * w / 480, y * k, 4.5 * k, IRON_L, NIGHT, 1.5 * k) for x, y in ((44, 22), (436, 22), (30, 92), (450, 92)))
    straps = "".join(rect(x * w / 480, h - 14 * k, 44 * w / 480, 20 * k, IRON, 4 * k, NIGHT, 1.5 * k) for x in (80, 356))
    return (poly([(0, h), (w, h), (w - d, 0), (d, 0)], IRON_L, OUTLINE, 2.5 * k)
            + poly([(10 * k, h - 8 * k), (w - 10 * k, h - 8 * k), (w - d - 8 * k, 10 * k), (d + 8 * k, 10 * k)], "#262c34")
            + rivets + straps)


def lid_opens(start, end, lid="lid"):
    """A lid hinged along its bottom edge opening: it folds down onto its hinge line, then its inside (`lid`_in)
    rises from that line to stand upright, leaning back."""
    mid = max(start + 1, round(start + (end - start) * 0.5))
    return {lid: [[1, {"scaleY": 1, "alpha": 1}], [start, {"scaleY": 1, "alpha": 1}], [mid, {"scaleY": 0.02, "alpha": 1}],
                  [mid + 1, {"scaleY": 0.02, "alpha": 0}]],
            lid + "_in": [[1, {"scaleY": 0.02, "alpha": 0}], [mid, {"scaleY": 0.02, "alpha": 0}], [mid + 1, {"scaleY": 0.08, "alpha": 1}],
                          [end, {"scaleY": 1, "alpha": 1}]]}


def cellar():
    # ---- s40: the strongbox (lock 3): four number wheels; open, the front-door key
    bg = stone_wall() + rect(0, 400, SCENE_W, 80, "#3a3530")
    bgf = scene_svg("s40.svg", bg)
    box = write("strongbox.svg", svg(480, 300, shadow(rect(0, 0, 480, 300, IRON, 16), 6) + rect(0, 0, 480, 300, "url(#iron)", 16, NIGHT, 3)
                                     + rect(30, 110, 420, 160, "#1d2127", 10)))
    plate = write("strongbox_plate.svg", svg(420, 160, rect(0, 0, 420, 160, "#2b3038", 10, NIGHT, 2)
                                              + "".join(circle(x, y, 4, IRON_L) for x in (14, 406) for y in (14, 146))))
    lid = write("strongbox_lid.svg", svg(480, 110, rect(0, 0, 480, 110, "url(#iron)", 16, NIGHT, 3) + rect(200, 70, 80, 30, IRON_L, 6, NIGHT, 2)))
    lid_in = write("strongbox_lid_in.svg", svg(480, 110, strongbox_underside(480, 110)))
    fade = fade_away(2, 8)
    lock3 = code_lock("E_lock_c3", 115, 90, {"svg": box, "box": [0, 0, 480, 300]}, {"x": 105, "y": 190, "dx": 90, "size": 64}, 20,
                      [world_item(15, 240, 200, 90), {"name": "plate", "x": 30, "y": 110, "art": art(plate, 420, 160)},
                       {"name": "lid", "x": 0, "y": 110, "art": {"svg": lid, "box": [0, -110, 480, 110]}},
                       {"name": "lid_in", "x": 0, "y": 110, "art": {"svg": lid_in, "box": [0, -110, 480, 110]}}],
                      numbers=True, gates=["seen_c3"], reveal=[15], reset=[440, 190], sound="button2",
                      motion=dict(lid_opens(4, 16), **{"plate": [[1, {"alpha": 1, "x": 30}], [6, {"alpha": 1, "x": 30}], [16, {"alpha": 0, "x": 30}],
                                             [17, {"alpha": 0, "x": -3000}]]},
                                  **{f"b{k}": fade for k in range(1, 5)}, reset=fade))
    scene("s40", bgf, [lock3, title("The strongbox")])

    # ---- s41: the cellar cupboard: its hinges rusted fast; oiled, it opens on a flask
    bg = stone_wall() + rect(0, 420, SCENE_W, 60, "#3a3530") + cupboard(180, 40, 350, 380) + rect(196, 56, 318, 348, "#1a140f", 6)
    bg += shelf(196, 250, 318)
    bgf = scene_svg("s41.svg", bg)
    leaf = write("cellar_leaf.svg", svg(318, 348, leaf_door(318, 348) + "".join(
        rect(-4, y, 26, 30, "#8a4a24", 4, NIGHT, 1.5) for y in (40, 280))))
    # the title follows the door: rusted fast until the oil has done its work, open after
    shut, opened = (dict(title(t), name=n, x=-196, y=-56) for n, t in
                    (("shut", "The cellar cupboard: its hinges are rusted fast"), ("opened", "The cellar cupboard, oiled and open")))
    cup = widget("item_board", "rusty", 196, 56, 20, {"item": 16, "reveal": [11], "motion": {
        "shut": [[1, {"alpha": 1}], [8, {"alpha": 1}], [12, {"alpha": 0}]],
        "opened": [[1, {"alpha": 0}], [12, {"alpha": 0}], [18, {"alpha": 1}]],
        "can": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}], [6, {"alpha": 1, "rotation": -30}], [8, {"alpha": 0}]],
        "leaf": [[1, {"scaleX": 1}], [8, {"scaleX": 1}], [19, {"scaleX": 0.1}]]}},
        {"rect": [0, 0, 318, 348], "fill": "#00000000"},
        [world_item(11, 160, 150, 90), {"name": "leaf", "art": art(leaf, 318, 348)},
         {"name": "can", "x": 30, "y": 70, "art": item_art(16, 70)}, shut, opened])
    scene("s41", bgf, [cup])


def windows():
    # ---- s44: Mistress Hollin's letter, opened
    bg = rect(0, 0, SCENE_W, 480, NIGHT, extra='opacity="0.75"') + card(90, 40, 530, 400, CREAM)
    lines = ["My dear apprentice,", "", "I have gone to the coast and locked you in,", "for you must earn the door key.",
             "It waits in the cellar strongbox. Its number", "shows only on my card, under revealing water:",
             "three herbs of the loft, a flame and a flask", "in the still, as the recipe says.",
             "", "Mind the scales, and weigh true."]
    for i, ln in enumerate(lines):
        bg += text(ln, 120, 86 + i * 30, 18, INK, "bold" if i == 0 else "normal", "start")
    bg += text("M. Hollin", 580, 392, 18, INK, "bold", "end")
    scene("s44", scene_svg("s44.svg", bg), [title("The letter on the counter")])

    # ---- s45: the blank card: brushed with the revealing water it shows the strongbox's number (clue 3)
    bg = rect(0, 0, SCENE_W, 480, NIGHT, extra='opacity="0.75"') + card(130, 80, 450, 300, CREAM)
    bgf = scene_svg("s45.svg", bg)
    code = write("card_code.svg", svg(420, 200, text("strongbox", 210, 40, 22, TEAL_E, "normal")
                                      + code_row(face_code("E_lock_c3"), 40, 70, 72, 20, numbers=True, ink=TEAL_E)))
    wet = write("card_wet.svg", svg(440, 290, rect(0, 0, 440, 290, TEAL_L, 12, extra='opacity="0.35"')))
    board = widget("item_board", "blank_card", 135, 85, 24, {"item": 12, "sets": [3], "motion": {
        "wet": [[1, {"alpha": 0}], [2, {"alpha": 0.9}], [12, {"alpha": 0.4}], [20, {"alpha": 0}]],
        "code": [[1, {"alpha": 0}], [8, {"alpha": 0}], [22, {"alpha": 1}]],
        "flask": [[1, {"alpha": 0}], [2, {"alpha": 1, "rotation": 0}], [6, {"alpha": 1, "rotation": 60}], [10, {"alpha": 0}]]}},
        {"rect": [0, 0, 440, 290], "fill": "#00000000"},
        [{"name": "wet", "art": art(wet, 440, 290)}, {"name": "code", "x": 10, "y": 40, "art": art(code, 420, 200)},
         {"name": "flask", "x": 340, "y": 60, "art": item_art(12, 70)}])
    scene("s45", bgf, [board, title("Mistress Hollin's card")])


HINTS = [
    ("s1", "The shop counter", [
        "Take Mistress Hollin's letter from the counter top, and tap it in the inventory to read it.",
        "The great jars, the counter drawer, the scales, the window and the front door are worth a close look.",
        "The back room is to the right."]),
    ("s2", "The back room", [
        "The still, the work table, the cupboard, the recipe, the hatch above and the trapdoor below all open up close.",
        "Once the hatch is open, tap its ladder to climb to the loft.",
        "The shop is to the left."]),
    ("s3", "The herb loft", [
        "Look at the drying rack, the herb chest, the rafters and the basket.",
        "The arrow leads back down to the back room."]),
    ("s4", "The cellar", ["The strongbox wants a number; the cupboard's hinges want oil.", "The arrow leads back up."]),
    ("s12", "The counter drawer", [
        "Its plate says: as the great jars stand. Look at the jars on the shop's top shelf.",
        "Each tap turns a button on: leaf, drop, moon, sun; the round arrow sets them back.",
        "Moon, leaf, drop, sun. The drawer gives matches and a blank card."]),
    ("s13", "The great jars", ["Their four symbols, left to right, open the counter drawer.",
                               "The hook pole leaning here reaches the loft hatch in the back room."]),
    ("s14", "The scales", [
        "Drag items from the inventory onto a pan; tap an item in a pan to take it back.",
        "The pouch of poppy seed weighs seven drams: its shelf in the herb cupboard says so.",
        "Put the seed in one pan and brass weights making seven drams in the other: 1, 2 and 4.",
        "The weights lie on the window sill, on the work table and in the herb chest. The drawer below gives the cellar key."]),
    ("s15", "The front door", ["The brass key is in the cellar strongbox.", "Drag the brass key onto the door."]),
    ("s16", "The shop window", ["Take the little brass weight: it belongs with the scales."]),
    ("s17", "The counter top", ["Take the letter and tap it in the inventory to read it."]),
    ("s20", "The still", [
        "The recipe on the wall gives the order: herbs, flame, flask.",
        "Drag the lavender, the sage and the mint into the pot; they come from the loft. The sight glass shows what is in.",
        "Then drag the matches onto the burner, then the empty flask from the cellar onto the still.",
        "The flask fills with revealing water."]),
    ("s21", "The work table", ["Take the 4-dram weight and the oil can."]),
    ("s22", "The trapdoor", ["Its padlock opens with the iron key from the drawer under the scales.",
                             "Then tap the open trapdoor to go down."]),
    ("s23", "The herb cupboard", ["Tap the door to open it and take the pouch of poppy seed.", "Its shelf says it weighs seven drams."]),
    ("s24", "The recipe", ["Herbs into the pot, light the burner, a flask under the spout.",
                           "The water it makes brings out hidden ink on a blank card."]),
    ("s25", "The loft hatch", ["The loft ladder is behind the hatch's panel; an iron ring hangs from it, out of reach.",
                               "Drag the hook pole from the great jars onto the hatch, then tap the ladder to climb."]),
    ("s30", "The drying rack", ["Count the bundles of each herb: their counts open the herb chest.",
                                "Lavender 3, sage 5, mint 2, thyme 4."]),
    ("s31", "The herb chest", [
        "Tap each herb's pad as many times as the drying rack has bundles of that herb; the count shows under the pad.",
        "Lavender 3, sage 5, mint 2, thyme 4; leaving and coming back starts the counts again.",
        "It opens on the mint and the 2-dram weight."]),
    ("s32", "The rafters", ["Take the lavender bundle."]),
    ("s33", "The basket", ["Take the sage bundle and the big brass weight."]),
    ("s40", "The strongbox", [
        "Its number is on the blank card from the counter drawer, in hidden ink.",
        "Brush the card with revealing water from the still: open the card in the inventory and drag the full flask onto it.",
        "5, 2, 8, 6. It opens on the brass front-door key."]),
    ("s41", "The cellar cupboard", ["Drag the oil can from the work table onto the door; it opens on an empty flask."]),
    ("s44", "The letter", ["It tells the whole way: the still makes revealing water, the water shows the strongbox's number on the card."]),
    ("s45", "The blank card", ["Drag the flask of revealing water onto the card.", "The strongbox's number shows: 5, 2, 8, 6."]),
]


# What the column calls each item, and the words the level says when a drop or a tap gets nowhere.
NAMES = {1: "1-dram brass weight", 2: "2-dram brass weight", 3: "4-dram brass weight", 4: "8-dram brass weight",
         5: "Poppy seed, seven drams", 6: "Iron cellar key", 7: "Lavender bundle", 8: "Sage bundle", 9: "Mint bundle",
         10: "Box of matches", 11: "Empty flask", 12: "Flask of revealing water", 13: "Mistress Hollin's card", 14: "Hook pole",
         15: "Brass front-door key", 16: "Oil can", 17: "Mistress Hollin's letter"}
CAPTIONS = {
    "refused": "That is no use here.",
    "things": {
        "scales": {"refused": "Only seed and brass go on the pans."},
        "still": {"refused": "The recipe: herbs, then flame, then flask.",
                  "needs": "The recipe on the wall says what goes in."},
        "trapdoor": {"refused": "The padlock wants its own key.", "needs": "A padlock holds it shut."},
        "hatch": {"refused": "That does not reach the ladder.", "needs": "The ladder is up there: something with a hook?"},
        "rusty": {"refused": "The hinges want oil, not that.", "needs": "The hinges are rusted fast."},
        "fdoor": {"refused": "The lock wants the front-door key.", "needs": "Locked fast: it wants its own key."},
        "jar_moon": {"needs": "The moon jar: dried poppy heads."},
        "jar_leaf": {"needs": "The leaf jar: dried nettle."},
        "jar_drop": {"needs": "The drop jar: rose water."},
        "jar_sun": {"needs": "The sun jar: marigold petals."},
        "rack_lavender": {"needs": "Lavender, hung to dry."},
        "rack_sage": {"needs": "Sage, hung to dry."},
        "rack_mint": {"needs": "Mint, hung to dry."},
        "rack_thyme": {"needs": "Thyme, hung to dry."},
        "cup_bottles": {"needs": "Syrups and oils: none is in the recipe."},
        "tonics": {"needs": "Tonics for sale: none is in the recipe."},
        "barrels": {"needs": "Barrels of vinegar, sealed tight."},
        "cellar_rack": {"needs": "Empty racks, waiting for the autumn."},
        "seedlings": {"needs": "Seedlings, only just sprouting."},
        "seedlings2": {"needs": "Seedlings, only just sprouting."},
        "mortar": {"needs": "A clean mortar: nothing wants grinding."},
        "tinctures": {"needs": "The shop's tinctures: none is in the recipe."},
        "blank_card": {"refused": "Hidden ink wants revealing water.", "needs": "Blank: hidden ink wants revealing water."},
    },
}
assert all(len(v) <= 32 for v in NAMES.values())
assert all(len(t) <= 48 for w in CAPTIONS["things"].values() for t in w.values())


def make():
    for n in range(1, 18):
        item_svg(n)
    item_svg(13, "item13_code.svg", card_code_body())
    level.symbol_files()
    rooms()
    shop()
    back_room()
    loft()
    cellar()
    windows()
    settings = {
        "title": "The apothecary",
        "music": "apothecary",
        "totalObject": 17,
        "items": authoring.column(item_art, 17),
        "groups": authoring.groups(("bull", 7, 9, 3)),
        "looks": {"13": [{"when": ["seen_c3"], "art": dict(item_art(13), svg="art/item13_code.svg")}]},
        "closeUps": authoring.close_ups(sorted(CLOSE_UPS.items())),
        "drops": [
            {"scene": "s14", "items": [1, 5], "target": "scales", "frame": 1},
            authoring.group_drop("s20", "bull", "still", 2),
            authoring.drop("s20", 10, "still", 12),
            authoring.drop("s20", 11, "still", 30),
            authoring.drop("s15", 15, "fdoor"),
            authoring.drop("s22", 6, "trapdoor"),
            authoring.drop("s25", 14, "hatch"),
            authoring.drop("s41", 16, "rusty"),
            authoring.drop("s45", 12, "blank_card"),
        ],
        "clues": authoring.clues(CLUES),
        "names": {str(n): t for n, t in sorted(NAMES.items())},
        "captions": CAPTIONS,
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
