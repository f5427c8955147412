#!/usr/bin/env python3
"""The level generator without the solver: the checks that need no play refuse what they must
(and let a guarded goal be), the near-copy measure sees through mirrors, a level is the same on
every run, and every chapter's levels carry the idea that chapter brings."""
import functools
import json
import os
import random
import stat
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))

import make_levels  # noqa: E402
import prove_levels  # noqa: E402
from levelgen.chapters import CHAPTERS, GENTLE_OPENERS, choose_plan, recipe  # noqa: E402
from levelgen.checks import problems  # noqa: E402
from levelgen.level import INNER_X, Level  # noqa: E402
from levelgen.scene import level_scene  # noqa: E402
from levelgen.similarity import NEAR_COPY, similarity  # noqa: E402


@functools.lru_cache(maxsize=1)
def stored_levels():
    """The 100 levels as the generator makes them from the stored seeds and guard turns."""
    return make_levels.build_all(make_levels.load_seeds())


def walled(n=20):
    """A gate across the way: the hand below it, the goal above."""
    L = Level(n)
    L.hand, L.goal = (1.0, -3.0), (-2.5, 5.5)
    L.wall_span(-INNER_X, 1.0, 2.0)
    L.wall_span(2.6, INNER_X, 2.0)
    return L


def loose_post(L, x, y, w=1.0):
    """A wall placed on its own, as the field round the hand's start places them."""
    L.wall(x, y, w, 0.5)
    L.loose.add("wall " + L.walls[-1][0])


def loose_hazard(L, x, y):
    L.hazard(x, y, 0.55)
    L.loose.add("hazard " + L.hazards[-1][0])


class Checks(unittest.TestCase):
    def test_a_sound_layout_passes(self):
        self.assertEqual(problems(walled()), [])

    def test_refusals(self):
        cases = [
            ("an open field from level 9 on", lambda L: setattr(L, "walls", []), "straight drag"),
            ("a wall into the top border", lambda L: L.wall_span(-1, 1, 7.2), "top or bottom border"),
            ("a hazard on the rope's start", lambda L: L.hazard(0.5, -1.5, 0.5), "rope's start"),
            ("a wall round the goal", lambda L: [L.wall_span(-3.5, -1.5, 4.6), L.wall_span(-3.5, -1.5, 6.4),
                                                  L.column(-3.5, 4.6, 6.4), L.column(-1.5, 4.6, 6.4)],
             "cannot get to the goal"),
            # Loose pieces are checked against everything else; any two hazards against each other.
            ("a loose hazard on a post", lambda L: [loose_post(L, -3.0, -1.5), loose_hazard(L, -3.0, -1.2)],
             "wall Wall3 overlaps hazard Hazard1"),
            ("a loose post on a hazard", lambda L: [L.hazard(-3.0, -1.2, 0.55), loose_post(L, -3.0, -1.5)],
             "wall Wall3 overlaps hazard Hazard1"),
            ("a loose hazard touching a post", lambda L: [L.wall(-3.0, -1.5, 1.0, 0.5), loose_hazard(L, -3.0, -0.975)],
             "overlaps"),
            ("a loose hazard just above a post", lambda L: [L.wall(-3.0, -1.5, 1.0, 0.5), loose_hazard(L, -3.0, -0.8)],
             "is too close to"),
            ("a loose post inside a gate's wall", lambda L: loose_post(L, -3.0, 2.0, 0.6), "overlaps"),
            ("two hazards overlapping", lambda L: [L.hazard(-3.0, -1.0, 0.55), L.hazard(-2.6, -1.2, 0.55)],
             "hazard Hazard1 overlaps hazard Hazard2"),
            ("two hazards a hair apart", lambda L: [L.hazard(-3.0, -1.0, 0.55), L.hazard(-2.3, -1.0, 0.55)],
             "is too close to"),
            ("a hazard on an orbit's ring", lambda L: [L.orbit(-2.5, -2.5, 1.2, 60), L.hazard(-2.5, -1.3, 0.55)],
             "hazard Hazard1 overlaps hazard Orbit1"),
            ("a hazard by an orbit's ring", lambda L: [L.orbit(-2.5, -2.5, 1.2, 60), L.hazard(-2.5, -0.475, 0.55)],
             "hazard Hazard1 is too close to hazard Orbit1"),
        ]
        for name, change, reason in cases:
            with self.subTest(name):
                L = walled()
                change(L)
                self.assertTrue(any(reason in p for p in problems(L)), problems(L))

    def test_pieces_room_between_them(self):
        """A hazard made with its wall may sit on it (a shelf's hazard); loose pieces and hazards
        that leave the hazard room pass; a loose post may meet nothing."""
        cases = [
            ("a shelf's own hazard on it", lambda L: [L.wall(-3.0, -1.5, 1.0, 0.5), L.hazard(-3.0, -0.975, 0.55)]),
            ("a loose hazard clear of a post", lambda L: [L.wall(-3.0, -1.5, 1.0, 0.5), loose_hazard(L, -3.0, -0.6)]),
            ("two loose posts apart", lambda L: [loose_post(L, -3.0, -1.5), loose_post(L, -3.0, -0.9)]),
            ("two hazards with room", lambda L: [L.hazard(-3.0, -1.0, 0.55), L.hazard(-2.1, -1.0, 0.55)]),
        ]
        for name, change in cases:
            with self.subTest(name):
                L = walled()
                change(L)
                self.assertEqual(problems(L), [])

    def test_a_hazard_circling_the_goal_guards_it_on_purpose(self):
        L = walled()
        L.orbit(*L.goal, 1.2, 60)
        self.assertEqual(problems(L), [])
        L.orbit(L.goal[0] + 0.3, L.goal[1], 0.9, 60)  # one that circles elsewhere is still too close
        self.assertTrue(any("too close to the goal" in p for p in problems(L)))


class Similarity(unittest.TestCase):
    def test_a_mirror_image_is_a_near_copy_and_another_layout_is_not(self):
        a = walled()
        b = walled().mirrored(True, False)
        self.assertGreater(similarity(a, b), 0.85)  # cells on a wall's very edge may differ
        c = Level(20)
        c.hand, c.goal = (0.5, -3.0), (2.0, 5.0)
        c.wall_between((-4.6, 1.0), (2.0, 3.5))
        c.column(3.0, 3.5, 6.0)
        self.assertLess(similarity(a, c), NEAR_COPY)


class Making(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.seeds = make_levels.load_seeds()
        cls.levels = stored_levels()

    def test_a_level_is_the_same_on_every_run(self):
        for n in (9, 47, 95):
            with self.subTest(level=n):
                again = make_levels.make(n, self.seeds, set())
                self.assertEqual(level_scene(again), level_scene(self.levels[n - 1]))

    def test_the_stored_set_is_what_the_generator_makes_and_fits_the_curve(self):
        """The level files, seeds and measures are committed together: a generator change that
        moves a level nobody proved again, or a level stored without its measures, shows here."""
        self.assertEqual(make_levels.changed_levels(self.levels, prove_levels.LEVELS), [])
        with open(prove_levels.MEASURES) as f:
            known = {int(r["level"][5:]): r for r in json.load(f)["levels"]}
        self.assertEqual(sorted(known), list(range(1, 101)))
        copies = make_levels.near_copies(self.levels)
        misfits = {n: prove_levels.faults(n, known, copies) for n in range(1, 101)}
        self.assertEqual({n: why for n, why in misfits.items() if why}, {})

    def test_every_chapter_carries_its_idea(self):
        marks = {"guarded": "guarded goal", "switchback": "switchback", "layers": "layers"}
        for chapter in range(2, 10):
            ideas = CHAPTERS[chapter][1]
            for n in range(10 * chapter - 9, 10 * chapter + 1):
                with self.subTest(level=n):
                    pieces = " / ".join(self.levels[n - 1].pieces)
                    self.assertTrue(any(marks.get(i, i) in pieces for i in ideas), pieces)


def measured(n, score):
    """A solved level's measures as the solver reports them, scoring `score`, fitting otherwise."""
    return {"level": f"level{n:02d}", "solved": True, "difficulty": score, "bendsAtGrab": 2, "mostBends": 4,
            "tries": 1, "straightWins": False, "hazardClearance": 0.3}


class FittingBetweenKeptLevels(unittest.TestCase):
    """Fitting some levels between others that keep their layouts: a named level answers for the
    jump or peak it causes in a kept neighbour, and only for those."""

    def setUp(self):
        self.known = {n: measured(n, prove_levels.target(n)) for n in range(45, 56)}

    def test_a_kept_neighbour_faults_count_against_the_level_that_causes_them(self):
        self.known[50] = measured(50, prove_levels.band(50)[0])  # in its band, but 51 now jumps
        self.known[51] = measured(51, prove_levels.band(50)[0] + prove_levels.MAX_RISE + 0.5)
        kept = set(range(1, 101)) - {50}
        self.assertEqual(prove_levels.faults(50, self.known), [])
        self.assertTrue(any(w.startswith("level51:") and "jumps" in w
                            for w in prove_levels.faults_around(50, self.known, None, kept)))
        # The level after the jump is not its cause.
        kept = set(range(1, 101)) - {52}
        self.assertFalse(any("level51" in w for w in prove_levels.faults_around(52, self.known, None, kept)))

    def test_a_kept_later_level_that_now_copies_it(self):
        kept = set(range(1, 101)) - {47}
        why = prove_levels.faults_around(47, self.known, {53: 47}, kept)
        self.assertIn("level53 is now a near-copy of it", why)
        self.assertEqual(prove_levels.faults_around(47, self.known, {53: 47}, kept - {53}), [])


class GentleOpeners(unittest.TestCase):
    def test_only_the_goal_moves_to_the_side_the_way_comes_through(self):
        """Shown gently, the goal piece stands above the gap of the wall below it, so the rope
        bends once at the wall's end; the usual form puts it over the wall. Nothing else moves."""
        for n in sorted(GENTLE_OPENERS):
            for seed in range(6):
                with self.subTest(level=n, seed=seed):
                    plan = choose_plan(n, random.Random(seed))
                    gentle = recipe(n, random.Random(seed + 100), plan)
                    usual = recipe(n, random.Random(seed + 100), dict(plan, gentle=False))
                    self.assertEqual((gentle.walls, gentle.hazards, gentle.hand),
                                     (usual.walls, usual.hazards, usual.hand))
                    # The row's longest wall stands on the side away from its gap.
                    closed = 1 if max(usual.walls, key=lambda w: w[3])[1] > 0 else -1
                    self.assertGreater(usual.goal[0] * closed, 0)
                    self.assertLess(gentle.goal[0] * closed, 0)


class TimedGuards(unittest.TestCase):
    """From the timing chapter's third level on, a guarded goal must make the hand wait for the
    hazard circling it; the prover turns where that hazard starts, and nothing else."""

    def test_turning_the_guard_moves_only_where_it_starts(self):
        L = walled(23)
        L.orbit(*L.goal, 1.2, 60, start=350)
        L.orbit(3.0, 4.0, 1.0, -45, start=10)  # circling a post, not the goal
        before = (problems(L), make_levels.occupancy(L), make_levels.signature(L))
        turned = make_levels.turn_guard(L, 30)
        self.assertEqual([o[5] for o in turned.orbits], [20, 10])
        self.assertEqual((problems(turned), make_levels.occupancy(turned), make_levels.signature(turned)), before)

    def test_a_stored_turn_is_applied_to_its_level_only(self):
        seeds = make_levels.load_seeds()
        plain = {n: make_levels.make(n, seeds, set(), {}) for n in (22, 23)}
        turned = {n: make_levels.make(n, seeds, set(), {23: 90}) for n in (22, 23)}
        self.assertEqual(level_scene(turned[22]), level_scene(plain[22]))
        self.assertEqual([(o[5] + 90) % 360 for o in plain[23].orbits], [o[5] for o in turned[23].orbits])

    def fake_solver(self, folder, waits_from, waits_to, score_when_waiting):
        """A stand-in for grabline-solve: a level needs a wait of 30 frames when the hazard circling
        its goal starts between `waits_from` and `waits_to` degrees, and then scores
        `score_when_waiting` (else the stored score)."""
        path = os.path.join(folder, "solve")
        with open(path, "w") as f:
            f.write(f"#!{sys.executable}\n" + textwrap.dedent(f"""\
                import json, os, sys
                files = [a for a in sys.argv[1:] if a.endswith(".json")]
                levels = []
                for name in files:
                    objects = json.load(open(name))["objects"]
                    goal = next(o for o in objects if o.get("name") == "Goal")["transform"]["position"]
                    start = next(o["transform"]["rotation"] for o in objects if o.get("name", "").startswith("Orbit")
                                 and max(abs(a - b) for a, b in zip(o["transform"]["position"], goal)) < 0.02)
                    wait = 30 if {waits_from} <= start % 360 < {waits_to} else 0
                    levels.append({{"level": os.path.basename(name)[:-5], "solved": True, "waitFrames": wait,
                                   "difficulty": {score_when_waiting} if wait else {self.known[26]["difficulty"]},
                                   "bendsAtGrab": 2, "mostBends": 2, "tries": 1, "straightWins": False,
                                   "hazardClearance": 0.3}})
                print(json.dumps({{"levels": levels, "seconds": 0, "jobs": 1}}))
                """))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        return path

    def test_the_prover_turns_the_guard_to_a_start_that_needs_a_wait(self):
        with open(prove_levels.MEASURES) as f:
            self.known = {int(r["level"][5:]): r for r in json.load(f)["levels"]}
        seeds, levels = make_levels.load_seeds(), stored_levels()
        fixed = set(range(1, 101)) - {26}
        band = prove_levels.band(26)
        guard = next(o for o in levels[25].orbits if (o[1], o[2]) == levels[25].goal)
        base = guard[5] - make_levels.load_guard_phases().get(26, 0)  # where it starts, unturned
        away = (200, 290) if base % 360 < 180 else (20, 110)  # starts that need a wait, away from the one drawn
        # (where a wait is needed, the score when waiting, whether a turn fits)
        for window, score, fits in ((away, self.known[26]["difficulty"], True),
                                    ((0, 0), self.known[26]["difficulty"], False),
                                    (away, band[1] + 0.5, False)):
            with self.subTest(window=window, score=score), tempfile.TemporaryDirectory() as folder:
                solver = self.fake_solver(folder, *window, score)
                phases = {}
                waits, stuck = prove_levels.choose_phases(solver, [26], phases, seeds, self.known, levels, 1, fixed)
                self.assertEqual(waits[26], ((window[1] - window[0]) // prove_levels.PHASE_STEP, 360 // prove_levels.PHASE_STEP))
                self.assertEqual(stuck, [] if fits else [26])
                if fits:
                    self.assertTrue(window[0] <= (base + phases.get(26, 0)) % 360 < window[1], (base, phases))

    def test_the_rule_asks_for_a_wait(self):
        first, last = prove_levels.RULES["timedGuards"]
        for n, wait, held in ((first, None, True), (first, 0, True), (first, 30, False), (last, 0, True),
                              (first - 1, 0, False), (last + 1, None, False)):
            with self.subTest(level=n, wait=wait):
                known = {m: measured(m, prove_levels.target(m)) for m in (n - 1, n, n + 1)}
                known[n]["waitFrames"] = wait
                self.assertEqual(prove_levels.NO_WAIT in prove_levels.faults(n, known), held)


class ChapterStartDips(unittest.TestCase):
    """A chapter's first level shows its idea alone: it must score a small dip below the level
    before, neither level with it nor a fall, and the last chapter's step up is exempt."""

    def test_the_dip_below_the_level_before(self):
        least, most = prove_levels.RULES["chapterStartDip"]
        for score, fits in ((7.0 - (least + most) / 2, True), (7.0 - least + 0.1, False), (7.4, False),
                            (7.0 - most - 0.1, False)):
            with self.subTest(score=score):
                known = {50: measured(50, 7.0), 51: measured(51, score), 52: measured(52, 7.5)}
                why = [w for w in prove_levels.faults(51, known) if "dip" in w]
                self.assertEqual(why == [], fits, why)
        # A level inside a chapter may rise, and the last chapter opens with a step up.
        for n in (52, 91):
            known = {n - 1: measured(n - 1, 7.0), n: measured(n, 7.4), n + 1: measured(n + 1, 7.5)}
            self.assertFalse(any("dip" in w for w in prove_levels.faults(n, known)))

    def test_a_named_level_before_a_kept_chapter_start_answers_for_its_dip(self):
        known = {49: measured(49, 6.5), 50: measured(50, 6.0), 51: measured(51, 6.1), 52: measured(52, 6.6)}
        kept = set(range(1, 101)) - {50}
        self.assertTrue(any(w.startswith("level51:") and "dip" in w
                            for w in prove_levels.faults_around(50, known, None, kept)))


if __name__ == "__main__":
    unittest.main()
