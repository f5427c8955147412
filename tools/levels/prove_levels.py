#!/usr/bin/env python3
"""Writes the levels and proves each one winnable with grabline-solve; a level the solver cannot
win gets a new seed (kept in tools/levels/seeds.json) and is written and tried again.

    python3 tools/levels/prove_levels.py --solver build/rel/grabline-solve [--rounds 6] [N ...]
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = os.path.join(ROOT, "content", "scenes", "levels")
SEEDS = os.path.join(HERE, "seeds.json")


def level_path(n):
    return os.path.join(LEVELS, f"level{n:02d}.json")


def read(path):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read()


def solve(solver, numbers):
    """The level numbers among `numbers` that the solver could not win."""
    if not numbers:
        return []
    files = [level_path(n) for n in numbers]
    run = subprocess.run([solver, *files], capture_output=True, text=True)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    return [n for n in numbers if f"level{n:02d}: won" not in run.stdout]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--solver", required=True, help="the grabline-solve program")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("levels", type=int, nargs="*", help="level numbers (default: all 100)")
    args = parser.parse_args()
    numbers = args.levels or list(range(1, 101))
    seeds = {}
    if os.path.exists(SEEDS):
        with open(SEEDS) as f:
            seeds = {int(k): v for k, v in json.load(f).items()}
    pending = numbers
    for round_number in range(args.rounds + 1):
        # A new seed can change which later layouts count as repeats, so every level is written
        # again and every level whose file changed is solved again too.
        before = {n: read(level_path(n)) for n in range(1, 101)}
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)
        changed = [n for n in range(1, 101) if read(level_path(n)) != before[n]]
        pending = solve(args.solver, sorted(set(pending) | set(changed)))
        if not pending or round_number == args.rounds:
            break
        for n in pending:
            seeds[n] = seeds.get(n, 0) + 1
        with open(SEEDS, "w") as f:
            json.dump({str(k): v for k, v in sorted(seeds.items())}, f, indent=1)
            f.write("\n")
        print(f"round {round_number + 1}: new seeds for levels {pending}", flush=True)
    if pending:
        sys.exit(f"still unsolved: {pending}")


if __name__ == "__main__":
    main()
