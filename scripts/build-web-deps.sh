#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links, once, from Debian 12's source packages, with
# Debian's emscripten, into an install prefix (include/, lib/) under the build folder:
#   SDL2 (emscripten video and audio), SDL2_image (bundled stb PNG and nanosvg SVG), freetype
#   (no harfbuzz, png, zlib, bzip2 or brotli), SDL2_ttf, libogg, libvorbis, SDL2_mixer (bundled
#   stb_vorbis and WAV), Box2D, the SQLite amalgamation; nlohmann-json, spdlog, fmt and CLI11
#   are header-only and come from the installed Debian headers.
# The source entries live in a private apt configuration inside the build folder: the system's
# apt setup is never touched. Each library leaves a stamp; a second run skips what is done.
#
#   scripts/build-web-deps.sh [BUILD_DIR]     (default: build/web-deps)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web-deps}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
prefix="$out"
jobs="${JOBS:-4}"
[ "$jobs" -gt 4 ] && jobs=4

say() { echo "build-web-deps: $*"; }

if ! command -v emcc >/dev/null; then
  echo "build-web-deps: emcc not found (scripts/install-deps.sh installs Debian's emscripten)" >&2
  exit 1
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export CFLAGS="-O2 -fexceptions"
export CXXFLAGS="-O2 -fexceptions"
export LDFLAGS="-fexceptions"

# --- sources, through a private apt configuration ----------------------------------------------
apt_dir="$out/apt"
# Its own source list, lists and cache; downloads run as the user who runs this (apt's own
# download user may not write into the build folder).
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Etc::preferencesparts=$apt_dir/preferences.d" -o "APT::Sandbox::User=$(id -un)")
src_dir="$out/src"
stamps="$out/stamps"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" \
  "$apt_dir/preferences.d" "$src_dir" "$stamps"
if [ ! -f "$apt_dir/sources.list" ]; then
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
fi

# fetch SOURCE_PACKAGE: unpacks it under src/ (once) and prints its folder. It unpacks into a
# folder of its own first and moves the result into place only when apt-get source succeeded, so
# an interrupted run leaves no half-unpacked tree to be taken for a whole one. A failure reads
# Debian's source index anew once (after a point release the old versions are gone) and tries
# again; a second failure shows apt's own words.
fetch() {
  local pkg="$1"
  local dir
  dir="$(find "$src_dir" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  if [ -z "$dir" ]; then
    local work="$src_dir/.fetching-$pkg" log="$apt_dir/source-$pkg.log" try
    if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
      say "reading Debian's source index (private apt lists in $apt_dir)" >&2
      apt-get "${apt_opts[@]}" update -qq >&2
    fi
    for try in 1 2; do
      say "fetching the source package $pkg" >&2
      rm -rf "$work" && mkdir -p "$work"
      if (cd "$work" && apt-get "${apt_opts[@]}" source -q "$pkg") >"$log" 2>&1; then
        break
      fi
      if [ "$try" = 2 ]; then
        echo "build-web-deps: apt-get source $pkg failed; apt said (full log: $log):" >&2
        tail -n 15 "$log" >&2
        exit 1
      fi
      say "apt-get source $pkg failed: reading Debian's source index anew" >&2
      apt-get "${apt_opts[@]}" update -qq >&2
    done
    dir="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
    [ -n "$dir" ] || { echo "build-web-deps: apt-get source $pkg unpacked no folder (log: $log)" >&2; exit 1; }
    mv "$dir" "$src_dir/"
    dir="$src_dir/$(basename "$dir")"
    rm -rf "$work"
  fi
  echo "$dir"
}

done_already() { [ -f "$stamps/$1" ]; }
mark_done() { touch "$stamps/$1"; }

# cmake_lib NAME SOURCE_DIR [CMAKE ARGS...]: a static release build installed into the prefix.
cmake_lib() {
  local name="$1" src="$2"
  shift 2
  local bld="$out/build/$name"
  say "building $name"
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$out/build/$name.log" 2>&1 ||
    { tail -30 "$out/build/$name.log" >&2; exit 1; }
  cmake --build "$bld" -j "$jobs" >>"$out/build/$name.log" 2>&1 ||
    { tail -30 "$out/build/$name.log" >&2; exit 1; }
  cmake --install "$bld" >>"$out/build/$name.log" 2>&1 ||
    { tail -30 "$out/build/$name.log" >&2; exit 1; }
}
mkdir -p "$out/build"

# configure_lib NAME SOURCE_DIR [CONFIGURE ARGS...]: the same through the library's autotools.
configure_lib() {
  local name="$1" src="$2"
  shift 2
  local bld="$out/build/$name"
  say "building $name"
  rm -rf "$bld" && mkdir -p "$bld"
  (cd "$bld" && emconfigure "$src/configure" --host=wasm32 --prefix="$prefix" \
    --disable-shared --enable-static "$@" && emmake make -j "$jobs" && emmake make install) \
    >"$out/build/$name.log" 2>&1 || { tail -30 "$out/build/$name.log" >&2; exit 1; }
}

if ! done_already sdl2; then
  src="$(fetch libsdl2)"
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
  mark_done sdl2
else say "SDL2 already built"; fi

if ! done_already freetype; then
  src="$(fetch freetype)"
  cmake_lib freetype "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
  mark_done freetype
else say "freetype already built"; fi

if ! done_already sdl2_ttf; then
  src="$(fetch libsdl2-ttf)"
  cmake_lib sdl2_ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  mark_done sdl2_ttf
else say "SDL2_ttf already built"; fi

if ! done_already sdl2_image; then
  src="$(fetch libsdl2-image)"
  cmake_lib sdl2_image "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  mark_done sdl2_image
else say "SDL2_image already built"; fi

if ! done_already ogg; then
  src="$(fetch libogg)"
  configure_lib ogg "$src"
  mark_done ogg
else say "libogg already built"; fi

if ! done_already vorbis; then
  src="$(fetch libvorbis)"
  configure_lib vorbis "$src" --with-ogg="$prefix" --disable-docs --disable-examples \
    --disable-oggtest
  mark_done vorbis
else say "libvorbis already built"; fi

if ! done_already sdl2_mixer; then
  src="$(fetch libsdl2-mixer)"
  cmake_lib sdl2_mixer "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
  mark_done sdl2_mixer
else say "SDL2_mixer already built"; fi

if ! done_already box2d; then
  src="$(fetch box2d)"
  cmake_lib box2d "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  mark_done box2d
else say "Box2D already built"; fi

if ! done_already sqlite; then
  src="$(fetch sqlite3)"
  say "building the SQLite amalgamation"
  bld="$out/build/sqlite"
  rm -rf "$bld" && mkdir -p "$bld"
  # The amalgamation is generated by the source tree's own tools, built for this machine.
  (cd "$bld" && CFLAGS= CXXFLAGS= LDFLAGS= "$src/configure" --disable-tcl >"$bld.log" 2>&1 &&
    make sqlite3.c sqlite3.h >>"$bld.log" 2>&1) || { tail -30 "$bld.log" >&2; exit 1; }
  emcc -O2 -fexceptions -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_ENABLE_COLUMN_METADATA -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$bld/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$bld/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$bld/sqlite3.h" "$prefix/include/"
  mark_done sqlite
else say "SQLite already built"; fi

# Header-only libraries: Debian's installed headers, linked into the prefix so the web build
# never searches /usr/include (which holds the machine's own SDL and C library headers).
if ! done_already headers; then
  say "linking the header-only libraries (nlohmann-json, spdlog, fmt, CLI11)"
  for h in nlohmann spdlog fmt CLI; do
    if [ ! -d "/usr/include/$h" ]; then
      echo "build-web-deps: /usr/include/$h missing (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    rm -rf "$prefix/include/$h"
    ln -s "/usr/include/$h" "$prefix/include/$h"
  done
  mark_done headers
else say "header-only libraries already linked"; fi

say "done: $prefix"
