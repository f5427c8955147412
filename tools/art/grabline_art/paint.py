"""The shared flat look: a material's lit area and shadow band, for hands and level art alike.

The light comes from the upper left. A part's lit area is the part moved towards the light and
clipped to itself, which leaves a shadow band along its lower right edge.
"""

from dataclasses import dataclass

from . import colour as c
from . import geometry as g
from .svg import Svg

LIGHT_SHIFT = (-2.6, -3.0)
SHADOW_REACH = 1.3  # the shadow colour reaches this much of the shift under the lit area


@dataclass
class Material:
    colour: str
    shadow: str | None = None  # the shaded band; derived from colour when not given
    gradient: tuple[str, str] | None = None  # the lit area from top to bottom instead of flat
    pattern: object | None = None  # patterns.Pattern: pieces laid over the material

    def shadow_colour(self) -> str:
        return self.shadow or c.shade(self.colour)


def lit_area(poly: g.Polygon, shift=LIGHT_SHIFT) -> g.Polygon:
    return g.clip(g.translate(poly, *shift), poly)


def draw_material(
    svg: Svg, poly: g.Polygon, material: Material, span=(6, 98), shift=LIGHT_SHIFT, convex_parts=None
) -> None:
    """The shadow band, the lit area over it, and the pattern on both (darker in the shadow).
    `span` is the top and bottom of a gradient, in the picture's own units. A concave `poly`
    needs `convex_parts`, convex pieces that together cover it exactly, to be clipped by."""
    parts = convex_parts or [poly]
    lit = [g.clip(g.translate(poly, *shift), part) for part in parts]
    svg.fill(_shadow_under(poly, poly, shift, convex_parts), material.shadow_colour())
    pieces = material.pattern.pieces() if material.pattern else []
    for piece, colour in pieces:  # in the shadow band: darker and towards the material's shadow
        shadow = c.mix(c.shade(colour, 0.12), material.shadow_colour(), 0.35)
        svg.fill([_shadow_under(g.clip(piece, part), poly, shift, convex_parts) for part in parts], shadow)
    if material.gradient:
        top, bottom = material.gradient
        gid = "lit-" + "".join(ch for ch in top + bottom if ch.isalnum())
        paint = svg.linear_gradient(gid, 0, span[0], 0, span[1], [(0, top), (1, bottom)])
    else:
        paint = material.colour
    svg.fill(lit, paint)
    for piece, colour in pieces:
        svg.fill([g.clip(piece, area) for area in lit if area], colour)


def _shadow_under(area: g.Polygon, poly: g.Polygon, shift, convex_parts) -> g.Polygon:
    """The shadow colour goes only a little under the lit area, never out to the part's lit
    edges: there two anti-aliased edges on top of each other would leave a faint dark seam
    where a part lies over another (the palm's top edge across the fingers)."""
    if convex_parts or not area:
        return area  # concave outlines stand alone: nothing of their colour lies under their edges
    try:
        return g.subtract(area, g.translate(poly, shift[0] * SHADOW_REACH, shift[1] * SHADOW_REACH))
    except ValueError:
        return area  # more than one piece: the whole area, at the cost of that faint seam


def outline(svg: Svg, polys, colour: str, width: float = 3.0) -> None:
    """The dark line round a silhouette: every shape filled and stroked `width` beyond its edge,
    so shapes that overlap share one outline with no lines inside."""
    svg.stroke(polys, colour, 2 * width, fill=colour)
