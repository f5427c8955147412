#!/usr/bin/env python3
"""Writes the levels and proves each one with grabline-solve: it must be won, and from level 9 on
its difficulty score must lie in the band its number asks for, must not jump more than the jump
rule allows over the level before, and (from level 12 on) the rope must bend at least once when
the hand grabs the goal. The curve's rules (content/levels/curve.json) add: from level 4 on the
straight drag from the hand to the goal must not win, and each of the last levels must need at
least three bends and pass a hazard closer than the hand's width. A level that fails gets a new
seed (kept in tools/levels/seeds.json) and is written and tried again. The solver's measures of
the final set are kept in content/levels/measures.json, from which levels_report.py writes the
difficulty table and plot.

    python3 tools/levels/prove_levels.py --solver build/release/grabline-solve [--rounds 20] [N ...]
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402
from make_levels import HAND_HALF  # noqa: E402  the hand's size, as the prefab sets it

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = os.path.join(ROOT, "content", "scenes", "levels")
SEEDS = os.path.join(HERE, "seeds.json")

CURVE = os.path.join(ROOT, "content", "levels", "curve.json")
MEASURES = os.path.join(ROOT, "content", "levels", "measures.json")

with open(CURVE) as f:
    RULES = json.load(f)
# The jump rule: a level's score may rise at most this much over the level before.
MAX_RISE = RULES["maxRise"]
# Half the width of a level's band around its target score.
BAND = RULES["band"]
# A level the solver needs more drags than this to win is fiddly rather than hard.
MAX_TRIES = RULES["maxTries"]


def target(n):
    """The difficulty score level n aims at: 3 at level 9, rising gently to 9.5 at level 99."""
    return 3.0 + 6.5 * ((n - 9) / 90.0) ** 0.9


def band(n):
    """The scores level n may have; None for the lessons (levels 1-8) and the finale."""
    if n < 9 or n >= 100:
        return None
    return target(n) - BAND, target(n) + BAND


def level_path(n):
    return os.path.join(LEVELS, f"level{n:02d}.json")


def read(path):
    """The level's layout as text, without the hint route (written from the solutions, so it
    follows a layout rather than changing it)."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        scene = json.load(f)
    scene["objects"][0].get("overrides", {}).pop("Gameplay/HintRoute", None)
    return json.dumps(scene, sort_keys=True)


def solve(solver, numbers, known):
    """Solves `numbers` (in parallel, in the solver); fills `known` with each won level's measures."""
    if not numbers:
        return
    run = subprocess.run([solver, "--json", *[level_path(n) for n in numbers]], capture_output=True, text=True)
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError:
        sys.exit("the solver failed: " + (run.stderr.strip().splitlines() or ["no output"])[-1])
    # A level that does not load points at the program or the prefab, not at its seed: stop
    # before every level is reseeded for it.
    broken = [r for r in report["levels"] if not r["solved"] and "no winning drag" not in r.get("error", "")]
    if broken:
        sys.exit("the solver failed: " + broken[0].get("error", broken[0]["level"]))
    for n in numbers:
        known.pop(n, None)
    for r in report["levels"]:
        if r["solved"]:
            known[int(r["level"][5:])] = r
    print(f"solved {len(numbers)} levels in {report['seconds']:.1f} s with {report['jobs']} workers", flush=True)


def faults(n, known, copies=None):
    """Why level n does not fit yet (empty when it does)."""
    if n not in known:
        return ["unsolved"]
    if copies and n in copies:
        return [f"a near-copy of level {copies[n]}"]
    r = known[n]
    score = r["difficulty"]
    found = []
    limits = band(n)
    if limits and not limits[0] <= score <= limits[1]:
        found.append(f"score {score:.1f} outside {limits[0]:.1f}-{limits[1]:.1f}")
    if n >= 12 and r["bendsAtGrab"] < 1:
        found.append("no bend at the grab")
    if n >= 9 and r["tries"] > MAX_TRIES:
        found.append(f"{r['tries']} tries")
    if n >= 9 and n - 1 in known and score > known[n - 1]["difficulty"] + MAX_RISE:
        found.append(f"score {score:.1f} jumps over {known[n - 1]['difficulty']:.1f}")
    if n >= RULES["noStraightFrom"] and r["straightWins"]:
        found.append("the straight drag wins")
    if n >= RULES["lastLevelsFrom"]:
        if r["mostBends"] < RULES["lastLevelsBends"]:
            found.append(f"{r['mostBends']} bends, fewer than {RULES['lastLevelsBends']}")
        clearance = r["hazardClearance"]
        if clearance is None or clearance >= 2 * HAND_HALF:
            found.append("no hazard passed closer than the hand's width")
    return found


def keep_measures(known):
    with open(MEASURES, "w") as f:
        json.dump({"levels": [known[n] for n in sorted(known)]}, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--solver", required=True, help="the grabline-solve program")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("levels", type=int, nargs="*", help="level numbers to fit (default: all 100)")
    args = parser.parse_args()
    numbers = args.levels or list(range(1, 101))
    seeds = {}
    if os.path.exists(SEEDS):
        with open(SEEDS) as f:
            seeds = {int(k): v for k, v in json.load(f).items()}
    known = {}
    pending = set(numbers)
    for round_number in range(args.rounds + 1):
        # A new seed can change which later layouts count as repeats, so every level is written
        # again and every level whose file changed is solved again too.
        before = {n: read(level_path(n)) for n in range(1, 101)}
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)
        changed = {n for n in range(1, 101) if read(level_path(n)) != before[n]}
        solve(args.solver, sorted(pending | changed | ({n + 1 for n in changed} & set(numbers))), known)
        copies = make_levels.near_copies(make_levels.build_all(make_levels.load_seeds()))
        misfits = {n: faults(n, known, copies) for n in numbers}
        misfits = {n: why for n, why in misfits.items() if why}
        if not misfits:
            print(f"round {round_number + 1}: every level fits", flush=True)
            break
        # The lessons and the finale are made by hand: nothing to reseed, they are only reported.
        fixable = {n for n in misfits if 9 <= n < 100}
        if 100 in misfits and 99 in known and misfits[100] != ["unsolved"]:
            fixable.add(99)  # the finale jumps over level 99: a harder 99 leads up to it
        fixable = sorted(fixable)
        for n, why in sorted(misfits.items()):
            print(f"round {round_number + 1}: level{n:02d}: {'; '.join(why)}", flush=True)
        if not fixable or round_number == args.rounds:
            break
        for n in fixable:
            seeds[n] = seeds.get(n, 0) + 1
        with open(SEEDS, "w") as f:
            json.dump({str(k): v for k, v in sorted(seeds.items())}, f, indent=1)
            f.write("\n")
        pending = set(fixable)
    else:
        misfits = {}
    keep_measures(known)
    # The hint routes come from the solutions just stored.
    subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)
    if any(why == ["unsolved"] or "unsolved" in why for why in misfits.values()):
        sys.exit("still unsolved: " + ", ".join(f"level{n:02d}" for n, why in misfits.items() if "unsolved" in why))
    if misfits:
        sys.exit("still outside the curve: " + ", ".join(f"level{n:02d}" for n in sorted(misfits)))


if __name__ == "__main__":
    main()
