"""The first levels, each teaching one idea."""
from .level import INNER_X, Level

def teach(n):
    L = Level(n)
    if n == 1:  # drag the hand to the goal
        L.tutorial = [(0, -2.3), (0, 3.8)]
    elif n == 2:  # go around one wall: the rope bends at its end
        L.wall_span(-INNER_X, 1.2, 2.0)
        L.hazard(2.6, -1.4, 0.72)  # off the way: only a careless swing of the rope meets it
        L.goal = (2.4, 4.6)
        L.tutorial = [(0.3, -2.4), (2.1, 1.6), (2.4, 4.1)]
    elif n == 3:  # a gate in a wall
        L.hand = (-3.4, -4.0)
        L.wall_span(-INNER_X, -0.6, 2.4)
        L.wall_span(0.9, INNER_X, 2.4)
        L.hazard(-3.7, 0.2)
        L.hazard(-2.8, 5.0)
        L.goal = (2.6, 5.4)
        L.tutorial = [(-3.0, -3.5), (0.15, 2.4), (2.4, 5.1)]
    elif n == 6:  # a tight corridor, its mouth off the straight way: line up with it first
        L.hand = (-2.6, -2.8)
        L.wall_span(-INNER_X, -0.8, 1.8)
        L.wall_span(0.8, INNER_X, 1.8)
        L.column(-0.8, 1.8, 5.0)
        L.column(0.8, 1.8, 5.0)
        L.hazard(-2.6, 4.2)
        L.hazard(2.6, 4.2)
        L.goal = (0, 6.0)
    elif n == 7:  # a spinning hazard
        L.hand = (2.0, -2.4)
        L.spinner(1.0, 2.6, 1.8, 60)  # across the straight drag, clear of the rope's way
        L.goal = (-1.0, 6.0)
        L.tutorial = [(1.6, -2.0), (-0.4, 1.5), (-0.9, 5.5)]
    elif n == 4:  # a bend lets go when the hand comes back: try the right, then the left
        L.hand = (0, -2.5)
        L.wall_span(-2.2, 2.2, 2.0)
        L.column(2.2, 2.0, 5.2)
        L.hazard(3.5, 5.0)
        L.goal = (0.4, 4.4)
        L.tutorial = [(0, -2.0), (-3.2, 1.4), (-3.0, 4.0), (0.2, 4.3)]
    elif n == 5:  # the rope must not cross a hazard: wrap it around the post first
        L.hazard(-0.7, 2.4, 0.72)
        L.column(0.8, 1.6, 3.4)
        L.goal = (-0.9, 4.8)
        L.tutorial = [(0.5, -2.4), (2.0, 1.2), (2.0, 4.0), (-0.6, 4.8)]
    elif n == 8:  # a hazard circling a post: keep the hand and the rope off its ring
        L.wall_span(-1.5, -0.5, 3.6)  # across the straight way: go round it on the left
        L.wall(1.3, 2.6, 0.5, 0.5)
        L.orbit(1.3, 2.6, 1.2, 50, start=180)
        L.goal = (-1.8, 5.8)
        L.tutorial = [(-0.4, -2.4), (-2.3, 2.2), (-2.2, 4.6), (-1.8, 5.3)]
    else:
        return None
    return L
