#!/usr/bin/env bash
# Compiles every source of the game, and links the page, with the web build's toolchain
# (Debian's emscripten and its older libc++), warnings as errors, so a C++ feature that libc++
# lacks is caught by `make test` at once rather than by the next `make web`. Unoptimised, in a
# folder of its own. The libraries are built once (scripts/build-web-deps.sh skips what it has).
#
#   tests/scripts/web_compile_test.sh SOURCE_DIR        exit 77: skipped (no emscripten)
set -euo pipefail
src="$(cd "$1" && pwd)"

if ! command -v emcc >/dev/null; then
  echo "SKIPPED: emscripten is not installed (scripts/install-deps.sh installs it); the web build was not compiled"
  exit 77
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${WEB_COMPILE_JOBS:-4}"
deps="$src/build/web-deps"
check="$src/build/web-compile-check"

JOBS="$jobs" bash "$src/scripts/build-web-deps.sh" "$deps"
cmake --preset web -S "$src" -B "$check" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DGRABLINE_WERROR=ON -DGRABLINE_WEB_DEPS="$deps" \
  -DGRABLINE_WEB_OUT="$check/page" >/dev/null
if ! cmake --build "$check" -j "$jobs" >"$check/build.log" 2>&1; then
  # The compiler's own lines, without the noise of the commands.
  grep -E "error|warning" "$check/build.log" | grep -v "^em++: error: '" | head -50
  echo "FAILED: the web build does not compile (full log: $check/build.log)"
  exit 1
fi
echo "the web build compiles and links: $(ls "$check/page" | tr "\n" " ")"
