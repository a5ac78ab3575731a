#!/usr/bin/env python3
"""Cuts the jigsaw and hexagon puzzle pieces out of the puzzle scenes.

The places come from screens/puzzles/PuzzleTables.h (through the tables_dump
host tool, which prints the compiled tables as JSON), so each piece's picture
is exactly the part of the scene that lies under its place in the game.

  cut_pieces.py --tables T.json --write-sizes       rewrite the piece lines of sizes.txt
  cut_pieces.py --tables T.json --scenes DIR --out DIR
        writes Jig_Puzz_%d_%d.svg, Hexa_Puzzle_%d_%d.svg, Xexa_Shape_%d.svg and
        Xexa_Border_Top_%d.svg; fails if a computed size differs from sizes.txt

Jigsaw: the picture is cut into 3 x 2 cells. Which side of each inner edge
carries the knob, and how far the knobs reach, is solved from the places
(a knob moves its piece's centre half its reach); the six pieces then tile
the picture exactly.

Hexagon puzzle: each outline is a set of honeycomb cells inside the picture;
every cell goes to the nearest place of the picture's table, so a piece is a
cluster of hexagons around its place and the pieces fill the outline."""
import argparse
import itertools
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pictures import SIZES_FILE, read_sizes, write_if_changed  # noqa: E402
from art.paint import NAVY, WHITE, SUN, WOOD, CREAM, mix, darker, lighter  # noqa: E402

MARGIN = 3.0  # room for the outline stroke around a piece
PIECES_MARK = "# -- puzzle pieces (computed by tools/cut_pieces.py from screens/puzzles/PuzzleTables.h)\n"


# ----------------------------------------------------------------- helpers

def canvas_for(loop_pts, place):
    xs = [p[0] for p in loop_pts]
    ys = [p[1] for p in loop_pts]
    hw = max(place[0] - min(xs), max(xs) - place[0]) + MARGIN
    hh = max(place[1] - min(ys), max(ys) - place[1]) + MARGIN
    return int(math.ceil(2 * hw)), int(math.ceil(2 * hh))


def to_canvas(pt, place, cw, ch):
    """Layer point (y up) -> pixel of a cw x ch picture centred at place."""
    return (pt[0] - (place[0] - cw / 2), (place[1] + ch / 2) - pt[1])


def path_d(loops):
    return " ".join("M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in loop) + " Z" for loop in loops)


def nested_scene(scene_svg, x, y):
    body = scene_svg.split("?>", 1)[-1].strip()
    return body.replace("<svg ", f'<svg x="{x:.3f}" y="{y:.3f}" ', 1)


def piece_svg(cw, ch, clip_loops, outline_d, scene_svg, pic_x, pic_y):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw}" height="{ch}" viewBox="0 0 {cw} {ch}">'
            f'<defs><clipPath id="kclip"><path d="{path_d(clip_loops)}"/></clipPath></defs>'
            f'<g clip-path="url(#kclip)">{nested_scene(scene_svg, pic_x, pic_y)}</g>\n'
            f'<path d="{outline_d}" fill="none" stroke="{WHITE}" stroke-opacity="0.55" stroke-width="6" '
            f'stroke-linejoin="round" stroke-linecap="round" clip-path="url(#kclip)"/>'
            f'<path d="{outline_d}" fill="none" stroke="{NAVY}" stroke-width="3" stroke-linejoin="round" '
            f'stroke-linecap="round"/></svg>\n')


# ------------------------------------------------------------------ jigsaw

def solve_knobs(places, centres):
    """Owner of each inner edge and the knob reach along x (a) and y (b).

    Edges: ('v', r, c) between cell (r, c) and (r, c + 1); ('h', c) between
    (0, c) and (1, c). Owner 0 = left/top cell carries the knob."""
    edges = [("v", 0, 0), ("v", 0, 1), ("v", 1, 0), ("v", 1, 1), ("h", 0), ("h", 1), ("h", 2)]
    d = [(places[k][0] - centres[k][0], places[k][1] - centres[k][1]) for k in range(6)]
    best = None
    for owners in itertools.product((0, 1), repeat=len(edges)):
        sx = [0] * 6
        sy = [0] * 6
        for e, o in zip(edges, owners):
            if e[0] == "v":
                left, right = e[1] * 3 + e[2], e[1] * 3 + e[2] + 1
                if o == 0:
                    sx[left] += 1       # knob on the right side of the left cell
                else:
                    sx[right] -= 1      # knob on the left side of the right cell
            else:
                top, bottom = e[1], 3 + e[1]
                if o == 0:
                    sy[top] -= 1        # knob hangs below the top cell
                else:
                    sy[bottom] += 1     # knob rises above the bottom cell
        nx = sum(s * s for s in sx)
        ny = sum(s * s for s in sy)
        a = 2 * sum(s * dd[0] for s, dd in zip(sx, d)) / nx if nx else 0.0
        b = 2 * sum(s * dd[1] for s, dd in zip(sy, d)) / ny if ny else 0.0
        if a <= 0 or b <= 0:
            continue
        err = sum((a / 2 * s - dd[0]) ** 2 for s, dd in zip(sx, d)) + sum((b / 2 * s - dd[1]) ** 2 for s, dd in zip(sy, d))
        if best is None or err < best[0] - 1e-9:
            best = (err, dict(zip(edges, owners)), a, b)
    if best is None or best[0] > 6 * 4.0 ** 2:
        raise SystemExit("jigsaw places do not describe interlocking pieces")
    return best[1], best[2], best[3]


def knob_edge(p, q, normal, reach):
    """Points from p to q with a round knob at the middle bulging along normal."""
    tx, ty = q[0] - p[0], q[1] - p[1]
    length = math.hypot(tx, ty)
    tx, ty = tx / length, ty / length
    nx, ny = normal
    r = min(reach * 0.46, length * 0.22)
    w = r * 0.58
    c = reach - r
    rise = math.sqrt(r * r - w * w)
    h = c - rise
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    hx, hy = mx + nx * c, my + ny * c
    pts = [p, (mx - tx * w, my - ty * w), (mx - tx * w + nx * h, my - ty * w + ny * h)]
    a0 = math.atan2(-rise, -w)
    a1 = math.atan2(-rise, w) - 2 * math.pi
    steps = 48
    for i in range(1, steps):
        a = a0 + (a1 - a0) * i / steps
        pts.append((hx + r * (math.cos(a) * tx + math.sin(a) * nx), hy + r * (math.cos(a) * ty + math.sin(a) * ny)))
    pts += [(mx + tx * w + nx * h, my + ty * w + ny * h), (mx + tx * w, my + ty * w), q]
    return pts


def jigsaw_pieces(tables, pic_w, pic_h):
    jig = tables["jigsaw"]
    cx, cy = jig["picture_centre"]
    places = [tuple(p) for p in jig["places"]]
    xs = [cx - pic_w / 2 + i * pic_w / 3 for i in range(4)]
    ys = [cy + pic_h / 2, cy, cy - pic_h / 2]  # top, middle, bottom (y up)
    centres = [((xs[c] + xs[c + 1]) / 2, (ys[r] + ys[r + 1]) / 2) for r in range(2) for c in range(3)]
    owners, a, b = solve_knobs(places, centres)
    edge_pts = {}
    for r in range(2):
        for c in range(2):
            p, q = (xs[c + 1], ys[r]), (xs[c + 1], ys[r + 1])  # top to bottom
            normal = (1, 0) if owners[("v", r, c)] == 0 else (-1, 0)
            edge_pts[("v", r, c)] = knob_edge(p, q, normal, a)
    for c in range(3):
        p, q = (xs[c], ys[1]), (xs[c + 1], ys[1])  # left to right
        normal = (0, -1) if owners[("h", c)] == 0 else (0, 1)
        edge_pts[("h", c)] = knob_edge(p, q, normal, b)
    pieces = []
    for r in range(2):
        for c in range(3):
            tl, tr = (xs[c], ys[r]), (xs[c + 1], ys[r])
            bl, br = (xs[c], ys[r + 1]), (xs[c + 1], ys[r + 1])
            loop = [tl]
            loop += edge_pts[("h", c)][1:] if r == 1 else [tr]                        # top, left to right
            loop += edge_pts[("v", r, c)][1:] if c < 2 else [br]                       # right, down
            loop += edge_pts[("h", c)][::-1][1:] if r == 0 else [bl]                   # bottom, right to left
            loop += edge_pts[("v", r, c - 1)][::-1][1:-1] if c > 0 else []            # left, up
            pieces.append(loop)
    return pieces, places, (a, b)


# ------------------------------------------------------------------- hexagon

HEXA_SHAPES = {
    # cell radius and the silhouette the honeycomb fills, around the board centre
    1: dict(r=44.0, inside=lambda dx, dy: max(abs(dx) * 0.866 + abs(dy) * 0.5, abs(dy)) <= 292),
    2: dict(r=40.0, inside=lambda dx, dy: math.hypot(dx, dy) <= 300),
    3: dict(r=46.0, inside=lambda dx, dy: abs(dx) <= 300 and abs(dy) <= 300),
    4: dict(r=42.0, inside=lambda dx, dy: (dx / 292.0) ** 4 + (dy / 292.0) ** 4 <= 1.0),
}


def hex_points(x, y, r):
    return [(x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a))) for a in range(0, 360, 60)]


def hexa_cells(shape, board_x, board_y, pic_rect):
    board = HEXA_SHAPES[shape]
    r = board["r"]
    x0, y0, x1, y1 = pic_rect
    cells = []
    span = 12
    for col in range(-span, span + 1):
        for row in range(-span, span + 1):
            x = board_x + col * 1.5 * r
            y = board_y + row * math.sqrt(3) * r + (math.sqrt(3) / 2 * r if col % 2 else 0.0)
            if not board["inside"](x - board_x, y - board_y):
                continue
            pts = hex_points(x, y, r)
            if all(x0 + 2 <= px <= x1 - 2 and y0 + 2 <= py <= y1 - 2 for px, py in pts):
                cells.append((x, y))
    return cells, r


def boundary_segments(cells, r):
    """Edges of the hexagons that are not shared by two cells of the set."""
    count = {}
    for x, y in cells:
        pts = hex_points(x, y, r)
        for i in range(6):
            a, b = pts[i], pts[(i + 1) % 6]
            key = tuple(sorted([(round(a[0], 2), round(a[1], 2)), (round(b[0], 2), round(b[1], 2))]))
            count[key] = count.get(key, 0) + 1
    return [k for k, n in count.items() if n == 1]


def connected(cells, r):
    if not cells:
        return False
    seen = {0}
    todo = [0]
    while todo:
        i = todo.pop()
        for j, (x, y) in enumerate(cells):
            if j not in seen and math.hypot(x - cells[i][0], y - cells[i][1]) < 2 * r:
                seen.add(j)
                todo.append(j)
    return len(seen) == len(cells)


def hexa_partition(pic_entry, tables, pic_w, pic_h):
    pcx, pcy = tables["hexa"]["picture_centre"]
    rect = (pcx - pic_w / 2, pcy - pic_h / 2, pcx + pic_w / 2, pcy + pic_h / 2)
    cells, r = hexa_cells(pic_entry["shape"], pic_entry["shape_x"], pcy, rect)
    places = [tuple(p) for p in pic_entry["places"]]
    groups = [[] for _ in places]
    for cx, cy in cells:
        k = min(range(len(places)), key=lambda i: (cx - places[i][0]) ** 2 + (cy - places[i][1]) ** 2)
        groups[k].append((cx, cy))
    groups = balance(groups, places, r)
    for k, g in enumerate(groups, 1):
        if len(g) < 3 or not connected(g, r):
            raise SystemExit(f"hexagon picture {pic_entry['picture']}: piece {k} is not a solid cluster")
    return groups, places, r, cells


TRAY_MAX_H = 190 / 0.6 - 2 * MARGIN - 2  # tray places stand 190 apart and show pieces at 0.6


def piece_cost(group, place, r):
    """How far the cluster's box is from being centred on its place (the
    picture is centred there, so an off-centre cluster needs a padded, larger
    picture), plus a steep price for a piece too tall for the tray."""
    if not group:
        return 1e9
    xs = [x for x, _ in group]
    ys = [y for _, y in group]
    x0, x1 = min(xs) - r, max(xs) + r
    y0, y1 = min(ys) - r * 0.87, max(ys) + r * 0.87
    dx = (x0 + x1) / 2 - place[0]
    dy = (y0 + y1) / 2 - place[1]
    h = 2 * max(place[1] - y0, y1 - place[1])
    return dx * dx + dy * dy + 5000 * max(0.0, h - TRAY_MAX_H) ** 2


def balance(groups, places, r):
    """Moves border cells between neighbouring pieces while that centres the
    pieces better, keeping every piece one solid cluster of 3 cells or more."""
    groups = [list(g) for g in groups]
    near = lambda a, b: math.hypot(a[0] - b[0], a[1] - b[1]) < 2 * r
    for _ in range(400):
        improved = False
        for a in range(len(groups)):
            for cell in list(groups[a]):
                if len(groups[a]) <= 3:
                    break
                for b in range(len(groups)):
                    if b == a or not any(near(cell, o) for o in groups[b]):
                        continue
                    rest = [c for c in groups[a] if c != cell]
                    before = piece_cost(groups[a], places[a], r) + piece_cost(groups[b], places[b], r)
                    after = piece_cost(rest, places[a], r) + piece_cost(groups[b] + [cell], places[b], r)
                    if after < before - 1.0 and connected(rest, r):
                        groups[a] = rest
                        groups[b].append(cell)
                        improved = True
                        break
        if not improved:
            break
    return groups


def segs_d(segs, tf):
    return " ".join(f"M{tf(a)[0]:.2f} {tf(a)[1]:.2f} L{tf(b)[0]:.2f} {tf(b)[1]:.2f}" for a, b in segs)


def shape_svg(w, h, cells, r, tf):
    board = f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="26" fill="{lighter(SUN, 0.55)}" stroke="{NAVY}" stroke-width="5"/>'
    slots = []
    slot = mix(WOOD, SUN, 0.35)
    for x, y in cells:
        pts = [tf(p) for p in hex_points(x, y, r - 4)]
        d = "M" + " L".join(f"{a:.2f} {b:.2f}" for a, b in pts) + " Z"
        inner = [tf(p) for p in hex_points(x + 3, y - 3, r - 8)]
        di = "M" + " L".join(f"{a:.2f} {b:.2f}" for a, b in inner) + " Z"
        slots.append(f'<path d="{d}" fill="{darker(slot, 0.12)}" stroke-linejoin="round"/>'
                     f'<path d="{di}" fill="{slot}"/>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{board}{"".join(slots)}</svg>\n')


def border_svg(w, h, cells, r, tf):
    inner = []
    for x, y in cells:
        pts = [tf(p) for p in hex_points(x, y, r)]
        inner.append("M" + " L".join(f"{a:.2f} {b:.2f}" for a, b in pts) + " Z")
    outline = segs_d(boundary_segments(cells, r), tf)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><path d="{" ".join(inner)}" fill="none" stroke="{NAVY}" stroke-opacity="0.35" '
            f'stroke-width="2" stroke-linejoin="round"/><path d="{outline}" fill="none" stroke="{NAVY}" '
            f'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/></svg>\n')


# ---------------------------------------------------------------------- main

def build(tables, sizes, scenes_dir=None, out_dir=None):
    """Returns {name: (w, h)}; with out_dir also writes the SVGs."""
    pic_w, pic_h = sizes["Jigsaw_Main_1.png"]
    result = {}

    def scene(n):
        with open(os.path.join(scenes_dir, f"Jigsaw_Main_{n}.svg"), encoding="utf-8") as f:
            return f.read()

    pieces, places, _ = jigsaw_pieces(tables, pic_w, pic_h)
    jcx, jcy = tables["jigsaw"]["picture_centre"]
    pic_tl = (jcx - pic_w / 2, jcy + pic_h / 2)
    for k, (loop, place) in enumerate(zip(pieces, places), 1):
        cw, ch = canvas_for(loop, place)
        tf = lambda pt, place=place, cw=cw, ch=ch: to_canvas(pt, place, cw, ch)
        pts = [tf(p) for p in loop]
        ox, oy = tf(pic_tl)
        for n in range(1, 11):
            name = f"Jig_Puzz_{n}_{k}.png"
            result[name] = (cw, ch)
            if out_dir:
                d = path_d([pts])
                write_if_changed(os.path.join(out_dir, name[:-4] + ".svg"), piece_svg(cw, ch, [pts], d, scene(n), ox, oy))

    hexa = tables["hexa"]
    hcx, hcy = hexa["picture_centre"]
    hpic_tl = (hcx - pic_w / 2, hcy + pic_h / 2)
    shape_done = {}
    for entry in hexa["pictures"]:
        n = entry["picture"]
        groups, places, r, cells = hexa_partition(entry, tables, pic_w, pic_h)
        shape_done.setdefault(entry["shape"], (entry, cells, r))
        for k, (group, place) in enumerate(zip(groups, places), 1):
            allpts = [pt for x, y in group for pt in hex_points(x, y, r)]
            cw, ch = canvas_for(allpts, place)
            tf = lambda pt, place=place, cw=cw, ch=ch: to_canvas(pt, place, cw, ch)
            name = f"Hexa_Puzzle_{n}_{k}.png"
            result[name] = (cw, ch)
            if out_dir:
                loops = [[tf(p) for p in hex_points(x, y, r)] for x, y in group]
                ox, oy = tf(hpic_tl)
                write_if_changed(os.path.join(out_dir, name[:-4] + ".svg"),
                                 piece_svg(cw, ch, loops, segs_d(boundary_segments(group, r), tf), scene(n), ox, oy))
    for s, (entry, cells, r) in sorted(shape_done.items()):
        for kind, cy in (("Xexa_Shape", hcy), ("Xexa_Border_Top", hexa["border_y"])):
            name = f"{kind}_{s}.png"
            w, h = sizes[name]
            cx = entry["shape_x"]
            tf = lambda pt, cx=cx, cy=cy, w=w, h=h: to_canvas(pt, (cx, cy), w, h)
            if out_dir:
                text = (shape_svg if kind == "Xexa_Shape" else border_svg)(w, h, cells, r, tf)
                write_if_changed(os.path.join(out_dir, name[:-4] + ".svg"), text)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", required=True)
    ap.add_argument("--scenes")
    ap.add_argument("--out")
    ap.add_argument("--write-sizes", action="store_true")
    a = ap.parse_args()
    with open(a.tables, encoding="utf-8") as f:
        tables = json.load(f)
    sizes = read_sizes()
    if a.write_sizes:
        lines = [f"{name:<26}{w:>5}{h:>5}  cut from the picture at its place\n"
                 for name, (w, h) in build(tables, sizes).items()]
        with open(SIZES_FILE, encoding="utf-8") as f:
            text = f.read()
        head = text[:text.index(PIECES_MARK)] + PIECES_MARK
        write_if_changed(SIZES_FILE, head + "".join(lines))
        return
    os.makedirs(a.out, exist_ok=True)
    made = build(tables, sizes, a.scenes, a.out)
    wrong = [f"{n}: cut {wh}, sizes.txt {sizes.get(n)}" for n, wh in made.items() if sizes.get(n) != wh]
    if wrong:
        raise SystemExit("piece sizes differ from sizes.txt (run --write-sizes):\n  " + "\n  ".join(wrong))


if __name__ == "__main__":
    main()
