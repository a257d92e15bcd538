"""Level authoring: what every level generator under levels/ shares.

A generator builds its level into a `Level` (art files, scenes, hint pages held in memory) and hands it to `run`,
which writes them only when asked: `make_level.py` writes into the generator's own folder, `--out DIR` into DIR,
`--help` prints the usage and writes nothing.

The pieces here are drawn in the house style: flat shapes, soft dropped shadows, rounded panels, DejaVu Sans.
Lock buttons and clue pictures share one drawing of each symbol (`sym`), so the symbol a button shows on frame k
is the one a clue draws.
"""
import re
import argparse
import json
import math
import os
import sys

# The house colours.
INK, INK_L, NIGHT, CREAM, CREAM_S = "#1f2a44", "#2d3b5e", "#0b0f1a", "#f6ecd9", "#e8d8b9"
RIM, RIM_L, RIM_D, OUTLINE = "#c99a5b", "#dcb77a", "#8f6534", "#3b2f2f"
AMBER, AMBER_L, AMBER_E = "#f2b33d", "#f9cf6e", "#c7861f"
TEAL, TEAL_L, TEAL_E = "#2a9d8f", "#4dbdaf", "#1d7268"
CORAL, CORAL_L, CORAL_E = "#e76f51", "#f29478", "#b94d33"
GLOW, WHITE = "#ffd27a", "#fffaf0"
IRON, IRON_L = "#3a3f47", "#596170"

# The screen as the engine lays it out (levels/screen_layout.json, the output of `levelcheck --layout`, which a
# test holds to the engine): a scene's art is the room left of the inventory column, and nothing a player must
# tap or read goes under the option bar or the banner, each [x, y, w, h].
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen_layout.json")) as _layout:
    LAYOUT = json.load(_layout)
SCENE_W, SCENE_H = LAYOUT["column"], LAYOUT["design"][1]
OPTION_BAR, BANNER = tuple(LAYOUT["optionBar"]), tuple(LAYOUT["banner"])

# ---------------------------------------------------------------- SVG helpers

# Filters every picture may use; a level's own gradients follow them, then the house gradients.
FILTERS = (
    '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%" color-interpolation-filters="sRGB">'
    '<feGaussianBlur stdDeviation="3"/></filter>'
    '<filter id="blur6" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="8"/></filter>'
)
HOUSE_GRADIENTS = (
    f'<linearGradient id="brass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{AMBER_L}"/>'
    f'<stop offset="1" stop-color="{AMBER_E}"/></linearGradient>'
    f'<linearGradient id="iron" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{IRON_L}"/>'
    f'<stop offset="1" stop-color="{IRON}"/></linearGradient>'
    f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{GLOW}" stop-opacity="0.55"/>'
    f'<stop offset="1" stop-color="{GLOW}" stop-opacity="0"/></radialGradient>'
    f'<radialGradient id="vig" cx="0.5" cy="0.5" r="0.78"><stop offset="0.55" stop-color="{NIGHT}" stop-opacity="0"/>'
    f'<stop offset="1" stop-color="{NIGHT}" stop-opacity="0.7"/></radialGradient>'
)


def linear(gid, stops, x2=0, y2=1):
    """A linear gradient (top to bottom unless told) through (offset, colour) stops."""
    body = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{body}</linearGradient>'


def shadow(shape, dy=4, op=0.45):
    """The same shape, dropped and blurred in the night colour, drawn before it: its own fills and strokes take
    the night colour too, so it does not glow in the shape's own colours."""
    silhouette = re.sub(r'(\s(?:fill|stroke))="(?!none")[^"]*"', rf'\1="{NIGHT}"', shape)
    return f'<g transform="translate(0 {dy})" opacity="{op}" filter="url(#soft)" fill="{NIGHT}" stroke="none">{silhouette}</g>'


def rect(x, y, w, h, fill, r=0, stroke=None, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s} {extra}/>'


def raised(x, y, w, h, fill, r=8, stroke=OUTLINE, dy=4):
    shape = rect(x, y, w, h, fill, r)
    return shadow(shape, dy) + rect(x, y, w, h, fill, r, stroke, 2, 'stroke-opacity="0.4"')


def circle(cx, cy, r, fill, stroke=None, sw=2):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}/>'


def poly(points, fill, stroke=None, sw=2):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{s}/>'


def text(t, x, y, size, fill=INK, weight="bold", anchor="middle", extra_opacity=None):
    op = f' fill-opacity="{extra_opacity}"' if extra_opacity is not None else ""
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}"{op} text-anchor="{anchor}">{t}</text>')


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def card(x, y, w, h, fill=CREAM):
    """A rounded panel with a rim and a soft shadow: the ground of clues and plates."""
    return shadow(rect(x, y, w, h, fill, 10), 4) + rect(x, y, w, h, fill, 10, RIM, 3)


def vignette():
    return rect(0, 0, SCENE_W, SCENE_H, "url(#vig)")


def lamp_glow(x, y, r):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#glow)"/>'


# ---------------------------------------------------------------- symbols (drawn in a 40 x 40 box)


def sym(name, c):
    """One symbol, in colour c, in the box (0, 0, 40, 40)."""
    if name == "circle":
        return circle(20, 20, 14, c)
    if name == "triangle":
        return poly([(20, 5), (36, 34), (4, 34)], c)
    if name == "square":
        return rect(7, 7, 26, 26, c, 2)
    if name == "diamond":
        return poly([(20, 3), (36, 20), (20, 37), (4, 20)], c)
    if name == "cross":
        return poly([(15, 4), (25, 4), (25, 15), (36, 15), (36, 25), (25, 25), (25, 36), (15, 36), (15, 25), (4, 25),
                     (4, 15), (15, 15)], c)
    if name == "sun":
        rays = "".join(
            f'<line x1="{20 + 12 * math.cos(a):.1f}" y1="{20 + 12 * math.sin(a):.1f}" x2="{20 + 18 * math.cos(a):.1f}" '
            f'y2="{20 + 18 * math.sin(a):.1f}" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>'
            for a in [i * math.pi / 4 for i in range(8)])
        return circle(20, 20, 9, c) + rays
    if name == "moon":
        return f'<path d="M26 4 A16 16 0 1 0 36 28 A13 13 0 1 1 26 4 Z" fill="{c}"/>'
    if name == "star":
        return poly(star_points(20, 21, 17, 7), c)
    if name == "leaf":
        return (f'<path d="M6 34 C6 14 18 4 36 4 C36 22 26 34 6 34 Z" fill="{c}"/>'
                f'<path d="M8 32 L28 12" stroke="{WHITE}" stroke-opacity="0.55" stroke-width="2" stroke-linecap="round"/>')
    if name == "drop":
        return f'<path d="M20 3 C26 13 33 20 33 26 A13 13 0 0 1 7 26 C7 20 14 13 20 3 Z" fill="{c}"/>'
    if name == "fish":
        return (f'<path d="M4 20 C10 10 24 8 30 20 C24 32 10 30 4 20 Z" fill="{c}"/>'
                + poly([(28, 20), (38, 11), (38, 29)], c) + circle(11, 18, 2, WHITE))
    if name == "pine":
        return (poly([(20, 2), (30, 15), (25, 15), (34, 26), (26, 26), (36, 34), (4, 34), (14, 26), (6, 26), (15, 15),
                      (10, 15)], c) + rect(17, 33, 6, 6, c))
    if name == "snowflake":
        arms = ""
        for i in range(6):
            a = math.radians(i * 60 - 90)
            x2, y2 = 20 + 17 * math.cos(a), 20 + 17 * math.sin(a)
            arms += f'<line x1="20" y1="20" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>'
            for s in (-1, 1):
                b = a + s * math.radians(40)
                mx, my = 20 + 10 * math.cos(a), 20 + 10 * math.sin(a)
                arms += (f'<line x1="{mx:.1f}" y1="{my:.1f}" x2="{mx + 6 * math.cos(b):.1f}" y2="{my + 6 * math.sin(b):.1f}" '
                         f'stroke="{c}" stroke-width="2.5" stroke-linecap="round"/>')
        return arms
    if name == "anchor":
        return (circle(20, 7, 4, "none", c, 3) + rect(18, 11, 4, 24, c, 1) + rect(11, 15, 18, 4, c, 2)
                + f'<path d="M6 24 C6 33 14 37 20 37 C26 37 34 33 34 24" fill="none" stroke="{c}" stroke-width="4" '
                  f'stroke-linecap="round"/>'
                + poly([(2, 26), (10, 22), (9, 30)], c) + poly([(38, 26), (30, 22), (31, 30)], c))
    if name == "wave":
        return "".join(f'<path d="M3 {y} q 4.25 -7 8.5 0 t 8.5 0 t 8.5 0 t 8.5 0" fill="none" stroke="{c}" '
                       f'stroke-width="4" stroke-linecap="round"/>' for y in (13, 22, 31))
    if name == "shell":
        return (f'<path d="M20 36 L4 18 C8 6 32 6 36 18 Z" fill="{c}"/>'
                + "".join(f'<path d="M20 34 L{x} 10" stroke="{WHITE}" stroke-opacity="0.55" stroke-width="2"/>'
                          for x in (10, 20, 30)))
    if name == "bell":
        return (f'<path d="M8 30 C10 26 10 20 10 16 A10 10 0 0 1 30 16 C30 20 30 26 32 30 Z" fill="{c}"/>'
                + rect(5, 29, 30, 4, c, 2) + circle(20, 36, 3.5, c) + circle(20, 5, 2.5, c))
    if name == "gull":
        return (f'<path d="M2 18 C9 10 15 11 20 20 C25 11 31 10 38 18 C31 15 25 17 20 26 C15 17 9 15 2 18 Z" '
                f'fill="{c}"/>')
    if name == "key":
        return (circle(11, 20, 8, "none", c, 4) + rect(18, 18, 20, 4.5, c, 1) + rect(31, 22, 4, 7, c, 1)
                + rect(25, 22, 4, 5, c, 1))
    if name.startswith("d"):  # dice face with N pips
        n = int(name[1:])
        spots = {1: [(20, 20)], 2: [(11, 11), (29, 29)], 3: [(10, 10), (20, 20), (30, 30)],
                 4: [(11, 11), (29, 11), (11, 29), (29, 29)], 5: [(10, 10), (30, 10), (20, 20), (10, 30), (30, 30)],
                 6: [(11, 9), (29, 9), (11, 20), (29, 20), (11, 31), (29, 31)]}[n]
        return "".join(circle(x, y, 4.6, c) for x, y in spots)
    raise ValueError(name)


def sym_at(name, x, y, size, c):
    """A symbol centred on (x, y), `size` units across."""
    s = size / 40
    return f'<g transform="translate({x - size / 2:.1f} {y - size / 2:.1f}) scale({s:.3f})">{sym(name, c)}</g>'


def code_row(symbols, x, y, cell, gap, shown=None, ink=INK, card=CREAM, numbers=False):
    """A clue: a row of cells holding symbols; cells not in `shown` (indices) hold a question mark."""
    out = ""
    for i, s in enumerate(symbols):
        cx = x + i * (cell + gap)
        out += rect(cx, y, cell, cell, card, cell * 0.18, OUTLINE, 1.5, 'stroke-opacity="0.5"')
        if shown is None or i in shown:
            if numbers:
                out += text(s, cx + cell / 2, y + cell * 0.7, cell * 0.55, ink)
            else:
                out += sym_at(s, cx + cell / 2, y + cell / 2, cell * 0.78, ink)
        else:
            out += text("?", cx + cell / 2, y + cell * 0.7, cell * 0.55, ink, extra_opacity=0.45)
    return out


def clue_inline(symbols, shown, cell, gap, pad=0, numbers=False):
    return code_row(symbols, pad, pad, cell, gap, shown, numbers=numbers)


def botgap(cell, n, width):
    """The gap that spreads n cells of `cell` across `width`."""
    return (width - n * cell) / (n - 1)


def count_rows(icons, counts, x, y, icon=34, mark=30, step=40, row=50, ink=INK, marks=TEAL_E):
    """A tap-count clue: per row the pad's icon centred on x, then that many copies of it to count."""
    return "".join(
        sym_at(icons[r], x, y + r * row, icon, ink)
        + "".join(sym_at(icons[r], x + 56 + i * step, y + r * row, mark, marks) for i in range(counts[r]))
        for r in range(len(icons)))


# ---------------------------------------------------------------- scene furniture


def table(x, y, w, h, top, leg):
    out = shadow(rect(x, y, w, 20, top, 6), 6)
    out += rect(x + 14, y + 18, 16, h - 18, leg, 3) + rect(x + w - 30, y + 18, 16, h - 18, leg, 3)
    out += rect(x, y, w, 20, top, 6, OUTLINE, 2, 'stroke-opacity="0.35"')
    return out


def frame_picture(x, y, w, h, inner):
    """A brass picture frame with a cream mount; `inner` is drawn over the mount."""
    out = shadow(rect(x, y, w, h, RIM, 6), 5)
    out += rect(x, y, w, h, "url(#brass)", 6, RIM_D, 3)
    out += rect(x + 10, y + 10, w - 20, h - 20, CREAM, 3)
    return out + inner


def bookshelf(x, y, w, h, rows, wood, wood_d, back="#2a1a0f"):
    out = shadow(rect(x, y, w, h, wood_d, 6), 6)
    out += rect(x, y, w, h, wood_d, 6, OUTLINE, 2)
    colours = [CORAL, TEAL, AMBER, "#6d5a8c", "#4f7a4c", CREAM_S, "#a8553a"]
    rh = h / rows
    for r in range(rows):
        ry = y + r * rh
        out += rect(x + 8, ry + 8, w - 16, rh - 14, back, 3)
        bx = x + 12
        k = r * 3
        while bx < x + w - 24:
            bw = 10 + (k * 7) % 9
            bh = rh - 22 - (k * 5) % 12
            out += rect(bx, ry + rh - 8 - bh, bw, bh, colours[k % len(colours)], 2)
            bx += bw + 2
            k += 1
        out += rect(x, ry + rh - 8, w, 8, wood, 2)
    return out


def rug(cx, cy, rx, ry, fill="#9c3d2e", border=AMBER):
    return (shadow(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/>', 3, 0.3)
            + f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"/>'
            + f'<ellipse cx="{cx}" cy="{cy}" rx="{rx * 0.78}" ry="{ry * 0.7}" fill="none" stroke="{border}" stroke-width="4"/>')


# ---------------------------------------------------------------- document nodes


def item_art(n, size=44):
    return {"svg": f"art/item{n}.svg", "box": [-size / 2, -size / 2, size, size]}


def world_item(n, x, y, size=56, **kw):
    """Item n lying in a scene, as `obj_mcN` (the name the engine takes it by)."""
    node = {"name": f"obj_mc{n}", "x": x, "y": y, "art": item_art(n, size)}
    node.update(kw)
    return node


def zoom(n, x, y, w, h):
    """An invisible tap area over something worth a closer look."""
    return {"kind": "zoom_spot", "name": f"pMc{n}", "x": x, "y": y,
            "art": {"rect": [0, 0, w, h], "fill": "#ffffff"}}


def arrow(n, x, y, d):
    return {"kind": "arrow_spot", "name": f"arw{n}", "x": x, "y": y, "settings": {"dir": d}}


def pic(name, file, x=0, y=0, w=SCENE_W, h=SCENE_H, **kw):
    node = {"name": name, "x": x, "y": y, "art": {"svg": file, "box": [0, 0, w, h]}}
    node.update(kw)
    return node


def label_text(name, t, box, size=18, color=CREAM, align="center"):
    """A line of bold text in the scene, for a caption or an instruction."""
    return {"name": name, "art": {"text": t, "box": box, "size": size, "color": color, "align": align, "bold": True}}


def link(symbol, x, y, label, url):
    return {"kind": "link_button", "name": symbol, "x": x + 75, "y": y + 16, "settings": {"symbol": symbol, "url": url},
            "art": {"roundrect": [-70, -15, 140, 30], "fill": AMBER, "radius": 12, "stroke": AMBER_E, "strokeWidth": 2},
            "children": [{"name": "t", "art": {"text": label, "box": [-70, -10, 140, 22], "size": 13, "color": WHITE,
                                               "align": "center", "bold": True}}]}



def lens(cx, cy, r):
    """The magnifier badge an item with a close-up wears in the column."""
    return (circle(cx, cy, r, TEAL, WHITE, 1.5) + circle(cx - r * 0.12, cy - r * 0.12, r * 0.42, "none", WHITE, r * 0.18)
            + f'<path d="M{cx + r * 0.2:.1f} {cy + r * 0.2:.1f} L{cx + r * 0.58:.1f} {cy + r * 0.58:.1f}" stroke="{WHITE}" '
              f'stroke-width="{r * 0.22:.1f}" stroke-linecap="round"/>')


def column_art(n, places):
    """Panel item N's picture: centred, or where `places` (item -> dx, dy, size) sets it beside its group's."""
    if n not in places:
        return item_art(n)
    dx, dy, size = places[n]
    return {"svg": f"art/item{n}.svg", "box": [dx - size / 2, dy - size / 2, size, size]}


def hinged(name, file, x, y, w, h):
    """A door or lid drawn from its hinge at its left edge."""
    return {"name": name, "x": x, "y": y, "art": {"svg": file, "box": [0, 0, w, h]}}


def swing(start, end, to=0.08):
    """Motion keys that swing a hinged part open from frame `start` to `end`."""
    return [[1, {"scaleX": 1}], [start, {"scaleX": 1}], [end, {"scaleX": to}]]


def board(kind, name, symbol, frames, art, children, motion=None, x=0, y=0, **settings):
    """A receptacle: `item_board`, `group_board` or `still_board`, resting on its last frame ("end")."""
    node = {"kind": kind, "name": name, "x": x, "y": y, "frames": frames, "labels": {"end": frames},
            "settings": dict({"symbol": symbol}, **settings), "children": children}
    if motion:
        node["settings"]["motion"] = motion
    if art:
        node["art"] = art
    return node

def fade_away(start, end):
    """Motion keys that fade a control out once its lock is open and then move it off the scene, so that the
    invisible control does not sit over what the lock reveals (a clip at opacity 0 still takes taps)."""
    keys = [[1, {"alpha": 1}]] + ([[start, {"alpha": 1}]] if start > 1 else [])
    return keys + [[end, {"alpha": 0}], [end + 1, {"alpha": 0, "x": -3000}]]


def appear(start, end):
    """Motion keys that keep a part hidden until `start` and fade it in by `end`."""
    return [[1, {"alpha": 0}], [start, {"alpha": 0}], [end, {"alpha": 1}]]


def captions(things, refused="That does not fit here.", needs="Something is needed here.", scenes=None):
    """The level's captions (docs/levels.md, Captions and item names): `things` maps an instance name to its
    (refused, needs) words, either None; `scenes` maps a scene label the same way; the two level-wide fallbacks."""
    def pairs(words):
        return {name: {k: v for k, v in (("refused", r), ("needs", n)) if v} for name, (r, n) in words.items()}
    out = {"refused": refused, "needs": needs, "things": pairs(things)}
    if scenes:
        out["scenes"] = pairs(scenes)
    return out


def names(table):
    """The column tip's item names, by item number."""
    return {str(n): name for n, name in sorted(table.items())}


def close_up_captions(node, shut, opened, box=None, size=None):
    """The line at the top of a close-up, kept in the widget `node` so that it follows what the widget does:
    `shut` shows on its first frame only, `opened` once it rests on its last frame. It stands along the top of the
    scene in the widget's own scale, unless `box` and `size` place it."""
    if box is None:
        x, y, k = node["x"], node["y"], node.get("scale", 1)
        box = [round((30 - x) / k, 1), round((14 - y) / k, 1), round(600 / k, 1), round(30 / k, 1)]
        size = round(18 / k, 1)
    last = node["frames"]
    node["children"] += [label_text("caption", shut, box, size), label_text("caption_open", opened, box, size)]
    node["settings"].setdefault("motion", {}).update({
        "caption": [[1, {"alpha": 1}], [2, {"alpha": 0}]],
        "caption_open": [[1, {"alpha": 0}], [last - 1, {"alpha": 0}], [last, {"alpha": 1}]]})
    return node


# ---------------------------------------------------------------- the game clip's settings (docs/levels.md)


def column(art, count):
    """Each item's picture in the inventory column, items 1 to `count`."""
    return {str(n): art(n) for n in range(1, count + 1)}


def groups(*rows):
    """Item groups, each (name, first item, last item, size)."""
    return [{"group": name, "items": [first, last], "size": size} for name, first, last, size in rows]


def close_ups(windows):
    """Items whose tap in the column opens a close-up: (item, window) pairs, in order; each hides its item."""
    return [{"item": n, "hide": True, "window": w} for n, w in windows]


def drop(scene, item, target, frame=1, effect=None):
    """A drop rule: item `item` let go on `target` in scene `scene` while the target stands on its frame `frame`;
    unless `effect` says otherwise the target plays on from the next frame."""
    return {"scene": scene, "item": item, "target": target, "frame": frame, "effect": effect or {"play": frame + 1}}


def group_drop(scene, group, target, part_play=None):
    """A drop rule for a group's items: each fills its part of `target`, which counts them down (and plays on to
    its frame `part_play` with each, when given)."""
    effect = {"part": True, "partPlay": part_play, "countDown": True} if part_play else {"part": True, "countDown": True}
    return {"scene": scene, "group": group, "target": target, "frame": 1, "effect": effect}


def clues(table):
    """The clue numbers each frame sets on entry, by frame."""
    return {str(f): v for f, v in sorted(table.items())}


def widget(kind, name, x, y, frames, settings, art=None, children=(), **kw):
    """A widget node resting on its last frame (labelled "end"); `kw` adds node fields such as scale."""
    node = {"kind": kind, "name": name, "x": x, "y": y, "frames": frames, "labels": {"end": frames}, "settings": settings}
    if art:
        node["art"] = art
    node["children"] = list(children)
    node.update(kw)
    return node


def gates(node, flags):
    node["settings"]["gates"] = flags
    return node


# ---------------------------------------------------------------- the level being built


class Level:
    """One level under construction: its art files, scenes and hint pages, held until `save`.

    `prefix` is the level's letter, which starts the symbols of its widgets (`A_holder2`); `labels` maps each scene
    label to its frame of the game clip; `faces` gives each code lock's button faces, frame 1 first, and `targets`
    the frames that open it; `defs` are the level's own gradients, put into every picture.
    """

    def __init__(self, prefix, number, labels, faces=None, targets=None, defs=""):
        self.prefix = prefix
        self.number = number
        self.labels = labels
        self.faces = faces or {}
        self.targets = targets or {}
        self.defs = FILTERS + defs + HOUSE_GRADIENTS
        self.files = {}
        self.scenes = []
        self.hints = []
        self.document = None

    def svg(self, w, h, body, defs=""):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f'<defs>{self.defs}{defs}</defs>\n{body}\n</svg>\n')

    def write(self, name, content):
        """Keeps one picture for art/; returns the path the document names it by."""
        self.files[name] = content
        return "art/" + name

    def scene_svg(self, name, body):
        return self.write(name, self.svg(SCENE_W, SCENE_H, body + vignette()))

    def scene(self, label, bg, kids):
        f = self.labels[label]
        self.scenes.append({"name": "scene_" + label, "from": f, "to": f, "children": [pic("bg", bg)] + kids})

    def face_code(self, lock):
        return [self.faces[lock][t - 1] for t in self.targets[lock]]

    def symbol_files(self, extra=()):
        """The pictures of every symbol a lock button shows (number faces are text, not pictures), in ink."""
        names = set(extra)
        for faces in self.faces.values():
            names.update(f for f in faces if not f.isdigit())
        for n in sorted(names):
            self.write(f"sym_{n}.svg", self.svg(40, 40, sym(n, INK)))

    def holder(self, n, x, y, size=56):
        """Item n lying free in a scene, held by `<prefix>_holderN` until it is taken."""
        symbol = f"{self.prefix}_holder{n}"
        return {"kind": "item_holder", "name": symbol, "settings": {"symbol": symbol, "item": n},
                "children": [world_item(n, x, y, size)]}

    def code_lock(self, symbol, x, y, plate, layout, frames, children, reveal=(), sets=(), cong=False, uses=0,
                  motion=None, numbers=False, size=52, **extra):
        """A code lock whose buttons show `faces[symbol]` and open on `targets[symbol]`."""
        faces = self.faces[symbol]
        if numbers:
            sym_list = faces
        else:
            sym_list = [{"svg": f"art/sym_{f}.svg", "box": [-size * 0.36, -size * 0.36, size * 0.72, size * 0.72]}
                        for f in faces]
        settings = {"symbol": symbol, "targets": self.targets[symbol], "solved": "code_c" + symbol.split("_c")[1],
                    "symbols": sym_list, "layout": dict(layout, size=size)}
        if reveal:
            settings["reveal"] = list(reveal)
        if sets:
            settings["sets"] = list(sets)
        if cong:
            settings["cong"] = True
        if uses:
            settings["usesUp"] = uses
        if motion:
            settings["motion"] = motion
        settings.update(extra)
        node = {"kind": "code_lock", "name": symbol, "x": x, "y": y, "frames": frames, "labels": {"end": frames},
                "settings": settings, "children": children}
        if plate:
            node["art"] = plate
        return node

    def opened_view(self, name, done, x, y, w, h, body, before=None):
        """What a room shows of something done in a close-up: a still board that rests on its second frame, where
        `body` is drawn over the room's picture, once `done` (flags) are all set; `before`, when given, is drawn
        until then. It takes no drops and no taps."""
        art = self.write(f"{name}.svg", self.svg(w, h, body))
        kids = [{"name": "open", "from": 2, "to": 2, "art": {"svg": art, "box": [0, 0, w, h]}}]
        if before is not None:
            shut = self.write(f"{name}_before.svg", self.svg(w, h, before))
            kids.insert(0, {"name": "before", "from": 1, "to": 1, "art": {"svg": shut, "box": [0, 0, w, h]}})
        return {"kind": "still_board", "name": name, "x": x, "y": y, "frames": 2, "labels": {"end": 2},
                "settings": {"symbol": f"{self.prefix}_{name}", "done": done}, "children": kids}

    def game_clip(self, frames, settings, hints=()):
        """The level document: the root and its game clip holding every scene built so far, and the hint pages
        `hints` lists as (label, title, steps). Every level's game clip is of the engine's one class, whatever the
        level's number."""
        for label, title, steps in hints:
            self.hint(label, title, steps)
        self.document = {"root": {"kind": "level_root", "name": "levelRoot", "children": [
            {"kind": "game_mc_1", "name": "gameMc", "frames": frames, "labels": self.labels,
             "settings": settings, "children": self.scenes}]}}
        return self.document

    def hint(self, label, title, steps):
        """One hint page: what a player stuck on scene `label` reads, first what to look at, then the answer."""
        self.hints.append((label, title, list(steps)))

    def outputs(self):
        """Every file of the level, by its path under the level's folder."""
        out = {f"art/{name}": content for name, content in self.files.items()}
        if self.document is not None:
            out[f"level-{self.number}.json"] = json.dumps(self.document, indent=1) + "\n"
        if self.hints:
            out[f"hints-{self.number}.json"] = hints_json(self.hints)
        return out

    def save(self, folder):
        for rel, content in sorted(self.outputs().items()):
            path = os.path.join(folder, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(content)


def hints_json(pages):
    """The hint file: one page a line group, each step of it on a line of its own."""
    rows = []
    for label, title, steps in pages:
        lead = "   \"steps\": ["
        body = (",\n" + " " * len(lead)).join(json.dumps(s) for s in steps)
        rows.append(f'  {{"label": {json.dumps(label)}, "title": {json.dumps(title)},\n{lead}{body}]}}')
    return '{\n "pages": [\n' + ",\n".join(rows) + "\n ]\n}\n"


def run(build, here, doc=None, argv=None):
    """The generators' command line: builds the level with `build()` and writes it where asked."""
    parser = argparse.ArgumentParser(description=doc or "Writes a level's document, hint pages and art.",
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", help=f"the folder to write into (default: {here})")
    args = parser.parse_args(argv)
    level = build()
    level.save(args.out or here)
    return 0


if __name__ == "__main__":
    sys.exit("authoring is a module for the level generators; run a levels/*/make_level.py")
