"""Draws a Look in a Pose as one 100x100 SVG."""

import math

from .. import colour as c
from .. import geometry as g
from .. import paint
from ..paint import Material, draw_material
from ..svg import Svg
from .look import Look
from .poses import Part, Pose

INNER_LINE = 0.55  # inner lines are this much of the outline's width
GLOW_SCALE = 0.92


def cuff_part(kind: str) -> Part:
    shapes = {
        "sleeve": g.rounded_rect(29, 83, 42, 13, 3),
        "band": g.rounded_rect(34.5, 84, 31, 12, 3),
        "puffy": g.rounded_rect(28, 80, 44, 16, 8),
        "gauntlet": g.rounded_polygon([(34, 79), (66, 79), (72.5, 96), (27.5, 96)], [3, 3, 3, 3]),
        "joint": g.rounded_rect(34, 80, 32, 9, 3),
        "bangle": g.rounded_rect(34.5, 85, 31, 6.5, 3.2),
    }
    if kind not in shapes:
        raise ValueError(f"unknown cuff kind {kind!r} (known: {', '.join(shapes)})")
    return Part("cuff", "cuff", shapes[kind], own_outline=True)


def render(look: Look, pose: Pose) -> Svg:
    what = "open hand, fingers up" if pose.name == "open" else "closed fist; its centre holds the goal"
    svg = Svg(100, 100, f'Hand "{look.id}": {look.title}, {what}. Made by tools/art/make_art.py.')
    attached: dict[str, list[tuple[Part, Material]]] = {}
    for decoration in look.decorations:
        for after, part, material in decoration.extra_parts(pose):
            attached.setdefault(after, []).append((part, material))
    parts: list[tuple[Part, Material]] = []
    for part in pose.parts:
        parts.append((part, look.hand))
        parts.extend(attached.get(part.name, []))
    if look.cuff:
        parts.append((cuff_part(look.cuff.kind), look.cuff.material))
    silhouette = [p.poly for p, _ in parts]
    ink = look.outline_colour()

    if look.glow:
        # Shrunk a little about the centre so the halo fades out inside the box.
        svg.raw(f'<g transform="translate(50 50) scale({GLOW_SCALE}) translate(-50 -50)">')
        for extra, opacity in ((9, 0.14), (5.5, 0.22), (2.5, 0.4)):
            svg.stroke(silhouette, look.glow, 2 * look.line_width + extra, opacity)
    paint.outline(svg, silhouette, ink, look.line_width)

    for part, material in parts:
        if part.own_outline:
            svg.stroke(part.poly, ink, 2 * look.line_width * INNER_LINE)
        draw_material(svg, part.poly, material)
        if look.bare and part.kind != "cuff":
            bare_skin_details(svg, look, pose, part)
        for decoration in look.decorations:
            decoration.on_part(svg, look, pose, part)
    for decoration in look.decorations:
        decoration.on_top(svg, look, pose)
    if look.glow:
        svg.raw("</g>")
    return svg


def perpendicular_line(base, tip, t: float, half: float, shift: float = 0.0):
    """A short line across a finger at fraction t from tip to base, `half` long each side."""
    cx, cy = g.along(tip, base, t)
    dx, dy = base[0] - tip[0], base[1] - tip[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    cx += nx * shift
    cy += ny * shift
    return [(cx - nx * half, cy - ny * half), (cx + nx * half, cy + ny * half)]


def bare_skin_details(svg: Svg, look: Look, pose: Pose, part: Part) -> None:
    crease = look.crease_colour()
    w = 1.6
    if pose.name == "open":
        if part.kind == "finger":
            svg.line(perpendicular_line(part.base, part.tip, 0.52, part.width * 0.2, 0.6), crease, w)
        elif part.kind == "palm":
            svg.line(g.quad_curve((34, 61), (49, 69), (66, 60)), crease, w)  # heart line
            svg.line(g.quad_curve((36, 64), (38, 76), (46, 84)), crease, w)  # round the thumb
    else:
        if part.kind == "finger":
            x0, _, x1, y1 = g.bounds([part.poly])
            mid = (x0 + x1) / 2
            svg.line(g.quad_curve((mid - 3.5, y1 - 13), (mid, y1 - 10.5), (mid + 3.5, y1 - 13), 6), crease, w)
        elif part.kind == "thumb":
            nail = thumb_nail(part)
            svg.fill(nail, c.light(look.hand.colour, 0.45))
            svg.stroke(nail, crease, 1.4)


def thumb_nail(thumb: Part) -> g.Polygon:
    """The fist's thumbnail, near the thumb's tip, facing the viewer."""
    start = g.along(thumb.tip, thumb.base, 0.06)
    end = g.along(thumb.tip, thumb.base, 0.27)
    return g.capsule(end, start, thumb.width * 0.5, 3)
