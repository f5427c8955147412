"""The levels after the lessons, chapter by chapter. Every chapter of ten brings one new idea:
its first levels show the idea alone, the later ones combine it with the ideas of the chapters
before, more of them and tighter toward the chapter's end. The last chapter brings them all."""
import math

from .level import HAND_HALF, INNER_X, INNER_Y, Level
from .pieces_goal import GOAL_PIECES, GOAL_ROOM, layers, layers_extras
from .pieces_hazards import HAZARD_PIECES, TALLEST as HAZARD_TALLEST
from .pieces_walls import TALLEST as WALL_TALLEST, WALL_PIECES

PIECES = {**WALL_PIECES, **HAZARD_PIECES}
TALLEST = {**WALL_TALLEST, **HAZARD_TALLEST}

# Chapter number -> (what the chapter brings, the pieces that carry it). Chapter 1 is the lessons
# (levels 1-8) and two levels of walls and gates; chapter 10 brings every idea together.
CHAPTERS = {
    1: ("walls and gates", ["gate", "shelf", "diagonal", "posts"]),
    2: ("moving hazards beside the way", ["spinner gate", "orbit"]),
    3: ("timing: a hazard circles the goal", ["guarded"]),
    4: ("wrap the rope round a post before a hazard", ["wrap post"]),
    5: ("two ways, only one keeps the rope clear", ["two ways"]),
    6: ("the needle: hazards closer than the hand is wide", ["needle", "lined corridor"]),
    7: ("a switchback: the goal's pocket faces away", ["switchback"]),
    8: ("the goal behind layers", ["layers"]),
    9: ("a winding corridor", ["winding corridor"]),
    10: ("everything at once", []),
}
GOAL_IDEAS = {"layers", "switchback", "guarded"}
# The chapters' first levels shown plainly (nothing round the hand's start, the pieces as tight as
# ten levels before), so that they dip
# below the level before; the other first levels already sit below it and keep their layouts.
PLAIN_OPENERS = {81}
# Chapters' last levels that start the hand among posts and hazards before the field does (from
# chapter 3 on), so that the chapter ends on its hardest level and the next one's first level dips
# below it.
FIELD_CLOSERS = {20}
# Chapters' first levels whose goal piece stands above the gap the way comes through rather than
# over the wall beside it: the rope bends once, at the wall's end, on its way in.
GENTLE_OPENERS = {21}
FIELD_BOTTOM = 1.0  # the first piece's band starts this far above the anchor
FIELD_TOP = INNER_Y - 0.1


def chapter_of(n):
    return (n - 1) // 10 + 1


def difficulty_fraction(n):
    """0 at level 9, 1 at level 100: how tight each piece is."""
    return min(1.0, max(0.0, (n - 9) / 91.0))


def choose_plan(n, rng):
    """The ideas a level is built from, and its goal: drawn once per seed, so that retries of the
    layout keep the plan. The chapter's first three levels show its idea alone."""
    chapter, k = chapter_of(n), (n - 1) % 10 + 1
    earlier = [p for c in range(1, chapter) for p in CHAPTERS[c][1]]
    if chapter == 10:
        # The way winds, hazards ask for care on it, and the goal is guarded or turned away.
        new = ["winding corridor"]
        hazards = ["wrap post", "two ways", "spinner gate", "orbit"]
        rng.shuffle(hazards)
        # The last levels pass a hazard closer than the hand is wide: a needle is always on the way.
        chosen = new + [rng.choice(["needle", "lined corridor"])] + hazards[:(k >= 6)]
        if k >= 4:
            chosen.append(rng.choice(["guarded", "switchback", "free"]))
        if k == 1:
            # The step up from the chapter before: the winding corridor alone, a turn longer, its
            # hazards kinking the way; the needle, the start field and the rest come from the second.
            return {"ideas": new, "new": new, "turns": 3, "start": False}
        return {"ideas": [p for p in chosen if p != "free"], "new": chosen[:2], "turns": 2, "start": True}
    new = [rng.choice(CHAPTERS[chapter][1])]
    # One earlier idea beside the new one in the early chapters, two toward the end of later
    # ones; the winding corridor is long, so it takes one at most.
    companions = 0 if k <= 2 else 1 if k <= 6 or chapter <= 3 or chapter == 9 else 2
    # The rings fill the field, so they come back only in the last chapter.
    pool = [p for p in earlier if p not in new and (p != "layers" or chapter == 10)]
    rng.shuffle(pool)
    chosen = new + pool[:companions]
    if chapter == 9:  # the last levels pass a hazard closer than the hand is wide
        chosen = new + [rng.choice(["needle", "lined corridor"])] + pool[:companions - (k > 2)]
    goals = [p for p in chosen if p in GOAL_IDEAS]
    if len(goals) > 1:  # one goal piece: the chapter's own, else the first drawn
        keep = new[0] if new and new[0] in GOAL_IDEAS else goals[0]
        chosen = [p for p in chosen if p not in GOAL_IDEAS or p == keep]
    start = chapter >= 3 and rng.random() < 0.35 + 0.1 * chapter or n in FIELD_CLOSERS
    # A chapter's first level shows its idea plainly, a dip below the level before: nothing round
    # the hand's start. The draw above stays, so that the rest of the level comes out as before.
    plain = n in PLAIN_OPENERS
    return {"ideas": chosen, "new": new, "turns": 2, "start": start and not plain, "plain": plain,
            "gentle": n in GENTLE_OPENERS}


def plan_rows(plan, rng):
    """The pieces to stack, in an order that fits under the goal: tallest dropped first."""
    goal = next((p for p in plan["ideas"] if p in GOAL_IDEAS), "free")
    rows = [p for p in plan["ideas"] if p not in GOAL_IDEAS]
    if goal == "layers":
        return goal, rows  # the rings fill the field; earlier ideas decorate them
    rows = rows[:]
    rng.shuffle(rows)
    room = FIELD_TOP - FIELD_BOTTOM - GOAL_ROOM[goal]

    def tallest(p):
        return (plan["turns"] - 1) * 1.9 + 2.15 if p == "winding corridor" else TALLEST[p]

    # Too tall for the field: the tallest of the earlier ideas goes first, the new one stays.
    while sum(tallest(p) for p in rows) > room + 0.6:
        older = [i for i, p in enumerate(rows) if p not in plan["new"]]
        if not older:
            break
        rows.pop(max(older, key=lambda i: tallest(rows[i])))
    if sum(tallest(p) for p in rows) > room + 0.6 and goal != "free":
        goal = "free"  # still too tall: the goal stands in the open above the pieces
    if not rows:  # a goal piece alone would stand in the open: a wall across the way first
        rows = [rng.choice(["gate", "shelf"])]
    return goal, rows


def start_field(L, rng, t):
    """The field below the anchor, around the hand's start: posts and hazards the hand must get
    round on its way up, so a level fills the screen."""
    count = 2 + (rng.random() < t) + (rng.random() < t)
    hx, hy = L.hand
    placed = 0
    for _ in range(60):
        if placed == count:
            break
        x, y = rng.uniform(-INNER_X + 0.7, INNER_X - 0.7), rng.uniform(-INNER_Y + 0.8, -1.2)
        if math.hypot(x - hx, y - hy) < 1.6 or math.hypot(x, y) < 1.8:
            continue
        # off the rope's start (anchor to hand) and off the hand's way straight up
        u = max(0.0, min(1.0, (x * hx + y * hy) / (hx * hx + hy * hy)))
        if math.hypot(x - u * hx, y - u * hy) < 1.0 or (abs(x - hx) < 1.3 and y > hy):
            continue
        if rng.random() < 0.4 + 0.3 * t:
            L.hazard(x, y, 0.55)
            L.loose.add("hazard " + L.hazards[-1][0])
        else:
            L.wall(x, y, rng.uniform(0.5, 1.6), 0.5, rng.choice([0, 0, 45, -30, 30]))
            L.loose.add("wall " + L.walls[-1][0])
        placed += 1
    L.pieces.append("start field")


def recipe(n, rng, plan):
    """A level built after `plan`: its pieces stacked from the anchor up, the goal above them,
    mirrored at random (and from chapter 3 on sometimes turned upside down)."""
    # Shown plainly, the idea keeps the chapter before's tightness.
    t = difficulty_fraction(n - 10 if plan.get("plain") else n)
    L = Level(n)
    low = -3.4 - 1.2 * t if plan["start"] else -3.2
    L.hand = (rng.uniform(-1.8, 1.8), rng.uniform(low, -2.2))
    goal, rows = plan_rows(plan, rng)
    side = rng.choice([-1, 1])
    if goal == "layers":
        door = layers(L, rng, t, FIELD_BOTTOM, side)
        layers_extras(L, rng, t, door, rows)
    else:
        y = FIELD_BOTTOM
        for name in rows:
            if name == "winding corridor":
                side, y = PIECES[name](L, rng, t, y, side, plan["turns"])
            else:
                side, y = PIECES[name](L, rng, t, y, side)
            side = -side  # the next piece opens on the other side: the way zigzags
        # A goal piece sits on the side away from the way in (the rope wraps the last wall), shown
        # gently above the way in.
        GOAL_PIECES[goal](L, rng, t, y, side if plan.get("gentle") else -side)
    if plan["start"]:
        start_field(L, rng, t)
    elif rng.random() < 0.15 + 0.45 * t and len(L.hazards) < 3 and not plan.get("plain"):  # by the hand
        L.hazard(rng.choice([-1, 1]) * rng.uniform(2.6, 3.6), rng.uniform(-3.5, -1.0), 0.6)
        L.loose.add("hazard " + L.hazards[-1][0])
    return L.mirrored(rng.random() < 0.5, chapter_of(n) >= 3 and rng.random() < 0.35)


def chapter_ideas():
    """(first level, last level, idea) of every chapter, for the README."""
    return [(10 * c - 9, 10 * c, CHAPTERS[c][0]) for c in sorted(CHAPTERS)]
