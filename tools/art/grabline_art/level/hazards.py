"""Hazard variants, 100x100 like Level/hazard.svg. Each has its own silhouette and colours, and
all of them are points and teeth, so a player who cannot tell red from green still sees danger
by shape alone: the mine is a spiked ball, the saw a toothed wheel, the spikes a row of blades
on a plate, the shock block a striped square throwing sparks."""

import math

from .. import geometry as g
from ..paint import Material, draw_material, outline
from ..patterns import Stripes
from ..svg import Svg
from .shapes import spike

RED = Material("#e53e3e", shadow="#b82c2c")
RED_INK = "#5c1d1d"
STEEL = Material("#e2e8f0", shadow="#a7b3c4")


def angry_face(svg: Svg, cx: float, cy: float, size: float, ink: str) -> None:
    """Slanted brows over round eyes and a frown: the face the spiked block wears."""
    s = size
    for side in (-1, 1):
        ex = cx + side * 9 * s
        svg.fill(g.circle(ex, cy, 4.2 * s, 16), "#ffffff")
        svg.fill(g.circle(ex - side * 0.8 * s, cy + 0.8 * s, 2.3 * s, 12), ink)
        svg.line([(cx + side * 15 * s, cy - 8 * s), (cx + side * 4.5 * s, cy - 4 * s)], ink, 3.4 * s)
    svg.line(g.quad_curve((cx - 8 * s, cy + 13 * s), (cx, cy + 7 * s), (cx + 8 * s, cy + 13 * s), 8), ink, 3.2 * s)


def mine() -> Svg:
    svg = Svg(100, 100, "A hazard: a spiked mine. Made by tools/art/make_art.py.")
    centre, core_r = (50, 50), 28
    spikes = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        half = math.radians(15)
        base_a = (50 + core_r * 0.92 * math.cos(a - half), 50 + core_r * 0.92 * math.sin(a - half))
        base_b = (50 + core_r * 0.92 * math.cos(a + half), 50 + core_r * 0.92 * math.sin(a + half))
        tri = spike(base_a, base_b, 19)
        spikes.append(g.rounded_polygon(tri, [0, 1.5, 0], 3))
    core = g.circle(*centre, core_r, 40)
    outline(svg, spikes + [core], RED_INK)
    for s in spikes:
        draw_material(svg, s, Material("#9b2c2c", shadow="#742a2a"))
    draw_material(svg, core, RED, shift=(-3.5, -4.5))
    svg.line(g.quad_curve((30, 42), (31, 32), (40, 27), 8), "#fca5a5", 3, 0.9)
    angry_face(svg, 50, 52, 0.95, RED_INK)
    return svg


def saw() -> Svg:
    svg = Svg(100, 100, "A hazard: a spinning saw blade. Made by tools/art/make_art.py.")
    teeth, inner_r, tip_r = 14, 35, 46
    ink = "#1f2937"
    blade = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = 2 * math.pi * (i + 1) / teeth
        blade.append((50 + inner_r * math.cos(a0), 50 + inner_r * math.sin(a0)))
        lean = a0 + (a1 - a0) * 0.78  # hooked teeth: the tip leans towards the next notch
        blade.append((50 + tip_r * math.cos(lean), 50 + tip_r * math.sin(lean)))
    # Convex pieces for shading: a wedge per tooth from the centre.
    wedges = [[(50, 50), blade[2 * i], blade[2 * i + 1], blade[(2 * i + 2) % len(blade)]] for i in range(teeth)]
    outline(svg, blade, ink)
    draw_material(svg, blade, STEEL, shift=(-3, -3.5), convex_parts=wedges)
    ring = g.circle(50, 50, 24, 40)
    svg.stroke(ring, "#94a3b8", 2)
    hub = g.circle(50, 50, 16, 32)
    svg.stroke(hub, ink, 3.4)
    draw_material(svg, hub, RED, shift=(-2, -2.5))
    svg.fill(g.circle(50, 50, 5, 16), ink)
    for i in range(3):
        a = math.radians(i * 120 - 90)
        svg.fill(g.circle(50 + 10 * math.cos(a), 50 + 10 * math.sin(a), 2.2, 10), "#7f1d1d")
    svg.line(g.quad_curve((22, 40), (25, 27), (36, 21), 8), "#ffffff", 2.6, 0.9)
    return svg


def spikes() -> Svg:
    svg = Svg(100, 100, "A hazard: a row of steel spikes on a red plate. Made by tools/art/make_art.py.")
    ink = RED_INK
    plate = g.rounded_rect(6, 70, 88, 24, 5)
    blades = []
    for i in range(4):
        x = 8 + i * 21
        blades.append(g.rounded_polygon([(x, 74), (x + 10.5, 10), (x + 21, 74)], [0, 2, 0], 3))
    outline(svg, blades + [plate], ink)
    for b in blades:
        x0, _, x1, _ = g.bounds([b])
        mid = (x0 + x1) / 2
        left = g.clip(b, [(0, 0), (mid, 0), (mid, 100), (0, 100)])
        right = g.clip(b, [(mid, 0), (100, 0), (100, 100), (mid, 100)])
        svg.fill(left, STEEL.colour)
        svg.fill(right, STEEL.shadow_colour())
        svg.line([(mid, 28), (mid, 70)], "#ffffff", 0.9, 0.5)
    svg.stroke(plate, ink, 3.2)
    draw_material(svg, plate, Material("#e53e3e", shadow="#b82c2c", pattern=Stripes([None, "#7f1d1d"], 7, -45)))
    for x in (14, 86):
        svg.fill(g.circle(x, 82, 2.6, 12), "#fde2e2")
        svg.stroke(g.circle(x, 82, 2.6, 12), ink, 1)
    return svg


def shock() -> Svg:
    svg = Svg(100, 100, "A hazard: an electric block with sparks. Made by tools/art/make_art.py.")
    ink = "#1a1a1a"
    block = g.rounded_rect(16, 16, 68, 68, 9)
    # Zig-zag sparks jutting out of every side.
    sparks = []
    for side in range(4):
        for along in (0.32, 0.68):
            x, y, angle = _side_point(side, along)
            zig = [(0, -4), (9, -6), (6, -1), (15, 0), (6, 1.5), (9, 6), (0, 4)]
            pts = [(x + px, y + py) for px, py in zig]
            sparks.append(g.rotate(pts, angle, x, y))
    outline(svg, [block] + sparks, ink)
    for s in sparks:
        svg.fill(s, "#fde047")
    stripes = Material("#facc15", shadow="#d4a30b", pattern=Stripes([None, "#1f2937"], 7, 45))
    draw_material(svg, block, stripes)
    core = g.rounded_rect(29, 29, 42, 42, 6)
    svg.stroke(core, ink, 3.4)
    draw_material(svg, core, Material("#374151", shadow="#1f2937"))
    bolt = [(55, 30), (38, 53), (49, 53), (43, 70), (62, 45), (51, 45), (57, 30)]
    svg.stroke(bolt, ink, 2.6, fill="#fde047")
    svg.line([(52, 34), (44, 48)], "#ffffff", 1.6, 0.8)
    return svg


def _side_point(side: int, along: float):
    """A point on the block's side (0 top, 1 right, 2 bottom, 3 left) and the outward angle."""
    lo, hi = 16, 84
    p = lo + (hi - lo) * along
    return [(p, lo + 1, -90), (hi - 1, p, 0), (p, hi - 1, 90), (lo + 1, p, 180)][side]


# The spinning bar's picture: 2 x 0.48 world units, its solid bar the middle 0.3 (the collider),
# teeth beyond it. Levels stretch it along its length only a little (bars are 1.4 to 2.6 long).
BLADE_W, BLADE_H, BLADE_BAR = 200, 48, 30


def spinner_blade() -> Svg:
    svg = Svg(BLADE_W, BLADE_H, "A hazard: a spinning bar with teeth, striped like the shock block. "
              "Made by tools/art/make_art.py.")
    ink = "#1a1a1a"
    top = (BLADE_H - BLADE_BAR) / 2
    bar = g.rounded_rect(3, top, BLADE_W - 6, BLADE_BAR, BLADE_BAR / 2 - 1)
    teeth = []
    count = 9
    step = (BLADE_W - 40) / (count - 1)
    for i in range(count):
        x = 20 + i * step
        for side in (-1, 1):
            edge = top if side < 0 else top + BLADE_BAR
            a, b = (x - 6, edge), (x + 6, edge)
            teeth.append(spike(a, b, 7) if side < 0 else spike(b, a, 7))
    outline(svg, teeth + [bar], ink, 2.2)
    for t in teeth:
        svg.fill(t, "#fde047")
    stripes = Material("#facc15", shadow="#d4a30b", pattern=Stripes([None, "#1f2937"], 9, 45))
    draw_material(svg, bar, stripes, span=(top, top + BLADE_BAR), shift=(-1.5, -3))
    hub = g.circle(BLADE_W / 2, BLADE_H / 2, 9, 24)
    svg.stroke(hub, ink, 2.4)
    draw_material(svg, hub, Material("#374151", shadow="#1f2937"), span=(15, 33), shift=(-1, -1.5))
    svg.fill(g.circle(BLADE_W / 2, BLADE_H / 2, 3, 12), "#fde047")
    return svg


def halo() -> Svg:
    """The warning ring laid under every hazard: a pale glow that lifts it off a dark sky and a red
    rim with a dark edge that holds it on a light one, so a hazard reads on every background."""
    svg = Svg(100, 100, "Under a hazard: a warning halo. Made by tools/art/make_art.py.")
    glow = svg.radial_gradient("glow", 50, 50, 50, [(0, "#fff7d6", 0.95), (0.55, "#ffd27a", 0.7),
                                                      (0.8, "#ff8a5c", 0.45), (1, "#ff5a3c", 0.0)])
    svg.element("circle", cx="50", cy="50", r="48", fill=glow)
    svg.stroke(g.circle(50, 50, 41, 48), "#3b0d0d", 5.5, 0.55)
    svg.stroke(g.circle(50, 50, 41, 48), "#e53e3e", 3.2, 0.95)
    return svg


def orbit_path() -> Svg:
    """The dashed ring a circling hazard travels, laid under it so a player sees where it will be
    and can time the way past it. Pale dashes on a dark edge, like the halo, read on every sky;
    the picture's ring has radius 96 of its 200 (0.96 world units at scale 1)."""
    svg = Svg(200, 200, "Under a circling hazard: the ring it travels. Made by tools/art/make_art.py.")
    dashes = 36

    def sector(r0: float, r1: float, a0: float, a1: float, steps: int = 4):
        outer = [(100 + r1 * math.cos(a0 + (a1 - a0) * i / steps), 100 + r1 * math.sin(a0 + (a1 - a0) * i / steps))
                 for i in range(steps + 1)]
        inner = [(100 + r0 * math.cos(a1 - (a1 - a0) * i / steps), 100 + r0 * math.sin(a1 - (a1 - a0) * i / steps))
                 for i in range(steps + 1)]
        return outer + inner

    step = 2 * math.pi / dashes
    edge = [sector(91.5, 100, i * step - 0.02, i * step + step * 0.5 + 0.02) for i in range(dashes)]
    core = [sector(93.5, 98, i * step, i * step + step * 0.5) for i in range(dashes)]
    svg.fill(edge, "#3b0d0d", 0.35)
    svg.fill(core, "#ffe7a8", 0.8)
    return svg


HAZARDS = {"hazard_halo": halo, "orbit_path": orbit_path, "hazard_mine": mine, "hazard_saw": saw, "hazard_spikes": spikes, "hazard_shock": shock,
           "spinner_blade": spinner_blade}


def files():
    for name, make in HAZARDS.items():
        yield f"Level/{name}.svg", make().text()
