"""A tiny SVG writer limited to what the game's SVG renderer draws: shapes, paths, groups,
transforms, linear and radial gradients, opacity. No clip paths, masks, patterns, filters,
text, <use> or <style> sheets - tools/art/check_svg.py refuses them."""

from xml.sax.saxutils import escape, quoteattr

from .geometry import Polygon


def num(v: float) -> str:
    text = f"{v:.1f}"
    text = text.rstrip("0").rstrip(".") if "." in text else text
    return "0" if text in ("-0", "") else text


def path_data(polys: list[Polygon]) -> str:
    return " ".join("M" + " ".join(f"{num(x)} {num(y)}" for x, y in poly) + "Z" for poly in polys if poly)


def polyline_data(points) -> str:
    return "M" + " ".join(f"{num(x)} {num(y)}" for x, y in points)


class Svg:
    def __init__(self, width: float, height: float, comment: str):
        self.width, self.height = width, height
        self.comment = comment
        self.defs: list[str] = []
        self.body: list[str] = []
        self._gradient_ids: set[str] = set()

    def element(self, tag: str, **attrs) -> None:
        self.body.append(_tag(tag, attrs))

    def raw(self, text: str) -> None:
        self.body.append(text)

    def fill(self, polys, colour: str, opacity: float | None = None) -> None:
        """Polygons filled flat; `polys` is one polygon or a list of them."""
        polys = _polygons(polys)
        if not polys:
            return
        attrs = {"d": path_data(polys), "fill": colour}
        if opacity is not None:
            attrs["fill-opacity"] = num_op(opacity)
        self.element("path", **attrs)

    def stroke(self, polys, colour: str, width: float, opacity: float | None = None, fill: str | None = None) -> None:
        polys = _polygons(polys)
        if not polys:
            return
        attrs = {
            "d": path_data(polys),
            "fill": fill or "none",
            "stroke": colour,
            "stroke-width": num(width),
            "stroke-linejoin": "round",
        }
        if opacity is not None:
            attrs["stroke-opacity"] = num_op(opacity)
            if fill:
                attrs["fill-opacity"] = num_op(opacity)
        self.element("path", **attrs)

    def line(self, points, colour: str, width: float, opacity: float | None = None) -> None:
        """An open stroke with round caps (creases, seams, sparkles)."""
        attrs = {
            "d": polyline_data(points),
            "fill": "none",
            "stroke": colour,
            "stroke-width": num(width),
            "stroke-linecap": "round",
            "stroke-linejoin": "round",
        }
        if opacity is not None:
            attrs["stroke-opacity"] = num_op(opacity)
        self.element("path", **attrs)

    def linear_gradient(self, gid: str, x1, y1, x2, y2, stops) -> str:
        """stops: (offset 0..1, colour[, opacity]); coordinates in user space. Returns url(#id)."""
        self._gradient("linearGradient", gid, dict(x1=num(x1), y1=num(y1), x2=num(x2), y2=num(y2)), stops)
        return f"url(#{gid})"

    def radial_gradient(self, gid: str, cx, cy, r, stops) -> str:
        self._gradient("radialGradient", gid, dict(cx=num(cx), cy=num(cy), r=num(r)), stops)
        return f"url(#{gid})"

    def _gradient(self, tag, gid, attrs, stops) -> None:
        if gid in self._gradient_ids:
            return
        self._gradient_ids.add(gid)
        placed = "".join(f' {k}="{v}"' for k, v in attrs.items())
        lines = [f'    <{tag} id="{gid}" gradientUnits="userSpaceOnUse"{placed}>']
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = f' stop-opacity="{num_op(stop[2])}"' if len(stop) > 2 else ""
            lines.append(f'      <stop offset="{num_op(offset)}" stop-color="{colour}"{opacity}/>')
        lines.append(f"    </{tag}>")
        self.defs.append("\n".join(lines))

    def text(self) -> str:
        w, h = num(self.width), num(self.height)
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
        out.append(f"  <!-- {escape(self.comment)} -->")
        if self.defs:
            out.append("  <defs>")
            out.extend(self.defs)
            out.append("  </defs>")
        out.extend("  " + b for b in self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def _polygons(polys) -> list[Polygon]:
    """One polygon or a list of them (empty ones dropped: clipping may leave nothing)."""
    if polys and isinstance(polys[0], tuple):
        return [polys]
    return [p for p in polys or [] if p]


def num_op(v: float) -> str:
    return f"{v:.2f}".rstrip("0").rstrip(".") if v not in (0, 1) else str(int(v))


def _tag(tag: str, attrs: dict) -> str:
    parts = [tag]
    for key, value in attrs.items():
        parts.append(f"{key.replace('_', '-')}={quoteattr(str(value))}")
    return "<" + " ".join(parts) + "/>"
