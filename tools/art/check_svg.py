#!/usr/bin/env python3
"""Checks the art under a resource root: every hand of the collection in both folders, the
sizes the game expects, and only SVG the game's renderer draws (it silently skips clip paths,
masks, patterns, filters, text, <use> and <style>, which would leave holes in a picture).

    tools/art/check_svg.py [RESOURCE_ROOT] [--sdl]

--sdl also decodes every file with the system's SDL2_image, as the game does, and fails on any
file it refuses or decodes blank. Exits 1 when anything is wrong, listing each problem.
"""

import argparse
import ctypes
import ctypes.util
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True

from pathlib import Path  # noqa: E402

from grabline_art.hands import catalogue  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
NS = "{http://www.w3.org/2000/svg}"
DRAWN = {"svg", "g", "defs", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
         "linearGradient", "radialGradient", "stop"}
SQUARE_FOLDERS = ("OpenHands", "CloseHands")
SQUARE_PREFIXES = ("goal", "hazard", "anchor")


def check_file(path: Path, root: Path) -> list[str]:
    problems = []
    where = path.relative_to(root)
    try:
        tree = ET.parse(path)
    except ET.ParseError as error:
        return [f"{where}: line {error.position[0]}, column {error.position[1]}: not well-formed XML ({error})"]
    svg = tree.getroot()
    if svg.tag != NS + "svg":
        return [f"{where}: the root element is <{svg.tag}>, not <svg> in the SVG namespace"]
    for element in svg.iter():
        tag = element.tag.replace(NS, "")
        if tag not in DRAWN:
            problems.append(f"{where}: <{tag}> is not drawn by the game's SVG renderer")
        for attr in ("clip-path", "mask", "filter", "style"):
            if attr in element.attrib:
                problems.append(f"{where}: <{tag}> uses {attr}=, which the game's renderer ignores")
        for attr in ("fill", "stroke"):
            value = element.attrib.get(attr, "")
            if value.startswith("#") and len(value) not in (4, 7):
                problems.append(f"{where}: <{tag}> {attr}=\"{value}\": use #rgb or #rrggbb (opacity apart)")
    size = (svg.attrib.get("width"), svg.attrib.get("height"))
    if svg.attrib.get("viewBox") != f"0 0 {size[0]} {size[1]}":
        problems.append(f"{where}: viewBox {svg.attrib.get('viewBox')!r} does not match width and height {size}")
    square = path.parent.name in SQUARE_FOLDERS or path.name.startswith(SQUARE_PREFIXES)
    if square and size != ("100", "100"):
        problems.append(f"{where}: is {size[0]}x{size[1]}, expected 100x100")
    return problems


def check_collection(root: Path) -> list[str]:
    problems = []
    for folder in SQUARE_FOLDERS:
        for hand_id in catalogue.ids():
            if not (root / folder / f"{hand_id}.svg").is_file():
                problems.append(f"{folder}/{hand_id}.svg: missing (hand {hand_id!r} of the collection)")
    return problems


class SdlImage:
    """SDL2_image through ctypes: decodes an SVG at its own size, as the game's texture cache does."""

    class Surface(ctypes.Structure):
        _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                    ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]

    def __init__(self):
        sdl_name = ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0"
        image_name = ctypes.util.find_library("SDL2_image-2.0") or "libSDL2_image-2.0.so.0"
        self.sdl = ctypes.CDLL(sdl_name)
        self.image = ctypes.CDLL(image_name)
        self.image.IMG_Load.restype = ctypes.POINTER(self.Surface)
        self.image.IMG_Load.argtypes = [ctypes.c_char_p]
        self.sdl.SDL_GetError.restype = ctypes.c_char_p
        self.sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(self.Surface)]
        self.sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(self.Surface)
        self.sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.POINTER(self.Surface), ctypes.c_uint32, ctypes.c_uint32]

    def problem(self, path: Path, where) -> str | None:
        surface = self.image.IMG_Load(str(path).encode())
        if not surface:
            return f"{where}: SDL2_image refuses it: {self.sdl.SDL_GetError().decode(errors='replace')}"
        rgba = self.sdl.SDL_ConvertSurfaceFormat(surface, 0x16762004, 0)  # SDL_PIXELFORMAT_RGBA32
        self.sdl.SDL_FreeSurface(surface)
        if not rgba:
            return f"{where}: cannot read the decoded pixels: {self.sdl.SDL_GetError().decode(errors='replace')}"
        s = rgba.contents
        data = ctypes.string_at(s.pixels, s.pitch * s.h)
        self.sdl.SDL_FreeSurface(rgba)
        alphas = [data[y * s.pitch : y * s.pitch + s.w * 4][3::4] for y in range(s.h)]
        opaque = sum(len(row) - row.count(0) for row in alphas)
        if opaque < s.w * s.h * 0.05:
            return f"{where}: SDL2_image decodes it almost blank ({opaque} of {s.w * s.h} pixels drawn)"
        return None


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", nargs="?", type=Path, default=REPO / "content" / "resources")
    parser.add_argument("--sdl", action="store_true", help="also decode every file with SDL2_image")
    args = parser.parse_args()
    root = args.root
    if not (root / "OpenHands").is_dir():
        print(f"check_svg: {root} has no OpenHands folder: not a resource root", file=sys.stderr)
        return 1
    files = sorted(p for folder in ("OpenHands", "CloseHands", "Level") for p in (root / folder).glob("*.svg"))
    problems = check_collection(root)
    sdl = None
    if args.sdl:
        try:
            sdl = SdlImage()
        except OSError as error:
            print(f"check_svg: cannot load SDL2 or SDL2_image for --sdl: {error}", file=sys.stderr)
            return 1
    for path in files:
        problems += check_file(path, root)
        if sdl:
            problem = sdl.problem(path, path.relative_to(root))
            if problem:
                problems.append(problem)
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f"check_svg: {len(files)} file(s), {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
