#!/usr/bin/env python3
"""Writes Level F, "The museum after hours": level-6.json, hints-6.json and every picture in art/.

Run python3 make_level.py to write them here (--out DIR writes them elsewhere, --help says how). The art is drawn
here in code on the shared level-authoring module, so that lock buttons and clue pictures share one drawing of
each symbol.

The story: the night volunteer of the little Harrow Museum has stayed too long in the store; the night latch of
the front doors has dropped and the curator has gone home. The latch's wiring sits in the curator's office, whose
key the curator hid in the jaw of the museum's fossil.

Rooms: s1 the entrance hall, s2 the gallery of paintings, s3 the natural-history room, s4 the curator's office.
Zoom scenes:
  s12 the ticket desk (leaflet, torch)      s13 the cloakroom lockers (lock 1)   s14 the founder's sign (lens board)
  s15 the front doors (the finale)          s16 the fuse box                     s17 the office door
  s18 the gallery wall (clue 1)             s19 the crooked painting             s20 the guard's bench (screwdriver)
  s21 the statue's plinth (a bone)          s23 the fossil (the bones' group)    s24 the bird case (lock 2)
  s25 the mineral cabinet                   s26 the butterfly drawer (lock 3)    s27 the dark dig pit (torch)
  s28 the curator's desk (drawer)           s29 the safe (dial, lock 4)          s30 the bookshelf (clue 5, box)
  s31 the night-latch panel (cover, the tile board)
Inner windows, opened from the inventory: s44 the leaflet (clue 2), s45 the notebook (clue 3), s46 the wooden box.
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
                       fade_away, gates, item_art, label_text, lamp_glow, linear, pic, poly, raised, rect, shadow,
                       sym_at, text, world_item, zoom, lens, hinged, swing)  # noqa: E402

# The museum at night: indigo walls, moonlit marble, oak, crimson rope and velvet, beside the house colours.
WALL, WALL_L, WALL_D = "#2e3262", "#3a3f78", "#22254a"
MARBLE, MARBLE_L, MARBLE_D = "#c9c3d6", "#e4e0ec", "#8e89a3"
OAK, OAK_L, OAK_D = "#6b4a2e", "#8a6440", "#45301d"
VELVET, VELVET_D = "#8c2a3c", "#5e1a28"
BONE, BONE_E = "#efe3c4", "#b9a577"
MOON = "#dfe8ff"
SKY = "#1a1f3f"
FDEFS = (linear("oak", [(0, OAK_L), (1, OAK_D)]) + linear("marble", [(0, MARBLE_L), (1, MARBLE_D)])
         + linear("night", [(0, "#0d1030"), (1, "#33407a")]) + linear("velvet", [(0, VELVET), (1, VELVET_D)])
         + linear("glass", [(0, "#ffffff"), (1, "#9fb4e8")], 1, 1)
         + linear("steel", [(0, "#d3d8e0"), (1, "#7d8593")]))

# ---------------------------------------------------------------- lock faces and clue codes

FACES = {
    "F_lock_c1": ["sun", "moon", "star", "leaf", "fish", "wave"],
    "F_lock_c3": ["circle", "triangle", "square", "diamond", "star", "cross"],
    "F_lock_c4": [str(n) for n in range(10)],
}
TARGETS = {
    "F_lock_c1": [2, 5, 1, 4],      # moon, fish, sun, leaf: the gallery's four plaques, left to right
    "F_lock_c3": [4, 5, 1, 2],      # diamond, star, circle, triangle: the specimen card on the bookshelf
    "F_lock_c4": [2, 9, 9, 8],      # 1 8 8 7: the year on the founder's sign
}
BIRDS = ["owl", "heron", "kingfisher", "swallow"]
BIRD_COUNT = [2, 4, 1, 3]           # the leaflet's bird count, and the taps of the bird case's pads
# The night-latch panel: five tiles by four, the wire from the battery (left) to the latch (right).
TILES = "LLILI" "ILTIL" "LILLI" "TLI.L"
TURNS = [2, 3, 2, 0, 0,
         0, 1, 1, 1, 2,
         3, 0, 1, 2, 0,
         1, 2, 0, 0, 3]

LABELS = {"s1": 16, "s2": 17, "s3": 18, "s4": 19, "s12": 20, "s13": 21, "s14": 22, "s15": 23, "s16": 24, "s17": 25,
          "s18": 27, "s19": 28, "s20": 31, "s21": 34, "s23": 35, "s24": 36, "s25": 37, "s26": 38, "s27": 39,
          "s28": 40, "s29": 41, "s30": 42, "s31": 43, "s44": 79, "s45": 80, "s46": 81}
CLUES = {17: [1], 27: [1], 79: [2], 80: [3], 42: [5]}  # the gallery shows its plaques readably, as its wall does
CLOSE_UPS = {1: "s44", 11: "s45", 12: "s46"}
BONES = [6, 7, 8, 9]

level = authoring.Level("F", 6, LABELS, FACES, TARGETS, FDEFS)
svg, write, scene_svg, scene = level.svg, level.write, level.scene_svg, level.scene
code_lock, holder, face_code, opened_view = level.code_lock, level.holder, level.face_code, level.opened_view


# ---------------------------------------------------------------- scene pieces


def wall(y0=0, y1=480, x0=0, x1=SCENE_W):
    """Indigo wall with tall pale panels and a picture rail."""
    out = rect(x0, y0, x1 - x0, y1 - y0, WALL)
    for x in range(x0 + 30, x1 - 60, 140):
        out += rect(x, y0 + 40, 110, y1 - y0 - 70, WALL_L, 6, extra='opacity="0.35"')
    return out + rect(x0, y0 + 16, x1 - x0, 6, WALL_D)


def floor(y=380, x1=SCENE_W):
    """Marble floor in a checker of pale and grey squares, seen in perspective."""
    out = rect(0, y, x1, 480 - y, "url(#marble)")
    rows = [y, y + 22, y + 48, y + 80, 480]
    for r in range(len(rows) - 1):
        n = 10
        for i in range(-2, n + 2):
            if (i + r) % 2:
                continue
            def px(k, yy):
                return 355 + (k * x1 / n - 355) * (0.7 + 0.6 * (yy - y) / (480 - y))
            y0, y1 = rows[r], rows[r + 1]
            out += poly([(px(i, y0), y0), (px(i + 1, y0), y0), (px(i + 1, y1), y1), (px(i, y1), y1)], MARBLE_D)
    return out + rect(0, y - 8, x1, 10, OAK_D)


def room_wall(floor_y=380):
    return wall(0, floor_y) + floor(floor_y)


def scenery(body, op=0.6):
    """Things that are only part of the room, drawn faint so that they do not look like something to tap."""
    return f'<g opacity="{op}">{body}</g>'


def moon_window(x, y, w, h):
    """A tall arched window on the night sky, a moon and stars in it."""
    clip = f"mw{x}_{y}"
    arch = f'M{x} {y + h} V{y + w / 2} A{w / 2} {w / 2} 0 0 1 {x + w} {y + w / 2} V{y + h} Z'
    inner = rect(x, y, w, h, "url(#night)") + circle(x + w * 0.68, y + w * 0.5, w * 0.16, MOON)
    inner += "".join(circle(x + w * fx, y + h * fy, 1.6, WHITE) for fx, fy in ((0.2, 0.3), (0.4, 0.5), (0.3, 0.75), (0.8, 0.7)))
    out = f'<clipPath id="{clip}"><path d="{arch}"/></clipPath><g clip-path="url(#{clip})">{inner}</g>'
    out += f'<path d="{arch}" fill="none" stroke="{OAK_D}" stroke-width="8"/>'
    out += f'<line x1="{x + w / 2}" y1="{y + 6}" x2="{x + w / 2}" y2="{y + h}" stroke="{OAK_D}" stroke-width="5"/>'
    out += f'<line x1="{x}" y1="{y + h * 0.55}" x2="{x + w}" y2="{y + h * 0.55}" stroke="{OAK_D}" stroke-width="5"/>'
    return out + f'<path d="{arch}" fill="url(#glass)" opacity="0.08"/>'


def rope_post(x, y):
    return (shadow(rect(x - 6, y, 12, 70, AMBER, 4), 3) + rect(x - 6, y, 12, 70, "url(#brass)", 4, AMBER_E, 1.5)
            + circle(x, y, 9, "url(#brass)", AMBER_E, 1.5) + rect(x - 16, y + 66, 32, 8, "url(#brass)", 3, AMBER_E, 1.5))


def rope(x0, x1, y):
    return (f'<path d="M{x0} {y} Q{(x0 + x1) / 2} {y + 34} {x1} {y}" fill="none" stroke="{VELVET_D}" stroke-width="9" '
            f'stroke-linecap="round"/><path d="M{x0} {y} Q{(x0 + x1) / 2} {y + 34} {x1} {y}" fill="none" '
            f'stroke="{VELVET}" stroke-width="6" stroke-linecap="round"/>')


def desk(x, y, w, h, panels=True):
    """An oak counter, with panels on its front when `panels`."""
    out = shadow(rect(x, y, w, h, OAK, 8), 6) + rect(x, y + 14, w, h - 14, "url(#oak)", 6, OUTLINE, 2)
    for i in range(3 if panels else 0):
        out += rect(x + 14 + i * (w - 28) / 3, y + 28, (w - 28) / 3 - 10, h - 40, "none", 5, OAK_D, 3)
    return out + rect(x - 8, y, w + 16, 18, OAK_L, 6, OUTLINE, 2)


def lockers(x, y, w, h, n=3):
    """A row of green-grey steel cloakroom lockers, the middle one with a symbol dial plate."""
    out = shadow(rect(x, y, w, h, IRON, 6), 6)
    cw = w / n
    for i in range(n):
        lx = x + i * cw
        out += rect(lx, y, cw, h, "#4d6a66", 4, NIGHT, 2)
        out += "".join(rect(lx + 12, y + 14 + k * 9, cw - 24, 4, "#2f4643", 2) for k in range(4))
        out += rect(lx + cw - 18, y + h / 2 - 14, 6, 28, IRON_L, 3)
        out += text(str(i + 1), lx + cw / 2, y + h - 16, 18, "#c7d6d2")
    return out


def painting(x, y, w, h, subject, plaque=None, crooked=0):
    """A gilt-framed painting of `subject`; `plaque` is the symbol on its little brass plate below."""
    g = f'<g transform="rotate({crooked} {x + w / 2} {y + h / 2})">' if crooked else "<g>"
    out = g + shadow(rect(x, y, w, h, RIM, 4), 5) + rect(x, y, w, h, "url(#brass)", 4, RIM_D, 3)
    ix, iy, iw, ih = x + w * 0.1, y + h * 0.1, w * 0.8, h * 0.8
    clip = f"pt{x:.0f}_{y:.0f}"
    out += f'<clipPath id="{clip}"><rect x="{ix:.1f}" y="{iy:.1f}" width="{iw:.1f}" height="{ih:.1f}"/></clipPath>'
    out += f'<g clip-path="url(#{clip})">{subject_art(subject, ix, iy, iw, ih)}</g></g>'
    if plaque:
        pw = max(34, w * 0.36)
        out += rect(x + w / 2 - pw / 2, y + h + 8, pw, 30, "url(#brass)", 4, AMBER_E, 1.5)
        out += sym_at(plaque, x + w / 2, y + h + 23, 24, INK)
    return out


def subject_art(subject, x, y, w, h):
    """The picture inside a frame: a harbour by moonlight, a still life with a fish, a sunrise field, a forest."""
    if subject == "harbour":
        return (rect(x, y, w, h, "#1c2656") + circle(x + w * 0.7, y + h * 0.28, w * 0.12, MOON)
                + rect(x, y + h * 0.62, w, h * 0.38, "#23407a")
                + poly([(x + w * 0.2, y + h * 0.7), (x + w * 0.5, y + h * 0.7), (x + w * 0.45, y + h * 0.8), (x + w * 0.25, y + h * 0.8)], OAK)
                + rect(x + w * 0.34, y + h * 0.4, 3, h * 0.3, OAK_D)
                + poly([(x + w * 0.35, y + h * 0.42), (x + w * 0.48, y + h * 0.66), (x + w * 0.35, y + h * 0.66)], CREAM))
    if subject == "fish":
        return (rect(x, y, w, h, "#5a3b3b") + rect(x, y + h * 0.66, w, h * 0.34, OAK)
                + f'<ellipse cx="{x + w * 0.5}" cy="{y + h * 0.7}" rx="{w * 0.38}" ry="{h * 0.1}" fill="{CREAM_S}"/>'
                + sym_at("fish", x + w * 0.5, y + h * 0.62, w * 0.5, TEAL_L)
                + circle(x + w * 0.8, y + h * 0.5, w * 0.08, CORAL) + circle(x + w * 0.2, y + h * 0.52, w * 0.07, AMBER))
    if subject == "sunrise":
        return (rect(x, y, w, h, "#f3c27a") + circle(x + w * 0.5, y + h * 0.55, w * 0.2, "#f7e08a")
                + rect(x, y + h * 0.6, w, h * 0.4, "#7a9a4c")
                + "".join(f'<path d="M{x} {y + h * (0.7 + 0.1 * k)} Q{x + w / 2} {y + h * (0.62 + 0.1 * k)} {x + w} {y + h * (0.7 + 0.1 * k)}" '
                          f'stroke="#5a7a36" stroke-width="3" fill="none"/>' for k in range(3)))
    if subject == "forest":
        return (rect(x, y, w, h, "#34506a") + rect(x, y + h * 0.75, w, h * 0.25, "#2c4a2a")
                + "".join(sym_at("pine", x + w * f, y + h * 0.6, w * 0.34, "#3f6e3a") for f in (0.2, 0.5, 0.8))
                + sym_at("leaf", x + w * 0.5, y + h * 0.86, w * 0.16, AMBER_L))
    if subject == "portrait":
        return (rect(x, y, w, h, "#3d2f4a") + circle(x + w / 2, y + h * 0.38, w * 0.2, "#e0b894")
                + f'<path d="M{x + w * 0.15} {y + h} C{x + w * 0.2} {y + h * 0.6} {x + w * 0.8} {y + h * 0.6} {x + w * 0.85} {y + h} Z" fill="{VELVET}"/>'
                + rect(x + w * 0.3, y + h * 0.16, w * 0.4, h * 0.1, "#3b2a20", 6))
    raise ValueError(subject)


GALLERY = [("harbour", "moon"), ("fish", "fish"), ("sunrise", "sun"), ("forest", "leaf")]


def bird(kind, cx, cy, s):
    """A stuffed bird on a twig, `s` times a 60 unit drawing."""
    k = s / 60

    def p(x, y):
        return (cx + x * k, cy + y * k)
    twig = f'<path d="M{cx - 26 * k} {cy + 22 * k} H{cx + 26 * k}" stroke="{OAK_D}" stroke-width="{4 * k}" stroke-linecap="round"/>'
    if kind == "owl":
        return (twig + f'<ellipse cx="{cx}" cy="{cy}" rx="{16 * k}" ry="{22 * k}" fill="#8a6440"/>'
                + poly([p(-14, -14), p(-10, -28), p(-4, -18)], "#8a6440") + poly([p(14, -14), p(10, -28), p(4, -18)], "#8a6440")
                + circle(cx - 6 * k, cy - 8 * k, 5 * k, AMBER_L) + circle(cx + 6 * k, cy - 8 * k, 5 * k, AMBER_L)
                + circle(cx - 6 * k, cy - 8 * k, 2 * k, NIGHT) + circle(cx + 6 * k, cy - 8 * k, 2 * k, NIGHT)
                + poly([p(-3, -2), p(3, -2), p(0, 4)], AMBER_E))
    if kind == "heron":
        return (twig + f'<ellipse cx="{cx + 4 * k}" cy="{cy + 4 * k}" rx="{18 * k}" ry="{10 * k}" fill="#a9b2c4"/>'
                + f'<path d="M{cx - 8 * k} {cy} Q{cx - 16 * k} {cy - 20 * k} {cx - 6 * k} {cy - 28 * k}" stroke="#a9b2c4" stroke-width="{5 * k}" fill="none"/>'
                + circle(cx - 6 * k, cy - 28 * k, 5 * k, "#c9d0dc") + poly([p(-4, -30), p(16, -27), p(-4, -25)], AMBER)
                + f'<path d="M{cx + 2 * k} {cy + 12 * k} V{cy + 22 * k} M{cx + 10 * k} {cy + 12 * k} V{cy + 22 * k}" stroke="{AMBER_E}" stroke-width="{2 * k}"/>')
    if kind == "kingfisher":
        return (twig + f'<ellipse cx="{cx}" cy="{cy + 4 * k}" rx="{15 * k}" ry="{12 * k}" fill="{CORAL}"/>'
                + f'<ellipse cx="{cx + 4 * k}" cy="{cy - 2 * k}" rx="{15 * k}" ry="{9 * k}" fill="#2a7fc2"/>'
                + circle(cx - 10 * k, cy - 8 * k, 8 * k, "#2a7fc2") + poly([p(-16, -10), p(-34, -6), p(-16, -5)], NIGHT)
                + circle(cx - 11 * k, cy - 9 * k, 2 * k, WHITE))
    if kind == "swallow":
        return (twig + f'<ellipse cx="{cx}" cy="{cy}" rx="{14 * k}" ry="{10 * k}" fill="#23306b"/>'
                + poly([p(8, 2), p(30, 16), p(18, 4), p(30, 6)], "#23306b") + circle(cx - 12 * k, cy - 6 * k, 7 * k, "#23306b")
                + f'<ellipse cx="{cx - 4 * k}" cy="{cy + 4 * k}" rx="{8 * k}" ry="{5 * k}" fill="{CREAM}"/>'
                + circle(cx - 17 * k, cy - 6 * k, 3 * k, CORAL) + poly([p(-19, -8), p(-26, -6), p(-19, -4)], NIGHT))
    raise ValueError(kind)


def skeleton(x, y, s=1.0):
    """The museum's fossil, a small long-necked dinosaur (its loose bones' outlines are `outlines`)."""
    def P(px, py):
        return f"{x + px * s:.1f} {y + py * s:.1f}"
    base = f'stroke="{BONE}" stroke-linecap="round" fill="none"'
    st = f'{base} stroke-width="{7 * s:.1f}"'
    out = f'<path d="M{P(0, 150)} Q{P(60, 90)} {P(150, 110)} T{P(300, 120)} Q{P(360, 60)} {P(390, 20)}" {st}/>'
    for i in range(9):  # ribs
        rx = 110 + i * 18
        out += f'<path d="M{P(rx, 112)} q{-6 * s:.1f} {40 * s:.1f} {4 * s:.1f} {70 * s:.1f}" {base} stroke-width="{4 * s:.1f}"/>'
    for lx in (130, 250):  # legs
        out += f'<path d="M{P(lx, 116)} L{P(lx - 12, 200)}" {st}/>'
    out += f'<path d="M{P(0, 150)} Q{P(-40, 180)} {P(-70, 170)}" {st}/>'
    return out


def bone_outline(w, h, s):
    """The dashed outline where a loose bone goes, in a box of its own size."""
    dash = f'stroke="{BONE_E}" stroke-width="{2.5 * s:.1f}" stroke-dasharray="{6 * s:.1f} {5 * s:.1f}" fill="none"'
    return f'<rect x="{1.5 * s:.1f}" y="{1.5 * s:.1f}" width="{w * s - 3 * s:.1f}" height="{h * s - 3 * s:.1f}" rx="{8 * s:.1f}" {dash}/>'


def outlines(prefix, x, y, s):
    """Each bone's dashed outline on the fossil drawn at (x, y) and scale s, shown until that bone is placed."""
    out = []
    for n, (px, py, w, h) in BONE_PLACES.items():
        art = write(f"{prefix}_outline{n}.svg", svg(w * s, h * s, bone_outline(w, h, s)))
        out.append({"kind": "still_board", "name": f"{prefix}_outline{n}", "x": round(x + (px - w / 2) * s, 1),
                    "y": round(y + (py - h / 2) * s, 1), "frames": 2, "labels": {"end": 2},
                    "settings": {"symbol": f"F_{prefix}_outline{n}", "done": [f"h{n}"]},
                    "children": [{"name": "dash", "from": 1, "to": 1, "art": {"svg": art, "box": [0, 0, w * s, h * s]}}]})
    return out


def placed_art(n, size):
    """A loose bone as it lies on the fossil: the leg bones upright, carrying on the line of the legs."""
    if n not in (8, 9):
        return item_art(n, size)
    name = f"leg{n}_placed.svg"
    write(name, svg(60, 60, bone_shape(30, 30, 50, 98, 10)))
    return {"svg": f"art/{name}", "box": [-size / 2, -size / 2, size, size]}


# Where each loose bone goes on the fossil (in the fossil's own units): its centre and the size of its outline.
BONE_PLACES = {6: (405, 14, 70, 44), 7: (-84, 176, 60, 36), 8: (242, 236, 40, 74), 9: (122, 236, 40, 74)}


def placed_over(backdrop, n, cx, cy, w, h, size):
    """A bone placed on the close-up's fossil, at (cx, cy): the backdrop under its outline drawn again first, so that
    the dashed outline goes as the bone goes in, then the bone."""
    x0, y0 = cx - size / 2, cy - size / 2
    clip = f"under{n}"
    under = (f'<clipPath id="{clip}"><rect x="{cx - w / 2 - 3:.1f}" y="{cy - h / 2 - 3:.1f}" width="{w + 6}" height="{h + 6}"/></clipPath>'
             f'<g transform="translate({-x0:.1f} {-y0:.1f})"><g clip-path="url(#{clip})">{backdrop}{authoring.vignette()}</g></g>')
    body = item_body(n) if n not in (8, 9) else bone_shape(30, 30, 50, 98, 10)
    k = size / 60
    name = write(f"fossil_placed{n}.svg", svg(size, size, under + f'<g transform="scale({k:.3f})">{shadow(body, 2, 0.4)}{body}</g>'))
    return {"svg": name, "box": [-size / 2, -size / 2, size, size]}


def cabinet(x, y, w, h, glass=True, shelves=None):
    """A glass-fronted oak case; `shelves` are its shelves' heights from its top (default: two, a third apart)."""
    out = shadow(rect(x, y, w, h, OAK, 6), 6) + rect(x, y, w, h, "url(#oak)", 6, OUTLINE, 2)
    out += rect(x + 12, y + 12, w - 24, h - 24, "#1b1d36", 4)
    for sy in shelves if shelves is not None else [12 + k * (h - 24) / 3 - 4 for k in (1, 2)]:
        out += rect(x + 12, y + sy, w - 24, 6, OAK_L, 2)
    if glass:
        out += rect(x + 12, y + 12, w - 24, h - 24, "url(#glass)", 4, extra='opacity="0.16"')
    return out


def crystal(cx, cy, s, fill):
    return poly([(cx, cy - 20 * s), (cx + 9 * s, cy - 4 * s), (cx + 6 * s, cy + 14 * s), (cx - 6 * s, cy + 14 * s), (cx - 9 * s, cy - 4 * s)], fill, WHITE, 1)


def safe_box(x, y, w, h):
    out = shadow(rect(x, y, w, h, IRON, 10), 6) + rect(x, y, w, h, "url(#iron)", 10, NIGHT, 3)
    out += rect(x + 16, y + 16, w - 32, h - 32, "none", 8, IRON_L, 3)
    return out + rect(x + w - 34, y + h / 2 - 30, 10, 60, "url(#steel)", 4, NIGHT, 1.5)


def bookshelf(x, y, w, h, rows=3):
    return authoring.bookshelf(x, y, w, h, rows, OAK_L, OAK_D)


def front_doors(x, y, w, h):
    """Tall oak double doors with fan light and a night-latch box in the middle."""
    out = rect(x - 14, y - 14, w + 28, h + 14, OAK_D, 10) + rect(x, y, w, h, "url(#oak)", 6, OUTLINE, 2)
    out += f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{OUTLINE}" stroke-width="3"/>'
    for side in (0, 1):
        px = x + side * w / 2
        out += rect(px + w * 0.08, y + h * 0.06, w * 0.34, h * 0.36, "url(#night)", 6, OAK_D, 4)
        out += rect(px + w * 0.08, y + h * 0.52, w * 0.34, h * 0.4, "none", 6, OAK_D, 4)
    out += rect(x + w / 2 - w * 0.12, y + h * 0.44, w * 0.24, h * 0.11, "url(#steel)", 5, NIGHT, 2)
    # its card slot, and the red lamp at its corner, as the close-up s15 shows them
    out += rect(x + w / 2 - w * 0.08, y + h * 0.49, w * 0.16, max(2.0, h * 0.01), NIGHT, 1)
    return out + circle(x + w / 2 + w * 0.085, y + h * 0.465, w * 0.018, CORAL)


def office_door(x, y, w, h):
    out = rect(x - 10, y - 10, w + 20, h + 10, OAK_D, 8) + rect(x, y, w, h, "url(#oak)", 6, OUTLINE, 2)
    out += rect(x + w * 0.14, y + h * 0.08, w * 0.72, h * 0.36, "#1b1d36", 4, OAK_D, 3)
    out += text("CURATOR", x + w / 2, y + h * 0.28, w * 0.14, AMBER_L)
    out += rect(x + w * 0.14, y + h * 0.52, w * 0.72, h * 0.4, "none", 4, OAK_D, 3)
    return out + circle(x + w * 0.82, y + h * 0.56, w * 0.05, "url(#brass)", AMBER_E, 1.5)


def fuse_box(x, y, w, h):
    """The fuse box: its FUSES label, the lamp of the night latch's circuit at the top right (unlit), and three
    sockets, the middle one (the night latch's) empty."""
    out = shadow(rect(x, y, w, h, IRON, 6), 4) + rect(x, y, w, h, "url(#steel)", 6, NIGHT, 2)
    out += rect(x + w * 0.08, y + h * 0.08, w * 0.62, h * 0.18, "#fdf6b0", 3, NIGHT, 1)
    out += text("FUSES", x + w * 0.39, y + h * 0.215, h * 0.11, NIGHT)
    lx, ly, lr = fuse_lamp_at(x, y, w, h)
    out += circle(lx, ly, lr * 1.2, IRON, NIGHT, 1) + circle(lx, ly, lr, "#3a2a2e", NIGHT, 1)
    for i in range(3):
        sx, sy, sw, sh = x + w * (0.15 + i * 0.26), y + h * 0.38, w * 0.18, h * 0.44
        out += rect(sx, sy, sw, sh, "#2a2f38", 4, NIGHT, 1.5)
        if i != 1:  # the outer two hold their fuses; the middle one, the night latch's, is missing
            out += (rect(sx + sw * 0.22, sy + sh * 0.14, sw * 0.56, sh * 0.72, "url(#glass)", 3, NIGHT, 1)
                    + rect(sx + sw * 0.16, sy + sh * 0.06, sw * 0.68, sh * 0.16, "url(#brass)", 2, AMBER_E, 1)
                    + rect(sx + sw * 0.16, sy + sh * 0.78, sw * 0.68, sh * 0.16, "url(#brass)", 2, AMBER_E, 1))
    return out


def fuse_lamp_at(x, y, w, h):
    """Where the fuse box's lamp sits: its centre and radius."""
    return x + w * 0.85, y + h * 0.17, w * 0.065


def mini(body, x0, y0, k, X, Y):
    """A close-up's drawing set into a room view: the close-up's point (x0, y0) at the room's (X, Y), k times as
    large, so that the room shows what its close-up holds, where it holds it."""
    return f'<g transform="translate({X:.1f} {Y:.1f}) scale({k}) translate({-x0:.1f} {-y0:.1f})">{body}</g>'


def vig_at(x, y):
    """The scene's vignette as it lies over a room view placed at (x, y), for views that cover the picture."""
    return f'<g transform="translate({-x} {-y})">{authoring.vignette()}</g>'


def escutcheon(cx, cy):
    return (shadow(f'<ellipse cx="{cx}" cy="{cy}" rx="14" ry="22"/>', 3)
            + f'<ellipse cx="{cx}" cy="{cy}" rx="14" ry="22" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="2"/>'
            + circle(cx, cy - 5, 5, NIGHT) + poly([(cx - 3, cy - 3), (cx + 3, cy - 3), (cx + 5, cy + 11), (cx - 5, cy + 11)], NIGHT))


def latch_panel(x, y, w, h):
    out = shadow(rect(x, y, w, h, IRON, 8), 5) + rect(x, y, w, h, "url(#steel)", 8, NIGHT, 2)
    return out + rect(x + 10, y + 10, w - 20, h - 20, "#22263c", 6)


def dig_pit(x, y, w, h, lit):
    out = f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w / 2}" ry="{h / 2}" fill="#c9a66b" stroke="{OAK_D}" stroke-width="6"/>'
    out += f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w / 2 - 20}" ry="{h / 2 - 14}" fill="#b48f55"/>'
    out += "".join(circle(x + w * fx, y + h * fy, w * 0.024, "#8f6f3c") for fx, fy in ((0.2, 0.5), (0.35, 0.7), (0.7, 0.35), (0.8, 0.6), (0.55, 0.8)))
    if not lit:
        out += f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w / 2 + 6}" ry="{h / 2 + 6}" fill="{NIGHT}" opacity="0.86"/>'
    return out


# ---------------------------------------------------------------- items (drawn in a 60 x 60 box)

def bone_shape(cx, cy, length, angle, w=9):
    return (f'<g transform="rotate({angle} {cx} {cy})">' + rect(cx - length / 2, cy - w / 2, length, w, BONE, w / 2, BONE_E, 1.5)
            + "".join(circle(cx + sx * length / 2, cy + sy * w * 0.55, w * 0.62, BONE, BONE_E, 1.5) for sx in (-1, 1) for sy in (-1, 1))
            + rect(cx - length / 2, cy - w / 2 + 1.5, length, w - 3, BONE) + "</g>")


def item_body(n):
    if n == 1:  # the museum leaflet, folded in three
        return (poly([(8, 12), (26, 8), (26, 52), (8, 56)], CREAM_S, OUTLINE, 1.5) + poly([(26, 8), (44, 12), (44, 56), (26, 52)], CREAM, OUTLINE, 1.5)
                + poly([(44, 12), (56, 8), (56, 52), (44, 56)], CREAM_S, OUTLINE, 1.5) + bird("owl", 35, 30, 22)
                + rect(12, 20, 10, 3, INK, 1) + rect(12, 28, 10, 3, INK, 1))
    if n == 2:  # torch
        return (f'<g transform="rotate(-30 30 30)">' + rect(12, 24, 30, 14, CORAL, 5, CORAL_E, 1.5)
                + poly([(42, 22), (52, 16), (52, 46), (42, 40)], "url(#steel)", NIGHT) + rect(20, 28, 8, 6, AMBER_L, 2) + "</g>")
    if n == 3:  # small brass key
        return (circle(18, 30, 10, "none", AMBER_E, 5) + circle(18, 30, 10, "none", AMBER_L, 3) + rect(27, 27, 26, 6, "url(#brass)", 2, AMBER_E, 1)
                + rect(44, 33, 4, 8, AMBER, 1) + rect(50, 33, 3, 6, AMBER, 1))
    if n == 4:  # screwdriver
        return (f'<g transform="rotate(-40 30 30)">' + rect(6, 24, 22, 12, TEAL, 5, TEAL_E, 1.5) + rect(28, 28, 24, 4, "url(#steel)", 1)
                + rect(52, 27, 4, 6, IRON_L, 1) + "</g>")
    if n == 5:  # a glass cartridge fuse with brass caps
        return (f'<g transform="rotate(-30 30 30)">' + rect(16, 22, 28, 16, "url(#glass)", 4, NIGHT, 1.5)
                + rect(10, 20, 10, 20, "url(#brass)", 3, AMBER_E, 1.5) + rect(40, 20, 10, 20, "url(#brass)", 3, AMBER_E, 1.5)
                + f'<path d="M20 30 H40" stroke="{IRON}" stroke-width="2"/>' + "</g>")
    if n == 6:  # skull
        return (f'<path d="M8 34 C8 16 24 10 36 12 C48 14 54 22 54 30 L46 32 L46 40 L34 44 L20 44 Z" fill="{BONE}" stroke="{BONE_E}" stroke-width="2"/>'
                + circle(38, 24, 5, OAK_D) + f'<path d="M22 40 l3 -5 l3 5 l3 -5 l3 5" stroke="{BONE_E}" stroke-width="2" fill="none"/>')
    if n == 7:  # tail bone: a chain of small vertebrae
        return "".join(circle(10 + i * 9, 40 - i * 4, 6 - i * 0.6, BONE, BONE_E, 1.5) for i in range(5))
    if n in (8, 9):
        return bone_shape(30, 30, 34, -50 if n == 8 else -35)
    if n == 10:  # office key: large iron key with a label
        return (circle(16, 22, 10, "none", "#aeb6c4", 5) + rect(24, 19, 28, 6, "url(#steel)", 2, NIGHT, 1)
                + rect(44, 25, 4, 9, "#aeb6c4", 1) + rect(36, 25, 4, 6, "#aeb6c4", 1)
                + rect(4, 36, 42, 18, CREAM, 3, OUTLINE, 1.2) + text("OFFICE", 25, 49, 10, INK))
    if n == 11:  # notebook
        return (rect(12, 8, 36, 46, VELVET, 4, VELVET_D, 1.5) + rect(16, 12, 28, 38, "none", 2, AMBER_L, 1)
                + rect(44, 28, 8, 6, AMBER, 2) + text("C.H.", 30, 36, 9, AMBER_L))
    if n == 12:  # wooden box
        return (rect(8, 22, 44, 28, "url(#oak)", 4, OUTLINE, 1.5) + rect(6, 16, 48, 10, OAK_L, 3, OUTLINE, 1.5)
                + rect(26, 24, 8, 8, "url(#brass)", 2, AMBER_E, 1))
    if n == 13:  # safe dial
        return (circle(30, 30, 20, "url(#steel)", NIGHT, 2) + circle(30, 30, 13, IRON, NIGHT, 1.5)
                + "".join(f'<line x1="{30 + 16 * math.cos(a):.1f}" y1="{30 + 16 * math.sin(a):.1f}" '
                          f'x2="{30 + 20 * math.cos(a):.1f}" y2="{30 + 20 * math.sin(a):.1f}" stroke="{NIGHT}" stroke-width="1.5"/>'
                          for a in [k * math.pi / 5 for k in range(10)]) + rect(27, 14, 6, 8, CORAL, 1))
    if n == 14:  # lens
        return (rect(36, 36, 18, 7, OAK, 3, OUTLINE, 1, 'transform="rotate(45 45 40)"') + circle(26, 26, 16, "url(#glass)", AMBER_E, 5)
                + f'<path d="M18 20 A10 10 0 0 1 28 14" stroke="{WHITE}" stroke-width="3" fill="none"/>')
    if n == 15:  # panel key: a small flat steel key with a red tag
        return (rect(8, 20, 18, 20, CORAL, 4, CORAL_E, 1.5) + circle(17, 30, 3, WHITE) + rect(26, 26, 24, 8, "url(#steel)", 2, NIGHT, 1)
                + rect(42, 34, 4, 6, IRON_L, 1) + rect(34, 34, 4, 4, IRON_L, 1))
    if n == 16:  # key card
        return (rect(8, 14, 44, 30, TEAL, 5, TEAL_E, 1.5) + rect(8, 20, 44, 6, NIGHT) + rect(12, 32, 14, 8, AMBER_L, 2)
                + text("EXIT", 40, 40, 8, WHITE))
    raise ValueError(n)


def item_svg(n):
    body = item_body(n)
    badge = lens(50, 50, 9) if n in CLOSE_UPS else ""
    return write(f"item{n}.svg", svg(60, 60, shadow(body, 2, 0.4) + body + badge))


LOCKER_BACK = rect(0, 0, 150, 230, "#3f5855", 4, NIGHT, 2) + rect(12, 12, 126, 206, "none", 4, "#2f4643", 3) + rect(60, 60, 30, 8, IRON_L, 3)


def office_leaf():
    """The office door's leaf as s17 draws it (250 x 400), hinged at its left edge."""
    return (rect(0, 0, 250, 400, "url(#oak)", 6, OUTLINE, 2) + rect(35, 32, 180, 144, "#1b1d36", 4, OAK_D, 3)
            + text("CURATOR", 125, 112, 34, AMBER_L) + rect(35, 208, 180, 160, "none", 4, OAK_D, 3) + escutcheon(202, 222))


OFFICE_SWUNG = 0.14  # the office door swung in: its leaf edge-on inside its own frame, on the hinge side


GLASS_BACK = rect(0, 0, 386, 356, "url(#glass)", 4, OAK_D, 6, 'fill-opacity="0.25"')


def locker_inside(key):
    """Locker 2 of the entrance hall opened, in its 35 x 150 box: a shelf, the key on it while it is there, and the
    LOCKER CODE note that stays above it."""
    out = rect(0, 0, 35, 150, "#151a1c", 3) + rect(4, 20, 26, 100, "#1e2628", 2) + rect(4, 74, 26, 2.5, IRON_L, 1)
    out += rect(3, 24, 29, 11, CREAM, 2, RIM, 0.8) + text("LOCKER CODE", 17.5, 31, 3.6, INK)
    return out + (item_at(3, 17.5, 66, 16) if key else "")


def item_at(n, x, y, size):
    """Item n's drawing centred on (x, y) at `size`, for room views that show it in place."""
    k = size / 60
    return f'<g transform="translate({x - size / 2:.1f} {y - size / 2:.1f}) scale({k:.3f})">{item_body(n)}</g>'


# ---------------------------------------------------------------- widget helpers


# The four bones share one slot of the column, which shows the one on top whole: each is drawn centred, at the
# size of every item.
def column_art(n):
    return item_art(n)


def board(kind, name, frames, art, children, motion=None, x=0, y=0, **settings):
    return authoring.board(kind, name, f"F_{name}", frames, art, children, motion, x, y, **settings)


def door(n, frames, art, children, motion, **settings):
    symbol = f"F_door{n}"
    return {"kind": "door_clip", "name": symbol, "x": 0, "y": 0, "frames": frames, "labels": {"end": frames},
            "settings": dict({"symbol": symbol, "door": n, "motion": motion}, **settings), "art": art,
            "children": children}


def captions(node, shut, opened):
    """The line at the top of a close-up, kept in the widget `node` so that it follows what the widget does."""
    x, y = node["x"], node["y"]
    box = [30 - x, 14 - y, 600, 30]
    last = node["frames"]
    node["children"] += [label_text("caption", shut, box, 18), label_text("caption_open", opened, box, 18)]
    node["settings"].setdefault("motion", {}).update({
        "caption": [[1, {"alpha": 1}], [2, {"alpha": 0}]],
        "caption_open": [[1, {"alpha": 0}], [last - 1, {"alpha": 0}], [last, {"alpha": 1}]]})
    return node


def shut_line(node, bg, label, shut, opened=None, at=0):
    """The top line of a close-up whose receptacle `node` is what the magnifier outlines: the line it shows until
    the receptacle plays stands beside it in the scene, so that the outline takes in only the receptacle, and from
    the receptacle's second frame a patch of the close-up's picture `bg` (scene `label`) hides it; the line shown
    once open is the receptacle's own. Returns the line, to go before the receptacle."""
    x, y = node["x"], node["y"]
    box = [30, 14, 600, 30]
    patch = write(f"{label}_line.svg", svg(box[2], box[3], f'<g transform="translate({-box[0]} {-box[1]})">{bg}{authoring.vignette()}</g>'))
    node["children"].insert(at, pic("line_cover", patch, box[0] - x, box[1] - y, box[2], box[3]))
    motion = node["settings"].setdefault("motion", {})
    motion["line_cover"] = [[1, {"alpha": 0}], [2, {"alpha": 1}]]
    if opened:
        last = node["frames"]
        node["children"].append(label_text("caption_open", opened, [box[0] - x, box[1] - y, box[2], box[3]], 18))
        motion["caption_open"] = [[1, {"alpha": 0}], [last - 1, {"alpha": 0}], [last, {"alpha": 1}]]
    return label_text("caption", shut, box, 18)


def until_taken(name, n, x, y, size):
    """A room's picture of item n lying in one of its close-ups, until the item is taken."""
    art = write(f"{name}.svg", svg(size, size, item_at(n, size / 2, size / 2, size)))
    return {"kind": "still_board", "name": name, "x": x, "y": y, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"F_{name}", "done": [f"t{n}"]},
            "children": [{"name": "item", "from": 1, "to": 1, "art": {"svg": art, "box": [0, 0, size, size]}}]}


def placed_view(name, parts):
    """What a room shows of the bones placed on the fossil: each (item, x, y, size) once its `h` flag is set."""
    return {"kind": "group_board", "name": name, "x": 0, "y": 0, "frames": 2, "labels": {"end": 2},
            "settings": {"symbol": f"F_{name}", "items": [n for n, *_ in parts], "off": 0, "on": 0},
            "children": [{"name": f"obj{n}", "x": x, "y": y, "art": placed_art(n, size)} for n, x, y, size in parts]}


def away(start, end):
    return [[1, {"alpha": 1}], [start, {"alpha": 1}], [end, {"alpha": 0}], [end + 1, {"alpha": 0, "x": -3000}]]


def prop(name, x, y, w, h):
    """An unseen box over a thing drawn in a scene's picture, so that a tap on it gets its words (PROP_WORDS)."""
    return {"name": name, "x": x, "y": y, "art": {"rect": [0, 0, w, h], "fill": "#00000000"}}




# The night guard's canvas bag on the bench, as the bench's close-up s20 draws it; the gallery shows it smaller.
GUARD_BAG = (shadow(rect(140, 170, 200, 74, NIGHT, 14), 4)
             + f'<path d="M180 172 Q240 120 300 172" stroke="{OAK_D}" stroke-width="9" fill="none" stroke-linecap="round"/>'
             + rect(140, 170, 200, 74, "#46553a", 14, OUTLINE, 2) + rect(140, 170, 200, 30, "#56683f", 14, OUTLINE, 2)
             + rect(140, 186, 200, 14, "#56683f") + f'<path d="M141 200 H339" stroke="{OUTLINE}" stroke-width="2"/>'
             + rect(228, 192, 24, 16, "url(#brass)", 3, AMBER_E, 1.5) + rect(236, 197, 8, 6, OAK_D, 1)
             + text("NIGHT GUARD", 240, 230, 14, CREAM_S))

# The bird case as its close-up s24 draws it (its pads are the lock's), and its drawer shut or slid open; the
# natural-history room shows the same drawing, smaller.
BIRD_CASE = cabinet(40, 50, 630, 262, True, shelves=[98])
for _i, _b in enumerate(BIRDS):
    BIRD_CASE += (bird(_b, 130 + _i * 150, 118, 90) + raised(80 + _i * 150, 164, 100, 22, CREAM, 4)
                  + text(_b.upper(), 130 + _i * 150, 179, 11, INK))
BIRD_PADS = "".join(circle(130 + i * 150, 222, 22, TEAL, TEAL_E, 2) for i in range(4))
BIRD_TRAY = (rect(10, 2, 280, 28, "#24170e") + rect(10, 0, 280, 5, OAK_D, 2)
             + poly([(0, 30), (10, 0), (18, 0), (9, 30)], OAK) + poly([(300, 30), (290, 0), (282, 0), (291, 30)], OAK))
BIRD_FRONT = rect(0, 0, 300, 60, OAK_L, 6, OUTLINE, 2) + rect(130, 24, 40, 10, "url(#brass)", 4)
ROOM_BIRDS = (24, 70, 0.2)  # where the room shows the case's (40, 50), and how small


def swing_out(front, back, start, mid, end, wide):
    """Motion keys that swing a hinged door open towards the player: its front turns edge-on by `mid`, then its
    inside face `back` (hinged at the same edge, drawn mirrored) stands out past the hinge, `wide` of its width."""
    return {front: [[1, {"scaleX": 1}], [start, {"scaleX": 1}], [mid, {"scaleX": 0.03, "alpha": 1}],
                    [mid + 1, {"scaleX": 0.03, "alpha": 0, "x": -3000}]],
            back: [[1, {"scaleX": -0.03, "alpha": 0}], [mid, {"scaleX": -0.03, "alpha": 0}], [mid + 1, {"scaleX": -0.08, "alpha": 1}],
                   [end, {"scaleX": -wide, "alpha": 1}]]}


def back_leaf(name, file, x, y, w, h):
    """A door's inside face, hinged where its front is, hidden until it swings out."""
    return dict(hinged(name, file, x, y, w, h), scaleX=-0.03, alpha=0)


def box_lid_inside(w, h):
    """The wooden box's lid raised on its hinges along its bottom edge, leaning back: its lined inside within its
    oak rim, narrowing a little towards its far edge, and two brass hinges on the hinge line."""
    d = w * 0.05
    rim = poly([(0, h), (w, h), (w - d, 0), (d, 0)], OAK_L, OUTLINE, 2.5)
    lining = poly([(14, h - 10), (w - 14, h - 10), (w - d - 10, 12), (d + 10, 12)], VELVET_D)
    hinges = "".join(rect(x, h - 14, 34, 20, "url(#brass)", 4, AMBER_E, 1.5) + circle(x + 17, h - 4, 3, AMBER_E) for x in (50, w - 84))
    return rim + lining + hinges


def lid_motion(start, end, raised):
    """A lid opening on its hinges: `lid` folds up onto its hinge line, then its inside `lid_in` (hinged along its
    bottom) rises from that line to stand `raised` of its height, leaning back."""
    mid = max(start + 1, round(start + (end - start) * 0.55))
    return {"lid": [[1, {"scaleY": 1, "alpha": 1}], [start, {"scaleY": 1, "alpha": 1}], [mid, {"scaleY": 0.02, "alpha": 1}],
                    [mid + 1, {"scaleY": 0.02, "alpha": 0}]],
            "lid_in": [[1, {"scaleY": 0.02, "alpha": 0}], [mid, {"scaleY": 0.02, "alpha": 0}], [mid + 1, {"scaleY": 0.08, "alpha": 1}],
                       [end, {"scaleY": raised, "alpha": 1}]]}


def drawer_tray(w, h):
    """The inside of a drawer pulled out, seen from above its front: its dark bottom, its back and its sides."""
    return (rect(10, 2, w - 20, h - 2, "#24170e") + rect(10, 0, w - 20, 5, OAK_D, 2)
            + poly([(0, h), (10, 0), (18, 0), (9, h)], OAK) + poly([(w, h), (w - 10, 0), (w - 18, 0), (w - 9, h)], OAK))


def bird_drawer(open_, bone=False, front=True):
    """The oak base under the bird case, its drawer shut or slid open (its tray showing, the leg bone in it)."""
    out = rect(40, 312, 630, 98, "url(#oak)", 6, OUTLINE, 2)
    if not front:
        return out
    if not open_:
        return out + f'<g transform="translate(205 322)">{BIRD_FRONT}</g>'
    return (out + f'<g transform="translate(205 316)">{BIRD_TRAY}</g>' + (item_at(8, 355, 322, 60) if bone else "")
            + f'<g transform="translate(205 342)">{BIRD_FRONT}</g>')


# The safe's door as its close-up s29 draws it, in its own box (358 x 348, at (176, 56) of the close-up): the dial in
# its hole once fitted, the panel of number wheels; the strongroom behind it, and the door's inside face, which
# stands out past the hinge once it has swung open. The office shows the same drawings, smaller.
SAFE_AT, SAFE_DOOR_AT, SAFE_K = (160, 40, 390, 380), (176, 56), 1 / 3
SAFE_DIAL = (circle(55, 55, 48, "url(#steel)", NIGHT, 3) + circle(55, 55, 30, IRON, NIGHT, 2) + rect(50, 8, 10, 16, CORAL, 2))


def safe_door(dial, wheels=False):
    out = (rect(0, 0, 358, 348, "url(#iron)", 8, NIGHT, 2) + rect(10, 10, 338, 328, "none", 6, IRON_L, 2)
           + rect(340, 144, 10, 60, "url(#steel)", 4, NIGHT, 1.5) + circle(179, 94, 46, "#121520", IRON_L, 3)
           + rect(29, 164, 300, 170, "url(#iron)", 8, NIGHT, 2) + rect(41, 176, 276, 146, "none", 6, IRON_L, 2))
    if dial:
        out += f'<g transform="translate(124 39)">{SAFE_DIAL}</g>'
    if wheels:  # the wheels as the lock shows them on every visit, each on 0, and its turn-back button
        out += "".join(rect(41 + i * 74, 196, 56, 56, CREAM, 10, RIM_D, 3) + text("0", 69 + i * 74, 238, 32, INK) for i in range(4))
        out += circle(179, 296, 14, TEAL, WHITE, 2)
    return out


SAFE_INSIDE = (rect(0, 0, 358, 348, "#121520", 8, IRON_L, 3) + rect(8, 279, 342, 6, IRON_L, 2)
               + rect(8, 8, 12, 332, IRON, 3))
SAFE_BACK = (rect(0, 0, 358, 348, "url(#iron)", 8, NIGHT, 2) + rect(18, 18, 322, 312, "none", 6, IRON_L, 2)
             + "".join(rect(352, 60 + k * 100, 20, 24, "url(#steel)", 4, NIGHT, 1.5) for k in range(3)))
SAFE_SWUNG = -0.3  # the swung door's inside face, as wide as this part of itself, out past the hinge


def safe_open_view(key):
    """The safe swung open (s29), in the close-up's coordinates: the strongroom, the panel key while it is there,
    and the door's inside face past its hinge."""
    x, y = SAFE_DOOR_AT
    return (f'<g transform="translate({x} {y})">{SAFE_INSIDE}</g>' + (item_at(15, 355, 322, 80) if key else "")
            + f'<g transform="translate({x} {y}) scale({SAFE_SWUNG} 1)">{SAFE_BACK}</g>')


# The founder's sign as its close-up s14 draws it, and its small print; the hall shows the same, smaller.
SIGN = (shadow(rect(110, 50, 490, 320, CREAM, 10), 6) + rect(110, 50, 490, 320, CREAM, 10, RIM, 4)
        + text("HARROW MUSEUM", 355, 130, 40, INK) + text("of art and natural history", 355, 170, 20, INK, "normal")
        + rect(200, 196, 310, 3, RIM) + text("Opened by its founder, Clara Harrow", 355, 236, 18, INK, "normal"))
SMALL_PRINT = "".join(rect(230 + (i % 5) * 52, 300 + (i // 5) * 12, 44, 4, INK, 1, extra='opacity="0.45"') for i in range(10))

# The butterfly case as its close-up s26 draws it: the pinned butterflies under glass, drawer 7 below them with
# its four shape buttons (the lock's, each on its first shape) and its turn-back button; the room shows the same.
BUTTERFLY_CASE = shadow(rect(80, 60, 550, 340, OAK, 8), 6) + rect(80, 60, 550, 340, "url(#oak)", 8, OUTLINE, 2)
BUTTERFLY_CASE += rect(110, 90, 490, 180, "#1b1d36", 4)
for _c, _x in ((CORAL, 180), (AMBER_L, 290), (TEAL_L, 410), ("#b38ce0", 520)):
    BUTTERFLY_CASE += (f'<path d="M{_x} 180 C{_x - 40} 130 {_x - 50} 200 {_x} 190 C{_x + 50} 200 {_x + 40} 130 {_x} 180 Z" fill="{_c}"/>'
                       + f'<path d="M{_x} 186 C{_x - 30} 230 {_x - 10} 236 {_x} 196 C{_x + 10} 236 {_x + 30} 230 {_x} 186 Z" fill="{_c}" opacity="0.8"/>'
                       + rect(_x - 2, 160, 4, 44, NIGHT, 2))
BUTTERFLY_CASE += rect(110, 90, 490, 180, "url(#glass)", 4, extra='opacity="0.12"') + text("SPECIMEN DRAWER 7", 355, 300, 16, AMBER_L)
BUTTERFLY_FRONT = rect(0, 0, 490, 90, OAK_L, 6, OUTLINE, 2)
BUTTERFLY_BUTTONS = ("".join(rect(242 + i * 60, 332, 46, 46, CREAM, 8, RIM_D, 2) + sym_at(FACES["F_lock_c3"][0], 265 + i * 60, 355, 33, INK)
                             for i in range(4)) + circle(530, 355, 14, TEAL, WHITE, 2))
ROOM_BUTTERFLIES = (470, 258, 0.309)
LENS_IN_DRAWER = (472, 321, 40)  # the lens lying in drawer 7's tray, right of the case's label  # where the room shows the case's (80, 60), and how small


def butterfly_drawer(open_, lens=False):
    """Drawer 7 of the butterfly case, shut with its buttons or slid out on its tray, the lens in it while there."""
    if not open_:
        return f'<g transform="translate(110 310)">{BUTTERFLY_FRONT}</g>' + BUTTERFLY_BUTTONS
    return (rect(108, 302, 494, 98, "url(#oak)") + f'<g transform="translate(110 306)">{drawer_tray(490, 26)}</g>'
            + (item_at(14, LENS_IN_DRAWER[0], LENS_IN_DRAWER[1], LENS_IN_DRAWER[2]) if lens else "") + f'<g transform="translate(110 332)">{BUTTERFLY_FRONT}</g>')


# The front doors' latch box as s15 draws it (90 x 50), a hole at its lamp so the lamp below shows its colour.
LATCH_BOX = (f'<path d="M6 0 H84 A6 6 0 0 1 90 6 V44 A6 6 0 0 1 84 50 H6 A6 6 0 0 1 0 44 V6 A6 6 0 0 1 6 0 Z '
             f'M83 12 A5 5 0 0 0 73 12 A5 5 0 0 0 83 12 Z" fill="url(#steel)" fill-rule="evenodd" stroke="{NIGHT}" stroke-width="2"/>'
             + rect(20, 18, 50, 6, NIGHT, 2))

# The fuse box as its close-up s16 draws it; the hall shows the same drawing, smaller.
FUSE_AT = (170, 40, 370, 380)
FUSE_BOX = (fuse_box(*FUSE_AT) + rect(300, 190, 110, 170, "#121520", 6) + text("NIGHT LATCH", 355, 386, 16, NIGHT))
FUSE_FITTED = (rect(18, 20, 44, 110, "url(#glass)", 8, NIGHT, 2)
               + rect(14, 0, 52, 28, "url(#brass)", 4, AMBER_E, 2) + rect(14, 122, 52, 28, "url(#brass)", 4, AMBER_E, 2)
               + f'<path d="M40 28 V122" stroke="{IRON}" stroke-width="3"/>')
HALL_FUSES = (566, 80, 0.2)  # where the hall shows the fuse box, and how small


def fuse_lamp(cx, cy, r):
    return circle(cx, cy, r, "#7ef08a", WHITE, 2) + circle(cx - r * 0.35, cy - r * 0.35, r * 0.3, WHITE)


# The night-latch panel as its close-up s31 draws it; the office shows the same drawing, smaller.
PANEL_BG = latch_panel(90, 54, 530, 366) + text("NIGHT LATCH", 210, 92, 18, AMBER_L)
BATTERY = rect(8, 10, 44, 64, CORAL, 6, CORAL_E, 2) + rect(22, 2, 16, 10, IRON_L, 2) + text("+", 30, 50, 24, WHITE)
LATCH = rect(4, 10, 52, 64, "url(#steel)", 6, NIGHT, 2) + rect(14, 36, 32, 12, NIGHT, 3) + text("LATCH", 30, 66, 10, NIGHT)
COVER = (shadow(rect(0, 0, 420, 300, IRON, 10), 5) + rect(0, 0, 420, 300, "url(#steel)", 10, NIGHT, 2)
         + "".join(circle(x, y, 7, IRON, NIGHT, 1.5) for x in (20, 400) for y in (20, 280))
         + escutcheon(210, 150) + text("STAFF ONLY", 210, 90, 22, NIGHT))
POWER_ON = text("POWER ON", 556, 94, 14, "#7ef08a", anchor="end") + circle(586, 88, 14, "#7ef08a", WHITE, 2)
NO_POWER = text("NO POWER: see the fuse box", 556, 94, 14, CORAL, anchor="end") + circle(586, 88, 14, "#4a1f24", IRON_L, 2)
GRID_AT, TILE = (205, 130), 60            # the tile board's grid in s31, and the side of a tile
WIRE_START, WIRE_END = [0, 1, "left"], [4, 2, "right"]
WIRE_COLORS = {"tile": "#2b3050", "pipe": "#8d93a8", "lit": "#ffd27a"}
# The joined wire: each tile it runs through (column, row) and the sides it joins (0 up, 1 right, 2 down, 3 left).
WIRE_PATH = [((0, 1), (3, 1)), ((1, 1), (3, 0)), ((1, 0), (2, 1)), ((2, 0), (3, 1)), ((3, 0), (3, 2)),
             ((3, 1), (0, 2)), ((3, 2), (0, 1)), ((4, 2), (3, 1))]
OFFICE_PANEL = (482, 68, 0.3)  # where the office shows the panel's (90, 54), and how small
SIDES = {"up": 0, "right": 1, "down": 2, "left": 3}
OPEN = {"I": (0, 2), "L": (0, 1), "T": (0, 1, 2), "X": (0, 1, 2, 3)}


def arms(sides, width, color, grow=0):
    """Pipe arms from a tile's centre out to the given sides, and its round centre, as the tile board draws them;
    `grow` reaches them that much further."""
    h, w = TILE / 2 + grow, width / 2
    boxes = {0: (-w, -h, width, h + w), 1: (-w, -w, h + w, width), 2: (-w, -w, width, h + w), 3: (-h, -w, h + w, width)}
    out = "".join(rect(*boxes[s], color, w * 0.6) for s in sides)
    return out + rect(-w * 1.2, -w * 1.2, width * 1.2, width * 1.2, color, w * 1.2)


def tile_cell(i, turns, grow=0):
    """Tile i of the wire board turned `turns` quarter turns, as s31 shows it, in the close-up's coordinates: its
    cell, the tile's face and its pipe; `grow` widens the cell and its pipe that much past its edges, so that a
    tile drawn over another hides it whole."""
    c, r = i % 5, i // 5
    cx, cy = GRID_AT[0] + (c + 0.5) * TILE, GRID_AT[1] + (r + 0.5) * TILE
    shape = TILES[i]
    out = rect(cx - TILE / 2 - grow, cy - TILE / 2 - grow, TILE + 2 * grow, TILE + 2 * grow, "#22263c")
    out += rect(cx - TILE / 2 + 2, cy - TILE / 2 + 4, TILE - 4, TILE - 4, NIGHT, TILE * 0.16, extra='opacity="0.33"')
    if shape == ".":
        return out + rect(cx - TILE / 2 + 2, cy - TILE / 2 + 2, TILE - 4, TILE - 4, WIRE_COLORS["tile"], TILE * 0.16, extra='opacity="0.6"')
    out += rect(cx - TILE / 2 + 2, cy - TILE / 2 + 2, TILE - 4, TILE - 4, WIRE_COLORS["tile"], TILE * 0.16)
    sides = [(s + turns) % 4 for s in OPEN[shape]]
    return out + f'<g transform="translate({cx} {cy})">{arms(sides, TILE * 0.3, WIRE_COLORS["pipe"], grow)}</g>'


def terminal(end, lit):
    """The wire board's source or sink: a stub of pipe into the grid and a round terminal, its glow when lit."""
    c, r, side = end
    d = {"up": (0, -1), "right": (1, 0), "down": (0, 1), "left": (-1, 0)}[side]
    cx = GRID_AT[0] + (c + 0.5) * TILE + d[0] * TILE * 0.72
    cy = GRID_AT[1] + (r + 0.5) * TILE + d[1] * TILE * 0.72
    w, stub = TILE * 0.3, TILE * 0.26
    box = ((-stub if d[0] > 0 else 0), -w / 2, stub, w) if d[0] else (-w / 2, (-stub if d[1] > 0 else 0), w, stub)
    out = rect(cx + box[0], cy + box[1], box[2], box[3], WIRE_COLORS["pipe"])
    out += circle(cx, cy, TILE * 0.2, WIRE_COLORS["pipe"])
    return out + (circle(cx, cy, TILE * 0.12, WIRE_COLORS["lit"]) if lit else "")


# ---------------------------------------------------------------- rooms


def rooms():
    # ---- s1: the entrance hall: the ticket desk, the lockers, the sign, the front doors, the fuse box, the office door
    bg = room_wall(380) + moon_window(40, 40, 90, 190)
    bg += front_doors(275, 70, 140, 300)
    bg += mini(SIGN + SMALL_PRINT, 110, 50, 0.204, 150, 60)  # the founder's sign as s14 has it
    bg += desk(50, 290, 200, 90) + text("TICKETS", 150, 346, 16, AMBER_L)
    # on the desk as s12 has it: the ADMISSION FREE card and the till showing 0.00
    bg += rect(112, 272, 42, 15, CREAM, 2, RIM, 1) + text("ADMISSION FREE", 133, 281.5, 4.2, CORAL_E)
    bg += rect(218, 252, 34, 26, IRON, 3, NIGHT, 1) + rect(222, 256, 26, 10, "#7fb89a", 2) + text("0.00", 235, 263.5, 6, NIGHT)
    bg += lockers(440, 170, 105, 150)
    # locker 2's note and its four symbol dials (s13)
    bg += rect(478, 194, 29, 11, CREAM, 2, RIM, 0.8) + text("LOCKER CODE", 492.5, 201, 3.6, INK)
    bg += "".join(rect(477 + i * 8, 240, 7, 7, CREAM, 1.5, RIM_D, 0.6) + sym_at(FACES["F_lock_c1"][0], 480.5 + i * 8, 243.5, 5, INK)
                  for i in range(4))
    fx, fy, fk = HALL_FUSES
    bg += mini(FUSE_BOX, 170, 40, fk, fx, fy)
    bg += office_door(562, 200, 80, 175)
    bg += f'<ellipse cx="627.6" cy="298" rx="4" ry="6.5" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="1"/>' + circle(627.6, 296.5, 1.4, NIGHT)
    bg += scenery(rope_post(265, 380) + rope_post(425, 380) + rope(265, 425, 384), 0.8)
    scene("s1", scene_svg("s1.svg", bg), [
        until_taken("leaflet_on_desk", 1, 70, 262, 36), until_taken("torch_on_desk", 2, 190, 258, 40),
        # locker 2 open (s13): its shelf and the key on it while it is there; the note above stays
        *[opened_view(name, done, 459, 170, 51, 150, f'<g transform="translate(16 0)">{locker_inside(key)}</g>'
                      + f'<g transform="translate(16 0) scale(-0.105 0.652)">{LOCKER_BACK}</g>')
          for name, done, key in (("locker_open", ["code_c1"], True), ("locker_emptied", ["t3"], False))],
        # the fuse in its socket and the lamp lit, as s16 has them
        opened_view("fuse_in", ["h5"], fx, fy, 370 * fk, 380 * fk,
                    mini(f'<g transform="translate(315 200)">{FUSE_FITTED}</g>' + fuse_lamp(*fuse_lamp_at(*FUSE_AT)), 170, 40, fk, 0, 0)),
        # the latch box's lamp turns green once the panel's wire is joined (s31), as s15 shows it
        opened_view("latch_lit", ["code_c5"], 351.9, 204.5, 10, 10, circle(5, 5, 2.6, "#7ef08a", NIGHT, 0.6)),
        # the office door swung open into the hall (s17)
        opened_view("office_open", ["h10"], 562, 200, 80, 175, rect(0, 0, 80, 175, "#0d0f22", 4) + lamp_glow(52, 80, 54)
                    + f'<g transform="scale({0.32 * OFFICE_SWUNG:.4f} 0.4375)">{office_leaf()}</g>'),
        zoom(12, 40, 240, 220, 140), zoom(13, 434, 160, 116, 168), zoom(14, 140, 50, 120, 90),
        zoom(15, 265, 60, 160, 310), zoom(16, 560, 74, 86, 88),
        zoom(17, 556, 196, 86, 182),
        prop("hall_window", 40, 40, 90, 190),
        arrow(2, 676, 330, "right"), arrow(3, 36, 330, "left"),
    ])

    # ---- s2: the gallery: four paintings on the long wall, a crooked one, the guard's bench, a statue
    walls = room_wall(370)
    bg = walls
    for i, (subject, plaque) in enumerate(GALLERY):
        bg += painting(40 + i * 120, 70, 90, 100, subject, plaque)
    bg += painting(530, 60, 110, 140, "portrait", crooked=-6)
    # the four screws that hold the portrait (s19)
    bg += '<g transform="rotate(-6 585 130)">' + "".join(circle(px, py, 3.5, IRON_L, NIGHT, 1) for px in (538, 632) for py in (68, 192)) + '</g>'
    bg += shadow(rect(120, 300, 260, 26, OAK, 6), 5) + rect(120, 300, 260, 26, "url(#oak)", 6, OUTLINE, 2)
    bg += rect(140, 326, 16, 44, OAK_D, 3) + rect(344, 326, 16, 44, OAK_D, 3)
    bg += mini(GUARD_BAG, 140, 170, 0.32, 150, 277)
    bg += shadow(rect(510, 270, 90, 110, MARBLE, 4), 5) + rect(510, 270, 90, 110, "url(#marble)", 4, MARBLE_D, 2)
    statue = (f'<path d="M530 270 C528 230 540 206 555 200 C570 206 582 230 580 270 Z" fill="{MARBLE_L}" stroke="{MARBLE_D}" stroke-width="2"/>'
              + circle(555, 186, 18, MARBLE_L, MARBLE_D, 2))
    bg += statue
    bg += rect(523, 321, 64, 13, "url(#brass)", 2, AMBER_E, 0.8) + text("THE NIGHT WATCHMAN", 555, 329.2, 3.8, INK)
    # Where the portrait hung: the wall and its niche, the statue's head still in front of them.
    # The niche is s19's, scaled to the portrait as the gallery hangs it (110 wide where s19's is 260).
    hole = rect(538.5, 79.2, 93, 101.5, "#141630", 3.4, WALL_D, 1.7)

    def niche(fuse):
        return (f'<g transform="translate(-516 -46)">{walls}{hole}{item_at(5, 585, 130, 42) if fuse else ""}{statue}'
                f'{authoring.vignette()}</g>')
    scene("s2", scene_svg("s2.svg", bg), [
        until_taken("bag_on_bench", 4, 230, 268, 40), until_taken("bone_on_plinth", 9, 566, 238, 34),
        opened_view("portrait_off", ["h4"], 516, 46, 138, 170, niche(True)),
        opened_view("niche_empty", ["t5"], 516, 46, 138, 170, niche(False)),
        zoom(18, 30, 60, 480, 160), zoom(19, 520, 50, 130, 150), zoom(20, 110, 250, 280, 120), zoom(21, 500, 205, 110, 177),
        prop("statue_head", 538, 168, 34, 32),  # the head stands in front of the portrait's frame
        arrow(1, 36, 330, "left"),
    ])

    # ---- s3: the natural-history room: the fossil, the bird case, the mineral cabinet, the butterfly drawers, the pit
    bg = room_wall(370)
    bg += skeleton(210, 150, 0.55) + rect(170, 300, 300, 14, MARBLE_D, 4)
    bx, by, bk = ROOM_BIRDS
    bg += mini(BIRD_CASE + BIRD_PADS + bird_drawer(False), 40, 50, bk, bx, by)
    bg += cabinet(510, 50, 150, 180) + crystal(547, 100, 0.8, TEAL_L) + crystal(623, 100, 0.8, CORAL) + crystal(583, 150, 0.65, AMBER_L) + crystal(627, 200, 0.55, "#b38ce0")
    ux, uy, uk = ROOM_BUTTERFLIES
    bg += mini(BUTTERFLY_CASE + butterfly_drawer(False), 80, 60, uk, ux, uy)
    bg += dig_pit(40, 320, 210, 80, False) + text("DIG PIT", 145, 310, 13, CREAM_S)
    scene("s3", scene_svg("s3.svg", bg), [
        opened_view("pit_lit", ["h2"], 36, 316, 218, 88, dig_pit(4, 4, 210, 80, True) + item_at(7, 100, 50, 40)),
        opened_view("pit_taken", ["t7"], 36, 316, 218, 88, dig_pit(4, 4, 210, 80, True)),
        until_taken("skull_in_cabinet", 6, 530, 180, 34),
        # whole again, the fossil's jaw drops the office key onto its stand's base (s23) until it is taken
        opened_view("fossil_key", [f"h{n}" for n in BONES], 418, 270, 36, 36, item_at(10, 18, 18, 30)),
        opened_view("fossil_key_taken", ["t10"], 418, 270, 36, 36, f'<g transform="translate(-418 -270)">{bg}</g>'),
        # the glass door's small brass lock (s25), gone with the door once it is open
        opened_view("minerals_lock", ["h3"], 648, 131, 12, 18, "",
                    f'<ellipse cx="6" cy="9" rx="4" ry="7" fill="url(#brass)" stroke="{AMBER_E}" stroke-width="1"/>' + circle(6, 7.5, 1.5, NIGHT)),
        # the glass door swung out past its hinge (s25)
        opened_view("minerals_open", ["h3"], 482, 50, 178, 180, f'<g transform="translate(40 12) scale(-0.0913 0.438)">{GLASS_BACK}</g>'),
        # the case's drawer slid open (s24), the leg bone in it while it is there
        *[opened_view(name, done, bx, round(by + 262 * bk, 1), 630 * bk, 98 * bk,
                      mini(bird_drawer(True, bone), 40, 312, bk, 0, 0) + vig_at(bx, round(by + 262 * bk, 1)))
          for name, done, bone in (("bird_drawer_open", ["code_c2"], True), ("bird_drawer_emptied", ["t8"], False))],
        # drawer 7 pulled out on its tray (s26), the lens in it while it is there
        *[opened_view(name, done, round(ux + 28 * uk, 1), round(uy + 242 * uk, 1), round(494 * uk, 1), round(122 * uk, 1),
                      mini(butterfly_drawer(True, lens), 108, 302, uk, 0, 0))
          for name, done, lens in (("butterfly_open", ["code_c3"], True), ("butterfly_emptied", ["t14"], False))],
        *outlines("room", 210, 150, 0.55),
        placed_view("bones_on", [(n, 210 + px * 0.55, 150 + py * 0.55, max(w, h) * 0.6) for n, (px, py, w, h) in BONE_PLACES.items()]),
        zoom(23, 150, 130, 310, 180), zoom(24, bx - 6, by - 6, 630 * bk + 12, 360 * bk + 12), zoom(25, 504, 44, 162, 192),
        zoom(26, ux - 6, uy - 4, 550 * uk + 12, 340 * uk + 10), zoom(27, 36, 300, 220, 100),
        arrow(1, 684, 300, "right"),
    ])

    # ---- s4: the curator's office: the desk, the safe, the bookshelf, the night-latch panel
    bg = room_wall(380) + moon_window(290, 40, 100, 180)
    bg += bookshelf(30, 50, 200, 250)
    bg += desk(250, 270, 220, 110, panels=False) + raised(290, 250, 90, 22, CREAM_S, 3) + lamp_glow(430, 230, 70)
    bg += rect(316, 296, 88, 40, "url(#oak)", 4, OUTLINE, 1.5) + rect(348, 312, 24, 7, "url(#brass)", 3, AMBER_E, 1)
    bg += text("TO DO", 335, 259, 6, INK) + text("lock up!", 335, 267, 5.5, INK, "normal")
    bg += rect(420, 220, 20, 50, IRON, 4) + poly([(400, 220), (460, 220), (450, 200), (410, 200)], AMBER)
    sx, sy = 500, 250
    bg += mini(safe_box(*SAFE_AT) + circle(355, 150, 46, "#121520", IRON_L, 3), 160, 40, SAFE_K, sx, sy)
    # the specimen card pinned to the shelf (s30): drawer 7's four shapes, left to right
    bg += mini(specimen_card(), 480, 60, 0.24, 234, 62)
    px, py, pk = OFFICE_PANEL
    bg += mini(PANEL_BG, 90, 54, pk, px, py)
    scene("s4", scene_svg("s4.svg", bg), [
        until_taken("box_on_shelf", 12, 150, 226, 40),
        *office_panel(),
        # the safe as s29 shows it: its door with the dial in its hole and the wheels, then swung open on the panel key
        opened_view("safe_dial", ["h13"], round(sx + 16 * SAFE_K, 1), round(sy + 16 * SAFE_K, 1), round(358 * SAFE_K, 1),
                    round(348 * SAFE_K, 1), mini(safe_door(True, True), 0, 0, SAFE_K, 0, 0)),
        *[opened_view(name, done, round(sx - 96 * SAFE_K, 1), round(sy + 16 * SAFE_K, 1), round(470 * SAFE_K, 1),
                      round(348 * SAFE_K, 1), mini(safe_open_view(key), 64, 56, SAFE_K, 0, 0))
          for name, done, key in (("safe_open", ["code_c4"], True), ("safe_emptied", ["t15"], False))],
        # the desk drawer pulled out (s28), the curator's notebook in it while it is there
        *[opened_view(name, done, 312, 290, 96, 60, f'<g transform="translate(4 3)">{drawer_tray(88, 10)}</g>'
                      + (item_at(11, 48, 9, 18) if book else "") + rect(4, 15, 88, 40, "url(#oak)", 4, OUTLINE, 1.5)
                      + rect(36, 31, 24, 7, "url(#brass)", 3, AMBER_E, 1))
          for name, done, book in (("drawer_open", ["door1"], True), ("drawer_emptied", ["t11"], False))],
        zoom(28, 240, 240, 240, 140), zoom(29, 494, 244, 142, 140), zoom(30, 24, 44, 264, 262), zoom(31, px - 6, py - 6, 530 * pk + 12, 366 * pk + 12),
        arrow(1, 36, 400 - 60, "left"),
    ])


# ---------------------------------------------------------------- close-ups


def specimen_card():
    """The specimen card pinned to the bookshelf (clue 5), as s30 draws it: drawer 7's four shapes in a row."""
    return (card(480, 60, 210, 240) + text("SPECIMEN", 585, 96, 16, INK) + text("DRAWER 7", 585, 118, 16, INK)
            + code_row(face_code("F_lock_c3"), 498, 150, 38, 10)
            + text("(left to right)", 585, 230, 13, INK, "normal") + text("- C. H.", 585, 270, 14, VELVET))


def office_panel():
    """What the office shows of its night-latch panel, drawn as s31 draws it: the power it has, its cover until the
    panel key opens it, then the wire board, each tile as the player has turned it (its two `g` flags), the wire
    aglow once joined, and the key card until it is taken."""
    px, py, pk = OFFICE_PANEL

    def at(name, done, box, body, before=None, cover=True):
        """A view of the close-up's box (x, y, w, h) of the panel, set in the office."""
        x, y, w, h = box
        X, Y = px + (x - 90) * pk, py + (y - 54) * pk
        vig = vig_at(round(X, 1), round(Y, 1)) if cover else ""
        return opened_view(name, done, round(X, 1), round(Y, 1), round(w * pk, 1), round(h * pk, 1),
                           mini(body, x, y, pk, 0, 0) + vig, None if before is None else mini(before, x, y, pk, 0, 0) + vig)

    inner = (100, 104, 510, 306)
    opened = (rect(*inner, "#22263c") + "".join(tile_cell(i, TURNS[i]) for i in range(20))
              + f'<g transform="translate({GRID_AT[0] - 86} {GRID_AT[1] + 50})">{BATTERY}</g>'
              + f'<g transform="translate({GRID_AT[0] + 330} {GRID_AT[1] + 110})">{LATCH}</g>'
              + terminal(WIRE_START, True) + terminal(WIRE_END, False))
    views = [at("panel_power", ["h5"], (300, 62, 310, 50), POWER_ON, NO_POWER, cover=False),
             at("panel_open", ["h15"], inner, opened, rect(*inner, "#22263c") + f'<g transform="translate(145 110)">{COVER}</g>')]
    # Each tile's turns are its stored quarter turns on top of its first: g(2i + 1) counts one, g(2i + 2) two.
    for i, shape in enumerate(TILES):
        if shape == ".":
            continue
        c, r = i % 5, i // 5
        cell = (GRID_AT[0] + c * TILE - 2, GRID_AT[1] + r * TILE - 2, TILE + 4, TILE + 4)
        one, two = f"g{2 * i + 1}", f"g{2 * i + 2}"
        for k, done in ((1, [one]), (2, [two]), (3, [one, two])):
            views.append(at(f"wire{i + 1}_{k}", done, cell, tile_cell(i, TURNS[i] + k, 2)))
    glow = "".join(f'<g transform="translate({GRID_AT[0] + (c + 0.5) * TILE} {GRID_AT[1] + (r + 0.5) * TILE})">'
                   f'{arms(sides, TILE * 0.2, WIRE_COLORS["lit"])}</g>' for (c, r), sides in WIRE_PATH)
    views.append(at("panel_lit", ["code_c5"], inner, glow + terminal(WIRE_END, True), cover=False))
    card = (GRID_AT[0] + 374 - 28, GRID_AT[1] + 236 - 28, 56, 56)
    views.append(at("card_in_panel", ["code_c5"], card, item_at(16, card[0] + 28, card[1] + 28, 56), cover=False))
    views.append(at("card_taken", ["t16"], card, rect(*card, "#22263c")))
    return views


def zooms():
    # ---- s12: the ticket desk: the leaflet and the torch lie on it
    bg = wall(0, 200) + rect(0, 200, SCENE_W, 280, "url(#oak)") + rect(0, 200, SCENE_W, 26, OAK_L, 4, OUTLINE, 1.5)
    bg += scenery(rect(480, 120, 150, 100, IRON, 8) + rect(494, 134, 122, 40, "#9fd8a6", 4) + text("0.00", 555, 162, 20, NIGHT), 0.7)
    bg += raised(60, 240, 170, 60, CREAM, 4) + text("ADMISSION FREE", 145, 276, 15, VELVET)
    scene("s12", scene_svg("s12.svg", bg), [prop("till", 480, 120, 150, 100), prop("admission_sign", 60, 240, 170, 60),
                                            holder(1, 220, 318, 100), holder(2, 430, 330, 120)])

    # ---- s13: the cloakroom lockers (F_lock_c1): four symbol dials on the middle locker
    bg = wall() + rect(0, 420, SCENE_W, 60, OAK_D)
    bg += lockers(100, 40, 510, 380)
    bg += card(250, 70, 210, 60, CREAM) + text("LOCKER CODE:", 355, 96, 15, INK) + text("the gallery's plaques", 355, 117, 13, INK)
    bgf = scene_svg("s13.svg", bg)
    inside = write("locker_inside.svg", svg(150, 230, rect(0, 0, 150, 230, "#151a1c", 4) + rect(10, 120, 130, 6, IRON_L, 2)))
    leaf = write("locker_leaf.svg", svg(150, 230, rect(0, 0, 150, 230, "#4d6a66", 4, NIGHT, 2)
                                        + "".join(rect(14, 14 + k * 12, 122, 5, "#2f4643", 2) for k in range(4))
                                        + rect(10, 80, 130, 90, "#3b5552", 6, NIGHT, 1.5)))
    leaf_back = write("locker_leaf_back.svg", svg(150, 230, LOCKER_BACK))
    lock1 = code_lock("F_lock_c1", 0, 0, None, {"x": 286, "y": 280, "dx": 46}, 16,
                      [hinged("inside", inside, 280, 150, 150, 230), world_item(3, 355, 230, 80),
                       hinged("leaf", leaf, 280, 150, 150, 230), back_leaf("leaf_back", leaf_back, 280, 150, 150, 230)],
                      reveal=[3], size=40, sound="button2", reset=[355, 330],
                      motion=dict(swing_out("leaf", "leaf_back", 4, 10, 14, 0.45), obj_mc3=appear(8, 15)))
    lock1["settings"]["motion"].update({f"b{i}": fade_away(1, 4) for i in range(1, 5)})
    captions(lock1, "Four symbol dials on locker 2", "The locker is open")
    scene("s13", bgf, [prop("locker1", 100, 40, 170, 380), prop("locker3", 440, 40, 170, 380), gates(lock1, ["seen_c1"])])

    # ---- s14: the founder's sign: its small print is too small to read (F_signboard takes the lens)
    bg = wall() + SIGN
    bgf = scene_svg("s14.svg", bg)
    small = write("sign_small_print.svg", svg(280, 40, f'<g transform="translate(-220 -290)">{SMALL_PRINT}</g>'))
    big = write("sign_read.svg", svg(330, 120, card(4, 4, 322, 110, WHITE) + lens(40, 58, 22)
                                     + text("Founded in", 190, 48, 20, INK, "normal") + text("1887", 190, 94, 40, VELVET)))
    sign = board("item_board", "signboard", 14, {"rect": [220, 290, 280, 40], "fill": "#00000000"},
                 [pic("small_print", small, 220, 290, 280, 40), pic("read", big, 190, 250, 330, 120)],
                 {"read": [[1, {"alpha": 0, "y": 300}], [2, {"alpha": 0, "y": 300}], [12, {"alpha": 1, "y": 250}]]},
                 item=14, sets=[4])
    scene("s14", bgf, [shut_line(sign, bg, "s14", "The small print at the bottom is too small to read", "The small print, through the lens"), sign])

    # ---- s15: the front doors (F_doors): the key card in the latch box opens them: the way out
    bg = wall() + floor(440)
    bg += front_doors(180, 30, 350, 410)
    bgf = scene_svg("s15.svg", bg)
    # a leaf as the doors' picture draws it, so that the leaves take over from the picture unseen as they open
    leafl = write("door_leaf_l.svg", svg(175, 410, rect(0, 0, 175, 410, "url(#oak)", 6, OUTLINE, 2)
                                          + rect(28, 24.6, 119, 147.6, "url(#night)", 6, OAK_D, 4) + rect(28, 213.2, 119, 164, "none", 6, OAK_D, 4)))
    outside = write("outside.svg", svg(350, 410, rect(0, 0, 350, 410, "url(#night)") + circle(250, 90, 30, MOON)
                                       + rect(0, 300, 350, 110, "#232a4a") + lamp_glow(80, 200, 60) + rect(76, 200, 8, 120, IRON)
                                       + circle(80, 200, 10, GLOW)))
    doors = board("item_board", "doors", 30, {"rect": [180, 30, 350, 410], "fill": "#00000000"},
                  [pic("outside", outside, 180, 30, 350, 410),
                   {"name": "leafL", "x": 180, "y": 30, "art": {"svg": leafl, "box": [0, 0, 175, 410]}},
                   {"name": "leafR", "x": 530, "y": 30, "scaleX": -1, "art": {"svg": leafl, "box": [0, 0, 175, 410]}},
                   pic("latchbox", write("latch_box.svg", svg(90, 50, LATCH_BOX)), 310, 200, 90, 50),
                   pic("lamp_lit", write("latch_lamp_lit.svg", svg(14, 14, fuse_lamp(7, 7, 5))), 381, 205, 14, 14)],
                  {"outside": [[1, {"alpha": 0}], [2, {"alpha": 1}]],
                   "leafL": [[1, {"scaleX": 1, "alpha": 0}], [2, {"alpha": 1}], [8, {"scaleX": 1}], [26, {"scaleX": 0.1}]],
                   "leafR": [[1, {"scaleX": -1, "alpha": 0}], [2, {"alpha": 1}], [8, {"scaleX": -1}], [26, {"scaleX": -0.1}]],
                   "latchbox": away(6, 8), "lamp_lit": [[1, {"alpha": 0}], [2, {"alpha": 1}], [6, {"alpha": 1}], [8, {"alpha": 0}],
                                                        [9, {"alpha": 0, "x": -3000}]]},
                  item=16, cong=True)
    # Under the latch box's lamp: red until the panel's wire is joined, then green (the box leaves the lamp open)
    lamp = opened_view("latch_lamp", ["code_c5"], 381, 205, 14, 14, fuse_lamp(7, 7, 5), circle(7, 7, 5, CORAL))
    scene("s15", bgf, [lamp, shut_line(doors, bg, "s15", "The night latch is down: its box takes a key card", "The way out"), doors])

    # ---- s16: the fuse box (F_fusebox): the middle socket is empty
    bgf = scene_svg("s16.svg", wall() + FUSE_BOX)
    fuse = write("fuse_fitted.svg", svg(80, 150, FUSE_FITTED))
    lx, ly, lr = fuse_lamp_at(*FUSE_AT)
    lamp = write("fuse_lamp.svg", svg(2 * lr + 8, 2 * lr + 8, fuse_lamp(lr + 4, lr + 4, lr)))
    box = board("item_board", "fusebox", 14, {"rect": [300, 190, 110, 170], "fill": "#00000000"},
                [pic("socket", write("fuse_socket.svg", svg(110, 170, rect(0, 0, 110, 170, "#121520", 6))), 300, 190, 110, 170),
                 pic("fuse", fuse, 315, 200, 80, 150), pic("lamp", lamp, lx - lr - 4, ly - lr - 4, 2 * lr + 8, 2 * lr + 8)],
                {"fuse": [[1, {"alpha": 0, "y": 140}], [2, {"alpha": 0, "y": 140}], [10, {"alpha": 1, "y": 200}]],
                 "lamp": appear(11, 13)},
                item=5)
    scene("s16", bgf, [shut_line(box, wall() + FUSE_BOX, "s16", "The night latch's fuse is missing", "The night latch has power"), box])

    # ---- s17: the office door (F_officedoor): locked; the office key opens it and the way in shows
    bg = wall() + floor(440) + office_door(230, 40, 250, 400)
    bg += escutcheon(432, 262)
    bgf = scene_svg("s17.svg", bg)
    leaf = write("office_leaf.svg", svg(250, 400, office_leaf()))
    inside = write("office_beyond.svg", svg(250, 400, rect(0, 0, 250, 400, "#0d0f22") + lamp_glow(150, 180, 120)
                                            + rect(120, 250, 120, 80, OAK, 4) + rect(150, 190, 8, 60, IRON)))
    odoor = board("item_board", "officedoor", 22, {"rect": [230, 40, 250, 400], "fill": "#00000000"},
                  [pic("beyond", inside, 230, 40, 250, 400), hinged("leaf", leaf, 230, 40, 250, 400),
                   dict(arrow(4, 355, 240, "up"), **{"from": 22, "to": 22})],
                  {"leaf": authoring.swing(6, 20, OFFICE_SWUNG)}, item=10)
    scene("s17", bgf, [shut_line(odoor, bg, "s17", "The curator's office is locked", "The office is open: go in"), odoor])


def gallery_zooms():
    # ---- s18: the gallery wall: four paintings and their plaques (clue 1)
    bg = wall() + floor(430)
    for i, (subject, plaque) in enumerate(GALLERY):
        bg += painting(40 + i * 165, 80, 140, 170, subject, plaque)
    bg += card(190, 340, 330, 60) + text("Four plaques, left to right", 355, 376, 17, INK)
    scene("s18", scene_svg("s18.svg", bg), [])

    # ---- s19: the crooked portrait (F_portrait): four screws hold it; behind it, a fuse in a niche
    bg = wall()
    bgf = scene_svg("s19.svg", bg)
    niche = write("portrait_niche.svg", svg(300, 360, rect(40, 60, 220, 240, "#141630", 8, WALL_D, 4)))
    frame = write("portrait.svg", svg(300, 360, painting(20, 20, 260, 320, "portrait", crooked=-6)))
    tilt = math.radians(-6)

    def on_frame(px, py):  # a point of the upright frame, turned with it about its centre
        dx, dy = px - 150, py - 180
        return (150 + dx * math.cos(tilt) - dy * math.sin(tilt), 180 + dx * math.sin(tilt) + dy * math.cos(tilt))
    screw = write("screw.svg", svg(30, 30, circle(15, 15, 11, "url(#steel)", NIGHT, 2)
                                   + f'<path d="M8 15 h14 M15 8 v14" stroke="{NIGHT}" stroke-width="2.5"/>'))
    screws = [{"name": f"screw{i + 1}", "x": round(205 + x, 1), "y": round(60 + y, 1), "art": {"svg": screw, "box": [-15, -15, 30, 30]}}
              for i, (x, y) in enumerate(on_frame(*p) for p in ((40, 40), (260, 40), (40, 320), (260, 320)))]
    portrait = board("item_board", "portrait", 22, {"svg": niche, "box": [205, 60, 300, 360]},
                     [world_item(5, 355, 240, 100), {"name": "frame", "x": 205, "y": 60, "art": {"svg": frame, "box": [0, 0, 300, 360]}}]
                     + screws,
                     dict({f"screw{i}": [[1, {"rotation": 0, "alpha": 1}], [2, {"rotation": 0, "alpha": 1}],
                                         [9, {"rotation": 540, "alpha": 0}], [10, {"x": -3000, "alpha": 0}]] for i in range(1, 5)},
                          frame=[[1, {"y": 60, "alpha": 1, "rotation": 0}], [10, {"y": 60, "alpha": 1, "rotation": 0}],
                                 [20, {"y": 300, "alpha": 0, "rotation": -8}], [21, {"x": -3000, "alpha": 0}]],
                          obj_mc5=appear(14, 21)),
                     item=4, reveal=[5])
    scene("s19", bgf, [shut_line(portrait, bg, "s19", "The portrait hangs crooked, held by four screws", "Behind the portrait, a niche"),
                       portrait])

    # ---- s20: the guard's bench: the guard's tool bag with a screwdriver
    bg = wall(0, 300) + floor(300) + shadow(rect(60, 240, 590, 60, OAK, 8), 6) + rect(60, 240, 590, 60, "url(#oak)", 8, OUTLINE, 2)
    bg += rect(100, 300, 30, 100, OAK_D, 4) + rect(580, 300, 30, 100, OAK_D, 4)
    bg += GUARD_BAG
    scene("s20", scene_svg("s20.svg", bg), [prop("guard_bag", 140, 150, 200, 94), holder(4, 460, 226, 100)])

    # ---- s21: the statue's plinth: a fossil leg bone left on it as a paperweight
    bg = wall() + floor(430) + shadow(rect(200, 240, 310, 200, MARBLE, 6), 6) + rect(200, 240, 310, 200, "url(#marble)", 6, MARBLE_D, 2)
    bg += (f'<path d="M250 240 C246 150 300 70 355 60 C410 70 464 150 460 240 Z" fill="{MARBLE_L}" stroke="{MARBLE_D}" stroke-width="3"/>'
           + circle(355, 46, 36, MARBLE_L, MARBLE_D, 3))
    bg += raised(245, 330, 220, 50, "url(#brass)", 4) + text("THE NIGHT WATCHMAN", 355, 361, 13, INK)
    scene("s21", scene_svg("s21.svg", bg), [prop("statue", 250, 10, 210, 230), holder(9, 470, 220, 90)])


def history_zooms():
    # ---- s23: the fossil (F_fossil, the bull group): four loose bones go in their outlines; its jaw drops a key
    bg = wall() + rect(0, 384, SCENE_W, 96, MARBLE_D) + rect(60, 362, 590, 24, MARBLE, 4, MARBLE_D, 2)
    bgf = scene_svg("s23.svg", bg)
    bones = write("fossil_skeleton.svg", svg(480, 200, f'<g transform="translate(-70 -100)">{skeleton(150, 90, 1.0)}</g>'))
    bg += skeleton(150, 90, 1.0)
    parts = [{"name": f"obj{n}", "x": 150 + px, "y": 90 + py, "art": placed_over(bg, n, 150 + px, 90 + py, w, h, max(w, h) * 1.1)}
             for n, (px, py, w, h) in BONE_PLACES.items()]
    # The whole skeleton and its outlines take a dropped bone, not only the parts already shown.
    fossil = board("group_board", "fossil", 24, {"rect": [40, 70, 590, 320], "fill": "#00000000"},
                   [pic("skeleton", bones, 70, 100, 480, 200)] + parts + [world_item(10, 560, 150, 80)],
                   {"obj_mc10": [[1, {"alpha": 0, "y": 110}], [8, {"alpha": 0, "y": 110}], [20, {"alpha": 1, "y": 329}]],
                    "obj6": [[1, {"rotation": 0}], [4, {"rotation": 0}], [10, {"rotation": 14}], [16, {"rotation": 0}]]},
                   items=BONES, reveal=[10])
    scene("s23", bgf, outlines("fossil", 150, 90, 1.0) + [shut_line(fossil, bg, "s23", "Bones are missing from the fossil", "The fossil is whole again"),
                                                        fossil])

    # ---- s24: the bird case (F_lock_c2): four pads under four birds; their counts open its drawer
    bgf = scene_svg("s24.svg", wall() + BIRD_CASE + bird_drawer(False, front=False))
    tray = write("bird_drawer_tray.svg", svg(300, 30, BIRD_TRAY))
    front = write("bird_drawer.svg", svg(300, 60, BIRD_FRONT))
    # Under each pad, the taps it has had this visit.
    tallies = [{"name": f"n{k + 1}", "x": 130 + k * 150, "y": 270,
                "art": {"text": "", "box": [-30, -10, 60, 20], "size": 16, "color": AMBER_L, "align": "center", "bold": True}}
               for k in range(4)]
    lock2 = board("count_lock", "F_lock_c2", 16, None,
                  [pic("tray", tray, 205, 316, 300, 30), world_item(8, 355, 322, 60),
                   {"name": "drawer", "x": 205, "y": 322, "art": {"svg": front, "box": [0, 0, 300, 60]}}]
                  + tallies,
                  {"drawer": [[1, {"y": 322}], [3, {"y": 322}], [12, {"y": 342}]],
                   "tray": appear(3, 8), "obj_mc8": appear(6, 14)},
                  targets=BIRD_COUNT, solved="code_c2", gates=["seen_c2"], reveal=[8],
                  layout={"x": 130, "y": 222, "dx": 150, "size": 44})
    lock2["name"] = "F_lock_c2"
    lock2["settings"]["symbol"] = "F_lock_c2"
    scene("s24", bgf, [captions(lock2, "A pad under each bird", "The case's drawer slides open")])

    # ---- s25: the mineral cabinet (F_minerals): its glass door's lock takes the small brass key
    bg = wall() + cabinet(150, 52, 410, 380, False)
    bg += crystal(250, 152, 2, TEAL_L) + crystal(460, 152, 2, CORAL) + crystal(350, 268, 1.6, AMBER_L) + crystal(470, 376, 1.4, "#b38ce0")
    bgf = scene_svg("s25.svg", bg)
    glass = write("mineral_glass.svg", svg(386, 356, rect(0, 0, 386, 356, "url(#glass)", 4, OAK_D, 6, 'fill-opacity="0.25"')
                                           + escutcheon(360, 178)))
    minerals = board("item_board", "minerals", 18, None,
                     [{"name": "crystals", "children": [prop(f"crystal{k + 1}", *box) for k, box in enumerate(
                         [(226, 106, 48, 80), (436, 106, 48, 80), (330, 232, 40, 64), (452, 344, 36, 56)])]},
                      world_item(6, 250, 355, 90), hinged("glass", glass, 162, 64, 386, 356),
                      back_leaf("glass_back", write("mineral_glass_back.svg", svg(386, 356, GLASS_BACK)), 162, 64, 386, 356)],
                     {**swing_out("glass", "glass_back", 4, 11, 16, 0.25), "crystals": [[1, {"x": -3000, "alpha": 0}], [17, {"x": -3000, "alpha": 0}], [18, {"x": 0, "alpha": 1}]]},
                     item=3, reveal=[6])
    minerals["art"] = {"rect": [162, 64, 386, 356], "fill": "#00000000"}
    scene("s25", bgf, [shut_line(minerals, bg, "s25", "The glass door is locked: a small brass lock", "The cabinet is open"), minerals])

    # ---- s26: the butterfly drawer (F_lock_c3): four shape buttons on its front
    bg = wall() + BUTTERFLY_CASE
    bgf = scene_svg("s26.svg", bg)
    front = write("butterfly_front.svg", svg(490, 90, BUTTERFLY_FRONT))
    tray = write("butterfly_tray.svg", svg(490, 26, drawer_tray(490, 26)))
    lock3 = code_lock("F_lock_c3", 0, 0, None, {"x": 265, "y": 355, "dx": 60}, 16,
                      [pic("tray", tray, 110, 306, 490, 26), world_item(14, *LENS_IN_DRAWER), pic("front", front, 110, 310, 490, 90)],
                      reveal=[14], size=46, sound="button2", reset=[530, 355],
                      motion={"front": [[1, {"y": 310}], [4, {"y": 310}], [13, {"y": 332}]], "tray": appear(4, 8),
                              "obj_mc14": appear(8, 15)})
    lock3["settings"]["motion"].update({f"b{i}": fade_away(1, 4) for i in range(1, 5)})
    captions(lock3, "Four shape buttons on the drawer", "The drawer is open")
    scene("s26", bgf, [gates(lock3, ["seen_c5"])])

    # ---- s27: the dig pit (F_pit): too dark to see into; the torch lights it
    bg = wall(0, 160) + rect(0, 160, SCENE_W, 320, OAK_D) + dig_pit(60, 180, 590, 220, True)
    bg += text("DIG PIT", 355, 152, 34, CREAM_S)  # its sign, as the room shows it above the pit
    bgf = scene_svg("s27.svg", bg)
    dark = write("pit_dark.svg", svg(610, 240, f'<ellipse cx="305" cy="120" rx="305" ry="120" fill="{NIGHT}" opacity="0.92"/>'))
    beam = write("torch_beam.svg", svg(300, 200, f'<ellipse cx="150" cy="100" rx="150" ry="100" fill="url(#glow)"/>'))
    pit = board("item_board", "pit", 16, {"rect": [50, 170, 610, 240], "fill": "#00000000"},
                [pic("beam", beam, 200, 190, 300, 200), pic("dark", dark, 50, 170, 610, 240), world_item(7, 300, 300, 90)],
                {"dark": away(3, 12), "beam": appear(3, 10), "obj_mc7": appear(8, 15)}, item=2, reveal=[7])
    scene("s27", bgf, [shut_line(pit, bg, "s27", "The dig pit is too dark to see into", "The torch lights up the dig pit"), pit])


def office_zooms():
    # ---- s28: the curator's desk (F_door1): a tap opens its drawer on the curator's notebook
    bg = wall(0, 200) + rect(0, 200, SCENE_W, 280, "url(#oak)") + rect(0, 200, SCENE_W, 24, OAK_L, 4, OUTLINE, 1.5)
    bg += raised(60, 120, 120, 90, CREAM, 3) + text("TO DO", 120, 150, 14, INK) + text("lock up!", 120, 176, 14, INK, "normal")
    bg += lamp_glow(560, 140, 120) + rect(550, 110, 16, 100, IRON, 4) + poly([(520, 110), (600, 110), (585, 80), (535, 80)], AMBER)
    bg += rect(160, 232, 390, 130, OAK_D, 6)
    bgf = scene_svg("s28.svg", bg)
    drawer = write("desk_drawer.svg", svg(390, 130, rect(0, 0, 390, 130, "url(#oak)", 6, OUTLINE, 2) + rect(20, 18, 350, 94, "none", 6, OAK_D, 3)
                                          + rect(165, 58, 60, 14, "url(#brass)", 6, AMBER_E, 1.5)))
    tray = write("desk_tray.svg", svg(390, 34, drawer_tray(390, 34)))
    drawer_door = door(1, 16, {"rect": [160, 232, 390, 130], "fill": "#00000000"},
                       [pic("tray", tray, 160, 228, 390, 34), world_item(11, 355, 252, 60), pic("front", drawer, 160, 232, 390, 130)],
                       {"front": [[1, {"y": 232}], [2, {"y": 232}], [12, {"y": 262}]], "tray": appear(2, 6),
                        "obj_mc11": appear(6, 14)}, reveal=[11])
    scene("s28", bgf, [captions(drawer_door, "The desk drawer has a brass pull", "The drawer is open")])

    # ---- s29: the safe (F_safe takes the dial; inside it, F_lock_c4: four number wheels)
    bg = wall() + floor(440) + safe_box(*SAFE_AT) + circle(355, 150, 46, "#121520", IRON_L, 3)
    bgf = scene_svg("s29.svg", bg)
    dial = write("safe_dial_fitted.svg", svg(110, 110, SAFE_DIAL))
    inside = write("safe_inside.svg", svg(358, 348, SAFE_INSIDE))
    sdoor = write("safe_door.svg", svg(358, 348, safe_door(True)))
    back = write("safe_door_back.svg", svg(372, 348, SAFE_BACK))
    dx, dy = SAFE_DOOR_AT
    lock4 = code_lock("F_lock_c4", 0, 0, None, {"x": 245, "y": 280, "dx": 74}, 16,
                      [hinged("inside", inside, dx, dy, 358, 348), world_item(15, 355, 322, 80),
                       hinged("door", sdoor, dx, dy, 358, 348),
                       dict(hinged("door_back", back, dx, dy, 372, 348), scaleX=-0.03, alpha=0)],
                      reveal=[15], numbers=True, size=56, sound="button2", reset=[355, 352],
                      motion={"door": [[1, {"scaleX": 1}], [4, {"scaleX": 1}], [10, {"scaleX": 0.03, "alpha": 1}],
                                       [11, {"scaleX": 0.03, "alpha": 0, "x": -3000}]],
                              "door_back": [[1, {"scaleX": -0.03, "alpha": 0}], [10, {"scaleX": -0.03, "alpha": 0}],
                                            [11, {"scaleX": -0.06, "alpha": 1}], [15, {"scaleX": SAFE_SWUNG, "alpha": 1}]],
                              "obj_mc15": appear(8, 15)})
    lock4["settings"]["motion"].update({f"b{i}": fade_away(1, 4) for i in range(1, 5)})
    lock4["from"], lock4["to"] = 12, 12
    gates(lock4, ["seen_c3", "seen_c4"])
    safe = board("item_board", "safe", 12, {"rect": [300, 95, 110, 110], "fill": "#00000000"},
                 [pic("hole", write("safe_hole.svg", svg(110, 110, circle(55, 55, 46, "#121520", IRON_L, 3))), 300, 95, 110, 110),
                  pic("dial", dial, 300, 95, 110, 110), lock4],
                 {"dial": [[1, {"alpha": 0, "rotation": 0}], [2, {"alpha": 1}], [11, {"alpha": 1}]]}, item=13)
    # The dial's line shows until the dial is in; the wheels then say theirs, and the open safe its own.
    captions(lock4, "Four number wheels: the safe's code", "The safe is open")
    scene("s29", bgf, [shut_line(safe, bg, "s29", "The safe has lost its dial", at=2), safe])

    # ---- s30: the bookshelf: the specimen card pinned to it (clue 5) and the wooden box on a shelf
    bg = wall() + authoring.bookshelf(60, 30, 400, 420, 3, OAK_L, OAK_D)
    bg += specimen_card()
    scene("s30", scene_svg("s30.svg", bg), [holder(12, 260, 400 - 86, 84)])

    # ---- s31: the night-latch panel: the cover takes the panel key (F_cover); under it, the tile board
    bgf = scene_svg("s31.svg", wall() + PANEL_BG)
    tiles = {"kind": "tile_board", "name": "F_wires", "x": GRID_AT[0], "y": GRID_AT[1], "frames": 14, "labels": {"end": 14},
             "from": 12, "to": 12,
             "settings": {"symbol": "F_wires", "grid": [5, 4], "tiles": TILES, "turns": TURNS,
                          "start": WIRE_START, "end": WIRE_END, "state": "g1", "solved": "code_c5",
                          "gates": ["h5"], "sound": "button3", "reveal": [16],
                          "layout": {"x": 0, "y": 0, "size": TILE}, "colors": WIRE_COLORS,
                          "motion": {"obj_mc16": [[1, {"alpha": 0, "y": 196}], [6, {"alpha": 0, "y": 196}], [13, {"alpha": 1, "y": 236}]]}},
             "children": [
                 pic("battery", write("battery.svg", svg(60, 80, BATTERY)), -86, 50, 60, 80),
                 pic("latch", write("latch.svg", svg(60, 80, LATCH)), 330, 110, 60, 80),
                 world_item(16, 374, 236, 56)]}
    power = opened_view("power", ["h5"], 300, 62, 310, 50, f'<g transform="translate(-300 -62)">{POWER_ON}</g>',
                        f'<g transform="translate(-300 -62)">{NO_POWER}</g>')
    cover_art = write("latch_cover.svg", svg(420, 300, COVER))
    cover = board("item_board", "cover", 12, {"rect": [145, 110, 420, 300], "fill": "#00000000"},
                  [tiles, {"name": "lid", "x": 145, "y": 110, "art": {"svg": cover_art, "box": [0, 0, 420, 300]}}],
                  {"lid": [[1, {"y": 110, "alpha": 1}], [3, {"y": 110, "alpha": 1}], [10, {"y": 400, "alpha": 0}], [11, {"x": -3000, "alpha": 0}]]},
                  item=15)
    captions(tiles, "Join the wire from the battery to the latch", "The wire is joined to the latch")
    scene("s31", bgf, [power, shut_line(cover, wall() + PANEL_BG, "s31", "The panel's cover is locked"), cover])


def windows():
    table_bg = rect(0, 0, SCENE_W, 480, "#1c1d33") + lamp_glow(355, 220, 330) + rect(0, 380, SCENE_W, 100, OAK_D)

    # ---- s44: the leaflet (clue 2): the bird count
    bg = table_bg + card(110, 30, 490, 380)
    bg += text("HARROW MUSEUM", 355, 74, 24, INK) + text("Tonight's bird count", 355, 104, 17, VELVET)
    for i, (b, c) in enumerate(zip(BIRDS, BIRD_COUNT)):
        y = 150 + i * 62
        bg += bird(b, 190, y, 56) + text(b, 240, y + 8, 18, INK, "bold", "start")
        bg += "".join(circle(400 + k * 34, y, 12, TEAL_E) for k in range(c))
    scene("s44", scene_svg("s44.svg", bg), [])

    # ---- s45: the curator's notebook (clue 3)
    bg = table_bg + shadow(rect(100, 30, 510, 360, CREAM, 8), 6) + rect(100, 30, 510, 360, CREAM, 8, VELVET_D, 4)
    bg += f'<line x1="355" y1="34" x2="355" y2="386" stroke="{VELVET_D}" stroke-width="3"/>'
    bg += "".join(f'<line x1="{x0}" y1="{y}" x2="{x0 + 220}" y2="{y}" stroke="#b8c4e0" stroke-width="1.5"/>' for x0 in (120, 370) for y in range(90, 380, 30))
    bg += text("Clara Harrow's notes", 235, 80, 17, INK) + text("The safe:", 235, 140, 18, VELVET)
    bg += text("our founding year.", 235, 170, 17, INK, "normal") + text("It is in the small print", 235, 230, 16, INK, "normal")
    bg += text("of the sign in the hall.", 235, 260, 16, INK, "normal")
    bg += text("Night latch:", 480, 140, 18, VELVET) + text("wires in the panel", 480, 170, 16, INK, "normal")
    bg += text("beside the safe.", 480, 200, 16, INK, "normal") + text("Key card inside.", 480, 260, 16, INK, "normal")
    scene("s45", scene_svg("s45.svg", bg), [])

    # ---- s46: the wooden box (F_door2): a tap lifts its lid on the safe's dial
    bgf = scene_svg("s46.svg", table_bg)
    lower = write("box_lower.svg", svg(340, 170, rect(0, 0, 340, 170, "url(#oak)", 10, OUTLINE, 2)
                                       + rect(20, 20, 300, 130, "none", 8, OAK_D, 3) + rect(150, 4, 40, 30, "url(#brass)", 4, AMBER_E, 1.5)))
    cavity = write("box_cavity.svg", svg(300, 70, rect(0, 0, 300, 70, "#2a1a10", 8) + rect(10, 40, 280, 24, VELVET_D, 6)))
    upper = write("box_upper.svg", svg(340, 80, rect(0, 0, 340, 80, OAK_L, 10, OUTLINE, 2) + rect(20, 14, 300, 52, "none", 8, OAK_D, 3)))
    inner = write("box_lid_inside.svg", svg(340, 110, box_lid_inside(340, 110)))
    box_door = door(2, 24, {"svg": lower, "box": [185, 210, 340, 170]},
                    [pic("cavity", cavity, 205, 140, 300, 70), world_item(13, 355, 170, 80),
                     {"name": "lid", "x": 185, "y": 130, "art": {"svg": upper, "box": [0, 0, 340, 80]}},
                     {"name": "lid_in", "x": 185, "y": 142, "scaleY": 0.02, "alpha": 0, "art": {"svg": inner, "box": [0, -110, 340, 110]}}],
                    {"cavity": appear(3, 8), **lid_motion(2, 14, 0.85),
                     "obj_mc13": appear(10, 22)}, reveal=[13])
    scene("s46", bgf, [captions(box_door, "A wooden box with a brass clasp", "The box is open")])


# ---------------------------------------------------------------- hint pages: what to look at, then the answer

HINTS = [
    ("s1", "The entrance hall", [
        "Look closer at the ticket desk, the sign, the front doors, the lockers, the fuse box and the office door.",
        "The arrows lead to the gallery (right) and to the natural-history room (left).",
    ]),
    ("s12", "The ticket desk", ["Take the leaflet and the torch.", "Tap the leaflet in the column to read it."]),
    ("s44", "The leaflet", ["It gives tonight's bird count: owl 2, heron 4, kingfisher 1, swallow 3.",
                            "The bird case in the natural-history room has a pad under each bird."]),
    ("s13", "The cloakroom lockers", [
        "Locker 2 opens with four symbols: the plaques under the four paintings in the gallery, left to right.",
        "Moon, fish, sun, leaf. Each tap moves a dial one symbol on: sun, moon, star, leaf, fish, wave.",
        "Inside lies a small brass key.",
    ]),
    ("s14", "The founder's sign", ["The small print at the bottom is too small to read.",
                                   "Drag the lens from the butterfly drawer onto it: it reads Founded in 1887."]),
    ("s15", "The front doors", ["The night latch's box takes a key card.",
                                "The key card lies in the night-latch panel in the curator's office. Drag it onto the doors."]),
    ("s16", "The fuse box", ["The night latch's fuse is missing.",
                             "The fuse is hidden behind the crooked portrait in the gallery. Drag it onto the empty socket."]),
    ("s17", "The office door", ["The curator's office is locked.",
                                "The office key is in the fossil's jaw in the natural-history room. Drag it onto the door, then tap the arrow."]),
    ("s2", "The gallery", ["Look closer at the four paintings, the crooked portrait, the guard's bench and the statue."]),
    ("s18", "The gallery wall", ["Each painting has a symbol on its brass plaque: moon, fish, sun, leaf.",
                                 "They are the code of locker 2 in the hall."]),
    ("s19", "The crooked portrait", ["Four screws hold it: drag the screwdriver from the guard's bench onto it.",
                                     "Behind it lies a fuse for the fuse box in the hall."]),
    ("s20", "The guard's bench", ["Take the screwdriver beside the guard's bag."]),
    ("s21", "The statue", ["Take the fossil bone lying on the plinth: the fossil next door is missing it."]),
    ("s3", "The natural-history room", [
        "Look closer at the fossil, the bird case, the mineral cabinet, the butterfly case and the dig pit."]),
    ("s23", "The fossil", ["Four bones are missing: the skull, the tail and two leg bones.",
                           "They are in the mineral cabinet, the dig pit, the bird case's drawer and on the statue's plinth.",
                           "Drag each onto the fossil: its jaw drops the office key."]),
    ("s24", "The bird case", ["Tap each bird's pad as many times as the leaflet's bird count says; the count shows under the pad.",
                              "Owl 2, heron 4, kingfisher 1, swallow 3. A tap too many: leave and come back to start again.",
                              "The drawer gives a leg bone."]),
    ("s25", "The mineral cabinet", ["The glass door's lock takes the small brass key from locker 2 in the hall.",
                                    "Inside lies the fossil's skull."]),
    ("s26", "The butterfly drawer", ["Its code is on the card pinned to the bookshelf in the curator's office.",
                                     "Diamond, star, circle, triangle. Each tap moves a button one shape on.",
                                     "Inside lies a lens."]),
    ("s27", "The dig pit", ["It is too dark to see into: drag the torch from the ticket desk onto it.",
                            "Take the tail bone lying in the sand."]),
    ("s4", "The curator's office", ["Look closer at the desk, the bookshelf, the safe and the night-latch panel."]),
    ("s28", "The curator's desk", ["Tap the drawer to open it and take the notebook.", "Tap the notebook in the column to read it."]),
    ("s45", "The notebook", ["The safe's code is the museum's founding year, in the small print of the sign in the hall.",
                             "Read the small print through the lens from the butterfly drawer: 1887."]),
    ("s30", "The bookshelf", ["The card is the code of the butterfly drawer: diamond, star, circle, triangle.",
                              "Take the wooden box and tap it in the column to open it."]),
    ("s46", "The wooden box", ["Tap the box to lift its lid and take the safe's dial, then close the window."]),
    ("s29", "The safe", ["The safe has lost its dial: drag the dial from the wooden box onto it.",
                         "Then set its wheels to the founding year, 1 8 8 7 (the notebook says where to read it).",
                         "Inside lies the panel key."]),
    ("s31", "The night-latch panel", [
        "The panel key opens its cover. The wire needs power: the fuse goes in the fuse box in the hall.",
        "Tap a tile to turn it a quarter turn. Join the wire from the battery (left) to the latch (right): joined tiles glow.",
        "Route: right from the battery, up, right along the top, down two tiles, then right to the latch.",
        "The key card slides out: it opens the front doors.",
    ]),
]


# What the column calls each item, and the words the museum says when a drop or a tap gets nowhere.
ITEM_NAMES = {
    1: "Museum leaflet", 2: "Torch", 3: "Small brass key", 4: "Screwdriver", 5: "Night-latch fuse",
    6: "Fossil skull", 7: "Fossil tail bone", 8: "Fossil front leg bone", 9: "Fossil hind leg bone", 10: "Office key",
    11: "Curator's notebook", 12: "Wooden box", 13: "Safe dial", 14: "Magnifying lens", 15: "Panel key",
    16: "Exit key card",
}
CAPTIONS = {
    # the things that take an item: (a wrong item's words, a bare tap's words)
    "signboard": ("That will not make the small print bigger.", "The small print is too small to read."),
    "doors": ("The latch box reads a key card, nothing else.", "The night latch is down: it wants a key card."),
    "fusebox": ("Only a fuse fits the empty socket.", "The night latch's fuse socket is empty."),
    "officedoor": ("That does not fit the office door's lock.", "Locked. The curator hid the key somewhere."),
    "portrait": ("The screws want a screwdriver, not that.", "Four screws hold the crooked portrait."),
    "fossil": ("That is no bone of this fossil.", "Bones are still missing from the fossil."),
    "minerals": ("That does not fit the cabinet's brass lock.", "The glass door is locked: a small brass lock."),
    "pit": ("That sheds no light on the dig pit.", "Too dark to see into the dig pit."),
    "safe": ("That is not the safe's missing dial.", "The safe has lost its dial."),
    "cover": ("That does not open the panel's cover.", "The panel's cover is locked: it wants a key."),
    # the things that open to taps alone and refuse every item
    "F_lock_c1": ("Locker 2 opens to its symbol dials alone.", None),
    "F_lock_c2": ("The bird case opens to its pads, not an item.", None),
    "F_lock_c3": ("The butterfly drawer opens to its buttons alone.", None),
    "F_lock_c4": ("The safe's wheels want its code, not an item.", None),
    "F_wires": ("The wire wants its tiles turned, not that.", None),
    "F_door1": ("The desk drawer only wants pulling: tap it.", None),
    "F_door2": ("The box's clasp only wants lifting: tap it.", None),
}
# What the things that want nothing say when tapped.
PROP_WORDS = {
    "hall_window": "The moon is up. The window does not open.",
    "till": "The till reads 0.00. Nobody paid tonight.",
    "admission_sign": "Admission free: the Harrow is open to all.",
    "locker1": "Locker 1 is locked; the code plate is on 2.",
    "locker3": "Locker 3 is locked; the code plate is on 2.",
    "guard_bag": "The guard's bag: a flask and a newspaper.",
    "statue": "The Night Watchman, the museum's first guard.",
    "statue_head": "The Night Watchman, the museum's first guard.",
    "crystals": "Fluorite, jasper, citrine, amethyst: no use.",
}
assert len(ITEM_NAMES) == 16 and all(len(v) <= 32 for v in ITEM_NAMES.values())
assert all(t is None or 1 <= len(t) <= 48 for w in CAPTIONS.values() for t in w)
assert all(1 <= len(t) <= 48 for t in PROP_WORDS.values())


def make():
    for n in range(1, 17):
        item_svg(n)
    level.symbol_files()
    rooms()
    zooms()
    gallery_zooms()
    history_zooms()
    office_zooms()
    windows()
    settings = {
        "title": "The museum after hours",
        "music": "museum",
        "totalObject": 16,
        "items": {str(n): column_art(n) for n in range(1, 17)},
        "groups": [{"group": "bull", "items": [6, 9], "size": 4}],
        "closeUps": [{"item": n, "hide": True, "window": w} for n, w in sorted(CLOSE_UPS.items())],
        "drops": [
            {"scene": "s27", "item": 2, "target": "pit", "frame": 1, "effect": {"play": 2}},
            {"scene": "s25", "item": 3, "target": "minerals", "frame": 1, "effect": {"play": 2}},
            {"scene": "s19", "item": 4, "target": "portrait", "frame": 1, "effect": {"play": 2}},
            {"scene": "s16", "item": 5, "target": "fusebox", "frame": 1, "effect": {"play": 2}},
            {"scene": "s23", "group": "bull", "target": "fossil", "frame": 1, "effect": {"part": True, "countDown": True}},
            {"scene": "s17", "item": 10, "target": "officedoor", "frame": 1, "effect": {"play": 2}},
            {"scene": "s29", "item": 13, "target": "safe", "frame": 1, "effect": {"play": 2}},
            {"scene": "s14", "item": 14, "target": "signboard", "frame": 1, "effect": {"play": 2}},
            {"scene": "s31", "item": 15, "target": "cover", "frame": 1, "effect": {"play": 2}},
            {"scene": "s15", "item": 16, "target": "doors", "frame": 1, "effect": {"play": 2}},
        ],
        "closes": [{"window": "s46", "taken": 13}],
        "clues": {str(f): v for f, v in sorted(CLUES.items())},
        "names": authoring.names(ITEM_NAMES),
        "captions": authoring.captions(dict(CAPTIONS, **{k: (None, v) for k, v in PROP_WORDS.items()}), refused="Nothing in the museum wants that here.",
                                       needs="Something from the museum belongs here."),
    }
    level.game_clip(113, settings, HINTS)
    return level


if __name__ == "__main__":
    sys.exit(authoring.run(make, HERE, __doc__))
