#!/usr/bin/env python3
"""Writes the levels and proves each one with grabline-solve: it must be won, and from level 9 on
its difficulty score must lie in the band its number asks for, must not jump more than the jump
rule allows over the level before, and (from level 12 on) the rope must bend at least once when
the hand grabs the goal. A level that fails gets a new seed (kept in tools/levels/seeds.json) and
is written and tried again.

    python3 tools/levels/prove_levels.py --solver build/rel/grabline-solve [--rounds 20] [N ...]
"""
import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = os.path.join(ROOT, "content", "scenes", "levels")
SEEDS = os.path.join(HERE, "seeds.json")

# The jump rule: a level's score may rise at most this much over the level before.
MAX_RISE = 2.5
# Half the width of a level's band around its target score.
BAND = 1.2
# A level the solver needs more drags than this to win is fiddly rather than hard.
MAX_TRIES = 25

RESULT = re.compile(r"^(level\d+): won after \d+ frames; .*?, (\d+) bends at the grab .*?; (\d+) tries, "
                    r"[\d.]+ s; difficulty ([\d.]+)$")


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
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read()


def solve(solver, numbers, known):
    """Solves `numbers`; fills `known` with each won level's (bends, tries, score)."""
    if not numbers:
        return
    run = subprocess.run([solver, *[level_path(n) for n in numbers]], capture_output=True, text=True)
    sys.stderr.write(run.stderr)
    # A level that does not load points at the program or the prefab, not at its seed: stop
    # before every level is reseeded for it.
    broken = [line for line in run.stderr.splitlines() if "no winning drag" not in line]
    if broken:
        sys.exit("the solver failed: " + broken[0])
    for n in numbers:
        known.pop(n, None)
    for line in run.stdout.splitlines():
        m = RESULT.match(line.strip())
        if m:
            known[int(m.group(1)[5:])] = (int(m.group(2)), int(m.group(3)), float(m.group(4)))


def faults(n, known):
    """Why level n does not fit yet (empty when it does)."""
    if n not in known:
        return ["unsolved"]
    bends, tries, score = known[n]
    found = []
    limits = band(n)
    if limits and not limits[0] <= score <= limits[1]:
        found.append(f"score {score:.1f} outside {limits[0]:.1f}-{limits[1]:.1f}")
    if n >= 12 and bends < 1:
        found.append("no bend at the grab")
    if n >= 9 and tries > MAX_TRIES:
        found.append(f"{tries} tries")
    if n >= 9 and n - 1 in known and score > known[n - 1][2] + MAX_RISE:
        found.append(f"score {score:.1f} jumps over {known[n - 1][2]:.1f}")
    return found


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
        misfits = {n: faults(n, known) for n in numbers}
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
    if any(why == ["unsolved"] or "unsolved" in why for why in misfits.values()):
        sys.exit("still unsolved: " + ", ".join(f"level{n:02d}" for n, why in misfits.items() if "unsolved" in why))
    if misfits:
        sys.exit("still outside the curve: " + ", ".join(f"level{n:02d}" for n in sorted(misfits)))


if __name__ == "__main__":
    main()
