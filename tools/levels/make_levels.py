#!/usr/bin/env python3
"""Writes the game's 100 levels, content/scenes/levels/level01.json .. level100.json.

Every level is the shared level prefab (camera, rope and hand, level handler, interface) plus its
own border, walls, hazards, goal and, on the first levels, a tutorial line. The anchor is the
world origin. Levels 1-29 teach one idea at a time and then combine them; 30-99 are the endless
pool (each stands on its own); 100 is the finale. Every level is drawn from its own seeded random
stream, so a level only changes when its own recipe or seed changes (tools/levels/seeds.json
holds the seeds that replaced a layout the solver could not win).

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


class Level:
    def __init__(self, number):
        self.number = number
        self.hand = (0.0, -3.0)
        self.goal = (0.0, 4.5)
        self.walls = []  # (name, x, y, w, h, degrees)
        self.hazards = []  # (name, x, y, w, h, degrees, spin degrees per second)
        self.tutorial = None
        self.goal_sprite = GOALS[(number - 1) % len(GOALS)]
        self.hazard_sprite = HAZARDS[(number - 1) % len(HAZARDS)]
        self.border_x = INNER_X

    def wall(self, x, y, w, h, degrees=0.0):
        self.walls.append((f"Wall{len(self.walls) + 1}", x, y, w, h, degrees))

    def wall_span(self, x0, x1, y):
        """A horizontal wall from x0 to x1 at height y."""
        self.wall((x0 + x1) / 2, y, abs(x1 - x0), WALL)

    def column(self, x, y0, y1):
        """A vertical wall from y0 to y1 at x."""
        self.wall(x, (y0 + y1) / 2, WALL, abs(y1 - y0))

    def hazard(self, x, y, size=0.72, spin=0.0, width=None, degrees=0.0):
        w = width if width is not None else size
        self.hazards.append((f"Hazard{len(self.hazards) + 1}", x, y, w, size, degrees, spin))

    def spinner(self, x, y, length, speed):
        self.hazard(x, y, size=0.3, spin=speed, width=length)

    def mirrored(self, flip_x, flip_y):
        sx = -1 if flip_x else 1
        sy = -1 if flip_y else 1
        self.hand = (self.hand[0] * sx, self.hand[1] * sy)
        self.goal = (self.goal[0] * sx, self.goal[1] * sy)
        self.walls = [(n, x * sx, y * sy, w, h, d * sx * sy) for n, x, y, w, h, d in self.walls]
        self.hazards = [(n, x * sx, y * sy, w, h, d * sx * sy, s) for n, x, y, w, h, d, s in self.hazards]
        if self.tutorial:
            self.tutorial = [(x * sx, y * sy) for x, y in self.tutorial]
        return self


# ---- checks that need no play: the solver proves the rest ------------------------------------

def box_distance(px, py, x, y, w, h, degrees):
    a = math.radians(-degrees)
    dx, dy = px - x, py - y
    lx = dx * math.cos(a) - dy * math.sin(a)
    ly = dx * math.sin(a) + dy * math.cos(a)
    ox = max(abs(lx) - w / 2, 0.0)
    oy = max(abs(ly) - h / 2, 0.0)
    return math.hypot(ox, oy)


def problems(level):
    found = []
    things = [("wall " + n, x, y, w, h, d, 0.0) for n, x, y, w, h, d in level.walls]
    things += [("hazard " + n, x, y, w, h, d, s) for n, x, y, w, h, d, s in level.hazards]
    for name, x, y, w, h, d, spin in things:
        reach = math.hypot(w, h) / 2 if spin else 0.0
        def dist(px, py):
            return math.hypot(px - x, py - y) - reach if spin else box_distance(px, py, x, y, w, h, d)
        is_hazard = name.startswith("hazard")
        if dist(0, 0) < (1.3 if is_hazard else 0.6):
            found.append(f"{name} is too close to the anchor")
        if dist(*level.hand) < (1.2 if is_hazard else 0.75):
            found.append(f"{name} is too close to the hand's start")
        if dist(*level.goal) < (1.0 if is_hazard else 0.6):
            found.append(f"{name} is too close to the goal")
    for label, (px, py) in (("hand", level.hand), ("goal", level.goal)):
        if abs(px) > level.border_x - 0.6 or abs(py) > INNER_Y - 0.6:
            found.append(f"the {label} is outside the playfield")
    return found


# ---- the scene file ------------------------------------------------------------------------

def sprite(path, order):
    return {"type": "SpriteRenderer", "spritePath": path, "sortingOrder": order}


def level_scene(level):
    n = level.number
    name = f"Level{n:02d}"
    speed = 12 if n < 30 else 13
    objects = [{
        "prefab": "prefabs/level.json",
        "overrides": {
            "LevelHandler": {"LevelHandler": {"Level": n, "LevelName": name}},
            "Gameplay/Hand": {
                "transform": {"position": [round(level.hand[0], 2), round(level.hand[1], 2)]},
                "Rope": {"speed": speed, "minCollisionDistance": 0.12, "collMask": ["Walls", "Hazards"]},
            },
        },
    }]
    bx = level.border_x + WALL / 2
    border = [("Left", -bx, 0, WALL, 2 * INNER_Y + 2 * WALL), ("Right", bx, 0, WALL, 2 * INNER_Y + 2 * WALL),
              ("Top", 0, INNER_Y + WALL / 2, 2 * bx + WALL, WALL), ("Bottom", 0, -INNER_Y - WALL / 2, 2 * bx + WALL, WALL)]
    objects.append({"name": "Border", "children": [
        {"name": bn, "layer": "Walls",
         "transform": {"position": [round(x, 3), round(y, 3)], "rotation": 0, "scale": [round(w, 3), round(h, 3), 1]},
         "components": [sprite("Level/wall", 1), {"type": "BoxCollider"}]}
        for bn, x, y, w, h in border]})
    for wn, x, y, w, h, d in level.walls:
        objects.append({"name": wn, "layer": "Walls",
                        "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                                      "scale": [round(w, 3), round(h, 3), 1]},
                        "components": [sprite("Level/wall", 1), {"type": "BoxCollider"}]})
    for hn, x, y, w, h, d, spin in level.hazards:
        art = "Level/hazard_shock" if spin else "Level/" + level.hazard_sprite
        components = [sprite(art, 2), {"type": "BoxCollider", "size": [0.9, 0.9, 1]}]
        if spin:
            components.append({"type": "RotateBody", "Speed": 1, "Z": spin})
        objects.append({"name": hn, "tag": "Finish", "layer": "Hazards",
                        "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                                      "scale": [round(w / 0.9, 3), round(h / 0.9, 3), 1]},
                        "components": components})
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
    elif n == 2:  # go around one wall
        L.wall(-1.2, 1.5, 7.2, 0.5)
        L.hazard(2.2, -1.2, 0.72)
        L.goal = (-2.5, 4.5)
        L.tutorial = [(0.4, -2.4), (3.4, 0.6), (3.4, 2.6), (-2.0, 4.3)]
    elif n == 3:  # two walls, a zigzag
        L.hand = (-3.4, -4.0)
        L.wall(1.7, -1.8, 5.8, 0.5)
        L.wall(-1.3, 2.2, 6.6, 0.5)
        L.hazard(-3.7, 0.2, 0.72)
        L.hazard(3.7, 4.2, 0.72)
        L.goal = (2.5, 5.2)
        L.tutorial = [(-3.4, -3.4), (-2.6, -0.4), (3.0, 0.2), (3.0, 3.2), (2.5, 4.7)]
    elif n == 4:  # the rope must not cross a hazard: wrap it around the post first
        L.hand = (0, -2.5)
        L.hazard(0, 2.6, 0.9)
        L.column(1.8, 1.6, 4.6)
        L.goal = (0, 5.6)
        L.tutorial = [(0.6, -2.0), (3.2, 1.0), (3.2, 5.3), (0.5, 5.6)]
    elif n == 5:  # a gate in a wall
        L.wall_span(-INNER_X, -0.6, 2.4)
        L.wall_span(0.9, INNER_X, 2.4)
        L.hazard(-2.8, 5.0)
        L.goal = (2.6, 5.4)
        L.tutorial = [(0, -2.4), (0.15, 2.4), (2.4, 5.1)]
    elif n == 6:  # a bend lets go when the hand comes back: try the right, then the left
        L.hand = (0, -2.5)
        L.wall_span(-2.2, 2.2, 2.0)
        L.column(2.2, 2.0, 6.0)
        L.hazard(3.5, 5.6)
        L.goal = (0.4, 5.2)
        L.tutorial = [(0, -2.0), (-3.2, 1.4), (-3.0, 4.6), (0.2, 5.0)]
    elif n == 7:  # a tight corridor
        L.hand = (0, -2.8)
        L.wall_span(-INNER_X, -0.8, 1.8)
        L.wall_span(0.8, INNER_X, 1.8)
        L.column(-0.8, 1.8, 5.0)
        L.column(0.8, 1.8, 5.0)
        L.hazard(-2.6, 4.2)
        L.hazard(2.6, 4.2)
        L.goal = (0, 6.0)
    elif n == 8:  # a spinning hazard
        L.hand = (2.0, -2.4)
        L.spinner(1.0, 2.6, 1.8, 60)  # across the straight drag, clear of the rope's way
        L.goal = (-1.0, 6.0)
        L.tutorial = [(1.6, -2.0), (-0.4, 1.5), (-0.9, 5.5)]
    else:
        return None
    return L


# ---- the recipes of all other levels ------------------------------------------------------------

def add_gate(L, rng, y, gap_w, side=0):
    """A wall across at height y with a gap; `side` (-1 or 1) keeps the gap on that half."""
    low, high = -INNER_X + gap_w / 2 + 0.8, INNER_X - gap_w / 2 - 0.8
    if side:
        low, high = sorted((side * 1.2, side * high))
    gap_x = rng.uniform(low, high)
    L.wall_span(-INNER_X, gap_x - gap_w / 2, y)
    L.wall_span(gap_x + gap_w / 2, INNER_X, y)
    return gap_x


def add_shelf(L, rng, y, side, length):
    x0 = -INNER_X if side < 0 else INNER_X
    L.wall_span(x0, x0 - side * length, y)
    return x0 - side * length


def add_corridor(L, gap_x, y0, y1, width):
    L.column(gap_x - width / 2 - WALL / 2, y0, y1)
    L.column(gap_x + width / 2 + WALL / 2, y0, y1)


def recipe(n, rng):
    """A level from a mix of ideas, harder with n."""
    L = Level(n)
    t = min(1.0, (n - 8) / 60.0)  # 0 at the first made level, 1 from level 68 on
    ideas = ["shelves", "gates", "post", "spinner", "corridor"]
    if n <= 12:
        kind = ["shelves", "gates", "post", "shelves"][n - 9]
    elif n <= 16:
        kind = ["corridor", "spinner", "gates", "post"][n - 13]
    else:
        kind = rng.choice(ideas)
    L.hand = (rng.uniform(-1.5, 1.5), rng.uniform(-3.2, -2.2))
    rows = [1.8, 3.6, 5.3]
    count = 1 + (rng.random() < 0.3 + 0.6 * t) + (rng.random() < 0.5 * t)
    if n >= 24:  # past the lessons every level has at least two pieces to get around
        count = max(count, 2)
    goal_y = rng.uniform(5.6, 6.4)
    if kind == "shelves":
        side = rng.choice([-1, 1])
        shelves = min(count + 1, 3)
        for i in range(shelves):
            y = [1.4, 3.3, 5.2][i] if shelves == 3 else [1.8, 4.2][i]
            end = add_shelf(L, rng, y, side, rng.uniform(5.6, 6.4))
            if rng.random() < 0.35 + 0.5 * t:  # a hazard lying on the shelf, short of its end
                L.hazard(end + side * rng.uniform(1.0, 2.2), y + rng.choice([-1, 1]) * (WALL / 2 + 0.36), 0.72)
            side = -side
        goal_y = 6.3 if shelves == 3 else goal_y
        L.goal = (side * -rng.uniform(1.6, 3.2), goal_y)
    elif kind == "gates":
        gap = 1.9 - 0.5 * t
        side = rng.choice([-1, 1]) if n > 12 else 0
        for i in range(count):
            gx = add_gate(L, rng, rows[i] if count == 3 else [2.0, 4.2][i], gap, side)
            side = -side  # the next gap on the other half: the hand zigzags and the rope bends
            if rng.random() < 0.3 + 0.5 * t:
                L.hazard(gx + rng.choice([-1, 1]) * rng.uniform(1.4, 2.4), (rows[i] if count == 3 else [2.0, 4.2][i]) + 0.9)
        L.goal = (rng.uniform(-3.2, 3.2), goal_y)
    elif kind == "post":
        L.hazard(rng.uniform(-0.8, 0.8), rng.uniform(2.4, 3.2), 0.72 + 0.3 * t)
        px = rng.choice([-1, 1]) * rng.uniform(1.6, 2.4)
        L.column(px, 1.5, 4.4)
        if count >= 2:
            L.hazard(-px * 1.45, rng.uniform(4.6, 5.2))
        L.goal = (rng.uniform(-0.6, 0.6), goal_y)
    elif kind == "spinner":
        for i in range(min(count, 2)):
            L.spinner(rng.uniform(-1.6, 1.6), [2.9, 5.0][i] if count > 1 else 3.2, 1.8 + 0.8 * t,
                      rng.choice([-1, 1]) * (45 + 60 * t))
        if count >= 2:
            L.wall_span(-INNER_X, rng.uniform(-3.0, -2.2), 1.6)
        L.goal = (rng.uniform(-2.6, 2.6), 6.3)
    else:  # corridor
        width = 1.45 - 0.2 * t
        gx = add_gate(L, rng, 1.8, width + 0.05)
        add_corridor(L, gx, 1.8, 1.8 + rng.uniform(1.8, 3.0), width)
        if rng.random() < 0.5 + 0.4 * t:
            L.hazard(gx + rng.choice([-1, 1]) * 2.2, 4.9)
        L.goal = (gx + rng.uniform(-1.2, 1.2), goal_y)
    if rng.random() < 0.2 + 0.5 * t and not L.hazards:
        L.hazard(rng.choice([-1, 1]) * rng.uniform(2.5, 3.6), rng.uniform(-2.5, -1.0))
    return L.mirrored(rng.random() < 0.5, n >= 20 and rng.random() < 0.35)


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
        return tuple(sorted(items))
    return min(points(sx, sy) for sx in (1, -1) for sy in (1, -1))


def make(n, seeds, taken):
    L = teach(n)
    if L is not None:
        return L
    seed = seeds.get(n, 0)
    for attempt in range(200):
        L = recipe(n, random.Random(n * 7919 + seed * 104729 + attempt))
        if n == 17:  # the game manager zooms this level to a fixed size: keep it within that view
            L = squeeze(L)
        if not problems(L) and signature(L) not in taken:
            return L
    sys.exit(f"level {n}: no layout passed the checks in 200 attempts: " + "; ".join(problems(L)))


def squeeze(L):
    L.border_x = 4.1
    f = 4.1 / INNER_X
    L.hand = (L.hand[0] * f, L.hand[1])
    L.goal = (L.goal[0] * f, L.goal[1])
    L.walls = [(nm, x * f, y, w * f if w > h else w, h, d) for nm, x, y, w, h, d in L.walls]
    L.hazards = [(nm, x * f, y, w, h, d, s) for nm, x, y, w, h, d, s in L.hazards]
    return L


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "scenes", "levels"))
    parser.add_argument("--only", type=int, nargs="*", help="level numbers to write (default: all 100)")
    args = parser.parse_args()
    seeds = load_seeds()
    os.makedirs(args.out, exist_ok=True)
    taken = set()  # every level is made, in order, so that no level repeats an earlier one
    for n in range(1, 101):
        L = make(n, seeds, taken)
        taken.add(signature(L))
        if args.only and n not in args.only:
            continue
        trouble = problems(L)
        if trouble:
            sys.exit(f"level {n}: " + "; ".join(trouble))
        path = os.path.join(args.out, f"level{n:02d}.json")
        with open(path, "w") as f:
            json.dump(level_scene(L), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
