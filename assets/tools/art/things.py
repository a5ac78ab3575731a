"""Objects and characters, each drawn in a box of size s centred at (cx, cy).

Drawings use a 100-unit box (-50..50 on both axes, y down) mapped onto the
target box, so one drawing serves a 240 px learning picture, a scene and a
thumbnail alike."""
import math

from .geom import (Pen, Shape, circle, ellipse, polygon, rect, regular, rrect, rounded_polygon, smooth_closed,
                   smooth_open, star, stadium, heart, quad, cubic, arc_points)
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, SKIN,
                    BROWN, darker, lighter, mix)


class Box:
    def __init__(self, cx, cy, s):
        self.cx, self.cy, self.f = cx, cy, s / 100.0

    def pt(self, x, y):
        return (self.cx + x * self.f, self.cy + y * self.f)

    def pts(self, pts):
        return [self.pt(x, y) for x, y in pts]

    def n(self, v):
        return v * self.f

    def sh(self, shape):
        return shape.scale(self.f).move(self.cx, self.cy)

    def c(self, x, y, r):
        return self.sh(circle(x, y, r))

    def e(self, x, y, rx, ry, rot=0):
        s = ellipse(x, y, rx, ry)
        if rot:
            s = s.rotate(rot, x, y)
        return self.sh(s)

    def rr(self, x, y, w, h, r, rot=0):
        s = rrect(x, y, w, h, r)
        if rot:
            s = s.rotate(rot, x + w / 2, y + h / 2)
        return self.sh(s)

    def poly(self, pts, r=0):
        return self.sh(rounded_polygon(pts, r) if r else polygon(pts))

    def sm(self, pts, tension=0.5):
        return self.sh(smooth_closed(pts, tension))

    def line(self, p, pts, sw=4, color=NAVY, smooth=False, keep=True):
        q = smooth_open(pts) if smooth else pts
        p.line(self.pts(q), color=color, sw=max(2, sw * self.f * 1.6) if self.f < 0.6 else sw * self.f * 1.2 + 1,
               keep=keep)

    def eye(self, p, x, y, r, look=(0, 0)):
        X, Y = self.pt(x, y)
        p.eye(X, Y, self.n(r), look)

    def smile(self, p, x, y, w, depth=None, sw=3.5):
        X, Y = self.pt(x, y)
        p.smile(X, Y, self.n(w), None if depth is None else self.n(depth), sw=max(2, sw * self.f * 1.3))

    def cheeks(self, p, x1, x2, y, r):
        p.cheeks(self.pt(x1, 0)[0], self.pt(x2, 0)[0], self.pt(0, y)[1], self.n(r))

    def dot(self, p, x, y, r, color=NAVY):
        X, Y = self.pt(x, y)
        p.dot(X, Y, self.n(r), color)


def face(p, k, x, y, r, cheeks=True):
    """Two round eyes and a small smile, centred at (x, y), face radius r."""
    k.eye(p, x - r * 0.36, y - r * 0.1, r * 0.17)
    k.eye(p, x + r * 0.36, y - r * 0.1, r * 0.17)
    k.smile(p, x, y + r * 0.25, r * 0.42)
    if cheeks:
        k.cheeks(p, x - r * 0.62, x + r * 0.62, y + r * 0.22, r * 0.14)


# ------------------------------------------------------------------ ABC items

def apple(p, k):
    p.fill(k.rr(-3, -52, 7, 22, 3, rot=10), BROWN)
    p.fill(k.e(16, -42, 14, 7, rot=-25), GRASS)
    p.fill(k.sm([(0, -30), (22, -40), (42, -22), (42, 10), (24, 40), (0, 34), (-24, 40), (-42, 10), (-42, -22),
                 (-22, -40)]), TOMATO)


def ball(p, k):
    p.fill(k.c(0, 0, 44), WHITE)
    b = k.c(0, 0, 44)
    if not p.line_mode:
        cid = p.clip(b)
        p.raw(f'<g clip-path="url(#{cid})">')
        p.flat(k.rr(-50, -50, 100, 30, 0), TOMATO)
        p.flat(k.rr(-50, 20, 100, 30, 0), TEAL)
        p.flat(k.rr(-8, -50, 16, 100, 0), SUN)
        p.raw("</g>")
        p.shade(b)
    p.fill(b, "none", shade=False)
    # the seams end under the outline: half the chord at y = 20 of a circle
    # that leaves room for their round caps
    half = math.sqrt((44 - 2) ** 2 - 20 ** 2)
    k.line(p, [(-half, -20), (half, -20)], sw=3)
    k.line(p, [(-half, 20), (half, 20)], sw=3)


def car(p, k, color=TOMATO):
    p.fill(k.poly([(-30, -30), (18, -30), (34, -6), (48, -4), (48, 22), (-48, 22), (-48, -4)], r=10), color)
    p.fill(k.poly([(-24, -24), (-4, -24), (-4, -6), (-34, -6)], r=4), lighter(SKY, 0.3), shade=False)
    p.fill(k.poly([(2, -24), (15, -24), (27, -6), (2, -6)], r=4), lighter(SKY, 0.3), shade=False)
    for x in (-28, 28):
        p.fill(k.c(x, 24, 14), NAVY, sw=3)
        p.fill(k.c(x, 24, 6), lighter(NAVY, 0.6), sw=2, shade=False)
    p.fill(k.c(44, 6, 4), SUN, sw=2, shade=False)


def donut(p, k):
    ring = k.c(0, 0, 46) + k.c(0, 0, 15)
    if p.line_mode:
        p.fill(k.c(0, 0, 46), WOOD)
        p.fill(k.c(0, 0, 15), WOOD)
        return
    p.raw(f'<path d="{ring.d()}" fill="{lighter(WOOD, 0.2)}" fill-rule="evenodd"/>')
    icing = k.sm([(-40, -10), (-30, -34), (0, -42), (30, -34), (42, -6), (34, 22), (10, 30), (-16, 34), (-38, 18)]) + \
        k.c(0, 0, 19)
    p.raw(f'<path d="{icing.d()}" fill="{BUBBLEGUM}" fill-rule="evenodd"/>')
    cols = [SUN, TEAL, WHITE, GRAPE, TANGERINE]
    for i, (x, y, a) in enumerate([(-26, -20, 30), (10, -32, -20), (28, -6, 60), (-30, 8, -40), (14, 22, 10),
                                   (-8, 26, 70), (30, 16, -10)]):
        p.flat(k.rr(x - 5, y - 2, 10, 4, 2, rot=a), cols[i % len(cols)])
    p.shade(k.c(0, 0, 46))
    p.raw(f'<path d="{ring.d()}" fill="none" stroke="{NAVY}" stroke-width="{max(3, k.n(4.5))}" '
          f'stroke-linejoin="round"/>')


def egg(p, k):
    p.fill(k.sm([(0, -46), (28, -28), (36, 10), (22, 40), (0, 46), (-22, 40), (-36, 10), (-28, -28)]), CREAM)
    p.flat(k.e(-10, 14, 6, 4), SUN, opacity=0.5)


def fish(p, k, color=TANGERINE, fin=None):
    fin = fin or darker(color, 0.1)
    p.fill(k.poly([(28, 0), (50, -22), (46, 0), (50, 22)], r=6), fin)
    p.fill(k.sm([(-46, 0), (-24, -28), (10, -30), (34, -8), (34, 8), (10, 30), (-24, 28)]), color)
    p.fill(k.poly([(-6, -28), (8, -44), (16, -26)], r=4), fin, shade=False)
    k.line(p, [(-6, -16), (0, 0), (-6, 16)], sw=3)
    k.eye(p, -26, -6, 8)
    k.smile(p, -34, 12, 10, depth=3)
    if not p.line_mode:
        for x, y in [(8, -8), (18, 6), (6, 12)]:
            p.flat(k.c(x, y, 4), WHITE, opacity=0.35)


def grapes(p, k):
    p.fill(k.rr(-3, -50, 7, 18, 3), BROWN)
    p.fill(k.e(14, -40, 15, 7, rot=-20), GRASS)
    for x, y in [(-24, -22), (0, -24), (24, -22), (-12, -2), (12, -2), (-24, 18), (0, 20), (24, 18), (-12, 38),
                 (12, 38)][::-1]:
        p.fill(k.c(x, y, 13), GRAPE, sw=3)


def heart_item(p, k, color=TOMATO):
    p.fill(k.sh(heart(0, 2, 46)), color)


def ice_cream(p, k):
    p.fill(k.poly([(-26, -4), (26, -4), (0, 50)], r=6), WOOD)
    k.line(p, [(-16, 8), (8, 30)], sw=2.5)
    k.line(p, [(16, 8), (-8, 30)], sw=2.5)
    p.fill(k.c(-14, -16, 18), BUBBLEGUM)
    p.fill(k.c(14, -16, 18), CREAM)
    p.fill(k.c(0, -34, 18), mix(WOOD, BROWN, 0.5))
    p.fill(k.c(2, -52, 6), TOMATO, sw=3)


def jar(p, k):
    p.fill(k.rr(-24, -46, 48, 14, 5), TOMATO)
    p.fill(k.rr(-34, -34, 68, 80, 18), lighter(SKY, 0.5))
    p.flat(k.rr(-30, -6, 60, 48, 14), TANGERINE, opacity=0.9)
    p.fill(k.rr(-34, -34, 68, 80, 18), "none", shade=False)
    if not p.line_mode:
        p.flat(k.rr(-26, -26, 8, 50, 4), WHITE, opacity=0.5)


def kite(p, k):
    k.line(p, [(0, 36), (-10, 44), (6, 50), (-4, 58)], sw=3, smooth=True)
    for i, (x, y) in enumerate([(-6, 44), (2, 52)]):
        p.fill(k.poly([(x - 6, y - 4), (x + 6, y + 4), (x + 6, y - 4), (x - 6, y + 4)], r=1),
               [TOMATO, SUN][i], sw=2, shade=False)
    p.fill(k.poly([(0, -48), (34, -8), (0, 38), (-34, -8)], r=6), SUN)
    p.fill(k.poly([(0, -48), (34, -8), (0, -8)], r=2), TOMATO, shade=False)
    p.fill(k.poly([(0, -8), (-34, -8), (0, 38)], r=2), TEAL, shade=False)
    p.fill(k.poly([(0, -48), (34, -8), (0, 38), (-34, -8)], r=6), "none", shade=False)


def lion(p, k):
    mane = [(math.cos(math.radians(a)) * (46 if i % 2 == 0 else 38), math.sin(math.radians(a)) * (46 if i % 2 == 0 else 38))
            for i, a in enumerate(range(0, 360, 20))]
    p.fill(k.sm(mane), TANGERINE)
    p.fill(k.c(-22, -24, 9), SUN, sw=3)
    p.fill(k.c(22, -24, 9), SUN, sw=3)
    p.fill(k.c(0, 2, 30), SUN)
    k.eye(p, -11, -4, 6)
    k.eye(p, 11, -4, 6)
    p.fill(k.e(0, 10, 7, 5), BROWN, sw=2, shade=False)
    k.smile(p, 0, 16, 14, depth=4)
    k.cheeks(p, -18, 18, 12, 4)


def mug(p, k):
    p.fill(k.sh(Shape([arc_points(32, 2, 16, 18, -90, 90) + arc_points(32, 2, 8, 10, 90, -90)])), TEAL)
    p.fill(k.rr(-36, -30, 70, 72, 14), TEAL)
    p.fill(k.sh(heart(0, 6, 14)), WHITE, sw=3, shade=False)
    for x in (-14, 2, 18):
        k.line(p, [(x, -38), (x - 4, -46), (x + 2, -54)], sw=3, color=lighter(NAVY, 0.3), smooth=True)


def nest(p, k):
    for x, y, c in [(-18, -8, lighter(SKY, 0.4)), (0, -14, CREAM), (18, -8, lighter(SKY, 0.4))]:
        p.fill(k.e(x, y, 13, 17), c, sw=3)
    p.fill(k.sm([(-48, -4), (48, -4), (40, 22), (0, 32), (-40, 22)]), WOOD)
    for y in (4, 14):
        k.line(p, [(-40, y), (-10, y + 4), (16, y - 2), (40, y + 2)], sw=2.5, color=darker(WOOD, 0.35), smooth=True)


def orange(p, k):
    p.fill(k.c(0, 4, 42), TANGERINE)
    p.fill(k.e(10, -40, 13, 6, rot=-20), GRASS)
    for x, y in [(-16, -8), (8, 14), (18, -12), (-6, 22)]:
        p.dot(*k.pt(x, y), k.n(1.6), darker(TANGERINE, 0.2))


def pizza(p, k):
    p.fill(k.poly([(0, 46), (-44, -30), (44, -30)], r=8), SUN)
    p.fill(k.rr(-48, -44, 96, 18, 9), WOOD)
    for x, y in [(-14, -12), (12, -10), (0, 14), (-2, -20)]:
        p.fill(k.c(x, y, 7), TOMATO, sw=2.5)
    p.fill(k.e(18, 6, 4, 3), GRASS, sw=2, shade=False)


def queen(p, k):
    p.fill(k.poly([(-40, 50), (-26, 8), (26, 8), (40, 50)], r=8), GRAPE)
    p.fill(k.c(0, -4, 26), SKIN)
    p.fill(k.sm([(-30, -2), (-26, -26), (0, -34), (26, -26), (30, -2), (22, -14), (0, -20), (-22, -14)]), SUN)
    p.fill(k.poly([(-20, -30), (-22, -52), (-10, -40), (0, -56), (10, -40), (22, -52), (20, -30)], r=3), SUN)
    p.fill(k.c(0, -42, 4), TOMATO, sw=2, shade=False)
    face(p, k, 0, 0, 24)


def rocket(p, k, body=WHITE, accent=TOMATO):
    p.fill(k.poly([(-16, 24), (-34, 42), (-30, 6), (-14, -6)], r=4), accent)
    p.fill(k.poly([(16, 24), (34, 42), (30, 6), (14, -6)], r=4), accent)
    if not p.line_mode:
        p.fill(k.sm([(-10, 34), (0, 56), (10, 34)]), SUN, sw=3, shade=False)
        p.fill(k.sm([(-5, 34), (0, 46), (5, 34)]), TANGERINE, sw=0, shade=False)
    p.fill(k.sm([(0, -52), (16, -30), (20, 8), (16, 34), (-16, 34), (-20, 8), (-16, -30)]), body)
    p.fill(k.c(0, -8, 10), SKY, sw=3)
    p.fill(k.poly([(-12, -36), (0, -52), (12, -36)], r=3), accent, shade=False)


def snowman(p, k):
    p.fill(k.c(0, 24, 26), WHITE)
    p.fill(k.c(0, -18, 19), WHITE)
    p.fill(k.rr(-16, -46, 32, 12, 3), NAVY, sw=2, solid=True)
    p.fill(k.rr(-22, -36, 44, 6, 3), NAVY, sw=2, solid=True)
    k.eye(p, -7, -22, 4)
    k.eye(p, 7, -22, 4)
    p.fill(k.poly([(0, -16), (14, -13), (0, -11)], r=1), TANGERINE, sw=2, shade=False)
    k.smile(p, 0, -8, 12, depth=3)
    p.fill(k.rr(-18, -4, 36, 8, 4), TOMATO, sw=3, shade=False)
    p.fill(k.rr(8, -2, 8, 20, 3), TOMATO, sw=3, shade=False)
    for y in (14, 26, 38):
        k.dot(p, 0, y, 2.6)
    k.line(p, [(-24, 10), (-42, -6), (-46, -14)], sw=3, color=BROWN)
    k.line(p, [(24, 10), (42, -6), (46, -14)], sw=3, color=BROWN)


def train(p, k):
    p.fill(k.rr(-48, -8, 70, 36, 6), TOMATO)
    p.fill(k.rr(-44, -40, 34, 36, 5), TOMATO)
    p.fill(k.rr(-38, -34, 22, 18, 4), lighter(SKY, 0.3), sw=3, shade=False)
    p.fill(k.rr(-50, -48, 42, 10, 4), NAVY, sw=2, solid=True)
    p.fill(k.rr(4, -30, 14, 24, 3), SUN)
    p.fill(k.rr(0, -36, 22, 8, 3), NAVY, sw=2, solid=True)
    p.fill(k.poly([(22, -8), (46, 12), (46, 28), (22, 28)], r=4), TEAL)
    for x in (-34, -8, 16):
        p.fill(k.c(x, 30, 10), NAVY, sw=3)
        p.fill(k.c(x, 30, 4), SUN, sw=2, shade=False)
    for x, y, r in [(12, -44, 6), (20, -52, 5), (30, -56, 4)]:
        p.fill(k.c(x, y, r), WHITE, sw=2, shade=False)


def umbrella(p, k):
    k.line(p, [(0, -30), (0, 34), (-2, 42), (-10, 44), (-16, 38)], sw=4, color=BROWN, smooth=True)
    canopy = Shape([arc_points(0, 0, 48, 44, 180, 360) +
                    [(48, 0), (36, -8), (24, 0), (12, -8), (0, 0), (-12, -8), (-24, 0), (-36, -8)]]).move(0, -4)
    p.fill(k.sh(canopy), GRAPE)
    p.fill(k.sh(Shape([arc_points(0, 0, 16, 44, 180, 360)]).move(0, -4)), BUBBLEGUM, shade=False)
    p.fill(k.c(0, -50, 4), GRAPE, sw=2, shade=False)


def violin_item(p, k):
    body = k.sm([(0, -10), (16, -14), (22, 2), (14, 14), (24, 30), (18, 46), (0, 50), (-18, 46), (-24, 30), (-14, 14),
                 (-22, 2), (-16, -14)])
    p.fill(k.rr(-5, -50, 10, 46, 4), NAVY, sw=2, solid=True)
    p.fill(k.c(0, -50, 6), BROWN, sw=3)
    p.fill(body, TANGERINE)
    for x in (-3, 3):
        k.line(p, [(x, -44), (x, 40)], sw=1.2, color=lighter(NAVY, 0.6))
    p.fill(k.rr(-10, 28, 20, 5, 2), NAVY, sw=2, solid=True)
    k.line(p, [(-10, 10), (-12, 18)], sw=2.5)
    k.line(p, [(10, 10), (12, 18)], sw=2.5)
    k.line(p, [(-44, 40), (40, -34)], sw=3, color=BROWN)


def watermelon(p, k):
    rind = Shape([arc_points(0, -14, 50, 50, 0, 180)])
    p.fill(k.sh(rind), GRASS)
    p.fill(k.sh(Shape([arc_points(0, -14, 42, 42, 0, 180)])), TOMATO, shade=False)
    for x, y in [(-20, 0), (0, 6), (20, 0), (-10, 18), (10, 18)]:
        p.fill(k.e(x, y, 3, 5), NAVY, sw=0, shade=False, solid=True)


def xylophone_item(p, k):
    colors = [TOMATO, TANGERINE, SUN, GRASS, TEAL, GRAPE]
    p.fill(k.poly([(-48, -24), (48, -12), (48, 4), (-48, 0)], r=4), WOOD)
    p.fill(k.poly([(-48, 24), (48, 14), (48, 28), (-48, 40)], r=4), WOOD)
    for i, c in enumerate(colors):
        x = -40 + i * 16
        h = 56 - i * 5
        p.fill(k.rr(x - 6, -h / 2 + 8, 13, h, 4), c, sw=3)
    k.line(p, [(30, -40), (44, -54)], sw=3, color=BROWN)
    p.fill(k.c(28, -38, 5), TOMATO, sw=2)


def yoyo(p, k):
    k.line(p, [(0, -50), (4, -30), (0, -10)], sw=2.5, smooth=True)
    p.fill(k.c(0, 14, 34), TEAL)
    p.fill(k.c(0, 14, 20), SUN, sw=3, shade=False)
    p.fill(k.c(0, 14, 6), TOMATO, sw=2, shade=False)


def zebra(p, k):
    # head seen from the front with a stripy mane
    p.fill(k.poly([(-6, -46), (6, -46), (14, -24), (-14, -24)], r=4), NAVY, sw=2, solid=True)
    for sx in (-1, 1):
        p.fill(k.e(sx * 22, -32, 8, 16, rot=sx * 25), WHITE, sw=3)
    head = k.sm([(0, -34), (24, -24), (26, 10), (16, 40), (0, 48), (-16, 40), (-26, 10), (-24, -24)])
    p.fill(head, WHITE)
    if not p.line_mode:
        cid = p.clip(head)
        p.raw(f'<g clip-path="url(#{cid})">')
        for y in (-22, -8, 6):
            p.flat(k.poly([(-30, y), (-10, y + 4), (-30, y + 10)]), NAVY)
            p.flat(k.poly([(30, y), (10, y + 4), (30, y + 10)]), NAVY)
        p.raw("</g>")
    p.fill(k.e(0, 32, 16, 14), mix(WHITE, BUBBLEGUM, 0.35), sw=3, shade=False)
    k.dot(p, -6, 32, 2.4)
    k.dot(p, 6, 32, 2.4)
    k.eye(p, -11, -4, 6)
    k.eye(p, 11, -4, 6)
    k.smile(p, 0, 40, 10, depth=2.5)


ABC = [apple, ball, car, donut, egg, fish, grapes, heart_item, ice_cream, jar, kite, lion, mug, nest, orange, pizza,
       queen, rocket, snowman, train, umbrella, violin_item, watermelon, xylophone_item, yoyo, zebra]


# ------------------------------------------------------------ scene characters

def cow(p, k):
    p.fill(k.rr(-44, -10, 78, 44, 20), WHITE)
    if not p.line_mode:
        p.flat(k.e(-20, 4, 12, 9), NAVY)
        p.flat(k.e(14, 18, 10, 8), NAVY)
    for x in (-36, -14, 10, 26):
        p.fill(k.rr(x - 5, 28, 11, 22, 5), WHITE, sw=3)
        p.fill(k.rr(x - 5, 44, 11, 7, 3), NAVY, sw=2, solid=True)
    k.line(p, [(-44, 0), (-52, 16), (-50, 26)], sw=3)
    p.fill(k.e(-6, 36, 10, 6), BUBBLEGUM, sw=3, shade=False)
    # head
    for sx in (-1, 1):
        p.fill(k.e(34 + sx * 18, -30, 10, 5, rot=sx * 20), WHITE, sw=3)
        p.fill(k.poly([(34 + sx * 8, -38), (34 + sx * 12, -52), (34 + sx * 15, -38)], r=2), CREAM, sw=3)
    p.fill(k.e(34, -22, 20, 22), WHITE)
    p.fill(k.e(34, -6, 16, 11), BUBBLEGUM, sw=3, shade=False)
    k.dot(p, 28, -6, 2.4)
    k.dot(p, 40, -6, 2.4)
    k.eye(p, 26, -28, 5)
    k.eye(p, 42, -28, 5)


def pig(p, k):
    p.fill(k.e(0, 10, 40, 30), BUBBLEGUM)
    for x in (-24, -8, 10, 26):
        p.fill(k.rr(x - 5, 30, 10, 16, 4), BUBBLEGUM, sw=3)
    p.fill(k.poly([(-20, -34), (-14, -52), (-6, -36)], r=3), BUBBLEGUM, sw=3)
    p.fill(k.poly([(20, -34), (14, -52), (6, -36)], r=3), BUBBLEGUM, sw=3)
    p.fill(k.c(0, -18, 24), BUBBLEGUM)
    p.fill(k.e(0, -10, 10, 7), lighter(BUBBLEGUM, 0.3), sw=3, shade=False)
    k.dot(p, -3.5, -10, 2)
    k.dot(p, 3.5, -10, 2)
    k.eye(p, -9, -24, 4.5)
    k.eye(p, 9, -24, 4.5)


def chick(p, k):
    p.fill(k.c(0, 10, 34), SUN)
    p.fill(k.c(0, -26, 22), SUN)
    p.fill(k.poly([(-6, -22), (8, -20), (-6, -14)], r=2), TANGERINE, sw=3, shade=False)
    k.eye(p, -8, -30, 5)
    k.eye(p, 10, -30, 5)
    p.fill(k.e(24, 8, 10, 16, rot=-20), darker(SUN, 0.08), sw=3)
    for x in (-10, 10):
        k.line(p, [(x, 42), (x, 50), (x - 5, 54)], sw=3, color=TANGERINE)


def monkey(p, k):
    k.line(p, [(24, 30), (44, 20), (46, 0), (38, -6)], sw=5, color=BROWN, smooth=True)
    p.fill(k.e(0, 26, 24, 22), BROWN)
    p.fill(k.e(0, 30, 14, 14), SKIN, shade=False)
    for sx in (-1, 1):
        p.fill(k.c(sx * 30, -16, 11), BROWN, sw=3)
        p.fill(k.c(sx * 30, -16, 6), SKIN, sw=2, shade=False)
    p.fill(k.c(0, -16, 27), BROWN)
    p.fill(k.sm([(-20, -16), (-12, -30), (0, -22), (12, -30), (20, -16), (16, 4), (0, 8), (-16, 4)]), SKIN,
           shade=False)
    k.eye(p, -8, -16, 5)
    k.eye(p, 8, -16, 5)
    k.smile(p, 0, -4, 14, depth=4)


def bear(p, k):
    p.fill(k.e(0, 26, 32, 26), BROWN)
    p.fill(k.e(0, 30, 18, 16), lighter(BROWN, 0.4), shade=False)
    for sx in (-1, 1):
        p.fill(k.c(sx * 24, -38, 11), BROWN, sw=3)
        p.fill(k.c(sx * 24, -38, 5), lighter(BROWN, 0.45), sw=2, shade=False)
        p.fill(k.e(sx * 30, 46, 11, 8), BROWN, sw=3)
    p.fill(k.c(0, -16, 28), BROWN)
    p.fill(k.e(0, -6, 12, 9), lighter(BROWN, 0.45), shade=False)
    p.fill(k.e(0, -10, 5, 3.5), NAVY, sw=1, solid=True)
    k.eye(p, -10, -20, 5)
    k.eye(p, 10, -20, 5)
    k.smile(p, 0, -4, 10, depth=3)


def crab(p, k):
    for sx in (-1, 1):
        for i in range(3):
            k.line(p, [(sx * 20, 8 + i * 8), (sx * 38, 14 + i * 10), (sx * 44, 26 + i * 8)], sw=4, color=TOMATO)
        k.line(p, [(sx * 22, -4), (sx * 36, -20)], sw=5, color=TOMATO)
        p.fill(k.sm([(sx * 30, -20), (sx * 42, -40), (sx * 50, -26), (sx * 44, -16)]), TOMATO, sw=3)
        k.line(p, [(sx * 8, -16), (sx * 10, -30)], sw=3)
        k.eye(p, sx * 10, -32, 5)
    p.fill(k.e(0, 4, 30, 22), TOMATO)
    k.smile(p, 0, 6, 14, depth=4)


def sandcastle(p, k):
    sand = mix(SUN, WOOD, 0.45)
    p.fill(k.rr(-44, 0, 88, 44, 4), sand)
    for x in (-44, -18, 8, 34):
        p.fill(k.rr(x, -6, 10, 10, 2), sand, sw=3)
    p.fill(k.rr(-22, -34, 44, 36, 4), sand)
    for x in (-22, -4, 14):
        p.fill(k.rr(x, -40, 8, 8, 2), sand, sw=3)
    p.fill(k.rr(-8, 20, 16, 24, 8), darker(sand, 0.3), shade=False)
    k.line(p, [(0, -40), (0, -58)], sw=3)
    p.fill(k.poly([(0, -58), (16, -53), (0, -48)], r=2), TOMATO, sw=3, shade=False)


def butterfly(p, k, c1=GRAPE, c2=BUBBLEGUM):
    for sx in (-1, 1):
        p.fill(k.e(sx * 20, -14, 20, 18, rot=sx * -20), c1)
        p.fill(k.e(sx * 16, 16, 14, 13, rot=sx * 20), c2)
        p.fill(k.c(sx * 20, -14, 6), SUN, sw=2, shade=False)
    p.fill(k.rr(-5, -26, 10, 52, 5), NAVY, sw=2, solid=True)
    k.line(p, [(-2, -26), (-10, -40)], sw=2.5)
    k.line(p, [(2, -26), (10, -40)], sw=2.5)


def fire_engine(p, k):
    p.fill(k.rr(-50, -16, 70, 40, 6), TOMATO)
    p.fill(k.poly([(20, -30), (40, -30), (50, -8), (50, 24), (20, 24)], r=6), TOMATO)
    p.fill(k.poly([(26, -24), (38, -24), (44, -8), (26, -8)], r=3), lighter(SKY, 0.3), sw=3, shade=False)
    p.fill(k.rr(-46, -28, 60, 8, 3), lighter(NAVY, 0.7), sw=3)
    for x in range(-42, 12, 10):
        k.line(p, [(x, -28), (x, -20)], sw=2)
    p.fill(k.rr(24, -38, 10, 8, 3), SKY, sw=2, shade=False)
    p.fill(k.rr(-40, -6, 40, 16, 3), WHITE, sw=2, shade=False)
    for x in (-30, 30):
        p.fill(k.c(x, 26, 11), NAVY, sw=3)
        p.fill(k.c(x, 26, 5), lighter(NAVY, 0.6), sw=2, shade=False)


def house(p, k, wall=CREAM, roof=TOMATO, door=TEAL):
    p.fill(k.rr(-36, -10, 72, 56, 5), wall)
    p.fill(k.poly([(-46, -6), (0, -46), (46, -6)], r=5), roof)
    p.fill(k.rr(-10, 16, 20, 30, 8), door, sw=3, shade=False)
    p.fill(k.rr(-30, 2, 16, 16, 3), lighter(SKY, 0.3), sw=3, shade=False)
    p.fill(k.rr(14, 2, 16, 16, 3), lighter(SKY, 0.3), sw=3, shade=False)


def dinosaur(p, k, color=GRASS):
    p.fill(k.sm([(-48, 20), (-30, 6), (-10, 0), (6, 20), (-20, 26)]), color)  # tail
    for i, x in enumerate((-14, -2, 10)):
        p.fill(k.poly([(x - 6, -8 - i * 2), (x, -22 - i * 3), (x + 6, -8 - i * 2)], r=2), TANGERINE, sw=3)
    p.fill(k.e(2, 10, 28, 22), color)
    for x in (-12, 14):
        p.fill(k.rr(x - 7, 22, 14, 24, 6), color, sw=3)
    p.fill(k.sm([(16, 4), (20, -26), (26, -40), (44, -44), (50, -34), (44, -24), (30, -20), (28, 6)]), color)
    p.fill(k.e(4, 16, 16, 11), lighter(color, 0.4), shade=False)
    k.eye(p, 38, -36, 5)
    k.smile(p, 44, -28, 8, depth=2)
    k.dot(p, 48, -38, 1.6)


def penguin(p, k):
    p.fill(k.e(0, 4, 30, 42), NAVY, sw=3, solid=False)
    if not p.line_mode:
        p.flat(k.e(0, 4, 30, 42), lighter(NAVY, 0.12))
    p.fill(k.e(0, 12, 20, 30), WHITE)
    k.eye(p, -8, -20, 5)
    k.eye(p, 8, -20, 5)
    p.fill(k.poly([(-6, -12), (6, -12), (0, -4)], r=2), TANGERINE, sw=2)
    for sx in (-1, 1):
        p.fill(k.e(sx * 12, 46, 10, 5), TANGERINE, sw=3)


def planet(p, k, color=GRAPE, ring=SUN):
    p.fill(k.c(0, 0, 30), color)
    p.fill(k.e(0, 0, 48, 10, rot=-15) + k.e(0, 0, 36, 5, rot=-15), ring, shade=False)


def palm(p, k):
    k.line(p, [(0, 50), (4, 10), (-2, -30)], sw=10, color=WOOD, smooth=True)
    for a in (-160, -120, -60, -20, 200):
        r = math.radians(a)
        tip = (math.cos(r) * 46, -30 + math.sin(r) * 30 + 24)
        p.fill(k.sm([(-2, -30), ((tip[0]) * 0.5, -44 + tip[1] * 0.3), tip, (tip[0] * 0.5, -30 + tip[1] * 0.2)]), GRASS,
               sw=3)


def star_shape(p, k, color=SUN):
    p.fill(k.sh(star(0, 0, 48, 22, 5, corner=5)), color)
