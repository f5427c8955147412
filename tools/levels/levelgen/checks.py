"""The checks that need no play: distances to walls and hazards, a straight rope from the anchor,
a straight drag from the hand, and a flood over the playfield from the hand to the goal."""
import math

from .level import HAND_HALF, INNER_Y


def box_distance(px, py, x, y, w, h, degrees):
    a = math.radians(-degrees)
    dx, dy = px - x, py - y
    lx = dx * math.cos(a) - dy * math.sin(a)
    ly = dx * math.sin(a) + dy * math.cos(a)
    ox = max(abs(lx) - w / 2, 0.0)
    oy = max(abs(ly) - h / 2, 0.0)
    return math.hypot(ox, oy)


def things_of(level):
    """Every wall and hazard as (label, distance function): a spinner counts as the disc it sweeps
    and an orbiting hazard as the ring it travels. Each function's `bound` is (x, y, r), a circle
    that holds the thing, so a far point can skip it."""
    things = []

    def add(label, f, x, y, r, outline):
        f.bound = (x, y, r)
        f.outline = outline
        things.append((label, f))
    for n, x, y, w, h, d in level.walls:
        add("wall " + n, lambda px, py, x=x, y=y, w=w, h=h, d=d: box_distance(px, py, x, y, w, h, d),
            x, y, math.hypot(w, h) / 2, lambda x=x, y=y, w=w, h=h, d=d: box_outline(x, y, w, h, d))
    for n, x, y, w, h, d, spin in level.hazards:
        reach = math.hypot(w, h) / 2
        if spin:
            add("hazard " + n, lambda px, py, x=x, y=y, r=reach: max(0.0, math.hypot(px - x, py - y) - r),
                x, y, reach, lambda x=x, y=y, r=reach: circle_outline(x, y, r))
        else:
            add("hazard " + n, lambda px, py, x=x, y=y, w=w, h=h, d=d: box_distance(px, py, x, y, w, h, d),
                x, y, reach, lambda x=x, y=y, w=w, h=h, d=d: box_outline(x, y, w, h, d))
    for n, x, y, radius, size, _, _ in level.orbits:
        reach = size * math.sqrt(0.5)
        add("hazard " + n,
            lambda px, py, x=x, y=y, r=radius, k=reach: max(0.0, abs(math.hypot(px - x, py - y) - r) - k),
            x, y, radius + reach,
            lambda x=x, y=y, r=radius, k=reach: circle_outline(x, y, r + k) + circle_outline(x, y, max(0.0, r - k)))
    return things


def box_outline(x, y, w, h, degrees, step=0.05):
    """Points along the edges of a turned box, `step` apart."""
    a = math.radians(degrees)
    corners = [(x + cx * w / 2 * math.cos(a) - cy * h / 2 * math.sin(a),
                y + cx * w / 2 * math.sin(a) + cy * h / 2 * math.cos(a))
               for cx, cy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    points = []
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        count = max(1, int(math.hypot(bx - ax, by - ay) / step))
        points += [(ax + (bx - ax) * i / count, ay + (by - ay) * i / count) for i in range(count)]
    return points


def circle_outline(x, y, r, step=0.05):
    count = max(8, int(2 * math.pi * r / step))
    return [(x + r * math.cos(2 * math.pi * i / count), y + r * math.sin(2 * math.pi * i / count))
            for i in range(count)]


def gap_between(f, g):
    """The room between two things (0 when they touch or overlap): the least distance from either's
    outline to the other, so one inside the other counts as overlapping too."""
    return min(min(g(*p) for p in f.outline()), min(f(*p) for p in g.outline()))


# A hazard keeps this much room from walls and other hazards, so that each reads on its own (its
# warning halo reaches about a third of its size beyond it).
HAZARD_ROOM = 0.35


def crowding(level):
    """Loose pieces (placed on their own, round the hand's start) that overlap another piece, or
    that, being or meeting a hazard, leave it less than HAZARD_ROOM; and any two hazards closer
    than that. Pieces made together (a hazard on its shelf) are meant to touch."""
    things = things_of(level)
    found = []
    for i, (a, f) in enumerate(things):
        for b, g in things[i + 1:]:
            hazards = a.startswith("hazard") + b.startswith("hazard")
            if not (a in level.loose or b in level.loose or hazards == 2):
                continue
            need = HAZARD_ROOM if hazards else 0.0
            (fx, fy, fr), (gx, gy, gr) = f.bound, g.bound
            if math.hypot(fx - gx, fy - gy) - fr - gr > need + 0.01:
                continue
            room = gap_between(f, g)
            if room < 0.01:
                found.append(f"{a} overlaps {b}")
            elif room < need:
                found.append(f"{a} is too close to {b} ({room:.2f})")
    return found


def segment_room(thing, a, b, step=0.05):
    """The least distance from points along the segment a-b to `thing`."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    count = max(1, int(length / step))
    return min(thing(a[0] + (b[0] - a[0]) * i / count, a[1] + (b[1] - a[1]) * i / count) for i in range(count + 1))


def straight_rope_blocked(level):
    """Whether a rope pulled straight from the anchor to the goal meets a wall or a hazard (so the
    level cannot be won without at least one bend)."""
    things = [f for _, f in things_of(level)]
    grab = HAND_HALF + 0.32  # the hand grabs when its collider meets the goal's
    ends = [level.goal] + [(level.goal[0] + grab * math.cos(a * math.pi / 4),
                            level.goal[1] + grab * math.sin(a * math.pi / 4)) for a in range(8)]
    return all(any(segment_room(f, (0.0, 0.0), end) < 0.05 for f in things) for end in ends)


def straight_drag_clear(level):
    """Whether the hand, pulled straight from its start to the goal, meets no wall and passes no
    hazard (the solver plays it to be sure; this refuses the plain cases before any play)."""
    for name, f in things_of(level):
        room = segment_room(f, level.hand, level.goal)
        if room < HAND_HALF + (0.3 if name.startswith("hazard") else 0.02):
            return False
    return True


def goal_reachable(level, cell=0.15, ignore=()):
    """Whether the hand (its collider with a little room) can travel from its start to the goal: a
    flood over a grid of the playfield. The solver proves the rest by playing."""
    reach = HAND_HALF * 1.05 + 0.05
    things = [f for name, f in things_of(level) if name not in ignore]
    nx, ny = int(2 * level.border_x / cell), int(2 * INNER_Y / cell)

    def centre(ix, iy):
        return -level.border_x + (ix + 0.5) * cell, -INNER_Y + (iy + 0.5) * cell

    def cell_of(p):
        return (min(nx - 1, max(0, int((p[0] + level.border_x) / cell))),
                min(ny - 1, max(0, int((p[1] + INNER_Y) / cell))))

    free = {}

    def is_free(ix, iy):
        key = (ix, iy)
        if key not in free:
            x, y = centre(ix, iy)
            free[key] = (level.border_x - abs(x) >= reach and INNER_Y - abs(y) >= reach and
                         all(f(x, y) >= reach for f in things
                             if abs(x - f.bound[0]) < f.bound[2] + reach and abs(y - f.bound[1]) < f.bound[2] + reach))
        return free[key]

    start, goal = cell_of(level.hand), cell_of(level.goal)
    seen, todo = {start}, [start]
    while todo:
        ix, iy = todo.pop()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nxt = (ix + dx, iy + dy)
            if nxt in seen or not (0 <= nxt[0] < nx and 0 <= nxt[1] < ny):
                continue
            if nxt == goal:
                return True
            if is_free(*nxt):
                seen.add(nxt)
                todo.append(nxt)
    return False


def problems(level):
    found = []
    # A hazard that circles the goal guards it on purpose: the hand times its way in.
    guards = {"hazard " + n for n, x, y, *_ in level.orbits if math.dist((x, y), level.goal) < 0.01}
    for name, dist in things_of(level):
        is_hazard = name.startswith("hazard")
        if dist(0, 0) < (1.3 if is_hazard else 0.6):
            found.append(f"{name} is too close to the anchor")
        if dist(*level.hand) < (1.2 if is_hazard else 0.75):
            found.append(f"{name} is too close to the hand's start")
        if dist(*level.goal) < (1.0 if is_hazard else 0.6) and name not in guards:
            found.append(f"{name} is too close to the goal")
        # The rope starts straight from the anchor to the hand: it must not start on anything.
        if segment_room(dist, (0.0, 0.0), level.hand) < (0.5 if is_hazard else 0.1):
            found.append(f"{name} lies across the rope's start")
    for label, (px, py) in (("hand", level.hand), ("goal", level.goal)):
        if abs(px) > level.border_x - 0.6 or abs(py) > INNER_Y - 0.6:
            found.append(f"the {label} is outside the playfield")
    for _, x, y, w, h, d in level.walls:
        reach = max(abs(c * w / 2 * math.cos(math.radians(d)) - s * h / 2 * math.sin(math.radians(d)))
                    for c in (-1, 1) for s in (-1, 1))
        if abs(x) - reach > level.border_x + 0.01:
            found.append("a wall lies outside the border")
        rise = max(abs(c * w / 2 * math.sin(math.radians(d)) + s * h / 2 * math.cos(math.radians(d)))
                   for c in (-1, 1) for s in (-1, 1))
        if abs(y) + rise > INNER_Y + 0.05:  # walls may lean on the side borders, not run into the top
            found.append("a wall runs into the top or bottom border")
    for name, x, y, w, h, d, _ in level.hazards:
        if abs(y) + max(w, h) / 2 > INNER_Y - 0.1:
            found.append(f"hazard {name} sits on the top or bottom border")
    found += crowding(level)
    if level.number >= 12 and not straight_rope_blocked(level):
        found.append("a straight rope from the anchor wins it")
    if level.number >= 9 and straight_drag_clear(level):
        found.append("a straight drag from the hand reaches the goal")
    if not found and not goal_reachable(level, ignore=guards):
        found.append("the hand cannot get to the goal")
    return found


