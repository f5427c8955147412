"""Pieces of walls: gates, shelves, slanted walls, fields of posts and the winding corridor.
Each piece fills a band of the field from height `y` up (its height is in HEIGHTS, after the
band the hand needs to get past it), and returns the side (-1 or 1) it leaves open, so that the
next piece can open on the other side and the way zigzags."""
import math

from .level import INNER_X, WALL

def add_gate(L, rng, y, gap_w, side=0):
    """A wall across at height y with a gap; `side` (-1 or 1) keeps the gap on that half."""
    low, high = -INNER_X + gap_w / 2 + 0.8, INNER_X - gap_w / 2 - 0.8
    if side:
        low, high = sorted((side * 1.2, side * high))
    gap_x = rng.uniform(low, high)
    L.wall_span(-INNER_X, gap_x - gap_w / 2, y)
    L.wall_span(gap_x + gap_w / 2, INNER_X, y)
    return gap_x


def gate_row(L, rng, t, y, side):
    gap_x = add_gate(L, rng, y, 1.9 - 0.45 * t, side)
    if rng.random() < 0.2 + 0.5 * t:  # a hazard past the gate, to one side of the gap
        L.hazard(gap_x + rng.choice([-1, 1]) * rng.uniform(1.5, 2.4), y + 1.0)
    L.pieces.append("gate")
    return -1 if gap_x < 0 else 1


def shelf_row(L, rng, t, y, side):
    """A shelf from the border on the side opposite `side`, leaving `side` open."""
    x0 = -side * INNER_X
    length = rng.uniform(5.8, 6.6)
    end = x0 + side * length
    L.wall_span(x0, end, y)
    if rng.random() < 0.3 + 0.5 * t:  # a hazard lying on the shelf, short of its end
        L.hazard(end - side * rng.uniform(1.2, 2.4), y + (WALL / 2 + 0.36), 0.72)
    L.pieces.append("shelf")
    return side


def diagonal_row(L, rng, t, y, side):
    """A slanted wall from the border on the side opposite `side`, rising or falling across."""
    x0 = -side * INNER_X
    reach = rng.uniform(5.6, 6.5)  # how far across it gets
    rise = rng.uniform(0.6, 1.5) * rng.choice([-1, 1])
    L.wall_between((x0 - side * 0.1, y - rise / 2), (x0 + side * reach, y + rise / 2))
    if rng.random() < 0.4 * t:
        L.hazard(x0 + side * rng.uniform(1.0, 2.0), y + abs(rise) / 2 + 0.8, 0.6)
    L.pieces.append("diagonal")
    return side


def posts_row(L, rng, t, y, side):
    """A staggered field of short posts, a hazard among them on the harder levels."""
    spacing = rng.uniform(1.9, 2.2)
    rows = 2
    hazard_at = rng.randrange(0, 5) if rng.random() < 0.3 + 0.6 * t else -1
    k = 0
    for r in range(rows):
        offset = (r % 2) * spacing / 2 + rng.uniform(-0.2, 0.2)
        x = -INNER_X + 1.1 + offset
        while x < INNER_X - 1.0:
            py = y + r * 1.55 + rng.uniform(-0.1, 0.1)
            if k == hazard_at:
                L.hazard(x, py, 0.55)
            else:
                L.wall(x, py, 0.5, 0.5, rng.choice([0, 45]))
            k += 1
            x += spacing
    L.pieces.append("posts")
    return side




def banded(piece, height):
    """A piece of one fixed height: it returns the side it leaves open and where the next begins."""
    return lambda L, rng, t, y, side: (piece(L, rng, t, y, side), y + height)


def winding_corridor(L, rng, t, y, side, turns=None):
    """Shelves from alternate borders, close above one another, each a little slanted: a corridor
    that winds back and forth, and the rope bends at every turn. The channels narrow with t; on
    the harder levels a hazard sits on a shelf, short of its end, or a post stands in a channel."""
    turns = turns or (2 if rng.random() < 0.75 - 0.45 * t else 3)
    spacing = rng.uniform(1.72, 1.9) - 0.12 * t
    y += rng.uniform(0.0, 0.4)
    for i in range(turns):
        gap = rng.uniform(1.5, 1.8) - 0.15 * t
        tilt = rng.uniform(-0.25, 0.25)
        height = y + i * spacing
        x0, x1 = -side * (INNER_X + 0.1), side * (INNER_X - gap)
        L.wall_between((x0, height - tilt), (x1, height + tilt))
        if i and rng.random() < 0.5 * t:  # a hazard on the shelf, where a wide swing meets it
            L.hazard(x1 - side * rng.uniform(1.6, 2.6), height + WALL / 2 + 0.3, 0.5)
        elif i and rng.random() < 0.3:  # a post under the shelf before: the channel kinks
            L.wall(side * rng.uniform(-1.5, 1.5), height - spacing / 2, 0.45, 0.45, 45)
        side = -side
    L.pieces.append(f"winding corridor ({turns} turns)")
    return -side, y + (turns - 1) * spacing + 1.75


WALL_PIECES = {
    "gate": banded(gate_row, 1.75),
    "shelf": banded(shelf_row, 1.7),
    "diagonal": lambda L, rng, t, y, side: (diagonal_row(L, rng, t, y + 0.75, side), y + 2.3),
    "posts": banded(posts_row, 3.3),
    "winding corridor": winding_corridor,
}
# The most a piece can take, for choosing what fits before building.
TALLEST = {"gate": 1.75, "shelf": 1.7, "diagonal": 2.3, "posts": 3.3, "winding corridor": 5.1}
