#!/usr/bin/env python3
"""Writes the game's generated art as SVG under content/resources/ (see README.md)."""

import argparse
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

from pathlib import Path  # noqa: E402

from grabline_art.hands import catalogue, poses, render  # noqa: E402
from grabline_art.level import backgrounds, confetti, goals, hazards  # noqa: E402

REPO = Path(__file__).resolve().parents[2]


def hand_files():
    for look in catalogue.LOOKS:
        open_pose = poses.open_hand(look.finger_corner)
        closed_pose = poses.closed_hand(look.finger_corner)
        yield f"OpenHands/{look.id}.svg", render.render(look, open_pose).text()
        yield f"CloseHands/{look.id}.svg", render.render(look, closed_pose).text()


GROUPS = {
    "hands": hand_files,
    "goals": goals.files,
    "hazards": hazards.files,
    "backgrounds": backgrounds.files,
    "confetti": confetti.files,
}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=REPO / "content" / "resources", help="resource root to write into")
    parser.add_argument("--only", choices=sorted(GROUPS), action="append", help="write only this group (repeatable)")
    args = parser.parse_args()
    written = 0
    for group in args.only or sorted(GROUPS):
        for relative, text in GROUPS[group]():
            target = args.out / relative
            try:
                target.parent.mkdir(parents=True, exist_ok=True)
                if not target.exists() or target.read_text(encoding="utf-8") != text:
                    target.write_text(text, encoding="utf-8")
                    written += 1
            except OSError as error:
                print(f"make_art: cannot write {target}: {error.strerror}", file=sys.stderr)
                return 1
    print(f"make_art: {written} file(s) changed under {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
