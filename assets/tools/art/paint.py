"""SVG painter with the house style built in: navy outlines with round joins,
one soft highlight towards the top left and one soft shadow towards the
bottom right. The same drawing code also yields line art (mode "line"):
fills vanish and only the outlines stay, which is how the colouring pages and
the magic covers match the puzzle scenes."""
from xml.sax.saxutils import escape

from .geom import Shape, ellipse, rect

NAVY = "#2B2D42"
SKY = "#7EC8F0"
GRASS = "#6CC24A"
SUN = "#FFD23F"
TOMATO = "#FF5A4E"
TANGERINE = "#FF9F1C"
GRAPE = "#8E6CEF"
BUBBLEGUM = "#FF77B7"
TEAL = "#2EC4B6"
CREAM = "#FFF6E0"
WOOD = "#C98A4B"
WHITE = "#FFFFFF"
SKIN = "#FFD7B5"
BROWN = "#8B5A2B"


def mix(c1, c2, t):
    """Blend two #RRGGBB colours; t = 0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def darker(c, t=0.25):
    return mix(c, "#000000", t)


def lighter(c, t=0.35):
    return mix(c, "#FFFFFF", t)


class Painter:
    def __init__(self, width, height, mode="color", ns=""):
        self.ns = ns
        self.w = width
        self.h = height
        self.mode = mode
        self.defs = []
        self.body = []
        self._ids = 0

    @property
    def line_mode(self):
        return self.mode == "line"

    def uid(self, prefix="i"):
        self._ids += 1
        return f"{self.ns}{prefix}{self._ids}"

    # -- raw output --------------------------------------------------------------
    def raw(self, text):
        self.body.append(text)

    def begin(self, transform=None, opacity=None, clip=None):
        attrs = []
        if transform:
            attrs.append(f'transform="{transform}"')
        if opacity is not None and opacity < 1:
            attrs.append(f'opacity="{opacity:.3f}"')
        if clip is not None:
            cid = self.clip(clip)
            attrs.append(f'clip-path="url(#{cid})"')
        self.body.append("<g " + " ".join(attrs) + ">")

    def end(self):
        self.body.append("</g>")

    def clip(self, shape, evenodd=False):
        cid = self.uid("c")
        rule = ' clip-rule="evenodd"' if evenodd else ""
        self.defs.append(f'<clipPath id="{cid}"><path d="{shape.d()}"{rule}/></clipPath>')
        return cid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                    for o, c, a in [(st + (1,))[:3] for st in stops])
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("g")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                    for o, c, a in [(st + (1,))[:3] for st in stops])
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>')
        return f"url(#{gid})"

    # -- drawing -----------------------------------------------------------------
    @staticmethod
    def auto_width(shape):
        x0, y0, x1, y1 = shape.bbox()
        size = max(x1 - x0, y1 - y0)
        return 5 if size > 110 else (4 if size > 40 else 3)

    def fill(self, shape, color, sw=None, shade=True, outline=NAVY, opacity=1.0, line=True, solid=False):
        """A touchable-looking flat shape: fill, highlight, shadow, outline.

        In line mode only the outline is drawn (solid shapes such as pupils
        stay filled navy); with line=False the shape vanishes from line art."""
        if sw is None:
            sw = self.auto_width(shape)
        op = f' opacity="{opacity:.3f}"' if opacity < 1 else ""
        if self.line_mode:
            if not line:
                return
            # white fills hide the lines of what lies behind; line_art_filter
            # later turns white into transparency
            if solid:
                self.body.append(f'<path d="{shape.d()}" fill="{NAVY}"/>')
            else:
                self.body.append(f'<path d="{shape.d()}" fill="#FFF" stroke="{NAVY}" stroke-width="{max(3, min(sw, 5))}" '
                                 f'stroke-linejoin="round" stroke-linecap="round"/>')
            return
        self.body.append(f"<g{op}>")
        self.body.append(f'<path d="{shape.d()}" fill="{color}"/>')
        if shade:
            self.shade(shape)
        if sw:
            self.body.append(f'<path d="{shape.d()}" fill="none" stroke="{outline}" stroke-width="{sw}" '
                             f'stroke-linejoin="round" stroke-linecap="round"/>')
        self.body.append("</g>")

    def shade(self, shape, highlight=0.30, shadow=0.12):
        x0, y0, x1, y1 = shape.bbox()
        w, h = x1 - x0, y1 - y0
        k = max(2.0, min(w, h) * 0.14)
        cid = self.clip(shape)
        self.body.append(f'<g clip-path="url(#{cid})">')
        ring = rect(x0 - 2 * k, y0 - 2 * k, w + 4 * k, h + 4 * k) + shape.move(-k, -k)
        self.body.append(f'<path d="{ring.d()}" fill="#000" fill-opacity="{shadow}" fill-rule="evenodd"/>')
        hl = ellipse(x0 + w * 0.33, y0 + h * 0.28, w * 0.2, h * 0.11).rotate(-28, x0 + w * 0.33, y0 + h * 0.28)
        self.body.append(f'<path d="{hl.d()}" fill="#FFF" fill-opacity="{highlight}"/>')
        self.body.append("</g>")

    def flat(self, shape, color, opacity=1.0, line=False, stroke=None, sw=0):
        """Flat fill without outline or shading: skies, decals, soft shadows."""
        if self.line_mode:
            if line:
                self.body.append(f'<path d="{shape.d()}" fill="#FFF" stroke="{NAVY}" stroke-width="3" stroke-linejoin="round"/>')
            return
        op = f' fill-opacity="{opacity:.3f}"' if opacity < 1 else ""
        st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke and sw else ""
        self.body.append(f'<path d="{shape.d()}" fill="{color}"{op}{st}/>')

    def line(self, points, color=NAVY, sw=4, opacity=1.0, keep=True, cap="round"):
        """Open stroke (mouths, whiskers, strings)."""
        if self.line_mode:
            if not keep:
                return
            color = NAVY
        op = f' stroke-opacity="{opacity:.3f}"' if opacity < 1 else ""
        d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points)
        self.body.append(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{sw}" stroke-linecap="{cap}" '
                         f'stroke-linejoin="round"{op}/>')

    def dot(self, cx, cy, r, color=NAVY):
        """Small solid feature (pupil, nostril): solid in both modes."""
        c = NAVY if self.line_mode else color
        self.body.append(f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{c}"/>')

    def eye(self, cx, cy, r, look=(0.0, 0.0)):
        """Round friendly eye: white, navy pupil, white glint."""
        self.fill(ellipse(cx, cy, r, r * 1.12), WHITE, sw=max(2, min(4, r / 3)), shade=False)
        pr = r * 0.62
        px, py = cx + look[0] * r * 0.3, cy + look[1] * r * 0.3
        self.dot(px, py, pr)
        if not self.line_mode:
            self.dot(px - pr * 0.38, py - pr * 0.42, pr * 0.36, WHITE)

    def smile(self, cx, cy, w, depth=None, sw=4):
        from .geom import quad
        depth = w * 0.45 if depth is None else depth
        self.line(quad((cx - w / 2, cy), (cx, cy + depth * 2), (cx + w / 2, cy)), sw=sw)

    def cheeks(self, cx1, cx2, cy, r):
        if self.line_mode:
            return
        for cx in (cx1, cx2):
            self.flat(ellipse(cx, cy, r, r * 0.7), BUBBLEGUM, opacity=0.55)

    def soft_shadow(self, cx, cy, rx, ry, opacity=0.18):
        self.flat(ellipse(cx, cy, rx, ry), "#000000", opacity=opacity)

    def text(self, x, y, spans, size, stroke_w=0, anchor="middle", family="Comfortaa", weight="bold"):
        """Only the game's title carries words; spans = [(text, colour), ...]."""
        tsp = "".join(f'<tspan fill="{c}">{escape(t)}</tspan>' for t, c in spans)
        stroke = (f' stroke="{NAVY}" stroke-width="{stroke_w}" stroke-linejoin="round" paint-order="stroke"'
                  if stroke_w else "")
        self.body.append(f'<text x="{x}" y="{y}" font-family="{family}" font-weight="{weight}" font-size="{size}" '
                         f'text-anchor="{anchor}"{stroke}>{tsp}</text>')

    def nest(self, svg_text, x, y):
        """Embed a whole picture (its own <svg> document) at (x, y)."""
        body = svg_text.split("?>", 1)[-1].strip()
        body = body.replace("<svg ", f'<svg x="{x:.3f}" y="{y:.3f}" ', 1)
        self.body.append(body)

    def line_art_filter(self):
        """Filter for a group drawn in line mode: white becomes transparent,
        dark lines become opaque navy (alpha = 1.25 x (alpha - luminance))."""
        fid = self.uid("f")
        self.defs.append(
            f'<filter id="{fid}" filterUnits="userSpaceOnUse" x="-50" y="-50" width="{self.w + 100}" '
            f'height="{self.h + 100}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
            f'values="0 0 0 0 0.169  0 0 0 0 0.176  0 0 0 0 0.259  -0.266 -0.894 -0.090 1.25 0"/></filter>')
        return f"url(#{fid})"

    # -- output --------------------------------------------------------------------
    def svg(self):
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{defs}' + "\n".join(self.body) + "</svg>\n")
