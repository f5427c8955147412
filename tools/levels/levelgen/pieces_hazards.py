"""Pieces with hazards: a post to wrap the rope around before a hazard, two ways of which only
one keeps the rope clear, corridors lined with hazards and gates flanked by them (the needle),
and moving hazards beside the way (a spinner by a gate, a hazard circling a post). Each piece
fills a band from height `y` up and returns the side it leaves open and where the next begins."""
from .level import INNER_X, WALL
from .pieces_walls import add_gate


def spinner_gate_row(L, rng, t, y, side):
    """A gate with a wide gap and a spinner beside it: the rope must pass on the far side."""
    gap_w = 2.6
    gap_x = add_gate(L, rng, y, gap_w, side)
    guard = rng.choice([-1, 1])
    L.spinner(gap_x + guard * 0.55, y + 1.25, 1.5 + 0.3 * t, rng.choice([-1, 1]) * (50 + 50 * t))
    L.pieces.append("spinner gate")
    return -1 if gap_x < 0 else 1


def lined_corridor_row(L, rng, t, y, side):
    """A gate whose gap leads into a corridor lined with hazards outside its walls."""
    width = 1.5 - 0.15 * t
    gap_x = add_gate(L, rng, y, width + 0.05, side)
    top = y + rng.uniform(1.4, 1.8)
    left, right = gap_x - width / 2 - WALL / 2, gap_x + width / 2 + WALL / 2
    L.column(left, y, top)
    L.column(right, y, top)
    for s, x in ((-1, left), (1, right)):
        if abs(x + s * 0.65) < INNER_X - 0.5:
            L.hazard(x + s * 0.6, (y + top) / 2 + 0.2, 0.55)
    L.pieces.append("lined corridor")
    return -1 if gap_x < 0 else 1


def orbit_row(L, rng, t, y, side):
    """A post with a hazard circling it, and a wall to wrap the rope on beside it."""
    px = -side * rng.uniform(0.6, 1.4)
    radius = rng.uniform(1.0, 1.3)
    L.wall(px, y + 0.9, 0.5, 0.5)
    L.orbit(px, y + 0.9, radius, rng.choice([-1, 1]) * (40 + 40 * t), start=rng.uniform(0, 360))
    L.column(side * rng.uniform(1.4, 2.0), y + 0.2, y + 2.0)
    L.pieces.append("orbit")
    return side




def wrap_post(L, rng, t, y, side):
    """A free post with a hazard beside it, toward the middle: a hand that passes on the hazard's
    side sweeps the rope through it; one that goes round the post's far side and over its top
    bends the rope there, above the hazard."""
    height = rng.uniform(1.4, 1.8)
    x = side * rng.uniform(0.3, 1.1)
    L.column(x, y + 0.1, y + 0.1 + height)
    L.hazard(x - side * rng.uniform(1.25, 1.5), y + 0.1 + height * rng.uniform(0.4, 0.6), 0.62)
    if rng.random() < 0.5 * t:  # a second hazard low by the far border: no sweeping wide there
        L.hazard(side * rng.uniform(3.3, 3.7), y + 0.3, 0.55)
    L.pieces.append("wrap post")
    return side, y + height + 1.6


def two_ways(L, rng, t, y, side):
    """A floor with doors by both borders and a wall up the middle: two channels that look the
    same. A hazard in one channel lies where the rope sweeps when the hand crosses over toward
    the way on, so only the other channel keeps the rope clear."""
    door = rng.uniform(1.5, 1.8) - 0.1 * t
    tilt = rng.uniform(-0.3, 0.3)
    L.wall_between((-(INNER_X - door), y - tilt), (INNER_X - door, y + tilt))
    height = rng.uniform(1.9, 2.5) + 0.3 * t
    divider = rng.uniform(-1.0, 1.0)
    L.column(divider, y + divider * tilt / INNER_X, y + height)
    bad = rng.choice([-1, 1])
    L.hazard(divider + bad * rng.uniform(1.3, 2.0), y + height * rng.uniform(0.45, 0.7), rng.uniform(0.5, 0.65))
    if rng.random() < 0.6:  # a post in the clear channel: it looks no safer than the other
        L.wall(divider - bad * rng.uniform(1.4, 2.2), y + height * rng.uniform(0.3, 0.6), 0.45, 0.45,
               rng.choice([0, 45]))
    L.pieces.append("two ways")
    return bad, y + height + 1.5


def needle(L, rng, t, y, side):
    """A gate whose gap is flanked by hazards on its approach: the hand passes them closer than
    its own width."""
    gap_w = rng.uniform(1.75, 1.95) - 0.1 * t
    gap_x = add_gate(L, rng, y, gap_w, side)
    for s in (-1, 1):
        L.hazard(gap_x + s * (gap_w / 2 + 0.2), y - 0.45, 0.5)
    L.pieces.append("needle")
    return (-1 if gap_x < 0 else 1), y + 1.75


def banded(piece, height):
    return lambda L, rng, t, y, side: (piece(L, rng, t, y, side), y + height)


HAZARD_PIECES = {
    "wrap post": wrap_post,
    "two ways": two_ways,
    "needle": needle,
    "lined corridor": banded(lined_corridor_row, 3.35),
    "spinner gate": banded(spinner_gate_row, 2.9),
    "orbit": lambda L, rng, t, y, side: (orbit_row(L, rng, t, y + 0.45, side), y + 3.8),
}
TALLEST = {"wrap post": 3.5, "two ways": 4.2, "needle": 1.75, "lined corridor": 3.35, "spinner gate": 2.9,
           "orbit": 3.8}
