#!/usr/bin/env python3
"""Writes the game's 100 levels, content/scenes/levels/level01.json .. level100.json.

Every level is the shared level prefab (camera, background, rope and hand, level handler,
interface) plus its own border, walls, hazards, goal and, on the first levels, a tutorial line. The
anchor is the world origin. Levels 1-8 teach one idea each; from level 9 on every level is built
from pieces (gates, shelves, diagonal walls, L-shapes, posts, spinners, orbiting hazards, corridors
lined with hazards, a cup or a two-ring cage around the goal), more and tighter with the level
number. 30-99 are the endless pool (each stands on its own); 100 is the finale. Every level is drawn
from its own seeded random stream, so a level only changes when its own recipe or seed changes
(tools/levels/seeds.json holds the seeds that prove_levels.py chose to fit the difficulty curve).

    python3 tools/levels/make_levels.py [--out DIR] [--only N ...]
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

INNER_X = 4.6  # the border walls' inner faces
INNER_Y = 7.2
WALL = 0.4  # thickness of inner walls
GOALS = ["goal", "goal_coin", "goal_gem", "goal_key", "goal_star"]
HAZARDS = ["hazard", "hazard_spikes", "hazard_mine", "hazard_saw", "hazard_shock"]
BACKGROUNDS = ["Level/bg_night", "Level/bg_dusk", "Level/bg_mint"]
PREFAB = os.path.join(ROOT, "content", "prefabs", "level.json")
SOLUTIONS = os.path.join(ROOT, "content", "levels", "solutions")


def prefab_object(path):
    """The object at `path` ("Gameplay/Hand") of the level prefab."""
    with open(PREFAB) as f:
        objects = json.load(f)["objects"]
    found = None
    for name in path.split("/"):
        found = next(o for o in objects if o.get("name") == name)
        objects = found.get("children", [])
    return found


def hand_half_size():
    """Half the side of the hand's collider, as the prefab sets it (the solver reads the same)."""
    hand = prefab_object("Gameplay/Hand")
    box = next(c for c in hand["components"] if c["type"] == "BoxCollider")
    scale = hand.get("transform", {}).get("scale", [1, 1, 1])
    return box["size"][0] * scale[0] / 2


HAND_HALF = hand_half_size()
# The objects a level hides when it ends, as the prefab lists them; a tutorial line joins them.
PREFAB_GAMEPLAY = next(c for c in prefab_object("LevelHandler")["components"]
                       if c["type"] == "LevelHandler")["GamePlay"]


def solved_route(number):
    """The winning drag the solver stored for the level, as the points where it turns (from the
    hand to the goal); None before the level has been solved."""
    path = os.path.join(SOLUTIONS, f"level{number:02d}.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        events = json.load(f)
    points = [e["world"][:2] for e in events if e.get("pointer") in ("down", "move") and "world" in e]
    if len(points) < 2:
        return None
    route = [points[0]]
    for p, q in zip(points[1:], points[2:]):
        a, b = route[-1], p
        # keep a point where the drag turns by more than a few degrees
        d1 = math.atan2(b[1] - a[1], b[0] - a[0])
        d2 = math.atan2(q[1] - b[1], q[0] - b[0])
        turn = abs((d2 - d1 + math.pi) % (2 * math.pi) - math.pi)
        if turn > math.radians(4) and math.dist(a, b) > 0.05:
            route.append(p)
    route.append(points[-1])
    return [[round(x, 2), round(y, 2), 0] for x, y in route]


def background_of(number):
    """Chapters of ten levels cycle through the backgrounds; the finale has the night sky."""
    if number >= 100:
        return BACKGROUNDS[0]
    return BACKGROUNDS[((number - 1) // 10) % len(BACKGROUNDS)]


class Level:
    def __init__(self, number):
        self.number = number
        self.hand = (0.0, -3.0)
        self.goal = (0.0, 4.5)
        self.walls = []  # (name, x, y, w, h, degrees)
        self.hazards = []  # (name, x, y, w, h, degrees, spin degrees per second)
        self.orbits = []  # (name, pivot x, pivot y, radius, size, start degrees, degrees per second)
        self.tutorial = None
        self.goal_sprite = GOALS[(number - 1) % len(GOALS)]
        self.hazard_sprite = HAZARDS[(number - 1) % len(HAZARDS)]
        self.background = background_of(number)
        self.border_x = INNER_X
        self.pieces = []  # the names of the pieces the level was built from

    def wall(self, x, y, w, h, degrees=0.0):
        self.walls.append((f"Wall{len(self.walls) + 1}", x, y, w, h, degrees))

    def wall_span(self, x0, x1, y):
        """A horizontal wall from x0 to x1 at height y."""
        self.wall((x0 + x1) / 2, y, abs(x1 - x0), WALL)

    def column(self, x, y0, y1):
        """A vertical wall from y0 to y1 at x."""
        self.wall(x, (y0 + y1) / 2, WALL, abs(y1 - y0))

    def wall_between(self, a, b):
        """A wall from point a to point b (its ends are the wall's short sides)."""
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        degrees = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        self.wall((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, length, WALL, degrees)

    def hazard(self, x, y, size=0.72, spin=0.0, width=None, degrees=0.0):
        w = width if width is not None else size
        self.hazards.append((f"Hazard{len(self.hazards) + 1}", x, y, w, size, degrees, spin))

    def spinner(self, x, y, length, speed):
        self.hazard(x, y, size=0.3, spin=speed, width=length)

    def orbit(self, x, y, radius, speed, size=0.5, start=0.0):
        self.orbits.append((f"Orbit{len(self.orbits) + 1}", x, y, radius, size, start, speed))

    def mirrored(self, flip_x, flip_y):
        sx = -1 if flip_x else 1
        sy = -1 if flip_y else 1
        self.hand = (self.hand[0] * sx, self.hand[1] * sy)
        self.goal = (self.goal[0] * sx, self.goal[1] * sy)
        self.walls = [(n, x * sx, y * sy, w, h, d * sx * sy) for n, x, y, w, h, d in self.walls]
        self.hazards = [(n, x * sx, y * sy, w, h, d * sx * sy, s) for n, x, y, w, h, d, s in self.hazards]
        self.orbits = [(n, x * sx, y * sy, r, size,
                        math.degrees(math.atan2(sy * math.sin(math.radians(a)), sx * math.cos(math.radians(a)))),
                        s * sx * sy) for n, x, y, r, size, a, s in self.orbits]
        if self.tutorial:
            self.tutorial = [(x * sx, y * sy) for x, y in self.tutorial]
        return self


# ---- geometry: what the checks below need ---------------------------------------------------------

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
    and an orbiting hazard as the ring it travels."""
    things = []
    for n, x, y, w, h, d in level.walls:
        things.append(("wall " + n, lambda px, py, x=x, y=y, w=w, h=h, d=d: box_distance(px, py, x, y, w, h, d)))
    for n, x, y, w, h, d, spin in level.hazards:
        if spin:
            reach = math.hypot(w, h) / 2
            things.append(("hazard " + n, lambda px, py, x=x, y=y, r=reach: max(0.0, math.hypot(px - x, py - y) - r)))
        else:
            things.append(("hazard " + n,
                           lambda px, py, x=x, y=y, w=w, h=h, d=d: box_distance(px, py, x, y, w, h, d)))
    for n, x, y, radius, size, _, _ in level.orbits:
        reach = size * math.sqrt(0.5)
        things.append(("hazard " + n,
                       lambda px, py, x=x, y=y, r=radius, k=reach: max(0.0, abs(math.hypot(px - x, py - y) - r) - k)))
    return things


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


def goal_reachable(level, cell=0.15):
    """Whether the hand (its collider with a little room) can travel from its start to the goal: a
    flood over a grid of the playfield. The solver proves the rest by playing."""
    reach = HAND_HALF * 1.05 + 0.05
    things = [f for _, f in things_of(level)]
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
                         all(f(x, y) >= reach for f in things))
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
    for name, dist in things_of(level):
        is_hazard = name.startswith("hazard")
        if dist(0, 0) < (1.3 if is_hazard else 0.6):
            found.append(f"{name} is too close to the anchor")
        if dist(*level.hand) < (1.2 if is_hazard else 0.75):
            found.append(f"{name} is too close to the hand's start")
        if dist(*level.goal) < (1.0 if is_hazard else 0.6):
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
    if level.number >= 12 and not straight_rope_blocked(level):
        found.append("a straight rope from the anchor wins it")
    if not found and not goal_reachable(level):
        found.append("the hand cannot get to the goal")
    return found


# ---- the scene file ------------------------------------------------------------------------

def sprite(path, order):
    return {"type": "SpriteRenderer", "spritePath": path, "sortingOrder": order}


def wall_object(name, x, y, w, h, d):
    return {"name": name, "layer": "Walls",
            "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                          "scale": [round(w, 3), round(h, 3), 1]},
            "components": [sprite("Level/wall", 1), {"type": "BoxCollider"}]}


def hazard_object(name, art, x, y, w, h, d, components=(), box=(0.9, 0.9)):
    """A hazard w x h in the world; `box` is its collider at scale 1, fitted to its picture (the
    square hazards' 100x100 pictures, the spinning bar's 2 x 0.48 one), so the scale stays near
    uniform and the picture is not squashed."""
    return {"name": name, "tag": "Finish", "layer": "Hazards",
            "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                          "scale": [round(w / box[0], 3), round(h / box[1], 3), 1]},
            "components": [sprite(art, 2), {"type": "BoxCollider", "size": [box[0], box[1], 1]}, *components]}


def level_scene(level):
    n = level.number
    name = f"Level{n:02d}"
    speed = 12 if n < 30 else 13
    objects = [{
        "prefab": "prefabs/level.json",
        "overrides": {
            "Background": {"SpriteRenderer": {"spritePath": level.background}},
            "LevelHandler": {"LevelHandler": {"Level": n, "LevelName": name,
                                              **({"GamePlay": PREFAB_GAMEPLAY + ["Tutorial"]}
                                                 if level.tutorial else {})}},
            "Gameplay/Hand": {
                "transform": {"position": [round(level.hand[0], 2), round(level.hand[1], 2)]},
                "Rope": {"speed": speed, "minCollisionDistance": 0.12, "collMask": ["Walls", "Hazards"]},
            },
        },
    }]
    route = solved_route(n)
    # A stored drag that starts elsewhere belongs to an older layout: no route until it is solved.
    if route and math.dist(route[0][:2], level.hand) < 0.05:
        objects[0]["overrides"]["Gameplay/HintRoute"] = {"HintRoute": {"points": route}}
    bx = level.border_x + WALL / 2
    border = [("Left", -bx, 0, WALL, 2 * INNER_Y + 2 * WALL), ("Right", bx, 0, WALL, 2 * INNER_Y + 2 * WALL),
              ("Top", 0, INNER_Y + WALL / 2, 2 * bx + WALL, WALL), ("Bottom", 0, -INNER_Y - WALL / 2, 2 * bx + WALL, WALL)]
    objects.append({"name": "Border", "children": [wall_object(bn, x, y, w, h, 0) for bn, x, y, w, h in border]})
    for wn, x, y, w, h, d in level.walls:
        objects.append(wall_object(wn, x, y, w, h, d))
    for hn, x, y, w, h, d, spin in level.hazards:
        if spin:  # every spinner is the same toothed bar: the player learns one look for them
            objects.append(hazard_object(hn, "Level/spinner_blade", x, y, w, h, d,
                                         [{"type": "RotateBody", "Speed": 1, "Z": spin}], box=(2.0, 0.3)))
        else:
            objects.append(hazard_object(hn, "Level/" + level.hazard_sprite, x, y, w, h, d))
    for on, x, y, radius, size, start, spin in level.orbits:
        # The hazard is a child of a turning pivot, so it travels on a circle around it.
        objects.append({"name": on,
                        "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(start, 2)},
                        "components": [{"type": "RotateBody", "Speed": 1, "Z": spin}],
                        "children": [hazard_object("Hazard", "Level/hazard_saw", radius, 0, size, size, 0)]})
    objects.append({"name": "Goal", "tag": "GameController", "layer": "Goal",
                    "transform": {"position": [round(level.goal[0], 2), round(level.goal[1], 2)], "scale": [0.8, 0.8, 1]},
                    "components": [sprite("Level/" + level.goal_sprite, 6),
                                   {"type": "BoxCollider", "size": [0.8, 0.8, 1]},
                                   {"type": "ResetTransform", "X": 0, "Y": 0.3, "Z": 0, "lerpSpeed": 8},
                                   {"type": "RotateBody", "Speed": 1, "Z": 0}]})
    if level.tutorial:
        objects.append({"name": "Tutorial",
                        "components": [{"type": "Tutorial_Handler", "TutorialLine": "Tutorial/Line",
                                        "GameComplete": "Canvas/WonPanel"}],
                        "children": [{"name": "Line", "components": [{
                            "type": "LineRenderer", "width": 0.08, "color": "#ffffff80", "sortingOrder": 2,
                            "positions": [[round(x, 2), round(y, 2), 0] for x, y in level.tutorial]}]}]})
    return {"objects": objects}


# ---- the first levels: one idea each ----------------------------------------------------------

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


# ---- the pieces of all other levels ---------------------------------------------------------------
# Each piece fills a band of the field above the anchor (rows) or the whole upper field, and says
# which side it leaves open, so that the next piece can open on the other side.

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
    top = y + rng.uniform(1.6, 2.2)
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


def l_shapes(L, rng, t, y0, y1):
    """Two or three L-shaped walls (two arms meeting at a corner) scattered across the field."""
    count = 2 + (rng.random() < t)
    spots = [(-2.2, y0 + 0.8), (2.2, y0 + 0.8), (0.0, (y0 + y1) / 2 + 0.3), (-2.2, y1 - 0.6), (2.2, y1 - 0.6)]
    rng.shuffle(spots)
    for cx, cy in spots[:count]:
        a, b = rng.uniform(1.6, 2.4), rng.uniform(1.2, 2.0)
        turn = rng.choice([0, 90, 180, 270]) + rng.choice([0, 0, 30, -30])
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        def at(lx, ly):
            return (cx + lx * c - ly * s, cy + lx * s + ly * c)
        L.wall_between(at(-WALL / 2, 0), at(a, 0))
        L.wall_between(at(0, -WALL / 2), at(0, b))
    L.pieces.append("L-shapes")


def cup_goal(L, rng, t):
    """The goal in a cup whose opening faces away from the anchor: the rope must wrap its rim."""
    if rng.random() < 0.5:  # opening up, the goal near the top middle
        gx, gy = rng.uniform(-1.8, 1.8), rng.uniform(4.7, 5.2)
        inner = 1.9 - 0.2 * t
        L.wall_span(gx - inner / 2 - WALL, gx + inner / 2 + WALL, gy - 0.9)
        L.column(gx - inner / 2 - WALL / 2, gy - 0.9, gy + 0.8)
        L.column(gx + inner / 2 + WALL / 2, gy - 0.9, gy + 0.8)
    else:  # opening to the side, toward the near border
        s = rng.choice([-1, 1])
        gx, gy = s * rng.uniform(2.0, 2.3), rng.uniform(4.0, 5.6)
        inner = 1.9 - 0.2 * t
        back = gx - s * 0.95
        L.column(back, gy - inner / 2 - WALL, gy + inner / 2 + WALL)
        L.wall_span(back, gx + s * 0.95, gy - inner / 2 - WALL / 2)
        L.wall_span(back, gx + s * 0.95, gy + inner / 2 + WALL / 2)
    L.goal = (gx, gy)
    L.pieces.append("cup")


def cage_goal(L, rng, t):
    """The goal inside two square rings whose doors are on different sides: the way in winds
    around the inner ring, and the rope bends at every corner it passes."""
    cx, cy = rng.uniform(-0.9, 0.9), 4.35
    outer_door = rng.choice(["left", "right", "bottom"])
    # The inner door faces away from the outer one, so the way in goes half round the inner ring.
    opposite = {"left": "right", "right": "left", "bottom": "top"}[outer_door]
    inner_door = "top" if outer_door == "bottom" else rng.choice(["top", opposite])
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
    L.goal = (cx, cy)
    if rng.random() < 0.6 * t:  # a hazard in the ring's corridor, in a corner the way avoids
        corner = rng.choice([(-1, -1), (1, -1), (-1, 1), (1, 1)])
        L.hazard(cx + corner[0] * 1.9, cy + corner[1] * 1.9, 0.5)
    L.pieces.append("cage")


ROWS = {"gate": gate_row, "shelf": shelf_row, "diagonal": diagonal_row, "posts": posts_row,
        "spinner gate": spinner_gate_row, "lined corridor": lined_corridor_row, "orbit": orbit_row}


def difficulty_fraction(n):
    """0 at level 9, 1 at level 100: how much each piece asks of the player."""
    return min(1.0, max(0.0, (n - 9) / 91.0))


def choose_plan(n, rng):
    """What the level is built from: a cage, L-shapes, or rows of pieces (one or two, with a cup
    around the goal or not). Drawn once per seed, so that retries of the layout keep the plan."""
    t = difficulty_fraction(n)
    roll = rng.random()
    if n >= 45 and roll < 0.12 + 0.1 * t:
        return {"kind": "cage"}
    if n >= 14 and roll < 0.2 + 0.1 * t:
        return {"kind": "L-shapes"}
    with_cup = n >= 28 and rng.random() < 0.1 + 0.3 * t
    rows = 1 if with_cup else 1 + (rng.random() < 0.3 + 0.7 * t)
    return {"kind": "rows", "rows": rows, "cup": with_cup}


def recipe(n, rng, plan):
    """A level built from pieces after `plan`: more of them, tighter, with n."""
    t = difficulty_fraction(n)
    L = Level(n)
    L.hand = (rng.uniform(-1.5, 1.5), rng.uniform(-3.4, -2.2))
    easy_rows = ["gate", "shelf", "diagonal", "posts"]
    hard_rows = easy_rows + ["spinner gate", "lined corridor", "orbit"]
    if plan["kind"] == "cage":
        cage_goal(L, rng, t)
    elif plan["kind"] == "L-shapes":
        l_shapes(L, rng, t, 1.2, 6.4)
        L.goal = (rng.uniform(-3.0, 3.0), rng.uniform(5.6, 6.4))
        if rng.random() < 0.3 + 0.5 * t:
            L.hazard(rng.uniform(-1.0, 1.0), rng.uniform(2.2, 3.4), 0.6)
    else:
        rows, with_cup = plan["rows"], plan["cup"]
        kinds = hard_rows if n >= 18 else easy_rows
        side = rng.choice([-1, 1])
        heights = [1.5] if with_cup else [1.8] if rows == 1 else [1.4, 3.9]
        for y in heights:
            kind = rng.choice(kinds)
            opened = ROWS[kind](L, rng, t, y, side)
            side = -opened  # the next piece opens on the other side: the way zigzags
        if with_cup:
            cup_goal(L, rng, t)
        else:
            L.goal = (side * -rng.uniform(1.0, 3.0) if rows > 1 else rng.uniform(-3.0, 3.0),
                      rng.uniform(5.7, 6.4))
    if rng.random() < 0.15 + 0.45 * t and len(L.hazards) < 3:  # a hazard down by the hand
        L.hazard(rng.choice([-1, 1]) * rng.uniform(2.6, 3.6), rng.uniform(-3.5, -1.0), 0.6)
    return L.mirrored(rng.random() < 0.5, n >= 20 and rng.random() < 0.35)


def finale():
    """Level 100: every idea once more, in one winding way up."""
    L = Level(100)
    L.hand = (-1.0, -3.0)
    L.hazard(3.3, -2.0, 0.6)
    L.wall_span(-INNER_X, 0.6, 1.3)  # a shelf: round its end on the right
    L.hazard(2.5, 0.4, 0.45)  # under the shelf's end: the hand must not swing wide
    L.spinner(-3.5, 2.6, 1.4, 70)  # spinning beside the way back to the left
    L.wall_between((-0.4, 3.1), (3.4, 3.7))  # a slanted wall, open on both ends
    L.wall_span(-0.6, 2.0, 4.5)  # a cup, open to the top
    L.column(-0.6, 4.5, 5.5)
    L.column(2.0, 4.5, 5.5)
    L.hazard(3.4, 5.4, 0.5)
    L.goal = (0.7, 5.35)
    L.pieces = ["shelf", "spinner", "diagonal", "cup"]
    return L


# ---- seeds, repeats and the order of making -------------------------------------------------------

def load_seeds():
    path = os.path.join(HERE, "seeds.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        try:
            return {int(k): int(v) for k, v in json.load(f).items()}
        except (ValueError, AttributeError) as e:
            sys.exit(f"{path}: every entry must map a level number to a seed number ({e})")


def signature(level):
    """What a player sees, to the nearest unit, mirror images alike: equal means a near-copy."""
    def points(sx, sy):
        items = [("hand", round(level.hand[0] * sx), round(level.hand[1] * sy)),
                 ("goal", round(level.goal[0] * sx), round(level.goal[1] * sy))]
        items += [("wall", round(x * sx), round(y * sy), round(w), round(h)) for _, x, y, w, h, _ in level.walls]
        items += [("hazard", round(x * sx), round(y * sy), bool(spin)) for _, x, y, _, _, _, spin in level.hazards]
        items += [("orbit", round(x * sx), round(y * sy), round(r)) for _, x, y, r, _, _, _ in level.orbits]
        return tuple(sorted(items))
    return min(points(sx, sy) for sx in (1, -1) for sy in (1, -1))


def occupancy(level, sx=1, sy=1, cell=0.5):
    """The cells of a 0.5-unit grid that the level's walls and hazards cover (sampled at the cell
    centres), with the hand's and the goal's cells, seen through a mirror (sx, sy = -1)."""
    base = level.__dict__.get("_cells")
    if base is None:
        base = set()
        xs = [i * cell + cell / 2 for i in range(int(-INNER_X / cell), int(INNER_X / cell))]
        ys = [j * cell + cell / 2 for j in range(int(-INNER_Y / cell), int(INNER_Y / cell))]
        boxes = [("wall", x, y, w, h, d) for _, x, y, w, h, d in level.walls]
        boxes += [("hazard", x, y, w, h, d) for _, x, y, w, h, d, _ in level.hazards]
        boxes += [("hazard", x, y, 2 * r, 2 * r, 0) for _, x, y, r, _, _, _ in level.orbits]
        for kind, x, y, w, h, d in boxes:
            c, s_ = math.cos(math.radians(d)), math.sin(math.radians(d))
            reach = math.hypot(w, h) / 2 + cell
            for px in xs:
                if abs(px - x) > reach:
                    continue
                for py in ys:
                    dx, dy = px - x, py - y
                    u, v = dx * c + dy * s_, -dx * s_ + dy * c
                    if abs(u) <= max(w, cell) / 2 and abs(v) <= max(h, cell) / 2:
                        base.add((kind, math.floor(px / cell), math.floor(py / cell)))
        for kind, (x, y) in (("hand", level.hand), ("goal", level.goal)):
            base.add((kind, math.floor(x / cell), math.floor(y / cell)))
        base = frozenset(base)
        level._cells = base
    if sx == 1 and sy == 1:
        return base
    # A mirror maps cell i to -i - 1 (the grid is symmetric about the anchor).
    return frozenset((k, i if sx == 1 else -i - 1, j if sy == 1 else -j - 1) for k, i, j in base)


def similarity(a, b):
    """How alike two layouts look, 0 to 1: the share of covered cells they have in common (of all
    either covers), the best over b's mirror images. Near-copies score close to 1."""
    cells = occupancy(a)
    best = 0.0
    for sx in (1, -1):
        for sy in (1, -1):
            other = occupancy(b, sx, sy)
            union = len(cells | other)
            best = max(best, len(cells & other) / union if union else 1.0)
    return best


def build_all(seeds=None):
    """All 100 levels, made in order (no level repeats an earlier one)."""
    seeds = load_seeds() if seeds is None else seeds
    taken, levels = set(), []
    for n in range(1, 101):
        L = make(n, seeds, taken)
        taken.add(signature(L))
        levels.append(L)
    return levels


def squeeze(L):
    """Narrows a level to the view the game manager zooms level 17 to."""
    L.border_x = 4.1
    f = 4.1 / INNER_X
    L.hand = (L.hand[0] * f, L.hand[1])
    L.goal = (L.goal[0] * f, L.goal[1])
    L.walls = [(nm, x * f, y, w * f if w > h else w, h, d) for nm, x, y, w, h, d in L.walls]
    L.hazards = [(nm, x * f, y, w, h, d, s) for nm, x, y, w, h, d, s in L.hazards]
    L.orbits = [(nm, x * f, y, r * f, size, a, s) for nm, x, y, r, size, a, s in L.orbits]
    return L


# Two layouts this alike (similarity(), the share of covered cells they have in common) count as
# near-copies; prove_levels.py reseeds the later level of such a pair.
NEAR_COPY = 0.7


def make(n, seeds, taken):
    L = teach(n)
    if L is not None:
        return L
    if n == 100:
        return finale()
    seed = seeds.get(n, 0)
    plan = choose_plan(n, random.Random(n * 7919 + seed * 104729))
    for attempt in range(400):
        L = recipe(n, random.Random(n * 7919 + seed * 104729 + attempt + 1), plan)
        if n == 17:  # the game manager zooms this level to a fixed size: keep it in that view
            L = squeeze(L)
        if not problems(L) and signature(L) not in taken:
            return L
    sys.exit(f"level {n}: no layout passed the checks in 400 attempts: " + "; ".join(problems(L)))


def near_copies(levels):
    """{n: m} for each level n whose layout is a near-copy of an earlier level m."""
    found = {}
    for i, L in enumerate(levels):
        for other in levels[:i]:
            if resemblance(L, occupancy(other)) >= NEAR_COPY:
                found[L.number] = other.number
                break
    return found


def resemblance(level, other_cells):
    """similarity() of a level to another level's occupancy, the best over the level's mirrors."""
    best = 0.0
    for sx in (1, -1):
        for sy in (1, -1):
            cells = occupancy(level, sx, sy)
            union = len(cells | other_cells)
            best = max(best, len(cells & other_cells) / union if union else 1.0)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "scenes", "levels"))
    parser.add_argument("--only", type=int, nargs="*", help="level numbers to write (default: all 100)")
    parser.add_argument("--pieces", action="store_true", help="print the pieces of every level")
    args = parser.parse_args()
    seeds = load_seeds()
    os.makedirs(args.out, exist_ok=True)
    for L in build_all(seeds):
        n = L.number
        if args.only and n not in args.only:
            continue
        trouble = problems(L)
        if trouble:
            sys.exit(f"level {n}: " + "; ".join(trouble))
        if args.pieces:
            print(f"level{n:02d}: {', '.join(L.pieces) or 'lesson'}")
        path = os.path.join(args.out, f"level{n:02d}.json")
        with open(path, "w") as f:
            json.dump(level_scene(L), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
