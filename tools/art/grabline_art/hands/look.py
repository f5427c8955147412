"""What makes one hand of the collection look like itself: materials, cuff, decorations.

Every hand is drawn by the same renderer (render.py) from the same two poses, so the set stays
one family: a dark outline around the whole silhouette, thinner lines inside, a flat shadow
band on the lower right of every part and one light from the upper left.
"""

from dataclasses import dataclass, field

from .. import colour as c
from ..paint import Material


@dataclass
class Cuff:
    """What covers the wrist: 'sleeve' (a shirt cuff), 'band' (a glove's hem), 'puffy' (a
    rolled cartoon cuff), 'gauntlet' (a flared glove cuff), 'joint' (a robot's wrist) or
    'bangle' (a bracelet on a bare wrist)."""

    kind: str
    material: Material


@dataclass
class Look:
    id: str
    title: str  # a few words for the file's comment: "yellow rubber glove"
    hand: Material
    outline: str | None = None  # derived from the hand's colour when not given
    bare: bool = True  # bare skin gets creases and a thumbnail; gloves and materials do not
    cuff: Cuff | None = None
    glow: str | None = None  # a soft halo round the silhouette
    finger_corner: float | None = None  # less than a pill for square-ended fingers
    decorations: list = field(default_factory=list)
    line_width: float = 3.0  # the outline's width outside the silhouette

    def outline_colour(self) -> str:
        return self.outline or c.ink(self.hand.colour)

    def crease_colour(self) -> str:
        return c.shade(self.hand.colour, 0.3)


class Decoration:
    """Drawn right after one part (so parts in front still cover it) and once on top."""

    def on_part(self, svg, look: Look, pose, part) -> None:
        pass

    def on_top(self, svg, look: Look, pose) -> None:
        pass

    def extra_parts(self, pose) -> list:
        """(name of the part it is drawn after, Part, Material): shapes joining the silhouette."""
        return []
