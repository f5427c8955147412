"""A level as the generator builds it: the hand's start, the goal, walls, hazards and orbiting
hazards, in world units around the anchor (the world origin)."""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

INNER_X = 4.6  # the border walls' inner faces
INNER_Y = 7.2
WALL = 0.4  # thickness of inner walls
GOALS = ["goal", "goal_coin", "goal_gem", "goal_key", "goal_star"]
HAZARDS = ["hazard", "hazard_spikes", "hazard_mine", "hazard_saw", "hazard_shock"]
BACKGROUNDS = ["Level/bg_night", "Level/bg_dusk", "Level/bg_mint"]
PREFAB = os.path.join(ROOT, "content", "prefabs", "level.json")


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


def background_of(number):
    """Chapters of ten levels cycle through the backgrounds; level 100 has the night sky."""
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
        self.loose = set()  # walls and hazards placed on their own, not as part of a piece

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
