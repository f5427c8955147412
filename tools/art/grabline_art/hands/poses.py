"""The two hand poses as convex parts, back to front, in a 100x100 box.

Open: palm towards the viewer, fingers up, thumb on the left, wrist at the bottom (the rope
trails from the wrist while the fingers lead). Closed: a fist with the four curled fingers in a
row above the thumb; its centre, where a grabbed goal sits, is the middle of the box.
"""

from dataclasses import dataclass

from .. import geometry as g


@dataclass
class Part:
    name: str
    kind: str  # finger, thumb, palm, wrist
    poly: g.Polygon
    base: g.Point | None = None  # fingers and thumb: the end joined to the palm...
    tip: g.Point | None = None  # ...and the far end
    width: float = 0
    own_outline: bool = False  # lies over other parts, so it needs its own line


@dataclass
class Pose:
    name: str  # "open" or "closed"
    parts: list[Part]

    def of_kind(self, kind: str) -> list[Part]:
        return [p for p in self.parts if p.kind == kind]

    def part(self, name: str) -> Part:
        return next(p for p in self.parts if p.name == name)


def _finger(name, kind, base, tip, width, corner=None, own_outline=False) -> Part:
    return Part(name, kind, g.capsule(base, tip, width, corner), base, tip, width, own_outline)


def open_hand(finger_corner: float | None = None) -> Pose:
    """finger_corner rounds the finger ends less than a pill (robots, square mittens)."""
    c = finger_corner
    parts = [
        Part("wrist", "wrist", g.rounded_rect(37, 76, 26, 19, 3)),
        _finger("thumb", "thumb", (35, 73), (13, 46), 13.5, c),
        _finger("index", "finger", (30.5, 60), (28.2, 15), 12, c),
        _finger("middle", "finger", (43.5, 60), (43, 8), 12.5, c),
        _finger("ring", "finger", (56.5, 60), (57.6, 11), 12, c),
        _finger("pinky", "finger", (68.6, 62), (72, 22), 11, c),
        Part(
            "palm",
            "palm",
            g.rounded_polygon([(23.8, 46), (75.8, 46), (75, 76), (63, 88), (37, 88), (25, 76)], [1, 1, 10, 9, 9, 10]),
        ),
    ]
    return Pose("open", parts)


def closed_hand(finger_corner: float | None = None) -> Pose:
    r = 7.5 if finger_corner is None else finger_corner
    tops = [(18, 28), (34, 23), (50, 25), (66, 31)]
    fingers = []
    for (x, top), name in zip(tops, ["index", "middle", "ring", "pinky"]):
        w = 16.2
        poly = g.rounded_rect(x, top, w, 58 - top, [r, r, 4, 4])
        fingers.append(Part(name, "finger", poly, (x + w / 2, 58), (x + w / 2, top), w, own_outline=True))
    parts = [
        Part("wrist", "wrist", g.rounded_rect(37, 76, 26, 19, 3)),
        Part(
            "palm",
            "palm",
            g.rounded_polygon([(19, 40), (81, 40), (82, 68), (69, 87), (31, 87), (18, 68)], [8, 8, 12, 10, 10, 12]),
        ),
        *fingers,
        _finger("thumb", "thumb", (17, 66), (62, 57.5), 15.5, None if finger_corner is None else finger_corner + 1,
                own_outline=True),
    ]
    return Pose("closed", parts)
