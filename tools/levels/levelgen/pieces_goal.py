"""Where the goal sits: free above the last piece, in a pocket whose mouth faces away (the hand
goes past it and comes back: a switchback), inside rings whose doors are on different sides (the
goal behind layers), or circled by a hazard (the hand waits for its moment). Each takes the
height `y` where the pieces below it end and the side (-1 or 1) the way arrives from."""
import math

from .level import INNER_X, INNER_Y, WALL

TOP = INNER_Y - 0.7  # the highest the goal may sit


def free_goal(L, rng, t, y, side):
    """The goal above the last piece, on the side the next piece would open on."""
    low = min(y + 0.6, TOP)
    L.goal = (-side * rng.uniform(0.6, 3.2), rng.uniform(low, max(low, min(TOP, y + 1.6))))


def switchback(L, rng, t, y, side):
    """The goal in a pocket whose mouth faces away from the way in: up (the hand climbs over the
    rim and comes back down into it) or toward the far border (the hand goes past and turns)."""
    inner = 1.9 - 0.25 * t
    if rng.random() < 0.55:  # mouth up
        gx = -side * rng.uniform(0.0, 2.4)
        floor = min(y + 0.2, TOP - 1.0)
        L.wall_span(gx - inner / 2 - WALL, gx + inner / 2 + WALL, floor)
        L.column(gx - inner / 2 - WALL / 2, floor, floor + 1.75)
        L.column(gx + inner / 2 + WALL / 2, floor, floor + 1.75)
        L.goal = (gx, floor + 0.85)
        L.pieces.append("switchback (mouth up)")
    else:  # mouth toward the border on the side the way arrives from
        s = side
        gx, gy = s * rng.uniform(2.0, 2.6), min(y + 1.3, TOP)
        back = gx - s * 0.95
        L.column(back, gy - inner / 2 - WALL, gy + inner / 2 + WALL)
        L.wall_span(back, gx + s * 0.95, gy - inner / 2 - WALL / 2)
        L.wall_span(back, gx + s * 0.95, gy + inner / 2 + WALL / 2)
        L.goal = (gx, gy)
        L.pieces.append("switchback (mouth to the side)")


def layers(L, rng, t, y, side):
    """The goal inside two square rings whose doors are on different sides: the way in winds
    around the inner ring, and the rope bends at every corner it passes. Needs the whole field
    above the anchor (`y` at most 1.6)."""
    cx, cy = rng.uniform(-0.9, 0.9), 4.35
    outer_door = rng.choice(["left", "right", "bottom"])
    # The inner door faces away from the outer one, so the way in goes half round the inner ring.
    opposite = {"left": "right", "right": "left", "bottom": "top"}[outer_door]
    inner_door = "top" if outer_door == "bottom" else rng.choice(["top", opposite])
    doors = {}
    for half, door, width in ((2.75, outer_door, 1.5), (1.05, inner_door, 1.35)):
        left, right, bottom, top = cx - half, cx + half, cy - half, cy + half
        if top > INNER_Y - WALL:
            top = INNER_Y - WALL / 2  # the outer ring leans on the top border
        edges = {"bottom": ((left - WALL / 2, bottom), (right + WALL / 2, bottom)),
                 "top": ((left - WALL / 2, top), (right + WALL / 2, top)),
                 "left": ((left, bottom), (left, top)),
                 "right": ((right, bottom), (right, top))}
        for name, (a, b) in edges.items():
            if name != door:
                L.wall_between(a, b)
                continue
            # the door is off the middle, toward a corner picked at random
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            low, high = WALL + width / 2, length - WALL - width / 2
            middle = rng.uniform(low, low + (high - low) * 0.3) if rng.random() < 0.5 else \
                rng.uniform(high - (high - low) * 0.3, high)
            u = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
            d0, d1 = middle - width / 2, middle + width / 2
            L.wall_between(a, (a[0] + u[0] * d0, a[1] + u[1] * d0))
            L.wall_between((a[0] + u[0] * d1, a[1] + u[1] * d1), b)
            doors[half] = ((a[0] + u[0] * middle, a[1] + u[1] * middle), (-u[1], u[0]))
    L.goal = (cx, cy)
    L.pieces.append("layers")
    return doors[2.75]  # the outer door's middle and the normal of its wall


def layers_extras(L, rng, t, door, ideas):
    """Earlier ideas added to the rings: a hazard in a corner of the ring's corridor (the rope
    must wrap the inner ring's corners, not cut them), hazards flanking the outer door (the
    needle), a spinner outside the door (timing)."""
    (mx, my), (nx, ny) = door
    cx, cy = L.goal
    if "wrap post" in ideas or rng.random() < 0.5 * t:
        corner = rng.choice([(-1, -1), (1, -1), (-1, 1), (1, 1)])
        L.hazard(cx + corner[0] * 1.9, cy + corner[1] * 1.9, 0.5)
        L.pieces.append("hazard in the rings")
    if "needle" in ideas:
        # outside the ring, a hazard either side of the way to the door
        ux, uy = ny, -nx  # along the door's wall
        ox, oy = nx_sign(mx, cx, nx), ny_sign(my, cy, ny)  # out of the ring
        for s in (-1, 1):
            L.hazard(mx + ux * s * 1.05 + ox * 0.75, my + uy * s * 1.05 + oy * 0.75, 0.45)
        L.pieces.append("needle at the door")
    if "spinner gate" in ideas or "orbit" in ideas:
        px = mx + nx_sign(mx, cx, nx) * 1.6
        py = my + ny_sign(my, cy, ny) * 1.6
        L.spinner(px + rng.choice([-1, 1]) * 1.3 * abs(ny), py + rng.choice([-1, 1]) * 1.3 * abs(nx),
                  1.4, rng.choice([-1, 1]) * (50 + 40 * t))
        L.pieces.append("spinner by the door")


def nx_sign(mx, cx, nx):
    """The x step that leads out of the ring through a door in a wall of normal x `nx`."""
    return 0 if nx == 0 else (1 if mx > cx else -1) * abs(nx)


def ny_sign(my, cy, ny):
    return 0 if ny == 0 else (1 if my > cy else -1) * abs(ny)


def guarded(L, rng, t, y, side):
    """The goal circled by a hazard: the hand waits outside the ring for it to pass, then goes in.
    Once the goal is held no hazard counts, so only the way in needs the timing."""
    radius = rng.uniform(1.15, 1.3)
    gx = -side * rng.uniform(0.4, INNER_X - radius - 1.4)
    gy = min(max(y + radius + 0.5, 3.0), INNER_Y - radius - 1.2)
    L.goal = (gx, gy)
    L.orbit(gx, gy, radius, rng.choice([-1, 1]) * (55 + 35 * t), size=0.5, start=rng.uniform(0, 360))
    L.pieces.append("guarded goal")


GOAL_PIECES = {"free": free_goal, "switchback": switchback, "guarded": guarded}
# The least room each needs above the pieces below it, and the highest `y` it can start at.
GOAL_ROOM = {"free": 0.6, "switchback": 2.0, "guarded": 2.1}
