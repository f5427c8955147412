#!/usr/bin/env python3
"""Writes the game's 100 levels, content/scenes/levels/level01.json .. level100.json.

Every level is the shared level prefab (camera, background, rope and hand, level handler,
interface) plus its own border, walls, hazards, goal and, on the first levels, a tutorial line. The
anchor is the world origin. Levels 1-8 teach one idea each; from level 9 on every chapter of ten
brings one new idea (levelgen/chapters.py) and combines it with those before. 30-99 are the
endless pool (each stands on its own); 100 closes the last chapter. Every level is drawn from its own
seeded random stream, so a level only changes when its own recipe or seed changes
(tools/levels/seeds.json holds the seeds that prove_levels.py chose to fit the difficulty curve;
tools/levels/guard_phases.json the turn it chose for the start of a hazard circling the goal, so
that a hand going straight for the goal meets it and one that waits for its moment wins).

    python3 tools/levels/make_levels.py [--out DIR] [--only N ...] [--pieces] [--dry-run]
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levelgen.chapters import choose_plan, recipe  # noqa: E402
from levelgen.checks import problems  # noqa: E402
from levelgen.lessons import teach  # noqa: E402
from levelgen.level import HAND_HALF, ROOT, squeeze  # noqa: E402,F401  (HAND_HALF: read by the prover)
from levelgen.scene import level_scene  # noqa: E402
from levelgen.similarity import NEAR_COPY, near_copies, occupancy, signature  # noqa: E402,F401


def load_seeds():
    path = os.path.join(HERE, "seeds.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        try:
            return {int(k): int(v) for k, v in json.load(f).items()}
        except (ValueError, AttributeError) as e:
            sys.exit(f"{path}: every entry must map a level number to a seed number ({e})")


def load_guard_phases():
    path = os.path.join(HERE, "guard_phases.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        try:
            return {int(k): int(v) for k, v in json.load(f).items()}
        except (ValueError, AttributeError, TypeError) as e:
            sys.exit(f"{path}: every entry must map a level number to whole degrees ({e})")


def turn_guard(L, degrees):
    """Turns where the hazard circling the goal starts by `degrees` (its ring, and so every check
    that needs no play, stays as it was)."""
    if degrees:
        L.orbits = [(name, x, y, r, size, (start + degrees) % 360 if math.dist((x, y), L.goal) < 0.01 else start, s)
                    for name, x, y, r, size, start, s in L.orbits]
    return L


def make(n, seeds, taken, phases=None):
    """Level n from its seed; `phases` ({n: degrees}, default guard_phases.json) turns the start of
    the hazard that circles its goal."""
    L = teach(n)
    if L is not None:
        return L
    phase = (load_guard_phases() if phases is None else phases).get(n, 0.0)
    L = make_layout(n, seeds, taken)
    return turn_guard(L, phase)


def make_layout(n, seeds, taken):
    seed = seeds.get(n, 0)
    trouble, plan = [], None
    # A plan that no layout fits gives way to the next one drawn for the same seed.
    for redraw in range(8):
        plan = choose_plan(n, random.Random(n * 7919 + seed * 104729 + redraw * 15485863))
        for attempt in range(200):
            L = recipe(n, random.Random(n * 7919 + seed * 104729 + redraw * 15485863 + attempt + 1), plan)
            if n == 17:  # the game manager zooms this level to a fixed size: keep it in that view
                L = squeeze(L)
            trouble = problems(L)
            if not trouble and signature(L) not in taken:
                return L
    # Last, the chapter's new idea alone: it fits the field by itself.
    plan = dict(plan, ideas=plan["new"][:1], new=plan["new"][:1])
    for attempt in range(400):
        L = recipe(n, random.Random(n * 7919 + seed * 104729 + attempt + 7), plan)
        if n == 17:
            L = squeeze(L)
        trouble = problems(L)
        if not trouble and signature(L) not in taken:
            return L
    sys.exit(f"level {n} ({', '.join(plan['ideas'])}): no layout passed the checks: " + "; ".join(trouble))


def build_all(seeds=None, phases=None):
    """All 100 levels, made in order (no level repeats an earlier one)."""
    seeds = load_seeds() if seeds is None else seeds
    phases = load_guard_phases() if phases is None else phases
    taken, levels = set(), []
    for n in range(1, 101):
        L = make(n, seeds, taken, phases)
        taken.add(signature(L))
        levels.append(L)
    return levels


def write_levels(levels, out, only=None, show_pieces=False):
    """Writes the levels' scene files into `out` (those in `only`, when given)."""
    os.makedirs(out, exist_ok=True)
    for L in levels:
        n = L.number
        if only and n not in only:
            continue
        trouble = problems(L)
        if trouble:
            sys.exit(f"level {n}: " + "; ".join(trouble))
        if show_pieces:
            print(f"level{n:02d}: {', '.join(L.pieces) or 'lesson'}")
        with open(os.path.join(out, f"level{n:02d}.json"), "w") as f:
            json.dump(level_scene(L), f, indent=1, ensure_ascii=False)
            f.write("\n")


def layout_text(scene):
    """A level's scene as text, without the hint route (written from the solutions, so it follows
    a layout rather than changing it)."""
    scene = json.loads(json.dumps(scene))
    scene["objects"][0].get("overrides", {}).pop("Gameplay/HintRoute", None)
    return json.dumps(scene, sort_keys=True)


def changed_levels(levels, out):
    """The numbers of the levels whose layout differs from the file in `out` (or has none)."""
    changed = []
    for L in levels:
        path = os.path.join(out, f"level{L.number:02d}.json")
        try:
            with open(path) as f:
                before = layout_text(json.load(f))
        except (OSError, ValueError):
            before = None
        if before != layout_text(level_scene(L)):
            changed.append(L.number)
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "scenes", "levels"))
    parser.add_argument("--only", type=int, nargs="*", help="level numbers to write (default: all 100)")
    parser.add_argument("--pieces", action="store_true", help="print the pieces of every level")
    parser.add_argument("--dry-run", action="store_true",
                        help="write nothing; list the levels whose layout would change")
    args = parser.parse_args()
    levels = build_all(load_seeds())
    if args.dry_run:
        changed = changed_levels(levels, args.out)
        print(f"{len(changed)} levels would change" + (": " + " ".join(map(str, changed)) if changed else ""))
        return
    write_levels(levels, args.out, args.only, args.pieces)


if __name__ == "__main__":
    main()
