"""Full-screen backgrounds and overlays."""
import math

from .common import sky, sun, cloud, hill, ground, tree, flower, grass_tuft, sparkle, gradient_rect, confetti_field
from .geom import Shape, circle, ellipse, polygon, rect, rrect, star, smooth_open, regular, heart
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE,
                    darker, lighter, mix)
from .registry import picture

W, H = 1024, 768


@picture("Velmira_Bg.png", "backgrounds")
def velmira_bg(p):
    sky(p, 0, 0, W, H)
    # soft big circles of light in the sky
    for cx, cy, r in [(180, 140, 120), (850, 90, 90), (620, 220, 60)]:
        p.flat(circle(cx, cy, r), WHITE, opacity=0.12)
    hill(p, -100, 560, 780, 230, lighter(GRASS, 0.25))
    hill(p, 420, 1140, 790, 260, GRASS)
    ground(p, 0, 690, W, 90, darker(GRASS, 0.08), wave=16)
    for x, s in [(60, 16), (300, 12), (520, 14), (700, 12), (980, 16)]:
        grass_tuft(p, x, 740, s)
    for x, y, c in [(110, 705, BUBBLEGUM), (250, 728, SUN), (420, 712, GRAPE), (640, 735, TOMATO), (900, 718, TEAL)]:
        flower(p, x, y, 13, petal=c)


@picture("rays.png", "backgrounds")
def rays(p):
    c = 640
    n = 18
    fill = p.radial([(0, WHITE, 0.55), (0.55, WHITE, 0.28), (1, WHITE, 0.0)], r=0.5)
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        pts = [(c, c), (c + math.cos(a0) * 900, c + math.sin(a0) * 900), (c + math.cos(a1) * 900, c + math.sin(a1) * 900)]
        p.raw(f'<path d="{polygon(pts).d()}" fill="{fill}"/>')


def wall(p, top, bottom, stripes=None):
    gradient_rect(p, 0, 0, W, H, top, bottom)
    if stripes:
        for i in range(0, W, 64):
            p.flat(rect(i, 0, 30, H), stripes, opacity=0.08)


@picture("Computer_Bg.png", "backgrounds")
def computer_bg(p):
    wall(p, lighter(TEAL, 0.55), lighter(TEAL, 0.25), stripes=WHITE)
    # floor and a rug
    p.flat(rect(0, 690, W, 80), darker(WOOD, 0.05))
    p.flat(ellipse(515, 720, 420, 36), GRAPE, opacity=0.35)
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


@picture("Music_Bg.png", "backgrounds")
def music_bg(p):
    gradient_rect(p, 0, 0, W, H, mix(GRAPE, NAVY, 0.35), lighter(GRAPE, 0.2))
    # spotlights
    for x in (250, 512, 780):
        fill = p.linear([(0, WHITE, 0.35), (1, WHITE, 0.0)])
        p.raw(f'<path d="{polygon([(x - 40, 0), (x + 40, 0), (x + 190, 620), (x - 190, 620)]).d()}" fill="{fill}"/>')
    # stage floor
    p.fill(rect(-10, 600, W + 20, 180), WOOD, shade=False)
    for i in range(0, W, 90):
        p.line([(i, 606), (i - 40, 768)], color=darker(WOOD, 0.2), sw=3)
    p.flat(rect(0, 600, W, 14), darker(WOOD, 0.25))
    # curtains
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
    for i in range(16):
        p.fill(circle(32 + i * 64, 50, 22), TOMATO, sw=4, shade=False)
    # floating note confetti
    confetti_field(p, 200, 80, 620, 120, 14, seed=3, colors=(SUN, WHITE, BUBBLEGUM))


def table_background(p, wall_top, wall_bottom, deco_seed):
    """Playroom wall above a flat table strip; drawn twice by the screens, 35
    apart, so the bottom 120 rows are one flat colour and no seam shows."""
    gradient_rect(p, 0, 0, W, 660, wall_top, wall_bottom)
    confetti_field(p, 0, 0, W, 640, 40, seed=deco_seed, colors=(WHITE,))
    p.fill(rect(-10, 640, W + 20, 140), WOOD, shade=False)
    p.flat(rect(0, 640, W, 10), lighter(WOOD, 0.3))


@picture("Jigsaw_Main_Bg.png", "backgrounds")
def jigsaw_bg(p):
    table_background(p, lighter(SKY, 0.35), lighter(SKY, 0.65), 11)
    # trays left and right (appear 35 higher on screen, around the tray places)
    for x in (136, 895):
        p.fill(rrect(x - 84, 80, 168, 520, 30), lighter(WOOD, 0.45), sw=5)
    # frame under the picture (the picture centre appears at y 419 = 384 + 35)
    p.flat(rrect(512 - 302, 384 - 300 + 8, 604, 600, 24), "#000", opacity=0.18)
    p.fill(rrect(512 - 302, 384 - 300, 604, 600, 24), WOOD)


@picture("Hexa_Bg.png", "backgrounds")
def hexa_bg(p):
    table_background(p, lighter(SUN, 0.55), lighter(TANGERINE, 0.6), 12)
    p.fill(rrect(850 - 120, 40, 240, 600, 34), lighter(WOOD, 0.45), sw=5)
    p.flat(rrect(373 - 308, 384 - 306 + 8, 616, 612, 30), "#000", opacity=0.18)


@picture("Memory_Background.png", "backgrounds")
def memory_bg(p):
    sky(p, 0, 0, W, H, top=mix(SKY, GRAPE, 0.25), bottom=lighter(SKY, 0.6))
    for cx, cy, w in [(140, 110, 200), (860, 170, 170), (520, 60, 140)]:
        cloud(p, cx, cy, w)
    hill(p, -80, 540, 800, 130, lighter(GRASS, 0.25))
    hill(p, 460, 1120, 810, 150, GRASS)
    ground(p, 0, 730, W, 60, darker(GRASS, 0.1), wave=10)


@picture("Black.png", "overlays")
def black(p):
    p.raw(f'<rect width="{W}" height="{H}" fill="#000"/>')


@picture("Black_Trans.png", "overlays")
def black_trans(p):
    p.raw(f'<rect x="0" y="0" width="{p.w}" height="{p.h}" rx="6" fill="{NAVY}" fill-opacity="0.62"/>')
    for i, (x, y) in enumerate([(80, 90), (480, 130), (300, 470), (520, 500), (120, 420)]):
        sparkle(p, x, y, 12 + (i % 2) * 6, WHITE, sw=0)


@picture("Color_Background.png", "drawing")
def color_background(p):
    gradient_rect(p, 0, 0, W, H, lighter(BUBBLEGUM, 0.6), lighter(SUN, 0.6))
    confetti_field(p, 0, 0, W, H, 50, seed=21, colors=(WHITE,))
    hole = rrect(192, 104, 640, 560, 20)
    full = rect(0, 0, W, H) + hole
    # cut the screen window out of everything drawn so far
    tablet_bezel(p, with_screen=False)
    cid = p.clip(full, evenodd=True)
    p.body.insert(0, f'<g clip-path="url(#{cid})">')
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
