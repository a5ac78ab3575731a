"""Toy computer and spelling quiz pictures."""
import math

from . import things as T
from .common import button_base, round_button, gradient_rect, sparkle
from .geom import (Pen, Shape, circle, ellipse, polygon, rect, regular, rrect, rounded_polygon, smooth_closed, star,
                   heart, arc_points)
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, BROWN,
                    darker, lighter, mix)
from .registry import add, picture

for _n, _fn in enumerate(T.ABC, 1):
    def _abc(p, fn=_fn):
        p.soft_shadow(120, 222, 70, 9)
        fn(p, T.Box(120, 112, 196))
    add(f"Comp_ABC_{_n}.png", "learning", _abc)


def shape_outline(n, cx, cy, r):
    if n == 1:  # arrow
        return rounded_polygon([(cx - r, cy - r * 0.32), (cx + r * 0.1, cy - r * 0.32), (cx + r * 0.1, cy - r * 0.8),
                                (cx + r, cy), (cx + r * 0.1, cy + r * 0.8), (cx + r * 0.1, cy + r * 0.32),
                                (cx - r, cy + r * 0.32)], r * 0.1)
    if n == 2:
        return circle(cx, cy, r * 0.92)
    if n == 3:  # cross
        a, b = r * 0.95, r * 0.34
        return rounded_polygon([(cx - b, cy - a), (cx + b, cy - a), (cx + b, cy - b), (cx + a, cy - b), (cx + a, cy + b),
                                (cx + b, cy + b), (cx + b, cy + a), (cx - b, cy + a), (cx - b, cy + b), (cx - a, cy + b),
                                (cx - a, cy - b), (cx - b, cy - b)], r * 0.1)
    if n == 4:  # oval: an egg standing up
        return smooth_closed([(cx, cy - r * 0.95), (cx + r * 0.62, cy - r * 0.45), (cx + r * 0.72, cy + r * 0.25),
                              (cx + r * 0.4, cy + r * 0.85), (cx, cy + r * 0.95), (cx - r * 0.4, cy + r * 0.85),
                              (cx - r * 0.72, cy + r * 0.25), (cx - r * 0.62, cy - r * 0.45)])
    if n == 5:
        return heart(cx, cy + r * 0.05, r * 0.95)
    if n in (6, 7, 8, 10):
        sides = {6: 7, 7: 6, 8: 8, 10: 5}[n]
        rot = -90 if sides % 2 else (-90 + 180 / sides if sides == 8 else 0)
        return regular(cx, cy + (r * 0.06 if sides == 5 else 0), r * 0.95, sides, rot=rot, corner=r * 0.1)
    if n == 9:
        return ellipse(cx, cy, r * 0.98, r * 0.6)
    if n == 11:
        return rrect(cx - r * 0.98, cy - r * 0.58, r * 1.96, r * 1.16, r * 0.1)
    if n == 12:  # rhombus
        return rounded_polygon([(cx, cy - r * 0.98), (cx + r * 0.68, cy), (cx, cy + r * 0.98), (cx - r * 0.68, cy)], r * 0.1)
    if n == 13:
        return rrect(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.1)
    if n == 14:
        return star(cx, cy + r * 0.08, r, r * 0.45, 5, corner=r * 0.08)
    raise ValueError(n)


SHAPE_COLORS = [TOMATO, SKY, GRASS, TANGERINE, BUBBLEGUM, GRAPE, TEAL, TOMATO, SUN, GRASS, SKY, GRAPE, TANGERINE, SUN]


for _n in range(1, 15):
    def _shape(p, n=_n):
        p.soft_shadow(100, 190, 60, 7)
        sh = shape_outline(n, 100, 96, 88)
        p.fill(sh, SHAPE_COLORS[n - 1], sw=6)
        x0, y0, x1, y1 = sh.bbox()
        fy = 96 + (8 if n in (5, 10, 14) else 0)
        r = 30
        p.eye(100 - r * 0.5, fy - 6, 8)
        p.eye(100 + r * 0.5, fy - 6, 8)
        p.smile(100, fy + 12, 22, depth=6, sw=4)
        p.cheeks(100 - r * 0.95, 100 + r * 0.95, fy + 10, 6)
    add(f"Shape_{_n}.png", "learning", _shape)

    def _shape_btn(p, n=_n):
        face = rrect(4, 3, 92, 50, 14)
        button_base(p, face, CREAM, depth=6)
        sh = shape_outline(n, 50, 28, 20)
        p.fill(sh, SHAPE_COLORS[n - 1], sw=3, shade=False)
    add(f"Shape_Btn_{_n}.png", "learning", _shape_btn)


def blob(cx, cy, r):
    pts = []
    for i in range(14):
        a = math.radians(i * 360 / 14)
        rr = r * (1.0 if i % 2 == 0 else 0.9)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return smooth_closed(pts)


@picture("Color_Learn_Thumb.png", "learning")
def color_thumb(p):
    p.flat(blob(150, 150, 138), WHITE)


@picture("Color_Learn_ThumbTop.png", "learning")
def color_thumb_top(p):
    b = blob(150, 150, 138)
    cid = p.clip(b)
    p.raw(f'<g clip-path="url(#{cid})">')
    ring = rect(-20, -20, 340, 340) + b.move(-18, -18)
    p.raw(f'<path d="{ring.d()}" fill="#000" fill-opacity="0.16" fill-rule="evenodd"/>')
    p.flat(ellipse(104, 92, 56, 30).rotate(-30, 104, 92), WHITE, opacity=0.45)
    p.flat(circle(172, 72, 12), WHITE, opacity=0.45)
    p.raw("</g>")
    p.raw(f'<path d="{b.d()}" fill="none" stroke="{NAVY}" stroke-width="10" stroke-linejoin="round"/>')


def key_face(p, pressed, color=GRAPE):
    depth = 2 if pressed else 7
    top = 2 + (7 - depth)
    face = rrect(3, top, 62, 34, 10)
    p.flat(rrect(3, 9, 62, 34, 10).move(1, 3), "#000", opacity=0.2)
    p.fill(face.move(0, depth), darker(color, 0.3), sw=3, shade=False)
    p.fill(face, color if not pressed else darker(color, 0.12), sw=3)


@picture("Computer_btn1.png", "learning")
def computer_btn1(p):
    key_face(p, False)


@picture("Computer_btn2.png", "learning")
def computer_btn2(p):
    key_face(p, True)


def dice(p, cx, cy, s, n, color=WHITE):
    p.fill(rrect(cx - s / 2, cy - s / 2, s, s, s * 0.22), color, sw=3)
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)]}[n]
    for u, v in spots:
        p.dot(cx + u * s * 0.26, cy + v * s * 0.26, s * 0.1)


def palette(p, cx, cy, s):
    pal = smooth_closed([(cx - s * 0.5, cy - s * 0.1), (cx - s * 0.2, cy - s * 0.42), (cx + s * 0.3, cy - s * 0.38),
                         (cx + s * 0.52, cy), (cx + s * 0.3, cy + s * 0.36), (cx - s * 0.05, cy + s * 0.2),
                         (cx - s * 0.3, cy + s * 0.38)])
    p.fill(pal, CREAM, sw=3)
    for (u, v), c in zip([(-0.25, -0.12), (0, -0.24), (0.25, -0.12), (0.28, 0.14)], [TOMATO, SUN, TEAL, GRAPE]):
        p.fill(circle(cx + u * s, cy + v * s, s * 0.09), c, sw=2, shade=False)


def computer_thumb_icon(p, n, cx, cy, s):
    if n == 1:
        T.apple(p, T.Box(cx - s * 0.18, cy, s * 0.5))
        T.ball(p, T.Box(cx + s * 0.22, cy + s * 0.06, s * 0.38))
    elif n == 2:
        p.fill(circle(cx - s * 0.25, cy + s * 0.08, s * 0.17), TOMATO, sw=3, shade=False)
        p.fill(regular(cx + s * 0.02, cy - s * 0.05, s * 0.2, 3, corner=2), SUN, sw=3, shade=False)
        p.fill(rrect(cx + s * 0.14, cy - s * 0.02, s * 0.3, s * 0.3, 3), TEAL, sw=3, shade=False)
    elif n == 3:
        dice(p, cx - s * 0.2, cy, s * 0.34, 1)
        dice(p, cx + s * 0.2, cy, s * 0.34, 3)
    elif n == 4:
        palette(p, cx, cy, s * 0.8)
    else:
        for i in range(3):
            p.fill(rrect(cx - s * 0.38 + i * s * 0.24, cy + s * 0.18, s * 0.18, s * 0.05, 2), NAVY, sw=0, solid=True)
        from .ui import pencil
        pencil(p, cx + s * 0.05, cy - s * 0.06, s * 0.8, TOMATO, angle=-30)


THUMB_COLORS = [TOMATO, TEAL, SUN, GRASS, GRAPE]
for _n in range(1, 6):
    def _cthumb(p, n=_n):
        face = rrect(4, 3, 102, 74, 18)
        button_base(p, face, lighter(THUMB_COLORS[n - 1], 0.35), depth=6)
        computer_thumb_icon(p, n, 55, 40, 82)
    add(f"Computer_Thumb_{_n}.png", "learning", _cthumb)


def pill_button(p, w, h, color, depth=5):
    face = rrect(3, 2, w - 6, h - depth - 5, (h - depth - 5) / 2)
    button_base(p, face, color, depth)
    x0, y0, x1, y1 = face.bbox()
    return (x0 + x1) / 2, (y0 + y1) / 2


def speaker(p, cx, cy, s):
    p.fill(rounded_polygon([(cx - s * 0.6, cy - s * 0.25), (cx - s * 0.25, cy - s * 0.25), (cx + s * 0.1, cy - s * 0.6),
                            (cx + s * 0.1, cy + s * 0.6), (cx - s * 0.25, cy + s * 0.25), (cx - s * 0.6, cy + s * 0.25)],
                           2), WHITE, sw=3, shade=False)
    for r in (0.35, 0.65):
        p.line(arc_points(cx + s * 0.15, cy, s * r, s * r, -45, 45), sw=3)


def arrow(p, cx, cy, s, direction):
    pts = [(-0.6, -0.22), (0.05, -0.22), (0.05, -0.55), (0.65, 0), (0.05, 0.55), (0.05, 0.22), (-0.6, 0.22)]
    pts = [(cx + direction * x * s, cy + y * s) for x, y in pts]
    p.fill(rounded_polygon(pts, 3), WHITE, sw=3, shade=False)


@picture("Key_Btn_1.png", "learning")
def key_btn_1(p):
    cx, cy = pill_button(p, 66, 42, GRAPE)
    from .ui import grid_icon
    grid_icon(p, cx, cy, 8)


@picture("Key_Btn_2.png", "learning")
def key_btn_2(p):
    cx, cy = pill_button(p, 96, 34, TEAL, depth=4)
    p.fill(Shape([arc_points(cx, cy + 6, 20, 13, 200, 340) + arc_points(cx, cy - 6, 20, 13, 20, 160)]), WHITE, sw=3,
           shade=False)
    p.dot(cx, cy, 4.5)


@picture("Key_Btn_3.png", "learning")
def key_btn_3(p):
    cx, cy = pill_button(p, 66, 42, TANGERINE)
    speaker(p, cx - 2, cy, 13)


@picture("Key_Btn_4.png", "learning")
def key_btn_4(p):
    cx, cy = round_button(p, 36, 32, 31, SKY, depth=6)
    arrow(p, cx, cy, 18, -1)


@picture("Key_Btn_5.png", "learning")
def key_btn_5(p):
    cx, cy = round_button(p, 36, 32, 31, SKY, depth=6)
    arrow(p, cx, cy, 18, 1)


@picture("Delete_btn.png", "learning")
def delete_btn(p):
    face = rrect(3, 2, 60, 34, 10)
    button_base(p, face, TOMATO, depth=6)
    cx, cy = 36, 19
    p.fill(rounded_polygon([(cx - 22, cy), (cx - 10, cy - 11), (cx + 16, cy - 11), (cx + 16, cy + 11), (cx - 10, cy + 11)],
                           3), WHITE, sw=3, shade=False)
    p.line([(cx - 4, cy - 5), (cx + 6, cy + 5)], sw=3)
    p.line([(cx + 6, cy - 5), (cx - 4, cy + 5)], sw=3)


@picture("Level_Frem.png", "learning")
def level_frem(p):
    outer = rrect(6, 6, 408, 424, 42)
    p.flat(outer.move(6, 8), "#000", opacity=0.25)
    p.fill(outer, GRAPE)
    p.fill(rrect(26, 26, 368, 384, 28), CREAM, sw=4, shade=False)
    for x, y in [(40, 40), (380, 40), (40, 396), (380, 396)]:
        p.fill(star(x, y, 14, 6, 5, corner=2), SUN, sw=3, shade=False)


def spelling_item(p, n):
    colors = [TOMATO, SUN, TEAL, BUBBLEGUM]
    face = rrect(4, 3, 292, 56, 28)
    button_base(p, face, lighter(colors[n - 1], 0.2), depth=7)
    cy = 31
    if n == 1:
        T.apple(p, T.Box(100, cy, 46))
        T.ball(p, T.Box(150, cy, 42))
        T.car(p, T.Box(202, cy, 48))
    elif n == 2:
        for i, k in enumerate((1, 2, 3)):
            dice(p, 100 + i * 50, cy, 38, k)
    elif n == 3:
        for i, s in enumerate((2, 10, 13, 14)):
            p.fill(shape_outline(s, 78 + i * 48, cy, 19), SHAPE_COLORS[s - 1], sw=3, shade=False)
    else:
        for i, c in enumerate((TOMATO, SUN, GRASS, SKY, GRAPE)):
            p.fill(blob(70 + i * 40, cy, 16), c, sw=3, shade=False)


for _n in range(1, 5):
    add(f"SpeLing_Item_{_n}.png", "learning", lambda p, n=_n: spelling_item(p, n))
