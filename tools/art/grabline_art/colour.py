"""Colour helpers: every tone of a look is derived from a few base colours, so the whole set
shades the same way."""

import colorsys


def to_rgb(hex_colour: str) -> tuple[float, float, float]:
    h = hex_colour.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    if len(h) != 6:
        raise ValueError(f"colour {hex_colour!r}: expected #rgb or #rrggbb")
    return tuple(int(h[i : i + 2], 16) / 255 for i in (0, 2, 4))


def to_hex(rgb) -> str:
    return "#" + "".join(f"{round(max(0.0, min(1.0, c)) * 255):02x}" for c in rgb)


def mix(a: str, b: str, t: float) -> str:
    """t = 0 gives a, t = 1 gives b."""
    ra, rb = to_rgb(a), to_rgb(b)
    return to_hex([x + (y - x) * t for x, y in zip(ra, rb)])


def shade(colour: str, amount: float = 0.18) -> str:
    """Darker and a little more saturated, the way a flat shadow side reads best."""
    h, l, s = colorsys.rgb_to_hls(*to_rgb(colour))
    return to_hex(colorsys.hls_to_rgb(h, max(0.0, l * (1 - amount)), min(1.0, s * (1 + amount / 2))))


def light(colour: str, amount: float = 0.35) -> str:
    return mix(colour, "#ffffff", amount)


def ink(colour: str) -> str:
    """The dark outline that goes with a fill: its own hue, very dark."""
    h, l, s = colorsys.rgb_to_hls(*to_rgb(colour))
    return to_hex(colorsys.hls_to_rgb(h, min(l, 0.22), min(1.0, s * 0.7 + 0.1)))
