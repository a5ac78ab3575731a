"""The game's own answers and questions: the colouring page's saved / not
saved badges and the leave question (card, shade, the hold-to-leave door
button and the dots that count the hold)."""
from .common import round_button, button_base, sparkle
from .geom import circle, rrect, rounded_polygon
from .paint import NAVY, SKY, GRASS, SUN, TOMATO, CREAM, WOOD, WHITE, darker, lighter
from .registry import picture


def tick(p, cx, cy, s, color=WHITE):
    pts = [(cx - s * 0.55, cy + s * 0.02), (cx - s * 0.15, cy + s * 0.42), (cx + s * 0.6, cy - s * 0.45)]
    p.line(pts, color=NAVY, sw=s * 0.42)
    p.line(pts, color=color, sw=s * 0.26)


def cross(p, cx, cy, s, color=WHITE):
    for a, b in (((cx - s * 0.45, cy - s * 0.45), (cx + s * 0.45, cy + s * 0.45)),
                 ((cx + s * 0.45, cy - s * 0.45), (cx - s * 0.45, cy + s * 0.45))):
        p.line([a, b], color=NAVY, sw=s * 0.42)
    for a, b in (((cx - s * 0.45, cy - s * 0.45), (cx + s * 0.45, cy + s * 0.45)),
                 ((cx + s * 0.45, cy - s * 0.45), (cx - s * 0.45, cy + s * 0.45))):
        p.line([a, b], color=color, sw=s * 0.26)


@picture("Saved_Badge.png", "drawing")
def saved_badge(p):
    # a green seal with a tick, three sparkles around it
    p.fill(circle(90, 92, 62), GRASS)
    p.fill(circle(90, 92, 48), lighter(GRASS, 0.25), sw=3, shade=False)
    tick(p, 90, 94, 56)
    for x, y, r in [(28, 36, 13), (154, 44, 10), (150, 150, 12)]:
        sparkle(p, x, y, r, SUN, sw=3)


@picture("Save_Refused.png", "drawing")
def save_refused(p):
    p.fill(circle(90, 90, 62), TOMATO)
    p.fill(circle(90, 90, 48), lighter(TOMATO, 0.25), sw=3, shade=False)
    cross(p, 90, 90, 54)


@picture("Leave_Shade.png", "ui")
def leave_shade(p):
    # one flat colour; the game stretches it over the window and sets its opacity
    p.flat(rrect(0, 0, 64, 64, 0), NAVY)


@picture("Leave_Card.png", "ui")
def leave_card(p):
    shape = rrect(8, 8, 584, 344, 54)
    p.flat(shape.move(6, 10), "#000", opacity=0.18)
    p.fill(shape, CREAM)
    p.fill(rrect(30, 30, 540, 300, 40), lighter(SKY, 0.7), sw=3, shade=False)


def door(p, cx, cy, s):
    """An open door with the sunny outside beyond it and an arrow going out."""
    fx, fy, fw, fh = cx - s * 0.45, cy - s * 0.72, s * 0.9, s * 1.42
    p.fill(rrect(fx - s * 0.08, fy - s * 0.08, fw + s * 0.16, fh + s * 0.12, s * 0.12), WOOD, sw=4, shade=False)
    p.fill(rrect(fx, fy, fw, fh, s * 0.06), SKY, sw=3, shade=False)
    p.fill(circle(fx + fw * 0.7, fy + fh * 0.25, s * 0.13), SUN, sw=3, shade=False)
    p.fill(rrect(fx, fy + fh * 0.72, fw, fh * 0.28, s * 0.04), GRASS, sw=3, shade=False)
    # the door leaf swung inwards, towards the viewer
    leaf = rounded_polygon([(fx, fy), (fx - s * 0.38, fy + s * 0.16), (fx - s * 0.38, fy + fh + s * 0.02), (fx, fy + fh)],
                           s * 0.04)
    p.fill(leaf, lighter(WOOD, 0.25), sw=4, shade=False)
    p.dot(fx - s * 0.28, fy + fh * 0.55, s * 0.05)
    # the arrow out of the door
    ay = cy + s * 0.18
    arrow = rounded_polygon([(cx - s * 0.05, ay - s * 0.12), (cx + s * 0.45, ay - s * 0.12), (cx + s * 0.45, ay - s * 0.3),
                             (cx + s * 0.8, ay), (cx + s * 0.45, ay + s * 0.3), (cx + s * 0.45, ay + s * 0.12),
                             (cx - s * 0.05, ay + s * 0.12)], s * 0.05)
    p.fill(arrow, TOMATO, sw=4, shade=False)


@picture("Leave_Yes.png", "ui")
def leave_yes(p):
    cx, cy = round_button(p, 100, 100, 96, lighter(TOMATO, 0.55))
    door(p, cx - 8, cy + 2, 62)


@picture("Leave_Dot.png", "ui")
def leave_dot(p):
    p.fill(circle(14, 14, 10.5), SUN, sw=3)
