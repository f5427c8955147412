"""Patterns laid over a material: pieces (polygon, colour) in the 100x100 box, clipped to each
part by the renderer. Pieces are placed in box space, so a pattern runs on unbroken from one
part to the next. Random layouts use a fixed seed: the art comes out the same on every run."""

import math
import random

from . import geometry as g

BOX = 100


class Pattern:
    def pieces(self) -> list[tuple[g.Polygon, str]]:
        raise NotImplementedError


class Stripes(Pattern):
    """Parallel bands `width` wide at `degrees` (0 runs them across); `colours` cycle over
    the bands, None leaving the material showing."""

    def __init__(self, colours, width: float, degrees: float = 0, offset: float = 0):
        self.colours, self.width, self.degrees, self.offset = list(colours), width, degrees, offset

    def pieces(self):
        out = []
        reach = BOX * 1.5
        y = -reach + self.offset
        i = 0
        while y < reach:
            colour = self.colours[i % len(self.colours)]
            if colour:
                band = [(-reach, y), (reach, y), (reach, y + self.width), (-reach, y + self.width)]
                out.append((g.rotate(g.translate(band, BOX / 2, BOX / 2), self.degrees, BOX / 2, BOX / 2), colour))
            y += self.width
            i += 1
        return out


class Dots(Pattern):
    """Round dots on a staggered grid."""

    def __init__(self, colour: str, radius: float, spacing: float, offset=(0.0, 0.0)):
        self.colour, self.radius, self.spacing, self.offset = colour, radius, spacing, offset

    def pieces(self):
        out = []
        row_height = self.spacing * math.sqrt(3) / 2
        row = 0
        y = self.offset[1]
        while y < BOX + self.spacing:
            x = self.offset[0] + (self.spacing / 2 if row % 2 else 0)
            while x < BOX + self.spacing:
                out.append((g.circle(x, y, self.radius, 16), self.colour))
                x += self.spacing
            y += row_height
            row += 1
        return out


class Checks(Pattern):
    def __init__(self, colour: str, size: float, degrees: float = 0):
        self.colour, self.size, self.degrees = colour, size, degrees

    def pieces(self):
        out = []
        n = int(BOX * 1.6 / self.size) + 2
        start = BOX / 2 - n / 2 * self.size
        for i in range(n):
            for j in range(n):
                if (i + j) % 2:
                    continue
                x, y = start + i * self.size, start + j * self.size
                square = [(x, y), (x + self.size, y), (x + self.size, y + self.size), (x, y + self.size)]
                out.append((g.rotate(square, self.degrees, BOX / 2, BOX / 2), self.colour))
        return out


class Blobs(Pattern):
    """Soft irregular patches (camouflage, spots): clusters of overlapping ellipses."""

    def __init__(self, colours, count: int, size: float, seed: int):
        self.colours, self.count, self.size, self.seed = list(colours), count, size, seed

    def pieces(self):
        rnd = random.Random(self.seed)
        out = []
        for i in range(self.count):
            colour = self.colours[i % len(self.colours)]
            cx, cy = rnd.uniform(0, BOX), rnd.uniform(0, BOX)
            for _ in range(3):
                rx = self.size * rnd.uniform(0.45, 0.8)
                ry = self.size * rnd.uniform(0.3, 0.55)
                out.append(
                    (
                        g.ellipse(
                            cx + rnd.uniform(-0.6, 0.6) * self.size,
                            cy + rnd.uniform(-0.4, 0.4) * self.size,
                            rx,
                            ry,
                            18,
                            rnd.uniform(0, 180),
                        ),
                        colour,
                    )
                )
        return out


class Spots(Pattern):
    """Round spots at given places: (x, y, radius)."""

    def __init__(self, colour: str, spots):
        self.colour, self.spots = colour, list(spots)

    def pieces(self):
        return [(g.circle(x, y, r, 16), self.colour) for x, y, r in self.spots]


class Facets(Pattern):
    """A triangulated grid, each triangle one of `colours`: cut crystal or ice."""

    def __init__(self, colours, cell: float, seed: int):
        self.colours, self.cell, self.seed = list(colours), cell, seed

    def pieces(self):
        rnd = random.Random(self.seed)
        n = int(BOX / self.cell) + 2
        grid = {}
        for i in range(n + 1):
            for j in range(n + 1):
                jitter = self.cell * 0.28
                grid[i, j] = (
                    (i - 0.5) * self.cell + rnd.uniform(-jitter, jitter),
                    (j - 0.5) * self.cell + rnd.uniform(-jitter, jitter),
                )
        out = []
        for i in range(n):
            for j in range(n):
                a, b, cc, d = grid[i, j], grid[i + 1, j], grid[i + 1, j + 1], grid[i, j + 1]
                for tri in ([a, b, cc], [a, cc, d]) if (i + j) % 2 else ([a, b, d], [b, cc, d]):
                    colour = rnd.choice(self.colours)
                    if colour:
                        out.append((tri, colour))
        return out


class Layered(Pattern):
    """Several patterns, later ones on top."""

    def __init__(self, *patterns: Pattern):
        self.patterns = patterns

    def pieces(self):
        return [piece for p in self.patterns for piece in p.pieces()]
