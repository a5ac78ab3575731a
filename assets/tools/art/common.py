"""Pieces of scenery and furniture used by many pictures."""
import math
import random

from .geom import (Pen, Shape, circle, ellipse, polygon, rect, regular, rrect, smooth_closed, smooth_open, star,
                   stadium, heart, quad, cubic)
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE,
                    darker, lighter, mix)


SKY_TOP = mix(SKY, "#3A8FD8", 0.35)
SKY_BOTTOM = lighter(SKY, 0.55)


def sky(p, x, y, w, h, top=None, bottom=None):
    top = top or SKY_TOP
    bottom = bottom or SKY_BOTTOM
    if p.line_mode:
        return
    fill = p.linear([(0, top), (1, bottom)])
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>')


def gradient_rect(p, x, y, w, h, top, bottom):
    if p.line_mode:
        return
    fill = p.linear([(0, top), (1, bottom)])
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>')


def sun(p, cx, cy, r, face=True, rays=True):
    if rays:
        for i in range(10):
            a = math.radians(i * 36 + 8)
            x0, y0 = cx + math.cos(a) * r * 1.25, cy + math.sin(a) * r * 1.25
            x1, y1 = cx + math.cos(a) * r * 1.6, cy + math.sin(a) * r * 1.6
            p.fill(stadium(x0, y0, x1, y1, r * 0.09), SUN, sw=3, shade=False)
    p.fill(circle(cx, cy, r), SUN)
    if face:
        p.eye(cx - r * 0.33, cy - r * 0.12, r * 0.13)
        p.eye(cx + r * 0.33, cy - r * 0.12, r * 0.13)
        p.smile(cx, cy + r * 0.25, r * 0.5, sw=max(2, r * 0.07))
        p.cheeks(cx - r * 0.55, cx + r * 0.55, cy + r * 0.22, r * 0.14)


def cloud_outline(cx, cy, w):
    """One closed outline around four bumps on a rounded base: the union
    boundary, found by casting rays from a point inside every part."""
    h = w * 0.5
    circles = [(cx - w * 0.3, cy + h * 0.12, w * 0.17), (cx - w * 0.1, cy - h * 0.14, w * 0.23),
               (cx + w * 0.15, cy - h * 0.2, w * 0.22), (cx + w * 0.33, cy + h * 0.08, w * 0.16)]
    bx0, bx1, by0, by1, br = cx - w * 0.47, cx + w * 0.47, cy + h * 0.02, cy + h * 0.46, h * 0.22

    def inside(x, y):
        if any((x - a) ** 2 + (y - b) ** 2 <= r * r for a, b, r in circles):
            return True
        qx = min(max(x, bx0 + br), bx1 - br)
        qy = min(max(y, by0 + br), by1 - br)
        return (x - qx) ** 2 + (y - qy) ** 2 <= br * br

    ox, oy = cx, cy + h * 0.15
    pts = []
    for i in range(240):
        a = math.tau * i / 240
        dx, dy = math.cos(a), math.sin(a)
        t = w
        while t > 0 and not inside(ox + dx * t, oy + dy * t):
            t -= 0.5
        pts.append((ox + dx * t, oy + dy * t))
    return Shape([pts])


def cloud(p, cx, cy, w, color=WHITE):
    sh = cloud_outline(cx, cy, w)
    p.fill(sh, color, shade=False)
    if not p.line_mode:
        x0, y0, x1, y1 = sh.bbox()
        cid = p.clip(sh)
        p.raw(f'<g clip-path="url(#{cid})">')
        p.flat(rect(x0, y1 - (y1 - y0) * 0.25, x1 - x0, (y1 - y0) * 0.3), "#000", opacity=0.06)
        p.raw("</g>")
        p.flat(ellipse(cx - w * 0.12, cy - w * 0.2, w * 0.1, w * 0.04).rotate(-15, cx - w * 0.12, cy - w * 0.2), WHITE,
               opacity=0.7)


def hill(p, x0, x1, base, top, color, sw=5):
    pts = [(x0, base)] + smooth_open([(x0, base - (top * 0.4)), ((x0 + x1) / 2, base - top), (x1, base - top * 0.4)],
                                     n=20) + [(x1, base)]
    p.fill(polygon(pts), color, sw=sw)


def ground(p, x, y, w, h, color=GRASS, wave=12, sw=5):
    pts = [(x - 10, y + h + 10)]
    n = 12
    for i in range(n + 1):
        xx = x - 10 + (w + 20) * i / n
        pts.append((xx, y + math.sin(i * 1.3) * wave * 0.5))
    pts.append((x + w + 10, y + h + 10))
    top = smooth_open(pts[1:-1], n=10)
    p.fill(polygon([pts[0]] + top + [pts[-1]]), color, sw=sw, shade=False)


def tree(p, cx, base, h, leaf=GRASS, round_top=True):
    tw = h * 0.12
    p.fill(rrect(cx - tw / 2, base - h * 0.5, tw, h * 0.5, tw * 0.3), WOOD)
    if round_top:
        r = h * 0.3
        p.fill(smooth_closed([(cx - r * 1.2, base - h * 0.55), (cx - r * 1.0, base - h * 0.85), (cx, base - h),
                              (cx + r * 1.0, base - h * 0.85), (cx + r * 1.2, base - h * 0.55),
                              (cx, base - h * 0.42)]), leaf)
    else:
        for i in range(3):
            yy = base - h * 0.35 - i * h * 0.2
            ww = h * (0.42 - i * 0.1)
            p.fill(rounded_tri(cx, yy - h * 0.32, ww, h * 0.36), leaf)


def rounded_tri(cx, top, w, h, r=8):
    from .geom import rounded_polygon
    return rounded_polygon([(cx, top), (cx + w / 2, top + h), (cx - w / 2, top + h)], r)


def flower(p, cx, cy, r, petal=BUBBLEGUM, centre=SUN, stem=0):
    if stem:
        p.line([(cx, cy), (cx + r * 0.2, cy + stem * 0.5), (cx, cy + stem)], color=darker(GRASS, 0.2), sw=max(3, r * 0.25))
        p.fill(ellipse(cx + r * 0.8, cy + stem * 0.6, r * 0.7, r * 0.3).rotate(-25, cx + r * 0.8, cy + stem * 0.6),
               GRASS, sw=3, shade=False)
    for i in range(5):
        a = math.radians(i * 72 - 90)
        p.fill(circle(cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7, r * 0.5), petal, sw=3, shade=False)
    p.fill(circle(cx, cy, r * 0.45), centre, sw=3)


def grass_tuft(p, cx, base, s, color=None):
    color = color or darker(GRASS, 0.15)
    pts = [(cx - s, base), (cx - s * 0.6, base - s * 1.4), (cx - s * 0.2, base - s * 0.3), (cx, base - s * 1.8),
           (cx + s * 0.25, base - s * 0.3), (cx + s * 0.7, base - s * 1.3), (cx + s, base)]
    p.fill(polygon(pts), color, sw=3, shade=False)


def sparkle(p, cx, cy, r, color=WHITE, sw=2):
    p.fill(star(cx, cy, r, r * 0.32, 4, rot=-90, corner=r * 0.08), color, sw=sw, shade=False)


def button_base(p, shape, color, depth=6):
    """Raised button: darker rim below, soft drop shadow, lit face."""
    x0, y0, x1, y1 = shape.bbox()
    p.flat(shape.move(3, depth + 3), "#000", opacity=0.18)
    p.fill(shape.move(0, depth), darker(color, 0.3), sw=5, shade=False)
    p.fill(shape, color, sw=5)


def round_button(p, cx, cy, r, color, depth=6):
    button_base(p, circle(cx, cy - depth / 2, r - depth / 2 - 3), color, depth)
    return cx, cy - depth / 2


def framed(p, x, y, w, h, content, frame=CREAM, radius=26, border=12):
    """Rounded picture frame with a drop shadow; content(p, ix, iy, iw, ih) draws
    inside, clipped to the opening."""
    outer = rrect(x, y, w, h, radius)
    p.flat(outer.move(5, 8), "#000", opacity=0.2)
    p.fill(outer, frame, sw=5)
    inner = rrect(x + border, y + border, w - 2 * border, h - 2 * border, radius - border / 2)
    p.begin(clip=inner)
    content(p, x + border, y + border, w - 2 * border, h - 2 * border)
    p.end()
    p.fill(inner, "none", sw=4, shade=False)


CONFETTI = (TOMATO, SUN, TEAL, GRAPE, BUBBLEGUM, TANGERINE)


def confetti_field(p, x, y, w, h, n, seed, colors=CONFETTI):
    rnd = random.Random(seed)
    for _ in range(n):
        cx, cy = x + rnd.random() * w, y + rnd.random() * h
        confetti_piece(p, cx, cy, rnd, colors)


def confetti_piece(p, cx, cy, rnd, colors=CONFETTI):
    """One dot, star or strip of confetti, its colour, kind and size from rnd."""
    c = colors[rnd.randrange(len(colors))]
    kind = rnd.randrange(3)
    s = 4 + rnd.random() * 5
    if kind == 0:
        p.flat(circle(cx, cy, s), c, opacity=0.85)
    elif kind == 1:
        p.flat(star(cx, cy, s * 1.6, s * 0.7, 5, rot=rnd.random() * 90), c, opacity=0.85)
    else:
        p.flat(rrect(cx - s, cy - s * 0.45, s * 2, s * 0.9, s * 0.4).rotate(rnd.random() * 180, cx, cy), c,
               opacity=0.85)
