"""Flat 2D geometry for the art: convex polygons, rounded shapes and convex clipping.

The game rasterises SVG with a small renderer that has no clip paths, masks or patterns, so
every pattern and shading band is clipped here, in Python, to the part it lies on. All parts
are convex polygons, which keeps clipping exact and simple (Sutherland-Hodgman).
Points are (x, y) tuples in SVG space: x right, y down.
"""

import math

Point = tuple[float, float]
Polygon = list[Point]


def signed_area(poly: Polygon) -> float:
    area = 0.0
    for i, (x0, y0) in enumerate(poly):
        x1, y1 = poly[(i + 1) % len(poly)]
        area += x0 * y1 - x1 * y0
    return area / 2


def clockwise(poly: Polygon) -> Polygon:
    """The polygon wound clockwise on screen, so overlapping parts unite under nonzero fill."""
    return poly if signed_area(poly) >= 0 else list(reversed(poly))


def translate(poly: Polygon, dx: float, dy: float) -> Polygon:
    return [(x + dx, y + dy) for x, y in poly]


def rotate(poly: Polygon, degrees: float, cx: float, cy: float) -> Polygon:
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in poly]


def scale(poly: Polygon, sx: float, sy: float, cx: float, cy: float) -> Polygon:
    return [(cx + (x - cx) * sx, cy + (y - cy) * sy) for x, y in poly]


def ellipse(cx: float, cy: float, rx: float, ry: float, segments: int = 24, degrees: float = 0) -> Polygon:
    poly = [
        (cx + rx * math.cos(2 * math.pi * i / segments), cy + ry * math.sin(2 * math.pi * i / segments))
        for i in range(segments)
    ]
    return rotate(poly, degrees, cx, cy) if degrees else poly


def circle(cx: float, cy: float, r: float, segments: int = 20) -> Polygon:
    return ellipse(cx, cy, r, r, segments)


def rounded_polygon(corners: Polygon, radii, segments: int = 6) -> Polygon:
    """A convex polygon with each corner filleted by its radius (a number or one per corner).

    A radius too big for its corner is reduced so neighbouring fillets never cross.
    """
    n = len(corners)
    radii = [radii] * n if isinstance(radii, (int, float)) else list(radii)
    if signed_area(corners) < 0:  # keep each radius with its corner while rewinding
        corners, radii = list(reversed(corners)), list(reversed(radii))
    out: Polygon = []
    for i in range(n):
        px, py = corners[i - 1]
        vx, vy = corners[i]
        nx, ny = corners[(i + 1) % n]
        to_prev = (px - vx, py - vy)
        to_next = (nx - vx, ny - vy)
        len_prev = math.hypot(*to_prev)
        len_next = math.hypot(*to_next)
        u_prev = (to_prev[0] / len_prev, to_prev[1] / len_prev)
        u_next = (to_next[0] / len_next, to_next[1] / len_next)
        cos_theta = max(-1.0, min(1.0, u_prev[0] * u_next[0] + u_prev[1] * u_next[1]))
        theta = math.acos(cos_theta)
        if radii[i] <= 0 or theta < 1e-6 or theta > math.pi - 1e-6:
            out.append((vx, vy))
            continue
        tangent = radii[i] / math.tan(theta / 2)
        tangent = min(tangent, len_prev / 2, len_next / 2)
        r = tangent * math.tan(theta / 2)
        a = (vx + u_prev[0] * tangent, vy + u_prev[1] * tangent)
        b = (vx + u_next[0] * tangent, vy + u_next[1] * tangent)
        bis = (u_prev[0] + u_next[0], u_prev[1] + u_next[1])
        bis_len = math.hypot(*bis)
        dist = r / math.sin(theta / 2)
        centre = (vx + bis[0] / bis_len * dist, vy + bis[1] / bis_len * dist)
        start = math.atan2(a[1] - centre[1], a[0] - centre[0])
        end = math.atan2(b[1] - centre[1], b[0] - centre[0])
        sweep = end - start
        while sweep > math.pi:
            sweep -= 2 * math.pi
        while sweep < -math.pi:
            sweep += 2 * math.pi
        for k in range(segments + 1):
            t = start + sweep * k / segments
            out.append((centre[0] + r * math.cos(t), centre[1] + r * math.sin(t)))
    return out


def rounded_rect(x: float, y: float, w: float, h: float, r, segments: int = 6) -> Polygon:
    """r is one radius or four: top-left, top-right, bottom-right, bottom-left."""
    return rounded_polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r, segments)


def capsule(p0: Point, p1: Point, width: float, corner: float | None = None) -> Polygon:
    """A bar of `width` from p0 to p1 (its ends flush with them), corners rounded by `corner`
    (half the width, a pill, when not given)."""
    length = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
    angle = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
    r = width / 2 if corner is None else corner
    bar = rounded_rect(p0[0], p0[1] - width / 2, length, width, r, 8)
    return rotate(bar, angle, p0[0], p0[1])


def _inside(p: Point, a: Point, b: Point) -> bool:
    # Clockwise on screen (y down) keeps the interior on the right: cross >= 0.
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0


def _crossing(p: Point, q: Point, a: Point, b: Point) -> Point:
    dx, dy = q[0] - p[0], q[1] - p[1]
    ex, ey = b[0] - a[0], b[1] - a[1]
    denom = dx * ey - dy * ex
    if abs(denom) < 1e-12:
        return q
    t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / denom
    return (p[0] + dx * t, p[1] + dy * t)


def clip(subject: Polygon, convex: Polygon) -> Polygon:
    """The part of `subject` inside the convex polygon `convex` (empty when none)."""
    convex = clockwise(convex)
    out = clockwise(subject)
    for i, a in enumerate(convex):
        b = convex[(i + 1) % len(convex)]
        if not out:
            break
        source, out = out, []
        for j, p in enumerate(source):
            q = source[(j + 1) % len(source)]
            p_in, q_in = _inside(p, a, b), _inside(q, a, b)
            if p_in:
                out.append(p)
                if not q_in:
                    out.append(_crossing(p, q, a, b))
            elif q_in:
                out.append(_crossing(p, q, a, b))
    return out if len(out) >= 3 and abs(signed_area(out)) > 1e-3 else []


def contains(convex: Polygon, p: Point) -> bool:
    convex = clockwise(convex)
    return all(_inside(p, a, convex[(i + 1) % len(convex)]) for i, a in enumerate(convex))


def subtract(a: Polygon, b: Polygon) -> Polygon:
    """The part of convex `a` outside convex `b`, when that is one piece: a crescent, as when
    `b` is `a` moved a little. Empty when `b` covers `a`; all of `a` when they do not meet."""
    a, b = clockwise(a), clockwise(b)
    outside = [not contains(b, p) for p in a]
    if not any(outside):
        return []
    if all(outside):
        if not any(contains(a, q) for q in b) and not clip(a, b):
            return a
        raise ValueError("subtract: the difference is more than one piece")
    n = len(a)
    # The run of a's corners outside b, and the crossings where a's outline enters and leaves b.
    start = next(i for i in range(n) if outside[i] and not outside[i - 1])
    run = []
    i = start
    while outside[i]:
        run.append(a[i])
        i = (i + 1) % n
    leave = _crossing_on(a[start - 1], a[start], b)
    enter = _crossing_on(a[(i - 1) % n], a[i], b)
    # Back from `enter` to `leave` along b's outline, through b's corners inside a.
    inner = [q for q in b if contains(a, q)]
    if inner:
        m = len(b)
        first = next(j for j in range(m) if contains(a, b[j]) and not contains(a, b[j - 1]))
        ordered = []
        j = first
        while contains(a, b[j]) and len(ordered) < m:
            ordered.append(b[j])
            j = (j + 1) % m
        inner = list(reversed(ordered))
    return [leave] + run + [enter] + inner


def _crossing_on(p: Point, q: Point, convex: Polygon) -> Point:
    """Where the segment p-q crosses the convex outline (the nearest crossing to the inner end)."""
    best, best_t = q, None
    for i, a in enumerate(convex):
        b = convex[(i + 1) % len(convex)]
        dx, dy = q[0] - p[0], q[1] - p[1]
        ex, ey = b[0] - a[0], b[1] - a[1]
        denom = dx * ey - dy * ex
        if abs(denom) < 1e-12:
            continue
        t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / denom
        u = ((a[0] - p[0]) * dy - (a[1] - p[1]) * dx) / denom
        if -1e-9 <= t <= 1 + 1e-9 and -1e-9 <= u <= 1 + 1e-9 and (best_t is None or abs(t - 0.5) < abs(best_t - 0.5)):
            best, best_t = (p[0] + dx * t, p[1] + dy * t), t
    return best


def bounds(polys) -> tuple[float, float, float, float]:
    xs = [x for poly in polys for x, _ in poly]
    ys = [y for poly in polys for _, y in poly]
    return min(xs), min(ys), max(xs), max(ys)


def along(p0: Point, p1: Point, t: float) -> Point:
    return (p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t)


def quad_curve(p0: Point, control: Point, p1: Point, segments: int = 10) -> Polygon:
    pts = []
    for k in range(segments + 1):
        t = k / segments
        u = 1 - t
        x = u * u * p0[0] + 2 * u * t * control[0] + t * t * p1[0]
        y = u * u * p0[1] + 2 * u * t * control[1] + t * t * p1[1]
        pts.append((x, y))
    return pts
