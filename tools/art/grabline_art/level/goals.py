"""Goal kinds, 100x100 like Level/goal.svg: smooth, shiny and round-cornered, so they never read
as a hazard (hazards are all points and teeth)."""

from .. import geometry as g
from ..paint import Material, draw_material, lit_area, outline
from ..svg import Svg
from .shapes import glint, star_points, star_sectors


def gem() -> Svg:
    svg = Svg(100, 100, "A goal: a cut violet gem. Made by tools/art/make_art.py.")
    ink = "#3c2370"
    girdle_y, table_y = 42, 24
    body = g.rounded_polygon([(25, table_y), (75, table_y), (92, girdle_y), (50, 91), (8, girdle_y)], [3, 3, 3, 4, 3])
    outline(svg, body, ink)
    svg.fill(body, "#8b5cf6")
    # Crown facets between the table (top edge) and the girdle, pavilion facets to the point.
    rim = [8, 29, 50, 71, 92]
    crown = [
        ([(25, table_y), (41.5, table_y), (29, girdle_y), (8, girdle_y)], "#c4a8ff"),
        ([(41.5, table_y), (29, girdle_y), (50, girdle_y)], "#ddd0ff"),
        ([(41.5, table_y), (58.5, table_y), (50, girdle_y)], "#ece4ff"),
        ([(58.5, table_y), (50, girdle_y), (71, girdle_y)], "#b794f4"),
        ([(58.5, table_y), (75, table_y), (92, girdle_y), (71, girdle_y)], "#a78bfa"),
    ]
    for facet, tone in crown:
        svg.fill(g.clip(facet, body), tone)
    pavilion_tones = ["#a78bfa", "#c4a8ff", "#8b5cf6", "#7c3aed"]
    for i in range(4):
        svg.fill(g.clip([(rim[i], girdle_y), (rim[i + 1], girdle_y), (50, 91)], body), pavilion_tones[i])
    lines = [[(rim[i], girdle_y), (50, 91)] for i in range(1, 4)]
    lines += [[(41.5, table_y), (29, girdle_y)], [(41.5, table_y), (50, girdle_y)]]
    lines += [[(58.5, table_y), (50, girdle_y)], [(58.5, table_y), (71, girdle_y)]]
    lines.append([(8, girdle_y), (92, girdle_y)])
    for line in lines:
        svg.line(line, ink, 1.6, 0.45)
    svg.fill([(30, 30), (40, 27.5), (35, 38)], "#ffffff", 0.9)
    glint(svg, 78, 20, 7)
    return svg


def star() -> Svg:
    svg = Svg(100, 100, "A goal: a smiling star. Made by tools/art/make_art.py.")
    ink = "#7a4a06"
    centre, outer, inner = (50, 54), 45, 21
    points = star_points(centre, outer, inner)
    shape = g.rounded_polygon(points, [5 if i % 2 == 0 else 0 for i in range(10)], 5)
    outline(svg, shape, ink)
    sectors = star_sectors(shape, centre)
    draw_material(svg, shape, Material("#fcd34d", shadow="#f0a81c"), shift=(-3, -4), convex_parts=sectors)
    # A friendly face: eyes with a shine, rosy cheeks and a smile.
    for x in (42, 58):
        svg.fill(g.ellipse(x, 52, 3.4, 4.6, 16), ink)
        svg.fill(g.circle(x - 1, 50.4, 1.3, 8), "#ffffff")
    for x in (35, 65):
        svg.fill(g.ellipse(x, 60, 4, 2.6, 14), "#fb923c", 0.55)
    svg.line(g.quad_curve((44, 61), (50, 67), (56, 61), 8), ink, 2.6)
    svg.line(g.quad_curve((47.5, 21), (46, 26), (44.5, 31), 4), "#fff7d6", 3, 0.9)
    glint(svg, 84, 14, 6)
    return svg


def key() -> Svg:
    svg = Svg(100, 100, "A goal: a golden key. Made by tools/art/make_art.py.")
    ink = "#6b4210"
    gold = Material("#f6c343", shadow="#d6961e")
    turn = 45  # laid corner to corner, bow at the top left

    def placed(poly):
        return g.rotate(poly, turn, 50, 50)

    bow = placed(g.circle(22, 50, 18, 32))
    hole = placed(g.circle(22, 50, 8.5, 24))
    shaft = placed(g.rounded_rect(36, 44.5, 58, 11, 3))
    teeth = [placed(g.rounded_rect(72, 52, 8, 14, 2)), placed(g.rounded_rect(83, 52, 8, 10, 2))]
    collar = placed(g.rounded_rect(37, 41, 7, 18, 2.5))
    hole_cut = list(reversed(hole))  # wound the other way, so it stays empty under nonzero fill
    svg.stroke([bow, hole_cut, shaft, collar] + teeth, ink, 6, fill=ink)
    for part in teeth + [shaft]:
        draw_material(svg, part, gold)
    svg.fill([bow, hole_cut], gold.shadow_colour())
    svg.fill([lit_area(bow), hole_cut], gold.colour)
    svg.stroke(collar, ink, 3.2)
    draw_material(svg, collar, Material("#fbbf24", shadow="#d6961e"))
    shine = placed(g.quad_curve((10, 47), (11, 38), (19, 35), 6))
    svg.line(shine, "#fff3c4", 2.6, 0.95)
    svg.line(placed([(42, 47.5), (60, 47.5)]), "#fff3c4", 2.2, 0.9)
    glint(svg, 80, 22, 6.5)
    return svg


def coin() -> Svg:
    svg = Svg(100, 100, "A goal: a gold coin with a star. Made by tools/art/make_art.py.")
    ink = "#6b4210"
    disc = g.circle(50, 50, 41, 48)
    outline(svg, disc, ink)
    draw_material(svg, disc, Material("#f6c343", shadow="#d6961e"), shift=(-3.5, -4.5))
    face = g.circle(50, 50, 31, 44)
    svg.fill(face, "#e9a825")
    svg.fill(g.clip(g.translate(face, 2, 2.5), face), "#f8d46a")
    svg.stroke(face, "#b87514", 2.4)
    centre = (50, 51)
    emblem = g.rounded_polygon(star_points(centre, 19, 8.8), [2 if i % 2 == 0 else 0 for i in range(10)], 3)
    sectors = star_sectors(emblem, centre)
    svg.stroke(emblem, "#b87514", 2.2)
    draw_material(svg, emblem, Material("#fde68a", shadow="#f0b429"), shift=(-1.8, -2.2), convex_parts=sectors)
    svg.line(g.quad_curve((18, 42), (21, 26), (35, 17), 8), "#fff6d0", 3.2, 0.9)
    glint(svg, 80, 20, 7)
    return svg


GOALS = {"goal_gem": gem, "goal_star": star, "goal_key": key, "goal_coin": coin}


def files():
    for name, make in GOALS.items():
        yield f"Level/{name}.svg", make().text()
