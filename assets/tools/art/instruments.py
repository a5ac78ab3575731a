"""Instrument screens: drum kit, piano, xylophone, saxophone, violin, flute,
and their chooser icons. Positions are worked out from where each screen
places a picture, so stands, rails and holes line up with the pads, bars and
buttons drawn on top."""
import math

from . import things as T
from .common import button_base, round_button, sparkle, gradient_rect
from .geom import (Pen, Shape, circle, ellipse, polygon, rect, regular, rrect, rounded_polygon, smooth_closed, star,
                   heart, stadium, arc_points, smooth_open, cubic)
from .paint import (NAVY, SKY, GRASS, SUN, TOMATO, TANGERINE, GRAPE, BUBBLEGUM, TEAL, CREAM, WOOD, WHITE, BROWN,
                    darker, lighter, mix)
from .registry import add, picture

SILVER = "#D9E2EC"
GOLD = "#F2B630"
KEY_BLACK = "#3B3E58"
RAINBOW = [TOMATO, TANGERINE, SUN, GRASS, TEAL, GRAPE]


def to_img(sx, sy, X, Y, w, h):
    """Screen point (y up) -> image pixel of a w x h picture centred at (X, Y)."""
    return (sx - X + w / 2, (Y + h / 2) - sy)


# ---------------------------------------------------------------- drum kit

DRUM_PADS = {1: (508.01, 315.18), 2: (270.4, 388.06), 3: (208.5, 239.3), 4: (748.61, 406.03), 5: (800.53, 248.29),
             6: (222.48, 701.54), 7: (796.53, 706.54)}


def tom(p, w, h, shell=TOMATO, head=CREAM, rim=SILVER, depth_frac=0.55):
    """Drum seen from the front and a little above, filling a w x h box."""
    rx = w / 2 - 6
    ry = h * 0.2
    top = ry + 6
    bottom = h - ry - 8
    pts = [(w / 2 - rx, top)] + arc_points(w / 2, bottom, rx, ry, 180, 0) + [(w / 2 + rx, top)]
    p.fill(polygon(pts), shell)
    # stripes and lugs
    for i in range(5):
        x = w / 2 - rx * 0.8 + i * rx * 0.4
        p.fill(rrect(x - 4, top + ry * 0.6, 8, (bottom - top) * 0.55, 3), rim, sw=2, shade=False)
    p.fill(ellipse(w / 2, top, rx, ry), rim, sw=4, shade=False)
    p.fill(ellipse(w / 2, top, rx - 7, ry - 5), head, sw=3)


@picture("Drumn_1.png", "instruments")
def bass_drum(p):
    cx, cy, r = 130, 118, 112
    for sx in (-1, 1):
        p.fill(stadium(cx + sx * 80, 200, cx + sx * 112, 244, 7), SILVER, sw=3)
    p.fill(circle(cx, cy, r), TOMATO)
    p.fill(circle(cx, cy, r - 16), CREAM, sw=4)
    p.fill(circle(cx, cy, r - 16), "none", shade=False)
    p.fill(star(cx, cy, 52, 24, 5, corner=6), SUN)
    p.eye(cx - 18, cy - 4, 8)
    p.eye(cx + 18, cy - 4, 8)
    p.smile(cx, cy + 14, 20, depth=6, sw=4)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        p.fill(circle(cx + math.cos(a) * (r - 8), cy + math.sin(a) * (r - 8), 6), SILVER, sw=2, shade=False)


@picture("Drumn_2.png", "instruments")
def tom_2(p):
    tom(p, p.w, p.h, TEAL)


@picture("Drumn_3.png", "instruments")
def tom_3(p):
    tom(p, p.w, p.h, GRAPE)


@picture("Drumn_4.png", "instruments")
def tom_4(p):
    tom(p, p.w, p.h, TEAL)


@picture("Drumn_5.png", "instruments")
def snare(p):
    tom(p, p.w, p.h, SILVER, CREAM, TOMATO)


def cymbal(p, w, h):
    cx, cy = w / 2, h / 2 - 6
    p.fill(ellipse(cx, cy + 4, w / 2 - 6, h * 0.3), darker(GOLD, 0.15), shade=False)
    p.fill(ellipse(cx, cy, w / 2 - 6, h * 0.3), GOLD)
    for k in (0.7, 0.45):
        p.line(arc_points(cx, cy, (w / 2 - 6) * k, h * 0.3 * k, 200, 340), color=darker(GOLD, 0.25), sw=3)
    p.fill(ellipse(cx, cy - 2, 18, 9), lighter(GOLD, 0.3), sw=3)
    p.fill(rrect(cx - 4, cy + h * 0.3, 8, h * 0.2, 3), SILVER, sw=2)


@picture("Drumn_6.png", "instruments")
def cymbal_6(p):
    cymbal(p, p.w, p.h)


@picture("Drumn_7.png", "instruments")
def cymbal_7(p):
    cymbal(p, p.w, p.h)


@picture("Drum_Stamd.png", "instruments")
def drum_stand(p):
    X, Y, w, h = 512, 434, p.w, p.h
    img = lambda x, y: to_img(x, y, X, Y, w, h)
    p.soft_shadow(450, 596, 430, 20, 0.22)
    # cymbal stands from the top pads down to the floor, with tripod feet
    for pad in (6, 7):
        x, y = img(*DRUM_PADS[pad])
        foot = 598
        p.fill(stadium(x, y + 30, x, foot - 24, 6), SILVER, sw=3)
        for dx in (-42, 42):
            p.fill(stadium(x, foot - 30, x + dx, foot, 5), SILVER, sw=3)
    # floor tom and snare legs
    for pad, spread in ((3, 70), (5, 70)):
        x, y = img(*DRUM_PADS[pad])
        for dx in (-spread, spread):
            p.fill(stadium(x + dx * 0.7, y + 40, x + dx, 600, 5), SILVER, sw=3)
    # tom holder rising from the bass drum to the two toms
    bx, by = img(*DRUM_PADS[1])
    for pad in (2, 4):
        x, y = img(*DRUM_PADS[pad])
        p.fill(stadium(bx, by - 60, x, y + 40, 6), SILVER, sw=3)
    p.fill(circle(bx, by - 60, 14), SILVER, sw=3)
    # pedal
    p.fill(rrect(bx - 24, 560, 48, 36, 8), SILVER, sw=3)


def drum_icon(p, cx, cy, s):
    k = s / 100
    p.begin(transform=f"translate({cx - 50 * k:.2f},{cy - 50 * k:.2f}) scale({k:.4f})")
    p.begin(transform="translate(-8,30) scale(0.42)")
    tom(p, 200, 150, TEAL)
    p.end()
    p.begin(transform="translate(30,26) scale(0.36)")
    bass_drum(p)
    p.end()
    p.begin(transform="translate(62,28) scale(0.4)")
    tom(p, 200, 150, GRAPE)
    p.end()
    p.begin(transform="translate(-10,-4) scale(0.36)")
    cymbal(p, 200, 110)
    p.end()
    p.begin(transform="translate(52,-8) scale(0.36)")
    cymbal(p, 200, 110)
    p.end()
    p.end()


# -------------------------------------------------------------------- piano

PIANO_MAIN = (524.48, 418.94)
PIANO_TOP = (525.98, 544.74)
BLACK_X = (275, 402, 654, 781)


@picture("Piano_Main.png", "instruments")
def piano_main(p):
    X, Y = PIANO_MAIN
    img = lambda x, y: to_img(x, y, X, Y, p.w, p.h)
    body = rrect(4, 4, p.w - 8, p.h - 8, 40)
    p.fill(body, TOMATO)
    # the bed the keys stand in, and the dark strip behind the black keys
    x0, y0 = img(143, 500)
    x1, y1 = img(908, 242)
    p.fill(rrect(x0, y0, x1 - x0, y1 - y0, 16), darker(TOMATO, 0.35), sw=4, shade=False)
    bx0, by0 = img(150, 500)
    bx1, by1 = img(901, 424)
    p.flat(rrect(bx0, by0, bx1 - bx0, by1 - by0, 8), KEY_BLACK, opacity=0.5)
    for x in (20, p.w - 20):
        p.fill(circle(x, p.h / 2 + 60, 7), SUN, sw=2, shade=False)


for _n in range(1, 7):
    def _white_key(p, n=_n):
        key = Shape([[(4, 0), (p.w - 4, 0)] + arc_points(p.w - 20, p.h - 18, 16, 14, 0, 90) +
                     arc_points(20, p.h - 18, 16, 14, 90, 180)])
        p.fill(key, WHITE)
        p.flat(rrect(10, p.h - 14, p.w - 20, 8, 4), "#000", opacity=0.08)
        p.fill(circle(p.w / 2, p.h - 40, 13), RAINBOW[n - 1], sw=3)
    add(f"Piano_Key_{_n}.png", "instruments", _white_key)


@picture("Black_Main_Key_1.png", "instruments")
def black_key(p):
    key = rrect(5, -14, p.w - 10, 88, 14)
    p.fill(key, KEY_BLACK)
    p.flat(rrect(14, 4, 10, 50, 5), WHITE, opacity=0.25)


@picture("Press_Black_Key.png", "instruments")
def black_key_bed(p):
    X, Y = 525.98, 400
    for x in BLACK_X:
        ix, _ = to_img(x, 0, X, Y, p.w, p.h)
        p.flat(rrect(ix - 30, 0, 72, 82, 14), "#000", opacity=0.3)


@picture("Piano_top.png", "instruments")
def piano_top(p):
    lid = rrect(4, 4, p.w - 8, p.h - 8, 28)
    p.fill(lid, lighter(TOMATO, 0.15))
    p.fill(rrect(18, 14, p.w - 36, p.h - 28, 18), lighter(TOMATO, 0.45), sw=3, shade=False)
    for x in (48, p.w - 48):
        T.star_shape(p, T.Box(x, p.h / 2, 40), SUN)


TUNE_COLORS = [SUN, TEAL, BUBBLEGUM]
for _n in range(1, 4):
    def _tune(p, n=_n):
        face = rrect(4, 3, 102, 54, 26)
        button_base(p, face, TUNE_COLORS[n - 1], depth=7)
        from .ui import note_shape
        for i in range(n):
            note_shape(p, 55 - (n - 1) * 14 + i * 28, 30, 40, WHITE, kind=i)
    add(f"Music_Press_Btn_{_n}.png", "instruments", _tune)


def piano_icon(p, cx, cy, s):
    w, h = s * 0.95, s * 0.6
    p.fill(rrect(cx - w / 2, cy - h / 2, w, h, s * 0.08), TOMATO)
    kw = (w - s * 0.12) / 6
    for i in range(6):
        p.fill(rrect(cx - w / 2 + s * 0.06 + i * kw, cy - h * 0.18, kw - 3, h * 0.6, 5), WHITE, sw=3)
    for i in (0, 1, 3, 4):
        p.fill(rrect(cx - w / 2 + s * 0.06 + (i + 1) * kw - kw * 0.3, cy - h * 0.18, kw * 0.6, h * 0.34, 4), KEY_BLACK,
               sw=2)


# ---------------------------------------------------------------- xylophone

XYLO_FRAME = (517.49, 411.96)
XYLO_BARS = [(144.61, 410.96), (280.38, 409.96), (420.15, 406.96), (560.92, 408.96), (708.68, 407.96), (845.45, 406.96)]
XYLO_H = [440, 412, 384, 356, 328, 300]


def xylo_rail_y(x, which):
    """Screen y of the upper (0) or lower (1) rail at screen x: the rails close
    in towards the short bars on the right."""
    t = (x - 144.61) / (845.45 - 144.61)
    if which == 0:
        return 560 - t * 60
    return 262 + t * 60


@picture("Xylo_Back_Part.png", "instruments")
def xylo_frame(p):
    X, Y = XYLO_FRAME
    img = lambda x, y: to_img(x, y, X, Y, p.w, p.h)
    for which in (0, 1):
        a = img(70, xylo_rail_y(70, which))
        b = img(920, xylo_rail_y(920, which))
        p.fill(stadium(a[0], a[1], b[0], b[1], 20), WOOD)
    # legs and wheels
    for x in (110, 880):
        top = img(x, xylo_rail_y(x, 1))
        p.fill(stadium(top[0], top[1], top[0], p.h - 40, 12), darker(WOOD, 0.1))
        p.fill(circle(top[0], p.h - 26, 20), TEAL, sw=4)
        p.fill(circle(top[0], p.h - 26, 7), SUN, sw=3, shade=False)


for _n in range(1, 7):
    def _bar(p, n=_n):
        X, Y = XYLO_BARS[n - 1]
        bar = rrect(6, 4, p.w - 12, p.h - 10, 22)
        p.flat(bar.move(4, 5), "#000", opacity=0.2)
        p.fill(bar, RAINBOW[n - 1])
        p.flat(rrect(20, 18, 14, p.h - 60, 7), WHITE, opacity=0.3)
        for which in (0, 1):
            _, iy = to_img(X, xylo_rail_y(X, which), X, Y, p.w, p.h)
            p.fill(circle(p.w / 2, iy, 9), SILVER, sw=3, shade=False)
    add(f"Xylo_Btn_{_n}.png", "instruments", _bar)


def xylophone_icon(p, cx, cy, s):
    T.xylophone_item(p, T.Box(cx, cy, s))


# ---------------------------------------------------------------- saxophone

SAX = (534.46, 355.55)
SAX_KEYS = [(507.01, 483.84), (573.9, 551.72), (648.78, 607.63), (730.64, 641.58)]


def sax_path(p, w, h, img, width=84):
    keys = [img(*k) for k in SAX_KEYS]
    centre = [(650, 30), keys[3], keys[2], keys[1], keys[0], (318, 300), (330, 440), (372, 560), (320, 630),
              (220, 610), (150, 520), (122, 400), (112, 300)]
    pts = smooth_open(centre, n=10)
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
    return d, pts


@picture("Saxophone.png", "instruments")
def saxophone(p):
    img = lambda x, y: to_img(x, y, SAX[0], SAX[1], p.w, p.h)
    d, pts = sax_path(p, p.w, p.h, img)
    # tube: navy outline under a gold stroke, tapering is faked by a thinner neck
    p.raw(f'<path d="{d}" fill="none" stroke="{NAVY}" stroke-width="96" stroke-linecap="round" stroke-linejoin="round"/>')
    p.raw(f'<path d="{d}" fill="none" stroke="{GOLD}" stroke-width="86" stroke-linecap="round" stroke-linejoin="round"/>')
    p.raw(f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-opacity="0.3" stroke-width="16" stroke-linecap="round" '
          f'stroke-linejoin="round" transform="translate(-18,-14)"/>')
    # bell flare
    bell = smooth_closed([(30, 220), (112, 196), (200, 214), (172, 300), (60, 300)])
    p.fill(bell, GOLD)
    p.fill(ellipse(115, 222, 84, 26).rotate(-6, 115, 222), darker(GOLD, 0.35), sw=5, shade=False)
    # mouthpiece
    p.fill(stadium(650, 30, 712, 16, 20), KEY_BLACK)
    # decorative rods along the body
    for i in range(4):
        x, y = pts[20 + i * 6]
        p.fill(circle(x - 30, y, 7), SILVER, sw=2, shade=False)


for _n in range(1, 5):
    def _sax_key(p, n=_n):
        p.flat(circle(34, 36, 28), "#000", opacity=0.2)
        p.fill(circle(32, 32, 28), darker(GOLD, 0.05))
        p.fill(circle(32, 32, 20), [CREAM, lighter(BUBBLEGUM, 0.5), lighter(SKY, 0.5), lighter(SUN, 0.5)][n - 1], sw=3)
    add(f"Saxo_Btn_{_n}.png", "instruments", _sax_key)


def sax_icon(p, cx, cy, s):
    k = s / 760
    p.begin(transform=f"translate({cx - 380 * k:.2f},{cy - 340 * k:.2f}) scale({k:.4f})")
    saxophone(p)
    for kx, ky in SAX_KEYS:
        x, y = to_img(kx, ky, SAX[0], SAX[1], 760, 680)
        p.fill(circle(x, y, 24), CREAM, sw=6)
    p.end()


# ------------------------------------------------------------------- violin

VIOLIN = (528.47, 399.48)
VIOLIN_SPOTS = [(241.45, 421.94), (253.43, 384), (267.4, 354.05), (278.39, 320.1), (296.36, 286.16), (305.34, 255.21)]
VIOLIN_BTNS = [(484.05, 434.91), (575.9, 473.85), (667.75, 509.79)]
V_ANGLE = -21.2


def violin_frame(w, h):
    """Origin (image px) and unit vectors of the violin's own axes: u along the
    strings towards the scroll, v across them."""
    a = math.radians(V_ANGLE)
    u = (math.cos(a), math.sin(a))
    v = (-math.sin(a), math.cos(a))
    spots = [to_img(x, y, VIOLIN[0], VIOLIN[1], w, h) for x, y in VIOLIN_SPOTS]
    ox = sum(s[0] for s in spots) / len(spots)
    oy = sum(s[1] for s in spots) / len(spots)
    return (ox, oy), u, v, spots


@picture("violion.png", "instruments")
def violin(p):
    (ox, oy), u, v, spots = violin_frame(p.w, p.h)
    loc = lambda pt: ((pt[0] - ox) * u[0] + (pt[1] - oy) * u[1], (pt[0] - ox) * v[0] + (pt[1] - oy) * v[1])
    p.begin(transform=f"translate({ox:.2f},{oy:.2f}) rotate({V_ANGLE})")
    # body: lower bout round the spots and the bridge, pinched C-bouts with
    # their corners, a smaller upper bout under the fingerboard
    half = [(-168, 0), (-156, 80), (-122, 132), (-72, 150), (-24, 140), (0, 124), (24, 102), (62, 96),
            (96, 104), (118, 120), (160, 126), (205, 106), (230, 60), (236, 0)]
    body = smooth_closed(half + [(u_, -v_) for u_, v_ in reversed(half[1:-1])])
    p.fill(body, TANGERINE)
    p.fill(body.scale(0.9, 0.88), lighter(TANGERINE, 0.2), sw=3, shade=False)
    for sgn in (-1, 1):
        # f-holes beside the bridge: a long S with a round eye at each end
        f = [(-112, sgn * 118), (-84, sgn * 102), (-52, sgn * 104), (-26, sgn * 98), (-10, sgn * 86)]
        p.line(smooth_open(f), sw=9)
        p.dot(-114, sgn * 116, 8)
        p.dot(-8, sgn * 86, 8)
        p.line([(-56, sgn * 94), (-52, sgn * 114)], sw=4)
    # fingerboard over the upper bout, narrowing to the pegbox, and the scroll
    board = rounded_polygon([(130, -66), (585, -26), (585, 20), (130, 60)], 14)
    p.fill(board, KEY_BLACK, sw=4)
    p.fill(rrect(570, -30, 86, 54, 16), darker(TANGERINE, 0.2))
    for i, sgn in enumerate((-1, 1, -1, 1)):
        p.fill(rrect(584 + (i // 2) * 30, -3 + sgn * 30 - 9, 14, 18, 5), KEY_BLACK, sw=2)
    p.fill(circle(672, -3, 32), darker(TANGERINE, 0.1))
    p.line([(672, -3), (684, -3), (682, 11), (666, 13), (656, -3), (664, -21), (686, -21), (700, -3)], sw=4)
    # tailpiece and a bridge as wide as the strings
    p.fill(rounded_polygon([(-160, -28), (-104, -44), (-104, 42), (-160, 26)], 10), KEY_BLACK, sw=4)
    p.fill(rrect(-58, -80, 16, 158, 7), CREAM, sw=3)
    # strings through the spots, closing in towards the scroll
    locs = [loc(s) for s in spots]
    mid_v = sum(l[1] for l in locs) / len(locs)
    for lu, lv in locs:
        far = (575, -6 + (lv - mid_v) * 0.18)
        near = (-130, mid_v + (lv - mid_v) * 0.45)
        # the straight line through near and the spot, continued to far
        p.line([near, (lu, lv), far], color=SILVER, sw=3.5)
    p.end()


for _n in range(1, 4):
    def _vbtn(p, n=_n):
        cx, cy = round_button(p, 55, 55, 52, [TOMATO, SUN, TEAL][n - 1], depth=8)
        from .ui import note_shape
        p.fill(heart(cx, cy, 22) if n == 1 else (star(cx, cy + 2, 28, 13, 5, corner=3) if n == 2 else
                                                  circle(cx, cy, 22)), WHITE, sw=4, shade=False)
    add(f"Music_Btn_{_n}.png", "instruments", _vbtn)


@picture("Violin_Btn_1.png", "instruments")
def violin_spot(p):
    spot = ellipse(30, 15, 24, 9).rotate(V_ANGLE, 30, 15)
    p.fill(spot, lighter(SUN, 0.3), sw=3)


def violin_icon(p, cx, cy, s):
    T.violin_item(p, T.Box(cx, cy, s))


# -------------------------------------------------------------------- flute

FLUTE_HOLES = [304, 394, 484, 573, 656, 741]
FLUTE_Y = 768 - 483
HOLE_R = 25


@picture("Flute.png", "instruments")
def flute(p):
    y = FLUTE_Y
    body = rrect(110, y - 38, 830, 76, 38)
    holes = Shape([])
    for x in FLUTE_HOLES:
        holes = holes + circle(x, y, HOLE_R)
    p.flat((body + holes).move(6, 8), "#000", opacity=0.18)
    fill = p.linear([(0, lighter(SKY, 0.55)), (0.5, SILVER), (1, lighter(NAVY, 0.55))])
    p.raw(f'<path d="{(body + holes).d()}" fill="{fill}" fill-rule="evenodd"/>')
    p.flat(rrect(130, y - 28, 790, 10, 5), WHITE, opacity=0.5)
    for x in FLUTE_HOLES:
        p.raw(f'<circle cx="{x}" cy="{y}" r="{HOLE_R + 6}" fill="none" stroke="{GOLD}" stroke-width="9"/>')
        p.raw(f'<circle cx="{x}" cy="{y}" r="{HOLE_R + 10.5}" fill="none" stroke="{NAVY}" stroke-width="3"/>')
        p.raw(f'<circle cx="{x}" cy="{y}" r="{HOLE_R + 1.5}" fill="none" stroke="{NAVY}" stroke-width="3"/>')
    # embouchure plate and end caps
    p.fill(ellipse(180, y, 30, 20), SILVER, sw=4)
    p.fill(ellipse(180, y, 13, 8), KEY_BLACK, sw=3, shade=False)
    for x in (122, 928):
        p.fill(rrect(x - 16, y - 42, 32, 84, 14), GOLD, sw=4)
    p.raw(f'<path d="{(body + holes).d()}" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>')


for _n in range(1, 7):
    def _hole(p, n=_n):
        p.fill(circle(30, 30, 27), RAINBOW[n - 1], sw=3)
    add(f"Flute_Btn_{_n}.png", "instruments", _hole)


def flute_icon(p, cx, cy, s):
    w = s * 0.98
    p.fill(rrect(cx - w / 2, cy - s * 0.07, w, s * 0.14, s * 0.07), SILVER)
    for i in range(6):
        p.fill(circle(cx - w * 0.25 + i * w * 0.12, cy, s * 0.035), RAINBOW[i], sw=2, shade=False)
    p.fill(ellipse(cx - w * 0.4, cy, s * 0.04, s * 0.03), KEY_BLACK, sw=2, shade=False)
    p.begin(transform=f"rotate(-20 {cx} {cy})")
    p.end()
