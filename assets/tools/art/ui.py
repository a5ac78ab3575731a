"""Buttons, chooser thumbnails, pencils, brushes, balloons and notes."""
import math
import random

from . import things as T
from .common import round_button, button_base, framed, sparkle, sky, hill, sun, cloud, confetti_field, gradient_rect
from .geom import (Pen, Shape, circle, ellipse, polygon, rect, regular, rrect, rounded_polygon, smooth_closed, star,
                   heart, stadium, quad, arc_points)
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, BROWN,
                    darker, lighter, mix)
from .registry import add, picture


def house_icon(p, cx, cy, s, color=WHITE):
    p.fill(rounded_polygon([(cx - s, cy - s * 0.05), (cx, cy - s * 0.95), (cx + s, cy - s * 0.05)], s * 0.15), color,
           sw=4, shade=False)
    p.fill(rrect(cx - s * 0.68, cy - s * 0.2, s * 1.36, s * 0.95, s * 0.14), color, sw=4, shade=False)
    p.fill(rrect(cx - s * 0.2, cy + s * 0.25, s * 0.4, s * 0.5, s * 0.12), TANGERINE, sw=3, shade=False)


def grid_icon(p, cx, cy, s, color=WHITE):
    for dx in (-1, 1):
        for dy in (-1, 1):
            p.fill(rrect(cx + dx * s * 0.5 - s * 0.4, cy + dy * s * 0.5 - s * 0.4, s * 0.8, s * 0.8, s * 0.22), color,
                   sw=4, shade=False)


@picture("Home.png", "ui")
def home(p):
    cx, cy = round_button(p, 46, 46, 44, TANGERINE)
    house_icon(p, cx, cy + 1, 22)


@picture("level.png", "ui")
def level(p):
    cx, cy = round_button(p, 46, 46, 44, TEAL)
    grid_icon(p, cx, cy, 17)


# -- activity chooser thumbnails (framed picture in the top 303 rows)

def thumb(p, color, content):
    framed(p, 6, 6, p.w - 12, 292, content, frame=color)


def hexa_thumb(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, lighter(SUN, 0.4), lighter(TANGERINE, 0.3))
    cols = [TOMATO, TEAL, GRAPE, BUBBLEGUM, GRASS, SKY, TANGERINE]
    r = 44
    cells = [(0, 0), (1.5, -0.866), (1.5, 0.866), (0, 1.732), (-1.5, 0.866), (-1.5, -0.866), (0, -1.732)]
    for i, (u, v) in enumerate(cells):
        cx, cy = x + w / 2 + u * r, y + h / 2 + v * r
        if i == 2:
            cx, cy = cx + 22, cy + 34
        p.fill(regular(cx, cy, r - 3, 6, rot=0, corner=6), cols[i])


def jigsaw_piece_shape(x, y, s):
    pen = Pen(x, y)
    pen.line(x + s * 0.38, y).cubic((x + s * 0.3, y - s * 0.3), (x + s * 0.7, y - s * 0.3), (x + s * 0.62, y))
    pen.line(x + s, y).line(x + s, y + s * 0.38)
    pen.cubic((x + s * 1.3, y + s * 0.3), (x + s * 1.3, y + s * 0.7), (x + s, y + s * 0.62))
    pen.line(x + s, y + s).line(x, y + s).line(x, y)
    return pen.shape()


def jigsaw_thumb(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, lighter(SKY, 0.3), lighter(SKY, 0.65))
    p.fill(jigsaw_piece_shape(x + 40, y + 90, 90), TOMATO)
    p.fill(jigsaw_piece_shape(x + 130, y + 90, 90).rotate(12, x + 170, y + 130).move(14, -10), SUN)
    p.fill(jigsaw_piece_shape(x + 40, y + 180, 90), TEAL)
    p.fill(jigsaw_piece_shape(x + 130, y + 180, 90).rotate(-10, x + 170, y + 220).move(20, 22), GRAPE)


def magic_thumb(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, mix(GRAPE, NAVY, 0.3), GRAPE)
    p.fill(circle(x + w / 2, y + h / 2 + 10, 80), lighter(SKY, 0.2))
    T.rocket(p, T.Box(x + w / 2, y + h / 2 + 10, 120))
    wand(p, x + 70, y + 230, 150)
    for i in range(8):
        a = i * 0.8
        sparkle(p, x + 60 + i * 20, y + 60 + math.sin(a) * 30, 8 + (i % 3) * 3, SUN, sw=2)


def memory_thumb(p, x, y, w, h):
    sky(p, x, y, w, h)
    for i, (cx, c) in enumerate([(x + 60, TOMATO), (x + 130, SUN), (x + 200, GRAPE)]):
        balloon(p, cx, y + 40 + (i % 2) * 20, 70, c)
    for i in range(2):
        cx = x + 70 + i * 110
        p.fill(rrect(cx - 42, y + 170, 84, 96, 12), WHITE if i == 0 else GRAPE)
        if i == 0:
            T.fish(p, T.Box(cx, y + 218, 70), TANGERINE)
        else:
            p.fill(star(cx, y + 218, 22, 10, 5, corner=3), SUN, sw=3)


def color_thumb_main(p, x, y, w, h):
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#FFFFFF"/>')
    from .common import flower
    flower(p, x + 90, y + 110, 46, petal=BUBBLEGUM)
    for i, c in enumerate([TOMATO, SUN, TEAL, GRAPE]):
        pencil(p, x + 40 + i * 52, y + 230, 130, c, angle=-70)


def computer_thumb(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, lighter(TEAL, 0.5), lighter(TEAL, 0.2))
    p.fill(rrect(x + 34, y + 40, w - 68, 140, 18), GRAPE)
    p.fill(rrect(x + 50, y + 54, w - 100, 110, 10), CREAM, sw=4, shade=False)
    T.apple(p, T.Box(x + w / 2, y + 108, 80))
    p.fill(rrect(x + 24, y + 196, w - 48, 70, 16), TEAL)
    for r in range(2):
        for c in range(6):
            p.fill(rrect(x + 38 + c * 30, y + 206 + r * 28, 24, 20, 5), [TOMATO, SUN, GRASS, SKY, GRAPE, BUBBLEGUM][c],
                   sw=2, shade=False)


def music_thumb_main(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, mix(GRAPE, NAVY, 0.2), lighter(GRAPE, 0.3))
    from .instruments import drum_icon
    drum_icon(p, x + w / 2, y + h / 2 + 40, 150)
    for i, (nx, ny, c) in enumerate([(x + 60, y + 70, SUN), (x + 190, y + 60, BUBBLEGUM), (x + 130, y + 40, TEAL)]):
        note_shape(p, nx, ny, 60, c, kind=i)


def more_thumb(p, x, y, w, h):
    gradient_rect(p, x, y, w, h, lighter(BUBBLEGUM, 0.5), lighter(GRAPE, 0.4))
    cols = [TOMATO, SUN, TEAL, GRAPE, GRASS, TANGERINE, SKY, BUBBLEGUM, WHITE]
    for i in range(9):
        cx = x + 56 + (i % 3) * 74
        cy = y + 70 + (i // 3) * 78
        p.fill(rrect(cx - 28, cy - 28, 56, 56, 16), cols[i])
        if i == 4:
            p.fill(star(cx, cy, 18, 8, 5, corner=2), SUN, sw=3)


MAIN_THUMBS = [(SUN, hexa_thumb), (SKY, jigsaw_thumb), (GRAPE, magic_thumb), (TOMATO, memory_thumb),
               (BUBBLEGUM, color_thumb_main), (TEAL, computer_thumb), (TANGERINE, music_thumb_main),
               (GRASS, more_thumb)]

for _i, (_c, _fn) in enumerate(MAIN_THUMBS, 1):
    add(f"Main_Thumb_{_i}.png", "thumbs", lambda p, c=_c, fn=_fn: thumb(p, c, fn))


def _music_thumbs():
    from . import instruments as I
    icons = [I.xylophone_icon, I.piano_icon, I.drum_icon, I.flute_icon, I.violin_icon, I.sax_icon]
    colors = [TOMATO, TEAL, SUN, GRASS, BUBBLEGUM, GRAPE]
    for i, (fn, c) in enumerate(zip(icons, colors), 1):
        def content(p, x, y, w, h, fn=fn, c=c):
            gradient_rect(p, x, y, w, h, lighter(c, 0.55), lighter(c, 0.25))
            fn(p, x + w / 2, y + h / 2, min(w, h) * 0.85)
        add(f"Music_Thumb_{i}.png", "thumbs", lambda p, c=c, content=content: thumb(p, c, content))


_music_thumbs()


# -- drawing tools

def pencil(p, cx, cy, length, color, angle=0.0, body=True):
    """Pencil pointing left, centred at (cx, cy); length along its axis."""
    th = length * 0.2
    shapes = []
    x0, x1 = cx - length / 2, cx + length / 2
    tip_len = length * 0.28
    p.begin(transform=f"rotate({angle:.2f} {cx:.2f} {cy:.2f})")
    p.fill(rrect(x0 + tip_len - 4, cy - th / 2, length - tip_len + 4, th, th * 0.25), color)
    p.fill(rounded_polygon([(x0 + tip_len, cy - th / 2), (x0, cy), (x0 + tip_len, cy + th / 2)], 3), CREAM, sw=3)
    p.fill(rounded_polygon([(x0 + tip_len * 0.4, cy - th * 0.2), (x0, cy), (x0 + tip_len * 0.4, cy + th * 0.2)], 2),
           color, sw=2, shade=False)
    p.end()


@picture("Velmira_Penchil_Color.png", "drawing")
def pencil_color(p):
    # white body and lead (tinted by the game); the top draws the wood and lines
    th = 36
    p.flat(rrect(28, 28 - th / 2, 56, th, 8), WHITE)
    p.flat(rounded_polygon([(9, 28 - 5), (0.5, 28), (9, 28 + 5)], 1), WHITE)


@picture("Velmira_Penchil_Top.png", "drawing")
def pencil_top(p):
    th = 36
    cy = 28
    p.raw(f'<path d="{rrect(28, cy - th / 2, 56, th, 8).d()}" fill="none" stroke="{NAVY}" stroke-width="3.5"/>')
    p.flat(rrect(33, cy - th / 2 + 5, 44, 7, 3.5), WHITE, opacity=0.45)
    p.flat(rrect(33, cy + th / 2 - 9, 46, 5, 2.5), "#000", opacity=0.12)
    p.fill(rrect(70, cy - th / 2, 14, th, 6), lighter(GRAPE, 0.5), sw=3, shade=False)
    p.fill(rounded_polygon([(30, cy - th / 2), (2, cy), (30, cy + th / 2)], 3), CREAM, sw=3, shade=False)
    p.raw(f'<path d="{rounded_polygon([(9, cy - 5), (0.5, cy), (9, cy + 5)], 1).d()}" fill="none" stroke="{NAVY}" '
          f'stroke-width="2"/>')


@picture("Penchil_Pennel.png", "drawing")
def pencil_panel(p):
    # runs past the right edge of the screen, so only the left side is rounded
    shape = rrect(4, 4, 150, 592, 40)
    p.fill(shape, lighter(WOOD, 0.25))
    p.fill(rrect(16, 30, 140, 540, 28), lighter(WOOD, 0.55), sw=3, shade=False)


SIDE = [(TANGERINE, "home"), (TOMATO, "clear"), (TEAL, "share"), (BUBBLEGUM, "eraser"), (GRASS, "save")]


def side_icon(p, kind, cx, cy, s):
    if kind == "home":
        house_icon(p, cx, cy, s)
    elif kind == "clear":  # a bin
        p.fill(rrect(cx - s * 0.6, cy - s * 0.45, s * 1.2, s * 1.2, s * 0.2), WHITE, sw=4, shade=False)
        p.fill(rrect(cx - s * 0.8, cy - s * 0.72, s * 1.6, s * 0.26, s * 0.12), WHITE, sw=4, shade=False)
        p.fill(rrect(cx - s * 0.22, cy - s * 0.92, s * 0.44, s * 0.24, s * 0.1), WHITE, sw=3, shade=False)
        for dx in (-0.28, 0, 0.28):
            p.line([(cx + dx * s, cy - s * 0.25), (cx + dx * s, cy + s * 0.55)], sw=3)
    elif kind == "share":  # three joined dots
        pts = [(cx + s * 0.5, cy - s * 0.55), (cx - s * 0.5, cy), (cx + s * 0.5, cy + s * 0.55)]
        p.line([pts[0], pts[1], pts[2]], sw=6, color=WHITE)
        p.line([pts[0], pts[1], pts[2]], sw=2, color=NAVY, opacity=0.0)
        for x, y in pts:
            p.fill(circle(x, y, s * 0.28), WHITE, sw=4, shade=False)
    elif kind == "eraser":
        body = rrect(cx - s * 0.85, cy - s * 0.35, s * 1.7, s * 0.7, s * 0.18).rotate(-35, cx, cy)
        p.fill(body, WHITE, sw=4, shade=False)
        tip = rrect(cx - s * 0.85, cy - s * 0.35, s * 0.6, s * 0.7, s * 0.18).rotate(-35, cx, cy)
        p.fill(tip, lighter(BUBBLEGUM, 0.3), sw=4, shade=False)
    elif kind == "save":  # picture with a down arrow
        p.fill(rrect(cx - s * 0.8, cy - s * 0.3, s * 1.6, s * 1.1, s * 0.2), WHITE, sw=4, shade=False)
        p.fill(rounded_polygon([(cx - s * 0.55, cy + s * 0.6), (cx - s * 0.1, cy + s * 0.1), (cx + s * 0.2, cy + s * 0.4),
                                (cx + s * 0.4, cy + s * 0.2), (cx + s * 0.6, cy + s * 0.6)], 3), GRASS, sw=3,
               shade=False)
        p.fill(rounded_polygon([(cx - s * 0.3, cy - s * 0.75), (cx + s * 0.3, cy - s * 0.75), (cx + s * 0.3, cy - s * 0.5),
                                (cx + s * 0.5, cy - s * 0.5), (cx, cy - s * 0.1), (cx - s * 0.5, cy - s * 0.5),
                                (cx - s * 0.3, cy - s * 0.5)], 3), SUN, sw=3, shade=False)


for _i, (_c, _k) in enumerate(SIDE, 1):
    def _side(p, c=_c, kind=_k):
        cx, cy = round_button(p, 46, 46, 44, c)
        side_icon(p, kind, cx, cy, 20)
    add(f"Side_Btn_{_i}.png", "ui", _side)


def soft_dot(p, cx, cy, r, hard=0.6):
    fill = p.radial([(0, WHITE, 1), (hard, WHITE, 1), (1, WHITE, 0)])
    p.raw(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>')


@picture("Brush_2.png", "drawing")
def brush_2(p):
    soft_dot(p, 18, 18, 17.5, 0.72)


@picture("Brush_1.png", "drawing")
def brush_1(p):
    soft_dot(p, 50, 50, 49.5, 0.65)


def wand(p, x, y, length, angle=-45):
    """Magic wand whose star sits at (x, y); the stick runs up and right."""
    a = math.radians(angle)
    ex, ey = x + math.cos(a) * length, y + math.sin(a) * length
    p.fill(stadium(x + math.cos(a) * length * 0.2, y + math.sin(a) * length * 0.2, ex, ey, length * 0.055), GRAPE)
    p.fill(stadium(ex - math.cos(a) * length * 0.18, ey - math.sin(a) * length * 0.18, ex, ey, length * 0.06), NAVY,
           sw=3, solid=True)
    p.fill(star(x, y, length * 0.24, length * 0.11, 5, rot=-90, corner=3), SUN)
    p.dot(x - length * 0.05, y - length * 0.03, length * 0.02)
    p.dot(x + length * 0.05, y - length * 0.03, length * 0.02)


@picture("magic_wand.png", "drawing")
def magic_wand(p):
    # anchor (0.1, 0.1) in the game = (16, 144) here: the star's centre
    wand(p, 34, 126, 150)
    for x, y, r in [(18, 92, 7), (62, 150, 6), (8, 140, 4)]:
        sparkle(p, x, y, r, WHITE, sw=2)


@picture("Particle_Spark.png", "particles")
def particle_spark(p):
    fill = p.radial([(0, WHITE, 1), (0.25, WHITE, 0.9), (1, WHITE, 0)])
    p.raw(f'<circle cx="16" cy="16" r="16" fill="{fill}"/>')
    p.flat(star(16, 16, 15, 3.5, 4, rot=-90), WHITE, opacity=0.9)


@picture("Particle_Confetti.png", "particles")
def particle_confetti(p):
    p.flat(rrect(4, 9, 24, 14, 5), WHITE)


# -- floating notes

def note_shape(p, x, y, h, color, kind=0):
    """A music note of height h whose head sits near (x, y + h*0.3)."""
    hy = y + h * 0.28
    r = h * 0.16
    if kind % 3 == 1:  # two joined quavers
        p.fill(rrect(x - r * 1.5 + r * 0.9, y - h * 0.42, h * 0.55, h * 0.12, 3).rotate(-8, x, y - h * 0.4), color, sw=3)
        for dx in (0, h * 0.5):
            p.fill(rrect(x - r * 1.5 + r * 0.75 + dx, y - h * 0.42, r * 0.4, h * 0.72, 3), color, sw=3)
            p.fill(ellipse(x - r * 1.5 + dx, hy, r * 1.1, r * 0.8).rotate(-20, x - r * 1.5 + dx, hy), color, sw=3)
    else:
        p.fill(rrect(x + r * 0.55, y - h * 0.45, r * 0.42, h * 0.72, 3), color, sw=3)
        p.fill(ellipse(x, hy, r * 1.15, r * 0.85).rotate(-20, x, hy), color, sw=3)
        if kind % 3 == 2:
            flag = smooth_closed([(x + r * 0.9, y - h * 0.45), (x + r * 2.4, y - h * 0.25), (x + r * 2.0, y - h * 0.05),
                                  (x + r * 0.9, y - h * 0.25)])
            p.fill(flag, color, sw=3)


NOTE_COLORS = [TOMATO, SUN, TEAL, GRAPE, BUBBLEGUM, TANGERINE, GRASS, SKY, WHITE]
for _i, _c in enumerate(NOTE_COLORS, 1):
    add(f"Music_Nota{_i}.png", "ui", lambda p, c=_c, i=_i: note_shape(p, 34, 46, 72, c, kind=i))


# -- balloons and the memory card cover

def balloon(p, cx, top, h, color):
    r = h * 0.36
    cy = top + r * 1.1
    p.line([(cx, cy + r * 1.15), (cx + r * 0.2, cy + r * 1.7), (cx - r * 0.15, cy + r * 2.3), (cx + r * 0.05, top + h)],
           sw=3)
    p.fill(rounded_polygon([(cx - r * 0.2, cy + r * 1.22), (cx + r * 0.2, cy + r * 1.22), (cx, cy + r * 1.05)], 2),
           color, sw=3, shade=False)
    p.fill(smooth_closed([(cx, cy - r * 1.1), (cx + r, cy - r * 0.3), (cx + r * 0.7, cy + r * 0.7),
                          (cx, cy + r * 1.12), (cx - r * 0.7, cy + r * 0.7), (cx - r, cy - r * 0.3)]), color)


BALLOONS = [TOMATO, SUN, TEAL, GRAPE, BUBBLEGUM, TANGERINE, GRASS]
for _i, _c in enumerate(BALLOONS, 1):
    add(f"Balloon_{_i}.png", "ui", lambda p, c=_c: balloon(p, 55, 4, 200, c))


@picture("Memory_Top.png", "ui")
def memory_top(p):
    card = rrect(3, 3, p.w - 6, p.h - 6, 18)
    p.fill(card, GRAPE)
    p.begin(clip=card)
    for i in range(-4, 8):
        p.flat(rect(i * 30, -20, 14, 260).rotate(30, i * 30, 100), WHITE, opacity=0.12)
    p.end()
    p.fill(rrect(14, 14, p.w - 28, p.h - 28, 12), "none", sw=3, shade=False)
    balloon(p, p.w / 2, 34, 130, SUN)
    p.fill(card, "none", shade=False)
