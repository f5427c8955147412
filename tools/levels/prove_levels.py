#!/usr/bin/env python3
"""Writes the levels and proves each one with grabline-solve: it must be won, and from level 9 on
its difficulty score must lie in the band its number asks for (a rising line with a dip where a
chapter brings a new idea), must not jump more than the jump rule allows over the level before
nor stand as a peak above both neighbours, and (from level 12 on) the rope must bend at least once when
the hand grabs the goal. The curve's rules (content/levels/curve.json) add: from level 4 on the
straight drag from the hand to the goal must not win, and each of the last levels must need at
least three bends and pass a hazard closer than the hand's width, and the guarded goals of the
timing chapter (from its third level) must make the hand wait for the hazard circling them. A level
that fails only that gets a new start for its circling hazard (kept in
tools/levels/guard_phases.json); any other misfit gets a new seed (kept in tools/levels/seeds.json)
and is written and tried again. The solver's measures of
the final set are kept in content/levels/measures.json, from which levels_report.py writes the
difficulty table and plot.

    python3 tools/levels/prove_levels.py --solver build/release/grabline-solve [--rounds 60] [--jobs N] [N ...]

Named levels are fitted between the others, which keep their layouts and stored measures.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels
from levelgen.similarity import resemblance  # noqa: E402
from make_levels import HAND_HALF  # noqa: E402  the hand's size, as the prefab sets it

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = os.path.join(ROOT, "content", "scenes", "levels")
SEEDS = os.path.join(HERE, "seeds.json")
PHASES = os.path.join(HERE, "guard_phases.json")
# The turns tried for the start of a hazard that circles the goal, degrees.
PHASE_STEP = 15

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


# The peak rule: a level may stand at most this much above both of its neighbours.
MAX_PEAK = RULES["maxPeak"]


def trend(n):
    """The line the scores follow: from `start` at level `from` to `end` at level 99."""
    line = RULES["target"]
    return line["start"] + (line["end"] - line["start"]) * ((n - line["from"]) / (99.0 - line["from"])) ** line["power"]


def target(n):
    """The difficulty score level n aims at: the trend, less a dip on the first levels of chapters
    2-9, which show a new idea alone (chapterDips: how far the first, second, ... sit below)."""
    dips = RULES["chapterDips"]
    k = (n - 1) % 10
    # The last chapter brings no idea of its own (it puts them all together): no dip there.
    return trend(n) - (dips[k] if 10 < n <= 90 and k < len(dips) else 0.0)


def band(n):
    """The scores level n may have; None for the lessons (levels 1-8)."""
    if n < 9:
        return None
    return target(n) - BAND, target(n) + BAND


def chapter_start(n):
    """Whether level n opens a chapter that brings a new idea (chapters 2-9)."""
    return 10 < n <= 90 and n % 10 == 1


def dip_limits(n, before):
    """The scores a chapter's first level may have given the score of the level before: it shows
    its idea alone, so it sits a small dip below (`chapterStartDip`: the least and the most)."""
    least, most = RULES["chapterStartDip"]
    return before - most, before - least


def aim(n, known):
    """The score a new seed for level n is ranked by: its target, or for a chapter's first level
    the middle of its dip below the level before."""
    if chapter_start(n) and n - 1 in known:
        return sum(dip_limits(n, known[n - 1]["difficulty"])) / 2
    return target(n)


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


def solve(solver, numbers, known, jobs):
    """Solves `numbers` (in parallel, in the solver); fills `known` with each won level's measures."""
    if not numbers:
        return
    run = subprocess.run([solver, "--json", "--jobs", str(jobs), *[level_path(n) for n in numbers]],
                         capture_output=True, text=True)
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
    if chapter_start(n) and n - 1 in known:
        low, high = dip_limits(n, known[n - 1]["difficulty"])
        if not low <= score <= high:
            found.append(f"score {score:.1f} does not dip to {low:.1f}-{high:.1f} below level{n - 1:02d}")
    if n >= 12 and r["bendsAtGrab"] < 1:
        found.append("no bend at the grab")
    if n >= 9 and r["tries"] > MAX_TRIES:
        found.append(f"{r['tries']} tries")
    if n >= 9 and n - 1 in known and score > known[n - 1]["difficulty"] + MAX_RISE:
        found.append(f"score {score:.1f} jumps over {known[n - 1]['difficulty']:.1f}")
    if 9 <= n < 100 and n - 1 in known and n + 1 in known and \
            score > max(known[n - 1]["difficulty"], known[n + 1]["difficulty"]) + MAX_PEAK:
        found.append(f"score {score:.1f} is a peak over both neighbours")
    if n >= RULES["noStraightFrom"] and r["straightWins"]:
        found.append("the straight drag wins")
    first, last = RULES["timedGuards"]
    if first <= n <= last and not (r.get("waitFrames") or 0) > 0:
        found.append(NO_WAIT)
    if n >= RULES["lastLevelsFrom"]:
        if r["mostBends"] < RULES["lastLevelsBends"]:
            found.append(f"{r['mostBends']} bends, fewer than {RULES['lastLevelsBends']}")
        clearance = r["hazardClearance"]
        if clearance is None or clearance >= 2 * HAND_HALF:
            found.append("no hazard passed closer than the hand's width")
    return found


# The fault of a timing level whose guard lets a hand straight in (a new start for it may do).
NO_WAIT = "the hand need not wait for the guard"


def faults_around(n, known, copies, fixed):
    """Why level n does not fit, with what it does to the neighbours that keep their layout
    (`fixed`: their jump or peak now comes from n) and to a kept later level it now resembles."""
    found = faults(n, known, copies)
    # The level before can only stand as a peak over n; the level after can also jump over it or,
    # opening a chapter, fail to dip below it.
    for m, kinds in ((n - 1, ("peak",)), (n + 1, ("peak", "jumps", "dip"))):
        if m in fixed and m in known:
            found += [f"level{m:02d}: {why}" for why in faults(m, known) if any(k in why for k in kinds)]
    for later, earlier in (copies or {}).items():
        if earlier == n and later in fixed:
            found.append(f"level{later:02d} is now a near-copy of it")
    return found


def signatures_before(levels):
    """For each level's number, the layout signatures of the levels before it (a new layout may
    copy none of them)."""
    before, taken = {}, set()
    for L in levels:
        before[L.number] = set(taken)
        taken.add(make_levels.signature(L))
    return before


def choose_seeds(solver, fixable, seeds, known, levels, jobs, tries, fixed=frozenset()):
    """Tries `tries` new seeds for every misfit level at once (written to a scratch folder and
    solved in one run) and keeps, for each, the seed whose layout fits best: the fewest faults
    against its neighbours as they stand, then the score nearest its target."""
    scratch = tempfile.mkdtemp(prefix="grabline-seeds-")
    try:
        taken_before = signatures_before(levels)
        files, made = [], {}
        for n in fixable:
            base = seeds.get(n, 0)
            for j in range(1, tries + 1):
                L = make_levels.make(n, {**seeds, n: base + j}, taken_before[n])
                name = f"level{n:02d}s{base + j}"
                with open(os.path.join(scratch, name + ".json"), "w") as f:
                    json.dump(make_levels.level_scene(L), f)
                files.append(os.path.join(scratch, name + ".json"))
                # A layout that copies another level would only be refused next round: rank it so now.
                # (measured as the near-copy check measures it: the later level against the earlier)
                cells = make_levels.occupancy(L)
                copied = any((resemblance(L, make_levels.occupancy(M)) if M.number < n else resemblance(M, cells))
                             >= make_levels.NEAR_COPY for M in levels if M.number != n)
                made[name] = (n, base + j, copied)
        run = subprocess.run([solver, "--json", "--jobs", str(jobs), "--out", os.path.join(scratch, "solutions"),
                              *files], capture_output=True, text=True)
        try:
            report = json.loads(run.stdout)
        except json.JSONDecodeError:
            sys.exit("the solver failed: " + (run.stderr.strip().splitlines() or ["no output"])[-1])
        best = {}
        for r in report["levels"]:
            n, seed, copied = made[r["level"]]
            trial = dict(known)
            if r["solved"]:
                trial[n] = r
            else:
                trial.pop(n, None)
            why = faults_around(n, trial, None, fixed) + ["a near-copy"] * copied
            # An unsolved layout is the worst of all; then the fewest faults, then the nearest score.
            rank = (not r["solved"], len(why), abs(r["difficulty"] - aim(n, trial)) if r["solved"] else 99.0, seed)
            if n not in best or rank < best[n][0]:
                best[n] = (rank, seed)
        for n in fixable:
            seeds[n] = best[n][1] if n in best else seeds.get(n, 0) + tries
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def choose_phases(solver, numbers, phases, seeds, known, levels, jobs, fixed=frozenset()):
    """Tries every turn of the start of the hazard circling the goal of each level in `numbers` (the
    layout stays) and keeps the turn whose level fits best: the fewest faults, then the score nearest
    its target, then a wait nearest a second. Returns {n: (turns that need a wait, turns tried)} (how often a hand that goes
    straight in, at a moment not chosen, meets the guard) and the levels that no turn fits."""
    scratch = tempfile.mkdtemp(prefix="grabline-phases-")
    try:
        taken_before = signatures_before(levels)
        files, made = [], {}
        for n in numbers:
            for turn in range(0, 360, PHASE_STEP):
                L = make_levels.make(n, seeds, taken_before[n], {**phases, n: turn})
                name = f"level{n:02d}p{turn}"
                with open(os.path.join(scratch, name + ".json"), "w") as f:
                    json.dump(make_levels.level_scene(L), f)
                files.append(os.path.join(scratch, name + ".json"))
                made[name] = (n, turn)
        run = subprocess.run([solver, "--json", "--jobs", str(jobs), "--out", os.path.join(scratch, "solutions"),
                              *files], capture_output=True, text=True)
        try:
            report = json.loads(run.stdout)
        except json.JSONDecodeError:
            sys.exit("the solver failed: " + (run.stderr.strip().splitlines() or ["no output"])[-1])
        best, waits = {}, {}
        for r in report["levels"]:
            n, turn = made[r["level"]]
            trial = dict(known)
            if r["solved"]:
                trial[n] = r
            else:
                trial.pop(n, None)
            why = faults_around(n, trial, None, fixed)
            wait = (r.get("waitFrames") or 0) if r["solved"] else 0
            got, tried = waits.get(n, (0, 0))
            waits[n] = (got + (wait > 0), tried + 1)
            rank = (not r["solved"], len(why), round(abs(r["difficulty"] - aim(n, trial)), 2) if r["solved"] else 99.0,
                    abs(wait - 60), turn)
            if n not in best or rank < best[n][0]:
                best[n] = (rank, turn)
        stuck = []
        for n in numbers:
            if n in best:
                phases[n] = best[n][1]
                if not phases[n]:
                    del phases[n]
            if n not in best or best[n][0][:2] != (False, 0):
                stuck.append(n)
        return waits, stuck
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def keep_measures(known):
    with open(MEASURES, "w") as f:
        json.dump({"levels": [known[n] for n in sorted(known)]}, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--solver", required=True, help="the grabline-solve program")
    parser.add_argument("--rounds", type=int, default=80)
    parser.add_argument("--tries", type=int, default=8, help="new seeds tried at once for a misfit")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="solver workers")
    parser.add_argument("levels", type=int, nargs="*", help="level numbers to fit (default: all 100)")
    args = parser.parse_args()
    numbers = args.levels or list(range(1, 101))
    seeds = {}
    if os.path.exists(SEEDS):
        with open(SEEDS) as f:
            seeds = {int(k): v for k, v in json.load(f).items()}
    phases = make_levels.load_guard_phases()
    known = {}
    # Fitting some levels: the others keep their layouts and stored measures, and the named ones
    # are fitted between them.
    fixed = set(range(1, 101)) - set(numbers)
    if fixed and os.path.exists(MEASURES):
        with open(MEASURES) as f:
            known = {int(r["level"][5:]): r for r in json.load(f)["levels"]}
    pending = set(numbers)
    for round_number in range(args.rounds + 1):
        # A new seed can change which later layouts count as repeats, so every level is written
        # again and every level whose file changed is solved again too.
        before = {n: read(level_path(n)) for n in range(1, 101)}
        levels = make_levels.build_all(make_levels.load_seeds(), phases)
        make_levels.write_levels(levels, LEVELS)
        changed = {n for n in range(1, 101) if read(level_path(n)) != before[n]}
        solve(args.solver, sorted(pending | changed | ({n + 1 for n in changed} & set(numbers))), known, args.jobs)
        copies = make_levels.near_copies(levels)
        misfits = {n: faults_around(n, known, copies, fixed) for n in numbers}
        misfits = {n: why for n, why in misfits.items() if why}
        if not misfits:
            print(f"round {round_number + 1}: every level fits", flush=True)
            break
        # The lessons are made by hand: nothing to reseed, they are only reported.
        fixable = {n for n in misfits if 9 <= n}
        fixable = sorted(fixable)
        for n, why in sorted(misfits.items()):
            print(f"round {round_number + 1}: level{n:02d}: {'; '.join(why)}", flush=True)
        if not fixable or round_number == args.rounds:
            break
        # A guard that lets the hand straight in gets a new start first; its layout stays.
        timing = [n for n in fixable if misfits[n] == [NO_WAIT]]
        reseed = [n for n in fixable if n not in timing]
        if timing:
            waits, stuck = choose_phases(args.solver, timing, phases, seeds, known, levels, args.jobs, fixed)
            for n in timing:
                print(f"level{n:02d}: {waits[n][0]} of {waits[n][1]} starts of its guard need a wait; " +
                      ("none fits, a new seed" if n in stuck else f"turned {phases.get(n, 0):g} degrees"), flush=True)
            reseed = sorted(reseed + stuck)
            with open(PHASES, "w") as f:
                json.dump({str(k): v for k, v in sorted(phases.items())}, f, indent=1)
                f.write("\n")
        if reseed:
            choose_seeds(args.solver, reseed, seeds, known, levels, args.jobs, args.tries, fixed)
            with open(SEEDS, "w") as f:
                json.dump({str(k): v for k, v in sorted(seeds.items())}, f, indent=1)
                f.write("\n")
        pending = set(fixable)
    else:
        misfits = {}
    keep_measures(known)
    # The hint routes come from the solutions just stored.
    make_levels.write_levels(make_levels.build_all(make_levels.load_seeds()), LEVELS)
    if any(why == ["unsolved"] or "unsolved" in why for why in misfits.values()):
        sys.exit("still unsolved: " + ", ".join(f"level{n:02d}" for n, why in misfits.items() if "unsolved" in why))
    if misfits:
        sys.exit("still outside the curve: " + ", ".join(f"level{n:02d}" for n in sorted(misfits)))


if __name__ == "__main__":
    main()
