"""Shapes the level art shares: stars, glints, spikes."""

import math

from .. import geometry as g
from ..svg import Svg


def star_points(centre, outer: float, inner: float, points: int = 5, degrees: float = -90) -> g.Polygon:
    """A star's corners, tips and notches in turn, the first tip at `degrees`."""
    cx, cy = centre
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(degrees + i * 180 / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star_sectors(shape: g.Polygon, centre) -> list[g.Polygon]:
    """Convex pieces of a star-shaped outline, cut along rays from `centre` through its
    notches (the points nearest the centre), for clipping the concave star."""
    cx, cy = centre
    dist = [math.hypot(x - cx, y - cy) for x, y in shape]
    n = len(shape)
    deep = max(dist) * 0.8
    notches = [i for i in range(n) if dist[i] <= dist[i - 1] and dist[i] <= dist[(i + 1) % n] and dist[i] < deep]
    sectors = []
    for k, start in enumerate(notches):
        end = notches[(k + 1) % len(notches)]
        run = [shape[start]]
        i = start
        while i != end:
            i = (i + 1) % n
            run.append(shape[i])
        sectors.append([centre] + run)
    return sectors


def glint(svg: Svg, x: float, y: float, r: float, colour: str = "#ffffff") -> None:
    """A four-pointed sparkle."""
    svg.fill(star_points((x, y), r, r * 0.3, 4), colour, 0.95)


def spike(base_a, base_b, length: float) -> g.Polygon:
    """A triangle standing on the segment a-b, pointing outwards (to the left of a->b on
    screen, i.e. away from a clockwise shape's inside)."""
    mx, my = (base_a[0] + base_b[0]) / 2, (base_a[1] + base_b[1]) / 2
    dx, dy = base_b[0] - base_a[0], base_b[1] - base_a[1]
    d = math.hypot(dx, dy)
    nx, ny = dy / d, -dx / d
    return [base_a, (mx + nx * length, my + ny * length), base_b]
