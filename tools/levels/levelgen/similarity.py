"""Near-copies: a coarse signature of what a player sees, and a similarity measure over the
cells of a grid that walls and hazards cover."""
import math

from .level import INNER_X, INNER_Y

def signature(level):
    """What a player sees, to the nearest unit, mirror images alike: equal means a near-copy."""
    def points(sx, sy):
        items = [("hand", round(level.hand[0] * sx), round(level.hand[1] * sy)),
                 ("goal", round(level.goal[0] * sx), round(level.goal[1] * sy))]
        items += [("wall", round(x * sx), round(y * sy), round(w), round(h)) for _, x, y, w, h, _ in level.walls]
        items += [("hazard", round(x * sx), round(y * sy), bool(spin)) for _, x, y, _, _, _, spin in level.hazards]
        items += [("orbit", round(x * sx), round(y * sy), round(r)) for _, x, y, r, _, _, _ in level.orbits]
        return tuple(sorted(items))
    return min(points(sx, sy) for sx in (1, -1) for sy in (1, -1))


def occupancy(level, sx=1, sy=1, cell=0.5):
    """The cells of a 0.5-unit grid that the level's walls and hazards cover (sampled at the cell
    centres), with the hand's and the goal's cells, seen through a mirror (sx, sy = -1)."""
    base = level.__dict__.get("_cells")
    if base is None:
        base = set()
        xs = [i * cell + cell / 2 for i in range(int(-INNER_X / cell), int(INNER_X / cell))]
        ys = [j * cell + cell / 2 for j in range(int(-INNER_Y / cell), int(INNER_Y / cell))]
        boxes = [("wall", x, y, w, h, d) for _, x, y, w, h, d in level.walls]
        boxes += [("hazard", x, y, w, h, d) for _, x, y, w, h, d, _ in level.hazards]
        boxes += [("hazard", x, y, 2 * r, 2 * r, 0) for _, x, y, r, _, _, _ in level.orbits]
        for kind, x, y, w, h, d in boxes:
            c, s_ = math.cos(math.radians(d)), math.sin(math.radians(d))
            reach = math.hypot(w, h) / 2 + cell
            for px in xs:
                if abs(px - x) > reach:
                    continue
                for py in ys:
                    dx, dy = px - x, py - y
                    u, v = dx * c + dy * s_, -dx * s_ + dy * c
                    if abs(u) <= max(w, cell) / 2 and abs(v) <= max(h, cell) / 2:
                        base.add((kind, math.floor(px / cell), math.floor(py / cell)))
        for kind, (x, y) in (("hand", level.hand), ("goal", level.goal)):
            base.add((kind, math.floor(x / cell), math.floor(y / cell)))
        base = frozenset(base)
        level._cells = base
    if sx == 1 and sy == 1:
        return base
    # A mirror maps cell i to -i - 1 (the grid is symmetric about the anchor).
    return frozenset((k, i if sx == 1 else -i - 1, j if sy == 1 else -j - 1) for k, i, j in base)


def similarity(a, b):
    """How alike two layouts look, 0 to 1: the share of covered cells they have in common (of all
    either covers), the best over b's mirror images. Near-copies score close to 1."""
    cells = occupancy(a)
    best = 0.0
    for sx in (1, -1):
        for sy in (1, -1):
            other = occupancy(b, sx, sy)
            union = len(cells | other)
            best = max(best, len(cells & other) / union if union else 1.0)
    return best


# Two layouts this alike (similarity(), the share of covered cells they have in common) count as
# near-copies; prove_levels.py reseeds the later level of such a pair.
NEAR_COPY = 0.7


def near_copies(levels):
    """{n: m} for each level n whose layout is a near-copy of an earlier level m."""
    found = {}
    for i, L in enumerate(levels):
        for other in levels[:i]:
            if resemblance(L, occupancy(other)) >= NEAR_COPY:
                found[L.number] = other.number
                break
    return found


def resemblance(level, other_cells):
    """similarity() of a level to another level's occupancy, the best over the level's mirrors."""
    best = 0.0
    for sx in (1, -1):
        for sy in (1, -1):
            cells = occupancy(level, sx, sy)
            union = len(cells | other_cells)
            best = max(best, len(cells & other_cells) / union if union else 1.0)
    return best


