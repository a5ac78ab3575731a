"""Full-screen backgrounds and overlays."""
import math
import random

from .common import SKY_TOP, SKY_BOTTOM, cloud, hill, flower, grass_tuft, sparkle, confetti_field
from .geom import circle, ellipse, polygon, rect, rrect
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE,
                    darker, lighter, mix)
from .registry import picture
from .wide import W, H, widened, span_gradient, ground_across, confetti_margins, margin_points, repeats


@picture("Velmira_Bg.png", "backgrounds")
@widened
def velmira_bg(p, f):
    span_gradient(p, f, 0, H, SKY_TOP, SKY_BOTTOM)
    # soft big circles of light in the sky
    for cx, cy, r in [(180, 140, 120), (850, 90, 90), (620, 220, 60)]:
        p.flat(circle(cx, cy, r), WHITE, opacity=0.12)
    if not f.box:
        for cx, cy, r in [(-95, 250, 60), (1120, 330, 56), (280, -60, 40), (760, -75, 30)]:
            p.flat(circle(cx, cy, r), WHITE, opacity=0.12)
        # more hills beyond the two, further away and lighter
        hill(p, -560, -20, 800, 250, lighter(GRASS, 0.4))
        hill(p, 1070, 1600, 800, 230, lighter(GRASS, 0.15))
    hill(p, -100, 560, 780, 230, lighter(GRASS, 0.25))
    hill(p, 420, 1140, 790, 260, GRASS)
    ground_across(p, f, 690, 90, darker(GRASS, 0.08), 16)
    for x, s in [(60, 16), (300, 12), (520, 14), (700, 12), (980, 16)]:
        grass_tuft(p, x, 740, s)
    for x, y, c in [(110, 705, BUBBLEGUM), (250, 728, SUN), (420, 712, GRAPE), (640, 735, TOMATO), (900, 718, TEAL)]:
        flower(p, x, y, 13, petal=c)
    if not f.box:
        meadow(p, [(-150, 742, 14), (-60, 750, 12), (1070, 748, 12), (1160, 738, 16), (80, 860, 14), (330, 820, 12),
                   (560, 880, 16), (840, 840, 12), (990, 870, 14)],
               [(-110, 712, TANGERINE), (1110, 722, BUBBLEGUM), (170, 820, SUN), (450, 860, TEAL), (700, 815, GRAPE),
                (930, 835, TOMATO), (40, 800, BUBBLEGUM)])


def meadow(p, tufts, flowers):
    """Grass tufts (x, base, size) and flowers (x, y, petal) on the ground of the margins."""
    for x, base, s in tufts:
        grass_tuft(p, x, base, s)
    for x, y, c in flowers:
        flower(p, x, y, 13, petal=c)


@picture("rays.png", "backgrounds")
def rays(p):
    # drawn about (640, 640) and moved to the canvas centre, so a larger
    # canvas shows the same rays, only more of their length in the corners
    c = 640
    n = 18
    p.begin(transform=f"translate({(p.w - 2 * c) // 2},{(p.h - 2 * c) // 2})")
    fill = p.radial([(0, WHITE, 0.55), (0.55, WHITE, 0.28), (1, WHITE, 0.0)], r=0.5)
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        pts = [(c, c), (c + math.cos(a0) * 900, c + math.sin(a0) * 900), (c + math.cos(a1) * 900, c + math.sin(a1) * 900)]
        p.raw(f'<path d="{polygon(pts).d()}" fill="{fill}"/>')
    p.end()


def wall(p, f, top, bottom, stripes=None):
    span_gradient(p, f, 0, H, top, bottom)
    if stripes:
        for i in repeats(f, 0, 64):
            p.flat(rect(i, f.y0, 30, f.h), stripes, opacity=0.08)


@picture("Computer_Bg.png", "backgrounds")
@widened
def computer_bg(p, f):
    wall(p, f, lighter(TEAL, 0.55), lighter(TEAL, 0.25), stripes=WHITE)
    # floor and a rug
    p.flat(rect(f.x0, 690, f.w, f.y1 - 688), darker(WOOD, 0.05))
    p.flat(ellipse(515, 720, 420, 36), GRAPE, opacity=0.35)
    if not f.box:
        potted_plant(p, -92, 712)
        floor_lamp(p, 1112, 712)
    # mode strip shelf on the left
    p.fill(rrect(12, 60, 126, 460, 24), lighter(GRAPE, 0.55), sw=5)
    # monitor
    p.fill(rrect(150, 18, 744, 350, 40), GRAPE)
    p.fill(rrect(176, 40, 692, 306, 24), CREAM, sw=5, shade=False)
    p.flat(rrect(176, 40, 692, 306, 24).move(0, 0), WHITE, opacity=0.0)
    p.flat(polygon([(200, 50), (330, 50), (250, 330), (190, 330)]), WHITE, opacity=0.35)
    p.dot(522, 358, 6, SUN)
    # stand
    p.fill(rrect(450, 366, 144, 58, 12), darker(GRAPE, 0.15))
    p.fill(rrect(380, 416, 284, 30, 14), darker(GRAPE, 0.1))
    # keyboard base
    p.fill(rrect(134, 440, 760, 268, 44), TEAL)
    p.fill(rrect(154, 458, 720, 232, 30), lighter(TEAL, 0.45), sw=4, shade=False)
    # decorative speaker dots
    for i in range(3):
        p.dot(880, 140 + i * 30, 7, darker(GRAPE, 0.3))


def potted_plant(p, cx, base):
    """A leafy plant in a pot standing on the floor at (cx, base)."""
    for dx, dy, rx, ry, rot, c in [(-26, -118, 18, 46, -30, GRASS), (24, -122, 18, 48, 28, GRASS),
                                   (0, -140, 19, 54, 0, lighter(GRASS, 0.2)), (-40, -84, 14, 34, -62, darker(GRASS, 0.1)),
                                   (40, -86, 14, 34, 60, darker(GRASS, 0.1))]:
        p.fill(ellipse(cx + dx, base + dy, rx, ry).rotate(rot, cx + dx, base + dy), c, sw=4)
    p.soft_shadow(cx + 6, base + 2, 44, 8)
    p.fill(polygon([(cx - 38, base - 70), (cx + 38, base - 70), (cx + 28, base), (cx - 28, base)]), TANGERINE, sw=5)
    p.fill(rrect(cx - 44, base - 82, 88, 18, 8), darker(TANGERINE, 0.1), sw=4, shade=False)


def floor_lamp(p, cx, base):
    """A standing lamp on the floor at (cx, base): plainly furniture, nothing to press."""
    p.soft_shadow(cx + 6, base + 2, 40, 7)
    p.fill(ellipse(cx, base - 6, 34, 9), darker(GRAPE, 0.2), sw=4, shade=False)
    p.fill(rrect(cx - 5, base - 232, 10, 226, 5), darker(GRAPE, 0.25), sw=3, shade=False)
    p.flat(ellipse(cx, base - 226, 62, 16), SUN, opacity=0.3)
    p.fill(polygon([(cx - 54, base - 228), (cx + 54, base - 228), (cx + 34, base - 312), (cx - 34, base - 312)]),
           lighter(SUN, 0.35), sw=5)


@picture("Music_Bg.png", "backgrounds")
@widened
def music_bg(p, f):
    span_gradient(p, f, 0, H, mix(GRAPE, NAVY, 0.35), lighter(GRAPE, 0.2))
    # spotlights
    for x in (250, 512, 780):
        fill = p.linear([(0, WHITE, 0.35), (1, WHITE, 0.0)])
        p.raw(f'<path d="{polygon([(x - 40, 0), (x + 40, 0), (x + 190, 620), (x - 190, 620)]).d()}" fill="{fill}"/>')
    # stage floor; its boards lean the same way all across
    p.fill(rect(f.x0 - 10, 600, f.w + 20, f.y1 - 588), WOOD, shade=False)
    slope = 40 / 162
    for i in repeats(f, 0, 90, reach=slope * (f.y1 - 606)):
        p.line([(i, 606), (i - slope * (f.y1 - 606), f.y1)], color=darker(WOOD, 0.2), sw=3)
    p.flat(rect(f.x0, 600, f.w, 14), darker(WOOD, 0.25))
    # curtains; on a wider stage more drapes hang behind them
    if not f.box:
        for side in (0, 1):
            back_drape(p, f, side)
    for side in (0, 1):
        pts = [(0, 0), (150, 0), (120, 250), (70, 470), (110, 610), (0, 620)]
        if side:
            pts = [(W - x, y) for x, y in pts]
        p.fill(polygon(pts), TOMATO)
        for k in range(3):
            x = 30 + k * 38
            xs = W - x if side else x
            p.line([(xs, 10), (xs - (6 if side else -6) * k, 560)], color=darker(TOMATO, 0.2), sw=4)
    p.fill(rect(-10, -10, W + 20, 60), TOMATO)
    if not f.box:
        # the pelmet carried on: a piece on each side, its inner end with the
        # shading there under the box, and a flat band of folds above
        p.fill(rect(f.x0 - 10, -10, 30 - f.x0, 60), TOMATO)
        p.fill(rect(W - 20, -10, f.x1 - W + 30, 60), TOMATO)
        p.flat(rect(f.x0 - 10, f.y0 - 10, f.w + 20, 4 - f.y0), TOMATO)
        for x in (0, W - 30):
            p.flat(rect(x, -10, 30, 10), TOMATO)
        for i in repeats(f, 32, 64):
            p.line([(i, f.y0 - 10), (i, -24)], color=darker(TOMATO, 0.2), sw=4)
    for i in repeats(f, 32, 64, reach=22):
        p.fill(circle(i, 50, 22), TOMATO, sw=4, shade=False)
    # floating note confetti
    confetti_field(p, 200, 80, 620, 120, 14, seed=3, colors=(SUN, WHITE, BUBBLEGUM))


def back_drape(p, f, side):
    """The curtain carried on beyond the box's edge on one side, a shade darker."""
    edge = f.x0 - 10 if side == 0 else f.x1 + 10
    inner = 6 if side == 0 else W - 6
    p.fill(polygon([(edge, -10 + f.y0), (inner, -10 + f.y0), (inner, 622), (edge, 600)]), darker(TOMATO, 0.12),
           shade=False)
    far = f.x0 if side == 0 else W
    near = 0 if side == 0 else f.x1
    for x in range(int(far) + 30, int(near) - 10, 44):
        p.line([(x, f.y0 + 10), (x + 4, 590)], color=darker(TOMATO, 0.3), sw=4)


def table_background(p, f, wall_top, wall_bottom, deco_seed):
    """Playroom wall above a flat table strip; drawn twice by the screens, 35
    apart, so the table runs flat to the bottom and no seam shows."""
    span_gradient(p, f, 0, 660, wall_top, wall_bottom)
    confetti_field(p, 0, 0, W, 640, 40, seed=deco_seed, colors=(WHITE,))
    if not f.box:
        confetti_margins(p, f, 0.6, deco_seed + 100, y_max=640)
    p.fill(rect(f.x0 - 10, 640, f.w + 20, f.y1 - 628), WOOD, shade=False)
    p.flat(rect(f.x0, 640, f.w, 10), lighter(WOOD, 0.3))


def picture_frame(p):
    """The wooden frame under the puzzle picture (its centre appears at y 419 = 384 + 35)."""
    p.flat(rrect(512 - 302, 384 - 300 + 8, 604, 600, 24), "#000", opacity=0.18)
    p.fill(rrect(512 - 302, 384 - 300, 604, 600, 24), WOOD)


@picture("Jigsaw_Main_Bg.png", "backgrounds")
@widened
def jigsaw_bg(p, f):
    table_background(p, f, lighter(SKY, 0.35), lighter(SKY, 0.65), 11)
    # trays left and right (appear 35 higher on screen, around the tray places)
    for x in (136, 895):
        p.fill(rrect(x - 84, 80, 168, 520, 30), lighter(WOOD, 0.45), sw=5)
    picture_frame(p)


@picture("Magic_Bg.png", "backgrounds")
@widened
def magic_bg(p, f):
    table_background(p, f, lighter(GRAPE, 0.55), lighter(BUBBLEGUM, 0.7), 14)
    # twinkles where the jigsaw keeps its trays
    for x, y, r in [(120, 190, 26), (70, 330, 14), (150, 470, 20), (900, 160, 18), (950, 300, 26), (880, 500, 15)]:
        sparkle(p, x, y, r, WHITE, sw=0)
    if not f.box:
        rnd = random.Random(15)
        for x, y in margin_points(f, 0.12, rnd, keep=30, y_max=610):
            sparkle(p, x, y, 10 + rnd.random() * 12, WHITE, sw=0)
    picture_frame(p)


@picture("Hexa_Bg.png", "backgrounds")
@widened
def hexa_bg(p, f):
    table_background(p, f, lighter(SUN, 0.55), lighter(TANGERINE, 0.6), 12)
    p.fill(rrect(850 - 120, 40, 240, 600, 34), lighter(WOOD, 0.45), sw=5)
    p.flat(rrect(373 - 308, 384 - 306 + 8, 616, 612, 30), "#000", opacity=0.18)


@picture("Memory_Background.png", "backgrounds")
@widened
def memory_bg(p, f):
    span_gradient(p, f, 0, H, mix(SKY, GRAPE, 0.25), lighter(SKY, 0.6))
    for cx, cy, w in [(140, 110, 200), (860, 170, 170), (520, 60, 140)]:
        cloud(p, cx, cy, w)
    if not f.box:
        for cx, cy, w in [(-96, 300, 110), (1112, 70, 120), (1120, 330, 100), (300, -70, 150), (760, -60, 110)]:
            cloud(p, cx, cy, w)
        hill(p, -560, -10, 800, 150, lighter(GRASS, 0.4))
        hill(p, 1040, 1600, 800, 140, lighter(GRASS, 0.15))
    hill(p, -80, 540, 800, 130, lighter(GRASS, 0.25))
    hill(p, 460, 1120, 810, 150, GRASS)
    ground_across(p, f, 730, 60, darker(GRASS, 0.1), 10)
    if not f.box:
        meadow(p, [(-130, 770, 12), (1080, 772, 12), (120, 850, 14), (480, 880, 12), (800, 840, 16)],
               [(-60, 760, SUN), (1150, 762, GRAPE), (300, 830, BUBBLEGUM), (640, 870, TANGERINE), (960, 820, TEAL)])


@picture("Black.png", "overlays")
def black(p):
    p.raw(f'<rect width="{p.w}" height="{p.h}" fill="#000"/>')


@picture("Black_Trans.png", "overlays")
def black_trans(p):
    p.raw(f'<rect x="0" y="0" width="{p.w}" height="{p.h}" rx="6" fill="{NAVY}" fill-opacity="0.62"/>')
    for i, (x, y) in enumerate([(80, 90), (480, 130), (300, 470), (520, 500), (120, 420)]):
        sparkle(p, x, y, 12 + (i % 2) * 6, WHITE, sw=0)


@picture("Color_Background.png", "drawing")
@widened
def color_background(p, f):
    start = len(p.body)
    span_gradient(p, f, 0, H, lighter(BUBBLEGUM, 0.6), lighter(SUN, 0.6))
    confetti_field(p, 0, 0, W, H, 50, seed=21, colors=(WHITE,))
    if not f.box:
        confetti_margins(p, f, 0.5, 121)
    hole = rrect(192, 104, 640, 560, 20)
    full = rect(f.x0, f.y0, f.w, f.h) + hole
    # cut the screen window out of everything drawn so far
    tablet_bezel(p, with_screen=False)
    cid = p.clip(full, evenodd=True)
    p.body.insert(start, f'<g clip-path="url(#{cid})">')
    p.raw("</g>")


def tablet_bezel(p, with_screen):
    outer = rrect(142, 64, 740, 640, 56)
    hole = rrect(192, 104, 640, 560, 20)
    p.flat(outer.move(8, 10), "#000", opacity=0.2)
    if with_screen:
        p.fill(outer, GRAPE)
        p.fill(hole, WHITE, sw=4, shade=False)
    else:
        p.raw(f'<path d="{(outer + hole).d()}" fill="{GRAPE}" fill-rule="evenodd"/>')
        p.raw(f'<path d="{(outer + hole).d()}" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>')
        hl = rrect(160, 74, 300, 20, 10)
        p.flat(hl, WHITE, opacity=0.3)
    p.dot(862, 384, 9, lighter(GRAPE, 0.5))
    p.dot(162, 384, 5, darker(GRAPE, 0.3))


@picture("tablate_Main.png", "drawing")
def tablet(p):
    p.begin(transform="translate(-142,-64)")
    tablet_bezel(p, with_screen=True)
    p.end()
