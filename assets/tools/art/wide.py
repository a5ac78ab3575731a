"""Pictures that fill the window on every shape.

Screens are laid out in a 1024 x 768 box; a wide window squeezes the layer
and a tall one centres the box, so a picture that fills the window is drawn
on a larger canvas with the 4:3 box in its middle. The scene is drawn twice:
once over the whole canvas (the frame) with the box cut out, so the margins
show the same scenery carried on, and once inside the box exactly as it
always was, so a 4:3 window sees no change at all."""
import math
import random
from collections import namedtuple

from .common import confetti_piece, ground
from .geom import polygon, rect, smooth_open
from .paint import WHITE

W, H = 1024, 768


class Frame(namedtuple("Frame", "x0 y0 x1 y1")):
    """The region a scene fills, in the box's units."""

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    @property
    def box(self):
        return self == BOX


BOX = Frame(0, 0, W, H)


def widened(draw):
    """Turns draw(p, frame) into a picture function for a canvas at least as
    large as the box, the box centred on whole units."""
    def picture(p):
        ox, oy = (p.w - W) // 2, (p.h - H) // 2
        if (ox * 2, oy * 2) != (p.w - W, p.h - H) or ox < 0 or oy < 0:
            raise ValueError(f"a widened picture needs an even margin around {W}x{H}, not {p.w}x{p.h}")
        p.begin(transform=f"translate({ox},{oy})")
        if ox or oy:
            frame = Frame(-ox, -oy, W + ox, H + oy)
            cid = p.clip(rect(frame.x0, frame.y0, frame.w, frame.h) + rect(0, 0, W, H), evenodd=True)
            p.raw(f'<g clip-path="url(#{cid})">')
            draw(p, frame)
            p.raw("</g>")
            p.begin(clip=rect(0, 0, W, H))
            draw(p, BOX)
            p.end()
        else:
            draw(p, BOX)
        p.end()
    return picture


def clamp_mix(c1, c2, t):
    """Colour on the line through c1 (t = 0) and c2 (t = 1), also beyond them."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{min(255, max(0, round(x + (y - x) * t))):02X}" for x, y in zip(a, b))


def span_gradient(p, f, y0, y1, top, bottom, x0=0, x1=W):
    """The vertical gradient that runs from `top` at y0 to `bottom` at y1 over
    x0..x1 in the box, carried on at the same slope wherever the frame goes
    further (a side edge of the box, x0 = 0 or x1 = W, goes to the frame's)."""
    if f.box:
        fill = p.linear([(0, top), (1, bottom)])
        p.raw(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{fill}"/>')
        return
    gx0 = f.x0 if x0 <= 0 else x0
    gx1 = f.x1 if x1 >= W else x1
    gy0 = f.y0 if y0 <= 0 else y0
    gy1 = f.y1 if y1 >= H else y1
    t0, t1 = (gy0 - y0) / (y1 - y0), (gy1 - y0) / (y1 - y0)
    fill = p.linear([(0, clamp_mix(top, bottom, t0)), (1, clamp_mix(top, bottom, t1))])
    p.raw(f'<rect x="{gx0}" y="{gy0}" width="{gx1 - gx0}" height="{gy1 - gy0}" fill="{fill}"/>')


def ground_across(p, f, y, h, color, wave):
    """common.ground(p, 0, y, W, h, ...) with its wave carried on across the frame."""
    if f.box:
        ground(p, 0, y, W, h, color, wave=wave)
        return
    step = (W + 20) / 12
    i0 = math.floor((f.x0 + 10) / step) - 1
    i1 = math.ceil((f.x1 + 10) / step) + 1
    pts = [(-10 + step * i, y + math.sin(i * 1.3) * wave * 0.5) for i in range(i0, i1 + 1)]
    bottom = max(y + h, f.y1) + 10
    top = smooth_open(pts, n=10)
    p.fill(polygon([(pts[0][0], bottom)] + top + [(pts[-1][0], bottom)]), color, sw=5, shade=False)


def margin_points(f, n_per_10k, rnd, keep=16, y_max=None):
    """Random points over the frame's margins, at least `keep` outside the box
    so that nothing drawn at them reaches into it, and above y_max."""
    y1 = f.y1 if y_max is None else y_max
    for _ in range(int(f.w * (y1 - f.y0) * n_per_10k / 10000)):
        x, y = f.x0 + rnd.random() * f.w, f.y0 + rnd.random() * (y1 - f.y0)
        if not (-keep < x < W + keep and -keep < y < H + keep):
            yield x, y


def confetti_margins(p, f, n_per_10k, seed, colors=(WHITE,), y_max=None):
    """Confetti like common.confetti_field, scattered over the frame's margins."""
    rnd = random.Random(seed)
    for x, y in margin_points(f, n_per_10k, rnd, y_max=y_max):
        confetti_piece(p, x, y, rnd, colors)


def repeats(f, x0, period, reach=0):
    """Positions x0 + k * period for every k whose mark, reaching `reach` to
    either side, can show in the frame."""
    first = x0 + math.floor((f.x0 - reach - x0) / period) * period
    return range(int(first), int(f.x1 + reach) + 1, period)
