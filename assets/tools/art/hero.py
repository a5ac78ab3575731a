"""The heroine, the title card, the play button and the title sky."""
import math

from .common import cloud, sparkle, round_button, button_base
from .geom import Pen, Shape, circle, ellipse, polygon, rrect, star, smooth_closed, heart, quad, regular
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, SKIN,
                    darker, lighter)
from .registry import picture

HAIR = "#7A4426"
# Eye centres in the heroine's picture; Close_Eye.png is drawn on the same grid.
EYES = ((150.0, 109.0), (226.0, 109.0))
EYE_R = 15.0
CLOSE_EYE_ORIGIN = (128.0, 87.0)


def velmira(p, dress=BUBBLEGUM):
    cx = 188
    # legs and shoes
    for x in (150, 226):
        p.fill(rrect(x - 17, 430, 34, 140, 16), SKIN, sw=4)
        p.fill(ellipse(x + (-6 if x < cx else 6), 574, 34, 20), GRAPE, sw=4)
    # arms (one waving)
    p.fill(Shape([Pen(110, 250).cubic((70, 270), (52, 330), (62, 380)).line(88, 378)
                  .cubic((84, 330), (100, 296), (126, 282)).points()]), SKIN, sw=4)
    p.fill(circle(74, 388, 20), SKIN, sw=4)
    p.fill(Shape([Pen(262, 250).cubic((300, 236), (326, 196), (332, 150)).line(306, 148)
                  .cubic((300, 190), (282, 214), (252, 226)).points()]), SKIN, sw=4)
    p.fill(circle(320, 140, 21), SKIN, sw=4)
    # dress
    dress_shape = Shape([Pen(140, 206).line(236, 206).cubic((262, 300), (300, 380), (316, 440))
                         .quad((cx, 470), (60, 440)).cubic((76, 380), (114, 300), (140, 206)).points()])
    p.fill(dress_shape, dress)
    for x, y in [(150, 330), (226, 330), (120, 410), (188, 390), (256, 410)]:
        p.dot(x, y, 8, WHITE)
    p.fill(rrect(150, 200, 76, 30, 14), WHITE, sw=4, shade=False)  # collar
    # neck
    p.fill(rrect(170, 180, 36, 34, 10), SKIN, sw=4, shade=False)
    # bunches of hair with bows
    for bx, sgn in ((78, -1), (298, 1)):
        p.fill(smooth_closed([(bx - 42, 96), (bx - 20, 52), (bx + 22, 56), (bx + 40, 104), (bx + 20, 150),
                              (bx - 24, 150)]), HAIR)
        bow_x = bx - sgn * 30
        for s in (-1, 1):
            p.fill(smooth_closed([(bow_x, 66), (bow_x + s * 28, 46), (bow_x + s * 30, 84)]), SUN, sw=4, shade=False)
        p.fill(circle(bow_x, 66, 9), TANGERINE, sw=4, shade=False)
    # head
    face = ellipse(cx, 122, 92, 88)
    p.fill(face, SKIN, shade=False)
    if not p.line_mode:
        # shade only the lower right jaw, far from the eyes (the closed-eye
        # patches must match the plain skin colour)
        cid = p.clip(face)
        p.raw(f'<g clip-path="url(#{cid})"><path d="{ellipse(cx - 12, 108, 92, 88).d()} '
              f'{ellipse(cx, 122, 140, 140).d()}" fill="#000" fill-opacity="0.08" fill-rule="evenodd"/></g>')
    # hair cap and fringe
    cap = Shape([Pen(98, 118).cubic((90, 40), (150, 26), (188, 28)).cubic((236, 26), (290, 44), (278, 118))
                 .cubic((262, 80), (236, 66), (214, 74)).quad((196, 92), (170, 70)).quad((140, 64), (124, 84))
                 .cubic((112, 96), (104, 108), (98, 118)).points()])
    p.fill(cap, HAIR)
    p.flat(ellipse(160, 48, 26, 9).rotate(-15, 160, 48), WHITE, opacity=0.3)
    # face
    for ex, ey in EYES:
        p.eye(ex, ey, EYE_R)
    p.cheeks(124, 252, 146, 15)
    p.smile(cx, 156, 46, depth=12, sw=5)
    p.dot(cx, 136, 3.5, darker(SKIN, 0.35))


@picture("Velmira.png", "hero")
def velmira_picture(p):
    p.soft_shadow(188, 590, 120, 10)
    velmira(p)


@picture("Close_Eye.png", "hero")
def close_eye(p):
    ox, oy = CLOSE_EYE_ORIGIN
    for ex, ey in EYES:
        x, y = ex - ox, ey - oy
        p.flat(ellipse(x, y, EYE_R + 6, EYE_R * 1.12 + 6), SKIN)
        p.line([(x - 14, y - 1), (x - 6, y + 6), (x + 6, y + 6), (x + 14, y - 1)], sw=4)
        for dx in (-8, 0, 8):
            p.line([(x + dx, y + 6), (x + dx * 1.4, y + 12)], sw=3)


@picture("Title.png", "hero")
def title(p):
    w, h = p.w, p.h
    plaque = rrect(14, 22, w - 28, h - 44, 60)
    p.flat(plaque.move(6, 9), "#000", opacity=0.2)
    p.fill(plaque, SUN)
    p.fill(rrect(30, 36, w - 60, h - 72, 48), lighter(SUN, 0.45), sw=3, shade=False)
    colors = [TOMATO, TANGERINE, TEAL, GRAPE, BUBBLEGUM, TOMATO, TEAL, GRAPE]
    spans = [(ch, c) for ch, c in zip("Playroom", colors)]
    p.text(w / 2, h / 2 + 34, spans, 96, stroke_w=12)
    for x, y, r in [(40, 34, 18), (w - 40, 40, 14), (w - 60, h - 30, 18), (52, h - 36, 12)]:
        p.fill(star(x, y, r, r * 0.45, 5, corner=2), WHITE, sw=3, shade=False)


@picture("cloud.png", "hero")
def cloud_picture(p):
    cloud(p, 130, 82, 226)


@picture("Play_Butn.png", "ui")
def play_button(p):
    cx, cy = round_button(p, 110, 110, 104, GRASS, depth=10)
    tri = regular(cx + 10, cy, 52, 3, rot=0, corner=10)
    p.fill(tri, WHITE, sw=5)
