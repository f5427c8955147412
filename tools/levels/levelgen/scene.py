"""The scene file of a level: the shared level prefab with the level's own border, walls,
hazards, goal, tutorial line and hint route."""
import json
import math
import os

from .level import ROOT, WALL, INNER_Y, prefab_object

SOLUTIONS = os.path.join(ROOT, "content", "levels", "solutions")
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



def sprite(path, order):
    return {"type": "SpriteRenderer", "spritePath": path, "sortingOrder": order}


def wall_object(name, x, y, w, h, d):
    return {"name": name, "layer": "Walls",
            "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                          "scale": [round(w, 3), round(h, 3), 1]},
            "components": [sprite("Level/wall", 1), {"type": "BoxCollider"}]}


# A warning ring under a hazard, so it reads on the dark skies and on the light one alike (a
# spinner's striped blade reads by itself).
HALO = {"name": "Halo", "transform": {"scale": [1.6, 1.6, 1]},
        "components": [{"type": "SpriteRenderer", "spritePath": "Level/hazard_halo", "sortingOrder": 0}]}


# The dashed ring a circling hazard travels (its picture's ring: 0.96 world units at scale 1),
# so a player sees where the hazard will be and can time the way past it.
ORBIT_PATH_RADIUS = 0.96


def orbit_path(radius):
    s = round(radius / ORBIT_PATH_RADIUS, 3)
    return {"name": "Path", "transform": {"scale": [s, s, 1]},
            "components": [{"type": "SpriteRenderer", "spritePath": "Level/orbit_path", "sortingOrder": 0}]}


def hazard_object(name, art, x, y, w, h, d, components=(), box=(0.9, 0.9), halo=True):
    """A hazard w x h in the world; `box` is its collider at scale 1, fitted to its picture (the
    square hazards' 100x100 pictures, the spinning bar's 2 x 0.48 one), so the scale stays near
    uniform and the picture is not squashed."""
    return {"name": name, "tag": "Finish", "layer": "Hazards",
            "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(d, 2),
                          "scale": [round(w / box[0], 3), round(h / box[1], 3), 1]},
            "components": [sprite(art, 2), {"type": "BoxCollider", "size": [box[0], box[1], 1]}, *components],
            **({"children": [HALO]} if halo else {})}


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
                                         [{"type": "RotateBody", "Speed": 1, "Z": spin}], box=(2.0, 0.3),
                                         halo=False))
        else:
            objects.append(hazard_object(hn, "Level/" + level.hazard_sprite, x, y, w, h, d))
    for on, x, y, radius, size, start, spin in level.orbits:
        # The hazard is a child of a turning pivot, so it travels on a circle around it.
        objects.append({"name": on,
                        "transform": {"position": [round(x, 3), round(y, 3)], "rotation": round(start, 2)},
                        "components": [{"type": "RotateBody", "Speed": 1, "Z": spin}],
                        "children": [orbit_path(radius),
                                     hazard_object("Hazard", "Level/hazard_saw", radius, 0, size, size, 0)]})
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

