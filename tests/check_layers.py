#!/usr/bin/env python3
"""The layer rule, checked on what the compiler really read.

Every object file's dependencies as Ninja recorded them from the compiler (`ninja -t deps`:
every header, included directly or through another one) are held against the layer of the
source file:

    app -> game -> platform -> engine; the engine includes nothing above it.

Outside headers allowed per layer (the C and C++ standard library is allowed everywhere):

    engine/src        SDL2 family, Box2D, SQLite, nlohmann-json, spdlog/fmt, fontconfig,
                      Ogg Vorbis (the audio backend)
    platform/src      cpp-httplib and what it is built with (OpenSSL, zlib, brotli),
                      nlohmann-json, spdlog/fmt
    engine/include, platform/include, game/   nlohmann-json
    app/              nlohmann-json, CLI11
    tools/, bench/, tests/                    anything

A violation prints `FILE includes HEADER (layer L may not)` and the check fails.

Usage: check_layers.py ROOT BUILD_DIR [--ninja NINJA] [--deps FILE]
(--deps reads a saved `ninja -t deps` listing instead of asking Ninja.)
"""
import argparse
import os
import subprocess
import sys

# Outside header families, by where Debian puts them (the include directory's first part, or
# the header's name for those that sit right in the include directory).
FAMILIES = {
    "SDL2": ("SDL2/",),
    "Box2D": ("box2d/",),
    "SQLite": ("sqlite3.h", "sqlite3ext.h"),
    "nlohmann-json": ("nlohmann/",),
    "spdlog/fmt": ("spdlog/", "fmt/"),
    "fontconfig": ("fontconfig/",),
    "CLI11": ("CLI/",),
    "cpp-httplib": ("httplib.h",),
    "Ogg Vorbis": ("vorbis/", "ogg/"),
    # What Debian's cpp-httplib is built to use: TLS and compressed bodies.
    "OpenSSL": ("openssl/",),
    "zlib": ("zlib.h", "zconf.h"),
    "brotli": ("brotli/",),
}
HTTPLIB_NEEDS = {"cpp-httplib", "OpenSSL", "zlib", "brotli"}

ANY = "any"
# The layers of the tree, most specific folder first, with what each may include: folders of
# the tree and outside families.
LAYERS = [
    ("engine/include", {"engine/include"}, {"nlohmann-json"}),
    ("engine/src", {"engine/include", "engine/src"},
     {"SDL2", "Box2D", "SQLite", "nlohmann-json", "spdlog/fmt", "fontconfig", "Ogg Vorbis"}),
    ("platform/include", {"engine/include", "platform/include"}, {"nlohmann-json"}),
    ("platform/src", {"engine/include", "platform/include", "platform/src"},
     HTTPLIB_NEEDS | {"nlohmann-json", "spdlog/fmt"}),
    ("game", {"engine/include", "platform/include", "game"}, {"nlohmann-json"}),
    ("app", {"engine/include", "platform/include", "game", "app"}, {"nlohmann-json", "CLI11"}),
    ("tools", ANY, ANY),
    ("bench", ANY, ANY),
    ("tests", ANY, ANY),
]

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".c")
OUTSIDE_ROOTS = ("/usr/include/", "/usr/local/include/")
# Headers the compiler itself brings (its built-ins, the C++ library); the C library is told
# apart by its Debian packages below.
COMPILER_PREFIXES = ("/usr/include/c++/", "/usr/lib/gcc/", "/usr/lib/llvm")


def standard_c_headers():
    """The files of Debian's C library and kernel header packages."""
    files = set()
    for package in ("libc6-dev", "linux-libc-dev", "libcrypt-dev"):
        try:
            out = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True,
                                 check=False).stdout
        except OSError:
            out = ""
        files.update(line.strip() for line in out.splitlines() if line.strip())
    return files


def layer_of(rel):
    for name, folders, families in LAYERS:
        if rel == name or rel.startswith(name + "/"):
            return name, folders, families
    return None


def family_of(header):
    for root in OUTSIDE_ROOTS:
        if header.startswith(root):
            inner = header[len(root):]
            break
    else:
        return None
    # Multiarch headers such as /usr/include/x86_64-linux-gnu/... keep their family below.
    parts = inner.split("/")
    if len(parts) > 1 and parts[0].endswith("-linux-gnu"):
        inner = "/".join(parts[1:])
    for family, prefixes in FAMILIES.items():
        if any(inner == p or (p.endswith("/") and inner.startswith(p)) for p in prefixes):
            return family
    return None


def library_of(header):
    """An unknown outside header's library: its folder under the include root, or itself."""
    for root in OUTSIDE_ROOTS:
        if header.startswith(root):
            parts = header[len(root):].split("/")
            if len(parts) > 1 and parts[0].endswith("-linux-gnu"):
                parts = parts[1:]
            return root + parts[0] if len(parts) > 1 else header
    return header


def is_standard(header, c_headers):
    if header.startswith(COMPILER_PREFIXES) or "/c++/" in header:
        return True
    return header in c_headers


def parse_deps(text):
    """(target, [dependencies]) for each target of a `ninja -t deps` listing."""
    entries = []
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            entries.append((line.split(":", 1)[0], []))
        elif entries:
            entries[-1][1].append(line.strip())
    return entries


def check(root, build_dir, deps_text, c_headers):
    root = os.path.realpath(root)
    violations = []
    seen = set()  # (source, family or layer): the first header of each is the one it included
    checked = {}
    for target, deps in parse_deps(deps_text):
        paths = [os.path.normpath(os.path.join(build_dir, d)) for d in deps]
        source = next((p for p in paths if p.endswith(SOURCE_SUFFIXES)), None)
        if source is None:
            continue
        source = os.path.realpath(source)
        if not source.startswith(root + os.sep):
            continue
        rel_source = os.path.relpath(source, root)
        layer = layer_of(rel_source)
        if layer is None:
            continue
        name, folders, families = layer
        checked[name] = checked.get(name, 0) + 1
        for header in paths:
            real = os.path.realpath(header)
            if real == source:
                continue
            if real.startswith(root + os.sep):
                rel = os.path.relpath(real, root)
                inner = layer_of(rel)
                if inner is None:  # generated files in the build folder, content
                    continue
                if folders == ANY or inner[0] in folders or (rel_source, inner[0]) in seen:
                    continue
                seen.add((rel_source, inner[0]))
                violations.append(f"{rel_source} includes {rel} (layer {name} may not)")
                continue
            if is_standard(real, c_headers):
                continue
            family = family_of(real)
            if families == ANY or (family is not None and family in families):
                continue
            group = (rel_source, family or library_of(real))
            if group in seen:
                continue
            seen.add(group)
            violations.append(f"{rel_source} includes {real} (layer {name} may not)")
    return violations, checked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("build_dir")
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--deps", help="a saved `ninja -t deps` listing")
    parser.add_argument("--expect-layers", default="engine/src,platform/src,game,app",
                        help="layers that must have compiled sources (else the build is missing)")
    args = parser.parse_args()

    if args.deps:
        with open(args.deps, encoding="utf-8") as f:
            text = f.read()
    else:
        run = subprocess.run([args.ninja, "-C", args.build_dir, "-t", "deps"],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0:
            print(f"layers: cannot read the dependencies of {args.build_dir}: "
                  f"{run.stderr.strip()}", file=sys.stderr)
            return 2
        text = run.stdout

    violations, checked = check(args.root, args.build_dir, text, standard_c_headers())
    missing = [l for l in args.expect_layers.split(",") if l and not checked.get(l)]
    for v in violations:
        print(v)
    if missing:
        print(f"layers: no compiled sources of {', '.join(missing)} in {args.build_dir}: "
              "build first", file=sys.stderr)
        return 2
    if violations:
        return 1
    counts = ", ".join(f"{k} {v}" for k, v in sorted(checked.items()))
    print(f"layers: ok ({counts} sources checked)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
