"""The ten puzzle scenes (584 x 580) and everything made to match them:
chooser thumbnails, memory faces, colouring line art and magic covers."""
import math
import random

from . import things as T
from .common import sky, sun, cloud, hill, ground, tree, flower, grass_tuft, sparkle, gradient_rect, framed
from .geom import Shape, circle, ellipse, polygon, rect, rrect, star, smooth_open, smooth_closed, regular
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, BROWN,
                    darker, lighter, mix)
from .registry import add

SW, SH = 584, 580
COLORING_MARGIN = 8  # the line art keeps clear of the page's rounded frame


def B(cx, cy, s):
    return T.Box(cx, cy, s)


def farm(p):
    sky(p, 0, 0, SW, SH)
    sun(p, 480, 90, 46)
    cloud(p, 150, 90, 150)
    hill(p, -60, 330, 400, 130, lighter(GRASS, 0.25))
    hill(p, 240, 660, 410, 150, lighter(GRASS, 0.1))
    # barn
    p.fill(rrect(40, 210, 150, 150, 6), TOMATO)
    p.fill(polygon([(28, 216), (115, 150), (202, 216)]), darker(TOMATO, 0.15))
    p.fill(rrect(88, 280, 54, 80, 4), CREAM, sw=4, shade=False)
    p.line([(88, 280), (142, 360)], sw=4)
    p.line([(142, 280), (88, 360)], sw=4)
    p.fill(rrect(98, 220, 34, 30, 4), SUN, sw=4, shade=False)
    ground(p, 0, 380, SW, 210, GRASS, wave=10)
    # fence
    for x in range(230, 580, 48):
        p.fill(rrect(x, 330, 16, 70, 5), CREAM, sw=4)
    p.fill(rrect(220, 344, 370, 12, 5), CREAM, sw=4)
    p.fill(rrect(220, 372, 370, 12, 5), CREAM, sw=4)
    T.cow(p, B(300, 420, 300))
    T.chick(p, B(500, 500, 80))
    for x in (60, 180, 420):
        grass_tuft(p, x, 560, 12)


def sea(p):
    gradient_rect(p, 0, 0, SW, SH, lighter(TEAL, 0.15), mix(TEAL, NAVY, 0.45))
    for i in range(4):
        p.flat(polygon([(60 + i * 140, 0), (110 + i * 140, 0), (40 + i * 140 + 60, 460), (i * 140 + 20, 460)]), WHITE,
               opacity=0.08)
    ground(p, 0, 500, SW, 90, mix(SUN, WOOD, 0.4), wave=12)
    for x, h, c in [(50, 200, GRASS), (90, 150, darker(GRASS, 0.15)), (520, 220, GRASS), (470, 140, TEAL)]:
        pts = [(x + math.sin(i * 0.9) * 14, 520 - i * h / 6) for i in range(7)]
        p.line(pts, color=NAVY, sw=24, keep=False)
        p.line(pts, color=c, sw=18, keep=False)
    T.fish(p, B(300, 260, 250), TANGERINE)
    T.fish(p, B(130, 420, 110), BUBBLEGUM)
    T.fish(p, B(470, 120, 90), SUN)
    p.fill(star(420, 535, 34, 15, 5, corner=4), TOMATO)
    for x, y, r in [(200, 120, 12), (220, 80, 8), (380, 380, 10), (80, 240, 9), (540, 320, 11)]:
        p.fill(circle(x, y, r), lighter(SKY, 0.6), sw=3, shade=False)
        p.flat(circle(x - r * 0.3, y - r * 0.3, r * 0.3), WHITE, opacity=0.8)


def jungle(p):
    gradient_rect(p, 0, 0, SW, SH, lighter(GRASS, 0.55), lighter(GRASS, 0.2))
    sun(p, 290, 70, 40, face=False)
    for x, y, a, c in [(20, 80, 30, GRASS), (560, 60, 150, darker(GRASS, 0.1)), (-10, 300, 10, darker(GRASS, 0.15)),
                       (600, 330, 170, GRASS)]:
        leaf = ellipse(x, y, 130, 40).rotate(a, x, y)
        p.fill(leaf, c)
    ground(p, 0, 470, SW, 120, darker(GRASS, 0.05), wave=14)
    T.palm(p, B(480, 330, 280))
    T.lion(p, B(270, 360, 290))
    T.monkey(p, B(90, 420, 130))
    for x in (40, 230, 400, 550):
        grass_tuft(p, x, 560, 14, GRASS)


def space(p):
    gradient_rect(p, 0, 0, SW, SH, mix(NAVY, GRAPE, 0.3), mix(GRAPE, NAVY, 0.25))
    rnd = random.Random(4)
    for _ in range(40):
        x, y = rnd.random() * SW, rnd.random() * SH
        p.flat(circle(x, y, 1.5 + rnd.random() * 2), WHITE, opacity=0.8)
    for x, y, r in [(60, 70, 14), (520, 480, 12), (90, 480, 10), (500, 60, 10)]:
        p.fill(star(x, y, r, r * 0.45, 5, corner=2), SUN, sw=3, shade=False)
    p.fill(circle(470, 140, 60), lighter(SKY, 0.6))
    for x, y, r in [(450, 120, 12), (490, 160, 8), (470, 175, 6)]:
        p.fill(circle(x, y, r), lighter(SKY, 0.3), sw=3, shade=False)
    T.planet(p, B(110, 200, 160), TOMATO, SUN)
    T.rocket(p, B(300, 320, 330))
    for x, y in [(160, 470), (420, 420)]:
        sparkle(p, x, y, 14)


def beach(p):
    sky(p, 0, 0, SW, 300, top=lighter(SKY, 0.1), bottom=lighter(SKY, 0.6))
    sun(p, 470, 90, 48)
    cloud(p, 140, 80, 140)
    p.fill(rect(-10, 230, SW + 20, 150), TEAL, shade=False)
    for y in (260, 300, 340):
        pts = [(x, y + math.sin(x / 30.0) * 5) for x in range(0, SW + 10, 12)]
        p.line(pts, color=WHITE, sw=4, opacity=0.6, keep=False)
    ground(p, 0, 360, SW, 230, mix(SUN, CREAM, 0.35), wave=12)
    T.umbrella(p, B(120, 320, 190))
    T.sandcastle(p, B(320, 420, 250))
    T.crab(p, B(500, 500, 110))
    T.ball(p, B(110, 500, 80))


def forest(p):
    sky(p, 0, 0, SW, SH, top=lighter(SKY, 0.2), bottom=lighter(SKY, 0.7))
    sun(p, 90, 80, 40)
    for x, h, c in [(40, 300, darker(GRASS, 0.2)), (160, 260, darker(GRASS, 0.1)), (450, 320, darker(GRASS, 0.2)),
                    (550, 270, darker(GRASS, 0.1))]:
        tree(p, x, 440, h, c, round_top=False)
    ground(p, 0, 430, SW, 160, GRASS, wave=12)
    T.bear(p, B(300, 370, 300))
    for x, y, c in [(80, 520, TOMATO), (500, 510, TOMATO)]:
        p.fill(rrect(x - 6, y - 4, 12, 22, 4), CREAM, sw=3)
        p.fill(Shape([[(x - 22, y), *[(x + 22 * math.cos(math.radians(a)), y - 20 * math.sin(math.radians(a)))
                                      for a in range(0, 181, 10)][::-1][1:]]]), c, sw=3)
        p.dot(x - 6, y - 10, 3, WHITE)
        p.dot(x + 7, y - 6, 2.5, WHITE)


def snowy(p):
    sky(p, 0, 0, SW, SH, top=lighter(SKY, 0.25), bottom=lighter(SKY, 0.8))
    hill(p, -60, 340, 420, 120, WHITE)
    hill(p, 250, 660, 430, 140, lighter(SKY, 0.85))
    tree(p, 80, 400, 230, darker(GRASS, 0.15), round_top=False)
    tree(p, 510, 410, 250, darker(GRASS, 0.15), round_top=False)
    ground(p, 0, 440, SW, 150, WHITE, wave=12)
    T.snowman(p, B(290, 330, 380))
    T.penguin(p, B(480, 490, 110))
    rnd = random.Random(7)
    for _ in range(26):
        x, y = rnd.random() * SW, rnd.random() * 420
        if abs(x - 290) < 110 and y > 120:
            continue
        sparkle(p, x, y, 5 + rnd.random() * 5, WHITE, sw=2)


def garden(p):
    sky(p, 0, 0, SW, SH)
    sun(p, 90, 90, 46)
    cloud(p, 430, 80, 160)
    ground(p, 0, 330, SW, 260, GRASS, wave=10)
    for x, c in [(70, TOMATO), (500, GRAPE), (160, SUN), (420, TEAL)]:
        flower(p, x, 380, 26, petal=c, stem=150)
    flower(p, 292, 250, 70, petal=BUBBLEGUM, stem=290)
    T.butterfly(p, B(460, 200, 110))
    T.butterfly(p, B(130, 220, 80), SUN, TANGERINE)
    for x in (40, 240, 350, 560):
        grass_tuft(p, x, 565, 13)


def town(p):
    sky(p, 0, 0, SW, SH)
    cloud(p, 120, 70, 130)
    sun(p, 480, 70, 40)
    T.house(p, B(90, 250, 200), CREAM, TOMATO, TEAL)
    T.house(p, B(300, 230, 220), lighter(SUN, 0.4), GRAPE, TOMATO)
    T.house(p, B(500, 260, 190), lighter(BUBBLEGUM, 0.5), TEAL, SUN)
    p.fill(rect(-10, 330, SW + 20, 40), GRASS, shade=False)
    p.fill(rect(-10, 370, SW + 20, 220), lighter(NAVY, 0.55), shade=False)
    for x in range(20, SW, 110):
        p.fill(rrect(x, 470, 60, 12, 6), WHITE, sw=0, shade=False)
    T.fire_engine(p, B(300, 430, 330))


def dino(p):
    sky(p, 0, 0, SW, SH, top=lighter(TANGERINE, 0.3), bottom=lighter(SUN, 0.6))
    p.fill(polygon([(300, 330), (420, 130), (470, 130), (590, 330)]), mix(WOOD, GRAPE, 0.3))
    p.fill(smooth_closed([(420, 134), (446, 96), (470, 134), (446, 150)]), TOMATO, sw=4)
    for x, y, r in [(430, 80, 16), (452, 54, 12), (476, 36, 9)]:
        p.fill(circle(x, y, r), lighter(NAVY, 0.7), sw=3, shade=False)
    hill(p, -60, 300, 360, 90, lighter(GRASS, 0.2))
    ground(p, 0, 350, SW, 240, GRASS, wave=14)
    T.palm(p, B(80, 300, 230))
    T.dinosaur(p, B(310, 400, 340), TEAL)
    T.egg(p, B(520, 510, 70))
    for x in (180, 460, 560):
        grass_tuft(p, x, 565, 13)


SCENES = [farm, sea, jungle, space, beach, forest, snowy, garden, town, dino]
# main subject of each scene, for the memory faces
SUBJECTS = [T.cow, T.fish, T.lion, T.rocket, T.sandcastle, T.bear, T.snowman, T.butterfly, T.fire_engine, T.dinosaur]
SUBJECT_BG = [lighter(GRASS, 0.45), lighter(TEAL, 0.4), lighter(GRASS, 0.55), mix(NAVY, GRAPE, 0.35),
              lighter(SKY, 0.5), lighter(GRASS, 0.5), lighter(SKY, 0.7), lighter(BUBBLEGUM, 0.6), lighter(SKY, 0.45),
              lighter(TANGERINE, 0.5)]


def draw_scene(p, n, x=0.0, y=0.0, scale=1.0, sx=None, sy=None):
    sx = scale if sx is None else sx
    sy = scale if sy is None else sy
    p.begin(transform=f"translate({x:.3f},{y:.3f}) scale({sx:.5f},{sy:.5f})")
    SCENES[n - 1](p)
    p.end()


def line_art(p, n, x, y, scale):
    old = p.mode
    p.mode = "line"
    p.raw(f'<g filter="{p.line_art_filter()}">')
    draw_scene(p, n, x, y, scale)
    p.raw("</g>")
    p.mode = old


def _register():
    for n in range(1, 11):
        add(f"Jigsaw_Main_{n}.png", "scenes", lambda p, n=n: draw_scene(p, n))

        def level_thumb(p, n=n):
            def content(p, x, y, w, h):
                s = max(w / SW, h / SH)
                draw_scene(p, n, x + (w - SW * s) / 2, y + (h - SH * s) / 2, s)
            framed(p, 6, 6, p.w - 12, 292, content, frame=[SUN, TEAL, BUBBLEGUM, GRAPE, TANGERINE][n % 5])
        add(f"Level_Thumb_{n}.png", "thumbs", level_thumb)

        def color_thumb(p, n=n):
            def content(p, x, y, w, h):
                p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#FFFFFF"/>')
                s = max(w / SW, h / SH)
                line_art(p, n, x + (w - SW * s) / 2, y + (h - SH * s) / 2, s)
            framed(p, 6, 6, p.w - 12, 292, content, frame=[TOMATO, SUN, TEAL, GRAPE, BUBBLEGUM][n % 5])
        add(f"Color_Thumb_{n}.png", "thumbs", color_thumb)

        def coloring(p, n=n):
            # the whole scene inside the frame, as the chooser's thumbnail shows it
            s = min((p.w - 2 * COLORING_MARGIN) / SW, (p.h - 2 * COLORING_MARGIN) / SH)
            line_art(p, n, (p.w - SW * s) / 2, (p.h - SH * s) / 2, s)
            p.raw(f'<rect x="1.5" y="1.5" width="{p.w - 3}" height="{p.h - 3}" rx="18" fill="none" stroke="{NAVY}" '
                  f'stroke-width="3"/>')
        add(f"Coloring_Images_{n}.png", "drawing", coloring)

        def magic(p, n=n):
            tint = [lighter(GRAPE, 0.55), lighter(TEAL, 0.55), lighter(BUBBLEGUM, 0.55), lighter(SKY, 0.5),
                    lighter(SUN, 0.45)][n % 5]
            gradient_rect(p, 0, 0, SW, SH, lighter(tint, 0.35), tint)
            p.begin(opacity=0.55)
            line_art(p, n, 0, 0, 1.0)
            p.end()
            rnd = random.Random(100 + n)
            for _ in range(30):
                sparkle(p, rnd.random() * SW, rnd.random() * SH, 6 + rnd.random() * 10, WHITE, sw=0)
        add(f"Magic_{n}.png", "drawing", magic)

        def memory_face(p, n=n):
            card = rrect(3, 3, p.w - 6, p.h - 6, 18)
            p.fill(card, WHITE)
            inner = rrect(12, 12, p.w - 24, p.h - 24, 12)
            p.fill(inner, SUBJECT_BG[n - 1], sw=3, shade=False)
            SUBJECTS[n - 1](p, T.Box(p.w / 2, p.h / 2 + 2, 150))
        add(f"Jig_Puzz_Thumb_{n}.png", "thumbs", memory_face)


_register()
