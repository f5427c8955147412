"""Confetti pieces for the win panel. White with grey shading, because the panel tints each
piece with its Image colour; no outline, so they stay light and small."""

from .. import geometry as g
from ..paint import Material, draw_material
from ..svg import Svg
from .shapes import star_points, star_sectors

WHITE = Material("#ffffff", shadow="#c8c8c8")


def strip() -> Svg:
    svg = Svg(36, 20, "Confetti: a paper strip, white so it takes its tint. Made by tools/art/make_art.py.")
    paper = g.rotate(g.rounded_rect(3, 5, 30, 10, 2), -6, 18, 10)
    draw_material(svg, paper, WHITE, span=(0, 20), shift=(-1.5, -2))
    fold = g.rotate(g.rounded_rect(15, 5, 6, 10, 0), -6, 18, 10)
    svg.fill(g.clip(fold, paper), "#e0e0e0")
    return svg


def curl() -> Svg:
    svg = Svg(40, 24, "Confetti: a curled ribbon, white so it takes its tint. Made by tools/art/make_art.py.")
    wave = []
    for k in range(4):
        x0 = 4 + k * 8
        up = -1 if k % 2 else 1
        wave += g.quad_curve((x0, 12), (x0 + 4, 12 + 10 * up), (x0 + 8, 12), 8)[(1 if k else 0):]
    svg.line([(x + 0.8, y + 1.2) for x, y in wave], "#c8c8c8", 5)
    svg.line(wave, "#ffffff", 4.2)
    return svg


def star() -> Svg:
    svg = Svg(28, 28, "Confetti: a little star, white so it takes its tint. Made by tools/art/make_art.py.")
    centre = (14, 14.6)
    shape = g.rounded_polygon(star_points(centre, 12.5, 5.6), [1.5 if i % 2 == 0 else 0 for i in range(10)], 3)
    draw_material(svg, shape, WHITE, span=(0, 28), shift=(-1.2, -1.5), convex_parts=star_sectors(shape, centre))
    return svg


def dot() -> Svg:
    svg = Svg(20, 20, "Confetti: a round dot, white so it takes its tint. Made by tools/art/make_art.py.")
    draw_material(svg, g.circle(10, 10, 8, 28), WHITE, span=(0, 20), shift=(-1.2, -1.5))
    return svg


CONFETTI = {"confetti_strip": strip, "confetti_curl": curl, "confetti_star": star, "confetti_dot": dot}


def files():
    for name, make in CONFETTI.items():
        yield f"Level/{name}.svg", make().text()
