#!/usr/bin/env python3
"""Writes the measured difficulty of the levels into content/levels/README.md (the table below
"## Difficulty" and the similarity table below "## Similarity") and the plot
content/levels/difficulty.svg, from the solver's measures that prove_levels.py keeps in
content/levels/measures.json.

    python3 tools/levels/levels_report.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_levels  # noqa: E402
from make_levels import HAND_HALF, NEAR_COPY, occupancy  # noqa: E402
from levelgen.chapters import CHAPTERS  # noqa: E402
from prove_levels import MAX_PEAK, MEASURES, RULES, band, target  # noqa: E402

README = os.path.join(ROOT, "content", "levels", "README.md")
PLOT = os.path.join(ROOT, "content", "levels", "difficulty.svg")


def number(r):
    return int(r["level"][5:])


def measure(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"


def difficulty_table(levels):
    rows = ["| Level | Drag length | Turns | Bends at grab | Most bends | Narrowest gap | Hazard clearance "
            "| Wait | Tries | Frames searched | Straight drag | Difficulty |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in levels:
        rows.append(f"| {number(r)} | {r['dragLength']:.1f} | {r['dragTurns']} | {r['bendsAtGrab']} | "
                    f"{r['mostBends']} | {measure(r['narrowestGap'])} | {measure(r['hazardClearance'])} | "
                    f"{'-' if r.get('waitFrames') is None else r['waitFrames']} | "
                    f"{r['tries']} | {r['framesSearched']} | {'wins' if r['straightWins'] else 'loses'} | "
                    f"{r['difficulty']:.1f} |")
    return "\n".join(rows)


def curve_summary(levels):
    by = {number(r): r for r in levels}
    lines = []
    rises = [(n, by[n]["difficulty"] - by[n - 1]["difficulty"]) for n in range(10, 101) if n in by and n - 1 in by]
    worst = max(rises, key=lambda x: x[1]) if rises else (0, 0)
    lines.append(f"- Largest rise from one level to the next: {worst[1]:.1f} (level {worst[0]}); the jump rule "
                 f"allows {RULES['maxRise']}.")
    peaks = [n for n in range(9, 100) if {n - 1, n, n + 1} <= set(by) and
             by[n]["difficulty"] > max(by[n - 1]["difficulty"], by[n + 1]["difficulty"]) + MAX_PEAK]
    lines.append(f"- Spikes (a level more than {MAX_PEAK} above both neighbours, from level 9): "
                 f"{', '.join(map(str, peaks)) or 'none'}.")
    falls = [(by[n - 1]["difficulty"] - by[n]["difficulty"], n) for n in range(10, 101) if n in by and n - 1 in by]
    at_new = [(d, n) for d, n in falls if (n - 1) % 10 == 0]
    elsewhere = [(d, n) for d, n in falls if (n - 1) % 10 != 0]
    if at_new:
        lines.append("- The change from the level before where a chapter brings its new idea (a dip is "
                     "negative): " + ", ".join(f"{n}: {-d:+.1f}" for d, n in sorted(at_new, key=lambda x: x[1])) + ".")
    if elsewhere:
        worst = max(elsewhere)
        lines.append(f"- Largest fall inside a chapter: {worst[0]:.1f} (level {worst[1]}).")
    outside = [n for n in range(9, 101) if n in by and band(n) and not band(n)[0] <= by[n]["difficulty"] <= band(n)[1]]
    lines.append(f"- Levels outside their band (target ± {RULES['band']}): {', '.join(map(str, outside)) or 'none'}.")
    straight = [n for n in sorted(by) if n >= RULES["noStraightFrom"] and by[n]["straightWins"]]
    lines.append(f"- Levels from {RULES['noStraightFrom']} on that a straight drag from the hand to the goal wins: "
                 f"{', '.join(map(str, straight)) or 'none'} ({len(straight)} of {sum(1 for n in by if n >= RULES['noStraightFrom'])}).")
    last = [n for n in sorted(by) if n >= RULES["lastLevelsFrom"]]
    few = [n for n in last if by[n]["mostBends"] < RULES["lastLevelsBends"]]
    wide = [n for n in last if by[n]["hazardClearance"] is None or by[n]["hazardClearance"] >= 2 * HAND_HALF]
    lines.append(f"- Of levels {RULES['lastLevelsFrom']}-100, fewer than {RULES['lastLevelsBends']} bends: "
                 f"{', '.join(map(str, few)) or 'none'}; no hazard passed closer than the hand's width "
                 f"({2 * HAND_HALF:.1f}): {', '.join(map(str, wide)) or 'none'}.")
    chapters = []
    for c in range(10):
        scores = [by[n]["difficulty"] for n in range(10 * c + 1, 10 * c + 11) if n in by]
        if scores:
            chapters.append(f"{10 * c + 1}-{10 * c + 10}: {sum(scores) / len(scores):.1f}")
    lines.append("- Mean difficulty by chapter: " + "; ".join(chapters) + ".")
    return "\n".join(lines)


def chapter_table(levels):
    """What each chapter brings, with its levels' difficulty: the first two show the idea alone."""
    by = {number(r): r["difficulty"] for r in levels}
    rows = ["Each chapter of ten brings one new idea; its first two levels show the idea alone (the "
            "curve dips there, in chapters 2-9), the rest combine it with the ideas of the chapters "
            "before.", "",
            "| Levels | New idea | Difficulty, first two | Difficulty, the rest | Mean |", "|---|---|---|---|---|"]
    for c, (idea, _) in sorted(CHAPTERS.items()):
        first, last = 10 * c - 9, 10 * c
        alone = [by[n] for n in (first, first + 1) if n in by]
        rest = [by[n] for n in range(first + 2, last + 1) if n in by]
        every = alone + rest
        if c == 1:
            idea = "the lessons (1-8: one idea each), then " + idea

        def mean(v):
            return f"{sum(v) / len(v):.1f}" if v else "-"
        rows.append(f"| {first}-{last} | {idea} | {mean(alone)} | {mean(rest)} | {mean(every)} |")
    return "\n".join(rows)


def plot(levels):
    """Difficulty against level number: the measured scores, the target and its band."""
    w, h, left, right, top, bottom = 900, 360, 56, 16, 20, 44
    scores = [r["difficulty"] for r in levels]
    ymax = max(14.0, max(scores) + 1)

    def x(n):
        return left + (n - 1) / 99 * (w - left - right)

    def y(v):
        return h - bottom - v / ymax * (h - top - bottom)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="sans-serif" font-size="12">',
           '  <!-- Written by tools/levels/levels_report.py from the solver\'s measures. -->',
           f'  <rect width="{w}" height="{h}" fill="#ffffff"/>']
    for v in range(0, int(ymax) + 1, 2):
        out.append(f'  <line x1="{left}" y1="{y(v):.1f}" x2="{w - right}" y2="{y(v):.1f}" stroke="#e2e8f0"/>')
        out.append(f'  <text x="{left - 8}" y="{y(v) + 4:.1f}" text-anchor="end" fill="#4a5568">{v}</text>')
    for n in range(1, 101, 10):
        out.append(f'  <line x1="{x(n):.1f}" y1="{top}" x2="{x(n):.1f}" y2="{h - bottom}" stroke="#edf2f7"/>')
        out.append(f'  <text x="{x(n):.1f}" y="{h - bottom + 16}" text-anchor="middle" fill="#4a5568">{n}</text>')
    upper = [(x(n), y(band(n)[1])) for n in range(9, 101)]
    lower = [(x(n), y(band(n)[0])) for n in range(100, 8, -1)]
    out.append('  <polygon fill="#bee3f8" opacity="0.6" points="' +
               " ".join(f"{a:.1f},{b:.1f}" for a, b in upper + lower) + '"/>')
    out.append('  <polyline fill="none" stroke="#3182ce" stroke-dasharray="5 4" points="' +
               " ".join(f"{x(n):.1f},{y(target(n)):.1f}" for n in range(9, 101)) + '"/>')
    out.append('  <polyline fill="none" stroke="#c05621" stroke-width="2" points="' +
               " ".join(f"{x(number(r)):.1f},{y(r['difficulty']):.1f}" for r in levels) + '"/>')
    for r in levels:
        colour = "#e53e3e" if r["straightWins"] and number(r) >= RULES["noStraightFrom"] else "#c05621"
        out.append(f'  <circle cx="{x(number(r)):.1f}" cy="{y(r["difficulty"]):.1f}" r="2.6" fill="{colour}"/>')
    out.append(f'  <text x="{(left + w - right) / 2}" y="{h - 8}" text-anchor="middle" fill="#2d3748">level</text>')
    out.append(f'  <text x="14" y="{(top + h - bottom) / 2}" text-anchor="middle" fill="#2d3748" '
               f'transform="rotate(-90 14 {(top + h - bottom) / 2})">difficulty</text>')
    out.append(f'  <text x="{left + 10}" y="{top + 12}" fill="#c05621">measured</text>')
    out.append(f'  <text x="{left + 80}" y="{top + 12}" fill="#3182ce">target and band</text>')
    out.append(f'  <text x="{left + 190}" y="{top + 12}" fill="#e53e3e">red: a straight drag wins</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def similarity_table(levels):
    """The most alike pairs of layouts, and how many pairs pass the near-copy line."""
    views = [[occupancy(L, sx, sy) for sx in (1, -1) for sy in (1, -1)] for L in levels]
    pairs = []
    for i in range(len(levels)):
        for j in range(i + 1, len(levels)):
            a = views[i][0]
            best = max(len(a & b) / len(a | b) for b in views[j])
            pairs.append((best, levels[i].number, levels[j].number))
    pairs.sort(reverse=True)
    near = [p for p in pairs if p[0] >= NEAR_COPY]
    rows = [f"Of the {len(pairs)} pairs of levels, {len(near)} are at or above the near-copy line of "
            f"{NEAR_COPY}. The ten most alike pairs:", "",
            "| Levels | Similarity |", "|---|---|"]
    rows += [f"| {a} and {b} | {s:.2f} |" for s, a, b in pairs[:10]]
    return "\n".join(rows)


def replace_section(text, title, body):
    marker = f"## {title}\n"
    if marker not in text:
        return text.rstrip("\n") + f"\n\n{marker}\n{body}\n"
    start = text.index(marker) + len(marker)
    end = text.find("\n## ", start)
    rest = "" if end < 0 else text[end:]
    return text[:start] + "\n" + body + "\n" + rest


def main():
    with open(MEASURES) as f:
        levels = sorted(json.load(f)["levels"], key=number)
    with open(PLOT, "w") as f:
        f.write(plot(levels))
    with open(README) as f:
        text = f.read()
    body = ("Measured by `grabline-solve --json` on the stored set (`content/levels/measures.json`). Columns: "
            "the length of the shortest winning drag found (world units) and its turns; the rope's bends when "
            "the hand grabs the goal and the most at any time; the narrowest gap the hand passed (the distances "
            "from its centre to the two nearest walls added up, world units); the nearest the hand's collider "
            "or the rope's free segment came to a hazard (\"-\": no hazard); the search effort (candidate drags "
            "played, frames simulated); whether the straight drag from the hand to the goal wins; the "
            "difficulty score.\n\n![difficulty against level number](difficulty.svg)\n\n"
            + curve_summary(levels) + "\n\n" + difficulty_table(levels))
    text = replace_section(text, "Chapters", chapter_table(levels))
    text = replace_section(text, "Difficulty", body)
    text = replace_section(text, "Similarity", similarity_table(make_levels.build_all()))
    with open(README, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
