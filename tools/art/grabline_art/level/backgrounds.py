"""Soft backgrounds the size of the level camera's view (10 x 17.8 world units, 100 pixels a
unit). Low contrast on purpose: the walls, hazards, goal and hand must stand out on all of them."""

import math
import random

from .. import geometry as g
from ..svg import Svg

W, H = 1000, 1778


def _base(svg: Svg, top: str, bottom: str) -> None:
    paint = svg.linear_gradient("sky", 0, 0, 0, H, [(0, top), (1, bottom)])
    svg.element("rect", x="0", y="0", width=str(W), height=str(H), fill=paint)


def _bokeh(svg: Svg, colour: str, seed: int, count: int, opacity: float) -> None:
    """Large faint circles, scattered the same way on every run."""
    rnd = random.Random(seed)
    for _ in range(count):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(60, 190)
        svg.fill(g.circle(x, y, r, 48), colour, opacity * rnd.uniform(0.6, 1.0))


def _specks(svg: Svg, colour: str, seed: int, count: int, opacity: float, sizes=(2.5, 3.5, 5)) -> None:
    rnd = random.Random(seed)
    dots = [g.circle(rnd.uniform(0, W), rnd.uniform(0, H), rnd.choice(sizes), 10) for _ in range(count)]
    svg.fill(dots, colour, opacity)


def _hills(svg: Svg, colour: str, base_y: float, height: float, waves: float, phase: float, opacity: float) -> None:
    """A band of rolling hills: two slow waves added, so no two crests are the same."""
    points = [(0, H)]
    steps = 60
    for i in range(steps + 1):
        x = W * i / steps
        t = x / W * 2 * math.pi
        wave = 0.6 * math.sin(t * waves + phase) + 0.4 * math.sin(t * waves * 2.3 + phase * 1.7)
        points.append((x, base_y - height * (0.5 + 0.5 * wave)))
    points.append((W, H))
    svg.fill(points, colour, opacity)


def night() -> Svg:
    svg = Svg(W, H, "Background: a calm night, faint lights and stars. Made by tools/art/make_art.py.")
    _base(svg, "#2b3a5e", "#1b2340")
    _bokeh(svg, "#8ea6ff", 3, 9, 0.06)
    _specks(svg, "#ffffff", 4, 90, 0.35)
    _hills(svg, "#334575", H - 150, 110, 1.2, 1, 0.55)
    _hills(svg, "#2a3a66", H - 60, 90, 1.7, 2.5, 0.7)
    return svg


def dusk() -> Svg:
    svg = Svg(W, H, "Background: dusk, a low moon over soft hills. Made by tools/art/make_art.py.")
    _base(svg, "#3a3163", "#b0738a")
    svg.fill(g.circle(740, 330, 150, 64), "#ffe3c4", 0.16)
    svg.fill(g.circle(740, 330, 105, 64), "#ffe3c4", 0.22)
    _bokeh(svg, "#ffd1e0", 8, 6, 0.05)
    _specks(svg, "#fff4e0", 9, 45, 0.3)
    _hills(svg, "#8a5a8f", H - 230, 140, 1.1, 0, 0.45)
    _hills(svg, "#6d4a82", H - 120, 110, 1.6, 2, 0.55)
    _hills(svg, "#553c74", H - 40, 80, 2.2, 4, 0.6)
    return svg


def mint() -> Svg:
    svg = Svg(W, H, "Background: a light mint morning with clouds. Made by tools/art/make_art.py.")
    _base(svg, "#d6f1f0", "#eef8e6")
    rnd = random.Random(12)
    for _ in range(7):
        x, y = rnd.uniform(0, W), rnd.uniform(80, H - 200)
        size = rnd.uniform(60, 110)
        cloud = [
            g.ellipse(x, y, size * 1.6, size * 0.55, 40),
            g.circle(x - size * 0.55, y - size * 0.25, size * 0.55, 32),
            g.circle(x + size * 0.3, y - size * 0.45, size * 0.7, 32),
        ]
        svg.fill(cloud, "#ffffff", 0.55)
    _specks(svg, "#7cc8b8", 13, 70, 0.22, (3, 4, 6))
    _hills(svg, "#bfe6c8", H - 170, 120, 1.3, 2, 0.6)
    _hills(svg, "#a8dcb5", H - 60, 90, 1.8, 0.5, 0.6)
    return svg


BACKGROUNDS = {"bg_night": night, "bg_dusk": dusk, "bg_mint": mint}


def files():
    for name, make in BACKGROUNDS.items():
        yield f"Level/{name}.svg", make().text()
