#!/usr/bin/env bash
# Makes the game as a player gets it, in build/package/: the stripped program, the content
# without the level solutions, the music compressed to Ogg Vorbis, and beside them the libraries
# a base Debian 12 desktop does not have (Box2D, the SDL2 family, spdlog and fmt) and the font,
# with a launcher that finds them. Prints the package's size and each part's share.
#   scripts/package.sh [BUILD_DIR]          # BUILD_DIR: build/release (built already)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
out="$root/build/package/grabline"
binary="$build/grabline"
sounds="$build/generated/resources/Sounds"

for needed in "$binary" "$sounds"; do
  [ -e "$needed" ] || { echo "package: $needed is missing: build the release preset first" >&2; exit 1; }
done
for tool in strip oggenc ldd fc-match pyftsubset; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/bin" "$out/lib" "$out/fonts"
strip -o "$out/bin/grabline" "$binary"

# Content: everything the game reads, not the solver's stored drags.
cp -r "$root/content" "$out/content"
rm -rf "$out/content/levels" "$out/content/sound_recipes.json"
find "$out/content" -name README.md -delete
# Scene files are read by a program, not a person: without their indentation.
find "$out/content" -name '*.json' -exec python3 -c '
import json, sys
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    with open(path, "w") as f:
        json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
' {} +
# The synthesised sounds: effects stay WAV (short, and decoded in no time); music is compressed.
mkdir -p "$out/content/resources/Sounds"
for wav in "$sounds"/*.wav; do
  name="$(basename "$wav" .wav)"
  case "$name" in
    *music*) oggenc --quiet -q 3 -o "$out/content/resources/Sounds/$name.ogg" "$wav" ;;
    *) cp "$wav" "$out/content/resources/Sounds/" ;;
  esac
done

# The libraries a base desktop lacks, as the program links them.
shipped=(libbox2d libSDL2-2.0 libSDL2_image libSDL2_ttf libspdlog libfmt)
while read -r name _ path _; do
  for wanted in "${shipped[@]}"; do
    if [[ "$name" == "$wanted"* ]]; then cp -L "$path" "$out/lib/$name"; fi
  done
done < <(ldd "$binary")
# SDL2_mixer is not linked but loaded by its soname when the sound device opens (the launcher's
# library path finds this copy first); without it the game plays silently.
mixer_soname="libSDL2_mixer-2.0.so.0"
mixer="$("$(command -v ldconfig || echo /sbin/ldconfig)" -p | awk -v n="$mixer_soname" '$1 == n && /x86-64/ { print $NF; exit }')"
[ -n "$mixer" ] || { echo "package: $mixer_soname is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cp -L "$mixer" "$out/lib/$mixer_soname"
font="$(fc-match -f '%{file}' 'DejaVu Sans')"
# Only the characters the game can show: Latin with its accents, punctuation (the ellipsis),
# arrows, the euro and the replacement mark; the whole font's other scripts are 0.6 MB.
pyftsubset "$(readlink -f "$font")" --output-file="$out/fonts/$(basename "$font")" \
  --unicodes='U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2190-21FF,U+2212,U+FFFD' \
  --layout-features='*'
cat > "$out/fonts/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir prefix="relative">.</dir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
CONF

cat > "$out/grabline" <<'LAUNCH'
#!/bin/sh
# Starts Grabline with the libraries, font and content that come with it.
here="$(cd "$(dirname "$0")" && pwd)"
export LD_LIBRARY_PATH="$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export FONTCONFIG_FILE="$here/fonts/fonts.conf"
exec "$here/bin/grabline" --content "$here/content" "$@"
LAUNCH
chmod +x "$out/grabline"

tarball="$root/build/package/grabline-linux-x86_64.tar.xz"
tar -C "$(dirname "$out")" -cJf "$tarball" grabline

total=$(du -sb "$out" | cut -f1)
share() {  # label, bytes
  awk -v l="$1" -v b="$2" -v t="$total" 'BEGIN { printf "  %-28s %8.2f MB  %5.1f %%\n", l, b / 1e6, 100 * b / t }'
}
echo "package: $out"
share "program (stripped)" "$(stat -c %s "$out/bin/grabline")"
share "content" "$(du -sb "$out/content" | cut -f1)"
share "  of it, the music (Ogg)" "$(cat "$out"/content/resources/Sounds/*.ogg | wc -c)"
for lib in "$out"/lib/*; do share "$(basename "$lib")" "$(stat -c %s "$lib")"; done
share "font $(basename "$font")" "$(stat -c %s "$out/fonts/$(basename "$font")")"
printf "  %-28s %8.2f MB  (goal: at most 8 MB)\n" "all of it" "$(awk -v t="$total" 'BEGIN { print t / 1e6 }')"
printf "  %-28s %8.2f MB\n" "as $(basename "$tarball")" "$(awk -v t="$(stat -c %s "$tarball")" 'BEGIN { print t / 1e6 }')"

# What is left out: the decoders SDL2_mixer loads for formats the game does not use.
decoders=0
list=""
while read -r name _ path _; do
  case "$name" in
    libFLAC*|libmpg123*|libopusfile*|libopus.so*|libfluidsynth*|libmodplug*|libxmp*|libwavpack*|libinstpatch*|libsndfile*)
      size=$(stat -L -c %s "$path"); decoders=$((decoders + size)); list="$list ${name%%.so*}" ;;
  esac
done < <(ldd "$mixer")
printf "  not shipped: SDL2_mixer's other decoders would add %.2f MB (%s)\n" \
  "$(awk -v b="$decoders" 'BEGIN { print b / 1e6 }')" "${list# }"
