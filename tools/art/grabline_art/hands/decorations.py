"""Extras that set one hand apart: rings, robot joints, neon lines, henna, stitching, shine."""

import math
import random

from .. import colour as c
from .. import geometry as g
from ..svg import path_data
from ..paint import Material, lit_area
from .look import Decoration
from .poses import Part
from .render import perpendicular_line, thumb_nail


def _finger_band(part: Part, t: float, thickness: float) -> g.Polygon:
    """A band right across a finger at fraction t from its tip, clipped to the finger."""
    a, b = perpendicular_line(part.base, part.tip, t, part.width)
    return g.clip(g.capsule(a, b, thickness, 0), part.poly)


def _fist_band(part: Part, y: float, thickness: float) -> g.Polygon:
    x0, _, x1, _ = g.bounds([part.poly])
    return g.clip(g.rounded_rect(x0 - 2, y, x1 - x0 + 4, thickness, 0), part.poly)


def star(cx: float, cy: float, r: float, points: int = 4, inner: float = 0.32, degrees: float = -90) -> g.Polygon:
    out = []
    for i in range(points * 2):
        radius = r if i % 2 == 0 else r * inner
        a = math.radians(degrees + i * 180 / points)
        out.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return out


class Rings(Decoration):
    """Rings on the named fingers, each with a small stone."""

    def __init__(self, fingers, metal: str, stone: str | None = None):
        self.fingers, self.metal, self.stone = set(fingers), metal, stone

    def on_part(self, svg, look, pose, part):
        if part.name not in self.fingers:
            return
        if pose.name == "open":
            top_of_palm = 47
            t = (top_of_palm - 5 - part.tip[1]) / (part.base[1] - part.tip[1])
            band = _finger_band(part, t, 4.2)
            centre = g.along(part.tip, part.base, t)
        else:
            band = _fist_band(part, 44, 4.2)
            x0, _, x1, _ = g.bounds([part.poly])
            centre = ((x0 + x1) / 2, 46.1)
        svg.fill(band, c.shade(self.metal))
        svg.fill(lit_area(band), self.metal)
        svg.stroke(band, look.outline_colour(), 1.2)
        if self.stone:
            gem = g.rotate(g.rounded_rect(centre[0] - 2.6, centre[1] - 2.6, 5.2, 5.2, 0.8), 45, *centre)
            svg.fill(gem, self.stone)
            svg.stroke(gem, look.outline_colour(), 1.1)
            svg.fill(g.circle(centre[0] - 0.9, centre[1] - 1.2, 0.9, 8), "#ffffff", 0.85)


class Sparkles(Decoration):
    """Four-pointed glints on top, the same places in both poses."""

    def __init__(self, colour: str = "#ffffff", places=((74, 30, 6), (30, 70, 4), (20, 36, 3.2))):
        self.colour, self.places = colour, places

    def on_top(self, svg, look, pose):
        for x, y, r in self.places:
            svg.fill(star(x, y, r), self.colour, 0.95)


class Gloss(Decoration):
    """A light streak near the lit edge of each part: shiny rubber, metal, crystal."""

    def __init__(self, colour: str = "#ffffff", opacity: float = 0.6):
        self.colour, self.opacity = colour, opacity

    def on_part(self, svg, look, pose, part):
        if part.kind in ("finger", "thumb") and pose.name == "open":
            a = g.along(part.tip, part.base, 0.16)
            b = g.along(part.tip, part.base, 0.36 if part.kind == "finger" else 0.3)
            side = -part.width * 0.22
            svg.line([_offset(a, part, side), _offset(b, part, side)], self.colour, 2.2, self.opacity)
        elif part.kind == "finger":
            x0, y0, _, _ = g.bounds([part.poly])
            svg.line([(x0 + 4.5, y0 + 5), (x0 + 4.5, y0 + 10)], self.colour, 2.2, self.opacity)
        elif part.kind == "thumb":
            a = g.along(part.base, part.tip, 0.2)
            b = g.along(part.base, part.tip, 0.5)
            svg.line([(a[0], a[1] - 3.6), (b[0], b[1] - 3.6)], self.colour, 2.2, self.opacity)
        elif part.kind == "palm" and pose.name == "open":
            svg.line(g.quad_curve((29, 58), (29, 52), (34, 50.5), 6), self.colour, 2.4, self.opacity)


def _offset(p, part: Part, amount: float):
    dx, dy = part.base[0] - part.tip[0], part.base[1] - part.tip[1]
    length = math.hypot(dx, dy)
    return (p[0] - dy / length * amount, p[1] + dx / length * amount)


class RobotParts(Decoration):
    """Joint gaps across the fingers, bolts and a power light on the palm."""

    def __init__(self, joint: str, bolt: str, light: str):
        self.joint, self.bolt, self.light = joint, bolt, light

    def on_part(self, svg, look, pose, part):
        if part.kind == "finger":
            if pose.name == "open":
                for t in (0.33, 0.62):
                    svg.fill(_finger_band(part, t, 2.4), self.joint)
            else:
                svg.fill(_fist_band(part, 41, 2.4), self.joint)
        elif part.kind == "thumb":
            svg.fill(_finger_band(part, 0.45 if pose.name == "open" else 0.5, 2.4), self.joint)
        elif part.kind == "palm":
            if pose.name == "open":
                bolts = [(32, 54), (68, 54), (34, 79), (66, 79)]
                panel = g.rounded_rect(37, 57, 26, 21, 5)
                centre = (50, 67.5)
            else:
                bolts = [(26, 75), (74, 75)]
                panel = g.rounded_rect(37, 70, 26, 12, 4)
                centre = (50, 76)
            svg.stroke(panel, self.joint, 1.6)
            for x, y in bolts:
                self._bolt(svg, look, x, y)
            self._light(svg, *centre, 4.2 if pose.name == "open" else 3.2)

    def _bolt(self, svg, look, x, y):
        svg.fill(g.circle(x, y, 2.6, 12), self.bolt)
        svg.stroke(g.circle(x, y, 2.6, 12), look.outline_colour(), 1)
        svg.line([(x - 1.4, y - 1.4), (x + 1.4, y + 1.4)], look.outline_colour(), 0.9)

    def _light(self, svg, x, y, r):
        svg.fill(g.circle(x, y, r + 2.5, 20), self.light, 0.3)
        svg.fill(g.circle(x, y, r, 20), self.light)
        svg.fill(g.circle(x - r * 0.3, y - r * 0.35, r * 0.35, 10), "#ffffff", 0.9)


class NeonLines(Decoration):
    """Glowing tubes along the fingers and a ring in the palm."""

    def __init__(self, colour: str):
        self.colour = colour

    def _glow_line(self, svg, points):
        svg.line(points, self.colour, 4.6, 0.3)
        svg.line(points, self.colour, 2.0)
        svg.line(points, "#ffffff", 0.8, 0.9)

    def on_part(self, svg, look, pose, part):
        if part.kind in ("finger", "thumb") and pose.name == "open":
            top = g.along(part.tip, part.base, 0.13)
            bottom = g.along(part.tip, part.base, 0.55 if part.kind == "finger" else 0.5)
            self._glow_line(svg, [top, bottom])
        elif part.kind == "finger":
            x0, y0, x1, _ = g.bounds([part.poly])
            mid = (x0 + x1) / 2
            self._glow_line(svg, [(mid, y0 + 5), (mid, 50)])
        elif part.kind == "thumb":
            a = g.along(part.base, part.tip, 0.25)
            b = g.along(part.base, part.tip, 0.8)
            self._glow_line(svg, [a, b])
        elif part.kind == "palm":
            centre = (50, 66) if pose.name == "open" else (50, 76)
            r = 9 if pose.name == "open" else 5.5
            ring = g.circle(*centre, r, 28)
            svg.stroke(ring, self.colour, 4.6, 0.3)
            svg.stroke(ring, self.colour, 2.0)
            svg.stroke(ring, "#ffffff", 0.8, 0.9)


class Henna(Decoration):
    """Dotted lines up the fingers, caps on the fingertips and a flower in the palm."""

    def __init__(self, colour: str):
        self.colour = colour

    def on_part(self, svg, look, pose, part):
        col = self.colour
        if part.kind == "finger" and pose.name == "open":
            tip_cap = g.clip(g.translate(g.circle(*part.tip, part.width * 0.62, 20), 0, 1.2), part.poly)
            svg.fill(tip_cap, col)
            for t in (0.3, 0.4, 0.5):
                x, y = g.along(part.tip, part.base, t)
                svg.fill(g.circle(x, y, 0.95, 8), col)
            svg.line(perpendicular_line(part.base, part.tip, 0.6, part.width * 0.32), col, 1.2)
        elif part.kind == "finger":
            x0, y0, x1, _ = g.bounds([part.poly])
            mid = (x0 + x1) / 2
            for y in (y0 + 6, y0 + 10.5):
                svg.line([(mid - 4, y), (mid + 4, y)], col, 1.1)
            svg.fill(g.circle(mid, y0 + 14.5, 1, 8), col)
        elif part.kind == "palm":
            centre = (50, 66) if pose.name == "open" else (50, 77)
            size = 1.0 if pose.name == "open" else 0.62
            self._flower(svg, centre, size)

    def _flower(self, svg, centre, size):
        cx, cy = centre
        for i in range(8):
            a = math.radians(i * 45)
            px, py = cx + math.cos(a) * 7 * size, cy + math.sin(a) * 7 * size
            petal = g.ellipse(px, py, 3.6 * size, 1.9 * size, 12, i * 45)
            svg.stroke(petal, self.colour, 1.1)
        svg.fill(g.circle(cx, cy, 2.8 * size, 14), self.colour)
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            svg.fill(g.circle(cx + math.cos(a) * 13 * size, cy + math.sin(a) * 13 * size, 0.95, 8), self.colour)


class PalmPatch(Decoration):
    """A stitched leather patch on the palm (on the fist: below the thumb)."""

    def __init__(self, patch: str, stitch: str):
        self.patch, self.stitch = patch, stitch

    def on_part(self, svg, look, pose, part):
        if part.kind != "palm":
            return
        if pose.name == "open":
            patch = g.rounded_polygon([(30, 55), (70, 55), (69, 76), (60, 83), (40, 83), (31, 76)], 6)
        else:
            patch = g.rounded_rect(31, 67, 38, 11, 4)
        svg.fill(patch, c.shade(self.patch))
        svg.fill(lit_area(patch), self.patch)
        inset = g.scale(patch, 0.86, 0.8, *_centre(patch))
        svg.element(
            "path",
            d=path_data([inset]),
            fill="none",
            stroke=self.stitch,
            stroke_width="1.3",
            stroke_dasharray="2.6 2",
            stroke_linecap="round",
        )


class FingerPads(Decoration):
    """Round sticky pads on the fingertips (the open hand only: a fist hides them)."""

    def __init__(self, material: Material):
        self.material = material

    def extra_parts(self, pose):
        if pose.name != "open":
            return []
        out = []
        for part in pose.of_kind("finger") + pose.of_kind("thumb"):
            x, y = g.along(part.tip, part.base, 0.1)
            r = part.width * 0.6
            pad = Part(part.name + "-pad", "pad", g.circle(x, y, r, 20), own_outline=True)
            out.append((part.name, pad, self.material))
        return out


class Scatter(Decoration):
    """Tiny stars sprinkled over the hand, seeded so they stay put."""

    def __init__(self, colour: str, count: int, seed: int):
        self.colour, self.count, self.seed = colour, count, seed

    def on_part(self, svg, look, pose, part):
        rnd = random.Random(self.seed)
        for _ in range(self.count):
            x, y = rnd.uniform(5, 95), rnd.uniform(5, 95)
            r = rnd.choice([0.7, 0.9, 1.2])
            dot = g.clip(g.circle(x, y, r, 8), part.poly)
            svg.fill(dot, self.colour)


class CuffFolds(Decoration):
    """Soft folds on a rolled cuff."""

    def on_part(self, svg, look, pose, part):
        if part.kind != "cuff":
            return
        col = c.shade(look.cuff.material.colour, 0.25)
        for x in (38, 50, 62):
            svg.line(g.quad_curve((x, 85), (x - 1.6, 89), (x, 93), 6), col, 1.6)


def _centre(poly):
    x0, y0, x1, y1 = g.bounds([poly])
    return ((x0 + x1) / 2, (y0 + y1) / 2)


