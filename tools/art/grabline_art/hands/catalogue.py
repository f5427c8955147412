"""Every hand of the collection by id: "0" (the default), the daily-reward hands "hand_1".."hand_10",
the quick hands "quick_1".."quick_6" and the epic hands "epic_1".."epic_6". Each id becomes
OpenHands/<id>.svg and CloseHands/<id>.svg."""

from .. import patterns as p
from .decorations import (
    CuffFolds,
    FingerPads,
    Gloss,
    Henna,
    NeonLines,
    PalmPatch,
    Rings,
    RobotParts,
    Scatter,
    Sparkles,
)
from ..paint import Material
from .look import Cuff, Look

WHITE = "#f7fafc"
GOLD = "#f6c343"
RAINBOW = ["#fc8181", "#f6ad55", "#f6e05e", "#68d391", "#63b3ed", "#b794f4"]


def _looks() -> list[Look]:
    return [
        Look(
            "0",
            "light skin, blue sleeve",
            Material("#ffd2a8"),
            outline="#7a4a2a",
            cuff=Cuff("sleeve", Material("#4c9be8")),
        ),
        # Daily rewards: skin tones and everyday gloves.
        Look(
            "hand_1",
            "tan skin, green sleeve",
            Material("#e6a877"),
            outline="#6b3f1f",
            cuff=Cuff("sleeve", Material("#48bb78")),
        ),
        Look(
            "hand_2",
            "deep brown skin, yellow sleeve",
            Material("#8d5a3b"),
            outline="#3a2013",
            cuff=Cuff("sleeve", Material("#f6c343")),
        ),
        Look(
            "hand_3",
            "fair freckled skin, purple sleeve",
            Material(
                "#ffe3d3",
                pattern=p.Spots(
                    "#e9a88a",
                    [(27, 22, 1.1), (31, 27, 0.9), (42, 16, 1.0), (46, 21, 0.9), (57, 18, 1.1), (54, 24, 0.8),
                     (70, 30, 1.0), (44, 53, 1.1), (52, 57, 0.9), (60, 52, 1.0), (36, 56, 0.8), (18, 52, 1.0),
                     (24, 38, 0.9), (40, 30, 1.0), (63, 38, 0.9), (47, 44, 0.9), (30, 78, 1.0), (68, 76, 1.0)],
                ),
            ),
            outline="#7a3f2a",
            cuff=Cuff("sleeve", Material("#9f7aea")),
        ),
        Look(
            "hand_4",
            "blue knitted glove, ribbed white hem",
            Material("#4a90e2"),
            bare=False,
            outline="#17365f",
            cuff=Cuff("band", Material(WHITE, shadow="#c9d6e6", pattern=p.Stripes([None, "#dde6f0"], 2.2, 90))),
        ),
        Look(
            "hand_5",
            "green gardening glove with grip dots",
            Material("#79c267", pattern=p.Dots("#4f9a3f", 1.5, 7.5, (2, 3))),
            bare=False,
            outline="#1f4a17",
            cuff=Cuff("band", Material("#a0694b")),
        ),
        Look(
            "hand_6",
            "yellow rubber glove",
            Material("#f7d94c", shadow="#e0b52a"),
            bare=False,
            outline="#6b4e00",
            cuff=Cuff("gauntlet", Material("#f7d94c", shadow="#e0b52a")),
            decorations=[Gloss("#fffbe0", 0.85)],
        ),
        Look(
            "hand_7",
            "purple and white striped glove",
            Material("#805ad5", pattern=p.Stripes([None, WHITE], 6, -8, 2)),
            bare=False,
            outline="#2b1a57",
            cuff=Cuff("band", Material("#5a3aa8")),
        ),
        Look(
            "hand_8",
            "cartoon white glove with a rolled cuff",
            Material("#ffffff", shadow="#d3dbe6"),
            bare=False,
            outline="#1a202c",
            cuff=Cuff("puffy", Material("#ffffff", shadow="#d3dbe6")),
            decorations=[CuffFolds()],
            line_width=3.2,
        ),
        Look(
            "hand_9",
            "pink polka-dot glove",
            Material("#f687b3", pattern=p.Dots(WHITE, 2.5, 11, (4, 6))),
            bare=False,
            outline="#6e1a40",
            cuff=Cuff("band", Material("#d53f8c")),
        ),
        Look(
            "hand_10",
            "brown skin, gold rings and a bangle",
            Material("#c68642"),
            outline="#4d2a0c",
            cuff=Cuff("bangle", Material(GOLD, shadow="#d69e2e")),
            decorations=[Rings(["index", "ring"], GOLD, "#38b2ac")],
        ),
        # Quick hands: creatures and bolder gloves.
        Look(
            "quick_1",
            "frog with sticky fingertips",
            Material("#6cc551", pattern=p.Spots("#4e9e3a", [(35, 60, 3.2), (58, 72, 2.6), (66, 55, 2.2), (44, 30, 2.0),
                                                          (58, 26, 1.6), (30, 38, 1.8), (20, 56, 1.8), (48, 80, 2.0)])),
            bare=False,
            outline="#1f4d1a",
            decorations=[FingerPads(Material("#b5e68f"))],
        ),
        Look(
            "quick_2",
            "purple spotted monster",
            Material(
                "#9f7aea",
                pattern=p.Spots(
                    "#d3bcfb",
                    [(44, 62, 5.5), (62, 72, 3.5), (33, 76, 2.8), (64, 54, 2.5), (43, 24, 3), (58, 34, 2.2),
                     (29, 38, 2.4), (71, 36, 2.0), (18, 52, 2.6), (52, 84, 2.4)],
                ),
            ),
            bare=False,
            outline="#2e1a63",
            cuff=Cuff("sleeve", Material("#48bb78", pattern=p.Stripes([None, "#2f855a"], 3.5, 0, 1))),
        ),
        Look(
            "quick_3",
            "leather work glove, stitched palm",
            Material("#b7793f"),
            bare=False,
            outline="#3d220b",
            cuff=Cuff("gauntlet", Material("#8b5a2b")),
            decorations=[PalmPatch("#d9a066", "#5c3512")],
        ),
        Look(
            "quick_4",
            "black and white racing checks",
            Material(WHITE, shadow="#cfd8e3", pattern=p.Checks("#2d3748", 7.5, 0)),
            bare=False,
            outline="#10141c",
            cuff=Cuff("band", Material("#ed8936")),
        ),
        Look(
            "quick_5",
            "camouflage glove",
            Material("#8a9a5b", pattern=p.Blobs(["#5b6b3a", "#c9b98a", "#3d4a2a"], 14, 9, 3)),
            bare=False,
            outline="#262d17",
            cuff=Cuff("band", Material("#5b6b3a")),
        ),
        Look(
            "quick_6",
            "henna-patterned hand, coral sleeve",
            Material("#d9a271"),
            outline="#5a3214",
            cuff=Cuff("sleeve", Material("#f08a5d")),
            decorations=[Henna("#8a3b12")],
        ),
        # Epic hands: precious and glowing.
        Look(
            "epic_1",
            "solid gold",
            Material("#f4c542", shadow="#c9901e", gradient=("#fff1a8", "#e8ac2c")),
            bare=False,
            outline="#6b4210",
            cuff=Cuff("band", Material("#e0a526", shadow="#b7791f", gradient=("#ffe58a", "#d9961f"))),
            decorations=[Gloss("#fffbe6", 0.9), Sparkles()],
        ),
        Look(
            "epic_2",
            "robot with bolts and a power light",
            Material("#cbd5e0", shadow="#8a98ab", gradient=("#edf2f7", "#b4c0cf")),
            bare=False,
            outline="#1f2937",
            cuff=Cuff("joint", Material("#4a5568")),
            finger_corner=3,
            decorations=[RobotParts("#4a5568", "#e2e8f0", "#4fd1c5"), Gloss("#ffffff", 0.7)],
        ),
        Look(
            "epic_3",
            "neon glow",
            Material("#2d3748", shadow="#1a202c"),
            bare=False,
            outline="#0b0f17",
            glow="#4ff0ff",
            cuff=Cuff("band", Material("#1a202c")),
            decorations=[NeonLines("#4ff0ff")],
        ),
        Look(
            "epic_4",
            "ice crystal",
            Material("#a5d8f5", shadow="#6fb3de", pattern=p.Facets(["#c6e8fb", "#8fcdf2", "#e8f7ff", None], 13, 11)),
            bare=False,
            outline="#1e4f8a",
            glow="#bfe9ff",
            cuff=Cuff("band", Material("#6fb3de")),
            decorations=[Gloss("#ffffff", 0.8), Sparkles()],
        ),
        Look(
            "epic_5",
            "rainbow stripes",
            Material(WHITE, pattern=p.Stripes(RAINBOW, 6.5, -30)),
            bare=False,
            outline="#2d2446",
            cuff=Cuff("band", Material(WHITE, shadow="#cfd8e3")),
            decorations=[Gloss("#ffffff", 0.7)],
        ),
        Look(
            "epic_6",
            "galaxy with a violet glow",
            Material("#553c9a", shadow="#2f1f66", gradient=("#7b5cd6", "#35227a")),
            bare=False,
            outline="#140c2e",
            glow="#c4a5ff",
            cuff=Cuff("band", Material("#2f1f66")),
            decorations=[Scatter("#ffffff", 70, 5), Sparkles("#fff6c2", ((70, 30, 5), (32, 68, 4), (24, 34, 3)))],
        ),
    ]


LOOKS: list[Look] = _looks()


def ids() -> list[str]:
    return [look.id for look in LOOKS]


def look(look_id: str) -> Look:
    for candidate in LOOKS:
        if candidate.id == look_id:
            return candidate
    raise KeyError(f"no hand {look_id!r} (known: {', '.join(ids())})")
