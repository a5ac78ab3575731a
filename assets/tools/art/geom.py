"""Shapes as closed point loops, so transforms, clips and bounding boxes stay
exact and simple. Curves are sampled finely enough that rsvg's anti-aliasing
makes them look smooth."""
import math

TAU = math.tau


class Shape:
    """One or more closed loops of (x, y) points, in SVG pixel space (y down)."""

    def __init__(self, loops):
        self.loops = [list(l) for l in loops if len(l) >= 2]

    # -- construction helpers -------------------------------------------------
    def __add__(self, other):
        return Shape(self.loops + other.loops)

    def map(self, fn):
        return Shape([[fn(x, y) for x, y in loop] for loop in self.loops])

    def move(self, dx, dy):
        return self.map(lambda x, y: (x + dx, y + dy))

    def scale(self, sx, sy=None, cx=0.0, cy=0.0):
        sy = sx if sy is None else sy
        return self.map(lambda x, y: (cx + (x - cx) * sx, cy + (y - cy) * sy))

    def rotate(self, deg, cx=0.0, cy=0.0):
        a = math.radians(deg)
        c, s = math.cos(a), math.sin(a)
        return self.map(lambda x, y: (cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c))

    def mirror_x(self, cx):
        return self.map(lambda x, y: (2 * cx - x, y))

    # -- queries ---------------------------------------------------------------
    def bbox(self):
        xs = [p[0] for l in self.loops for p in l]
        ys = [p[1] for l in self.loops for p in l]
        return min(xs), min(ys), max(xs), max(ys)

    def d(self, closed=True):
        parts = []
        for loop in self.loops:
            parts.append("M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in loop) + (" Z" if closed else ""))
        return " ".join(parts)


# -- primitives ----------------------------------------------------------------

def _steps(r, frac=1.0):
    return max(12, int(abs(r) * frac * 0.9) + 12)


def arc_points(cx, cy, rx, ry, a0, a1, n=None):
    """Points on an ellipse arc from angle a0 to a1 (degrees, y down so 90 is below)."""
    if n is None:
        n = _steps(max(rx, ry), abs(a1 - a0) / 360.0)
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return Shape([arc_points(cx, cy, rx, ry, 0, 360)[:-1]])


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rrect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    if r == 0:
        return Shape([[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]])
    pts = []
    pts += arc_points(x + w - r, y + r, r, r, -90, 0)
    pts += arc_points(x + w - r, y + h - r, r, r, 0, 90)
    pts += arc_points(x + r, y + h - r, r, r, 90, 180)
    pts += arc_points(x + r, y + r, r, r, 180, 270)
    return Shape([pts])


def rect(x, y, w, h):
    return rrect(x, y, w, h, 0)


def polygon(points):
    return Shape([list(points)])


def rounded_polygon(points, r):
    """Polygon with every corner rounded by radius r (clamped to the edges)."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        if l1 == 0 or l2 == 0:
            continue
        u1 = (v1[0] / l1, v1[1] / l1)
        u2 = (v2[0] / l2, v2[1] / l2)
        cosang = max(-1.0, min(1.0, u1[0] * u2[0] + u1[1] * u2[1]))
        ang = math.acos(cosang)
        if ang < 1e-3 or abs(ang - math.pi) < 1e-3:
            out.append(p1)
            continue
        t = r / math.tan(ang / 2)
        t = min(t, l1 / 2, l2 / 2)
        rr = t * math.tan(ang / 2)
        a = (p1[0] + u1[0] * t, p1[1] + u1[1] * t)
        b = (p1[0] + u2[0] * t, p1[1] + u2[1] * t)
        # quadratic-ish rounding through the corner: sample a circular arc
        bis = (u1[0] + u2[0], u1[1] + u2[1])
        bl = math.hypot(*bis)
        bis = (bis[0] / bl, bis[1] / bl)
        dist = rr / math.sin(ang / 2)
        c = (p1[0] + bis[0] * dist, p1[1] + bis[1] * dist)
        aa = math.degrees(math.atan2(a[1] - c[1], a[0] - c[0]))
        ab = math.degrees(math.atan2(b[1] - c[1], b[0] - c[0]))
        da = (ab - aa + 540) % 360 - 180
        out += arc_points(c[0], c[1], rr, rr, aa, aa + da, max(4, int(rr / 2) + 4))
    return Shape([out])


def regular(cx, cy, r, n, rot=-90.0, corner=0.0):
    pts = [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)), cy + r * math.sin(math.radians(rot + 360.0 * i / n)))
           for i in range(n)]
    return rounded_polygon(pts, corner) if corner else polygon(pts)


def star(cx, cy, r_out, r_in, n=5, rot=-90.0, corner=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded_polygon(pts, corner) if corner else polygon(pts)


def cubic(p0, p1, p2, p3, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        mt = 1 - t
        out.append((mt ** 3 * p0[0] + 3 * mt * mt * t * p1[0] + 3 * mt * t * t * p2[0] + t ** 3 * p3[0],
                    mt ** 3 * p0[1] + 3 * mt * mt * t * p1[1] + 3 * mt * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def quad(p0, p1, p2, n=20):
    out = []
    for i in range(n + 1):
        t = i / n
        mt = 1 - t
        out.append((mt * mt * p0[0] + 2 * mt * t * p1[0] + t * t * p2[0], mt * mt * p0[1] + 2 * mt * t * p1[1] + t * t * p2[1]))
    return out


class Pen:
    """Small path builder that produces point loops."""

    def __init__(self, x, y):
        self.pts = [(x, y)]

    @property
    def pos(self):
        return self.pts[-1]

    def line(self, x, y):
        self.pts.append((x, y))
        return self

    def cubic(self, c1, c2, p, n=24):
        self.pts += cubic(self.pos, c1, c2, p, n)[1:]
        return self

    def quad(self, c, p, n=20):
        self.pts += quad(self.pos, c, p, n)[1:]
        return self

    def arc(self, cx, cy, rx, ry, a0, a1):
        self.pts += arc_points(cx, cy, rx, ry, a0, a1)[1:]
        return self

    def shape(self):
        return Shape([self.pts])

    def points(self):
        return list(self.pts)


def smooth_closed(points, tension=0.5, n=12):
    """Closed Catmull-Rom spline through the points: blobby organic shapes."""
    out = []
    m = len(points)
    for i in range(m):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % m], points[(i + 2) % m]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        out += cubic(p1, c1, c2, p2, n)[:-1]
    return Shape([out])


def smooth_open(points, tension=0.5, n=12):
    out = [points[0]]
    m = len(points)
    for i in range(m - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < m else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        out += cubic(p1, c1, c2, p2, n)[1:]
    return out


def heart(cx, cy, s):
    """Heart of width about 2s centred near (cx, cy)."""
    p = Pen(cx, cy + s * 0.95)
    p.cubic((cx - s * 0.3, cy + s * 0.6), (cx - s * 1.05, cy + s * 0.15), (cx - s * 1.0, cy - s * 0.35))
    p.cubic((cx - s * 0.95, cy - s * 0.95), (cx - s * 0.2, cy - s * 1.05), (cx, cy - s * 0.5))
    p.cubic((cx + s * 0.2, cy - s * 1.05), (cx + s * 0.95, cy - s * 0.95), (cx + s * 1.0, cy - s * 0.35))
    p.cubic((cx + s * 1.05, cy + s * 0.15), (cx + s * 0.3, cy + s * 0.6), (cx, cy + s * 0.95))
    return p.shape()


def stadium(x0, y0, x1, y1, r):
    """Rounded bar (capsule) between two points."""
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    pts = arc_points(x1, y1, r, r, ang - 90, ang + 90) + arc_points(x0, y0, r, r, ang + 90, ang + 270)
    return Shape([pts])
