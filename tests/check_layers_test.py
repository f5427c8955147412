#!/usr/bin/env python3
"""The layer check's rules, on made-up dependency listings: one row per rule."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

C_HEADERS = {"/usr/include/stdio.h", "/usr/include/x86_64-linux-gnu/bits/types.h"}

# (name, source, header, allowed)
CASES = [
    ("game sees the engine's public headers", "game/a.cpp", "engine/include/engine/x.hpp", True),
    ("game sees the platform's interfaces", "game/a.cpp", "platform/include/platform/v.hpp", True),
    ("game sees no private engine header", "game/a.cpp", "engine/src/core/w.hpp", False),
    ("game sees no SDL", "game/a.cpp", "/usr/include/SDL2/SDL.h", False),
    ("game sees no Box2D", "game/a.cpp", "/usr/include/box2d/box2d.h", False),
    ("game sees no SQLite", "game/a.cpp", "/usr/include/sqlite3.h", False),
    ("game sees no fmt", "game/a.cpp", "/usr/include/fmt/core.h", False),
    ("game sees no command line parser", "game/a.cpp", "/usr/include/CLI/CLI.hpp", False),
    ("game sees nlohmann-json", "game/a.cpp", "/usr/include/nlohmann/json.hpp", True),
    ("game sees the C++ library", "game/a.cpp", "/usr/include/c++/12/vector", True),
    ("game sees the C library", "game/a.cpp", "/usr/include/stdio.h", True),
    ("multiarch C headers are the C library", "game/a.cpp",
     "/usr/include/x86_64-linux-gnu/bits/types.h", True),
    ("an unknown outside header is refused", "game/a.cpp", "/usr/include/zlib.h", False),
    ("app sees the command line parser", "app/main.cpp", "/usr/include/CLI/CLI.hpp", True),
    ("app sees game code", "app/main.cpp", "game/gameplay/rope.hpp", True),
    ("engine sees no game code", "engine/src/core/a.cpp", "game/gameplay/rope.hpp", False),
    ("engine sees no platform code", "engine/src/core/a.cpp", "platform/include/platform/v.hpp",
     False),
    ("engine sources see Box2D", "engine/src/physics/a.cpp", "/usr/include/box2d/b2_body.h", True),
    ("engine sources see SDL_image", "engine/src/render/a.cpp",
     "/usr/include/SDL2/SDL_image.h", True),
    ("engine sources see no web server", "engine/src/core/a.cpp", "/usr/include/httplib.h", False),
    ("platform sources see the web server", "platform/src/a.cpp", "/usr/include/httplib.h", True),
    ("platform sources see what the web server is built with", "platform/src/a.cpp",
     "/usr/include/openssl/ssl.h", True),
    ("engine sources see Ogg Vorbis", "engine/src/audio/a.cpp", "/usr/include/vorbis/codec.h",
     True),
    ("engine sources see no OpenSSL", "engine/src/core/a.cpp", "/usr/include/openssl/ssl.h",
     False),
    ("platform sources see no SDL", "platform/src/a.cpp", "/usr/include/SDL2/SDL.h", False),
    ("platform sees no private engine header", "platform/src/a.cpp", "engine/src/core/w.hpp",
     False),
    ("tests see anything", "tests/engine/a_test.cpp", "/usr/include/zlib.h", True),
    ("tools see private engine headers", "tools/solver/a.cpp", "engine/src/core/w.hpp", True),
]


class LayerRules(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.tmp.name)
        self.build = os.path.join(self.root, "build", "dev")

    def tearDown(self):
        self.tmp.cleanup()

    def listing(self, source, *headers):
        def from_build(path):
            return path if path.startswith("/") else os.path.relpath(
                os.path.join(self.root, path), self.build)
        lines = [f"obj/{source}.o: #deps {len(headers) + 1}, deps mtime 1 (VALID)",
                 "    " + from_build(source)]
        lines += ["    " + from_build(h) for h in headers]
        return "\n".join(lines) + "\n\n"

    def test_each_rule(self):
        for name, source, header, allowed in CASES:
            with self.subTest(name):
                violations, _ = check_layers.check(self.root, self.build,
                                                   self.listing(source, header), C_HEADERS)
                if allowed:
                    self.assertEqual(violations, [])
                else:
                    layer = check_layers.layer_of(source)[0]
                    self.assertEqual(violations,
                                     [f"{source} includes {header} (layer {layer} may not)"])

    def test_one_line_per_library_and_source(self):
        text = self.listing("game/a.cpp", "/usr/include/box2d/box2d.h",
                            "/usr/include/box2d/b2_body.h", "/usr/include/SDL2/SDL.h",
                            "/usr/include/png/png.h", "/usr/include/png/pngconf.h")
        text += self.listing("game/b.cpp", "/usr/include/box2d/box2d.h")
        violations, checked = check_layers.check(self.root, self.build, text, C_HEADERS)
        self.assertEqual(violations, [
            "game/a.cpp includes /usr/include/box2d/box2d.h (layer game may not)",
            "game/a.cpp includes /usr/include/SDL2/SDL.h (layer game may not)",
            "game/a.cpp includes /usr/include/png/png.h (layer game may not)",
            "game/b.cpp includes /usr/include/box2d/box2d.h (layer game may not)",
        ])
        self.assertEqual(checked, {"game": 2})


if __name__ == "__main__":
    unittest.main()
