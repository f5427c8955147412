#!/bin/sh
# Renders the art to PNG and lays it out in contact sheets, to look at every piece side by side.
#   tools/art/contact_sheets.sh [RESOURCE_ROOT] [OUT_DIR]
# Defaults: content/resources and /tmp/grabline-art. Needs rsvg-convert (librsvg2-bin) and
# montage (imagemagick).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$here/../../content/resources}
out=${2:-/tmp/grabline-art}
for tool in rsvg-convert montage; do
    command -v "$tool" >/dev/null || { echo "contact_sheets: $tool not found" >&2; exit 1; }
done
[ -d "$root/OpenHands" ] || { echo "contact_sheets: no OpenHands folder under $root" >&2; exit 1; }
mkdir -p "$out/png"
# Labels in whatever sans font fontconfig finds (ImageMagick's default may be missing).
font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
label_font=${font:+-font $font}

# render FILE SIZE: one PNG named after the folder and file ("OpenHands-0.png").
render() {
    name=$(basename "$(dirname "$1")")-$(basename "$1" .svg)
    rsvg-convert -w "$2" "$1" -o "$out/png/$name.png"
    echo "$out/png/$name.png"
}

# The collection's order: the default hand, then daily, quick and epic hands, then any others.
all=$(ls "$root/OpenHands" | sed -n 's/\.svg$//p' | sort -V)
ids=$(for prefix in '0$' 'hand_' 'quick_' 'epic_'; do echo "$all" | grep "^$prefix" || true; done)
ids="$ids $(echo "$all" | grep -v -e '^0$' -e '^hand_' -e '^quick_' -e '^epic_' || true)"
pairs=""
for id in $ids; do
    open=$(render "$root/OpenHands/$id.svg" 200)
    pair="$out/png/pair-$id.png"
    if [ -f "$root/CloseHands/$id.svg" ]; then
        closed=$(render "$root/CloseHands/$id.svg" 200)
        montage "$open" "$closed" -tile 2x1 -geometry +4+0 -background none "$pair"
    else
        echo "contact_sheets: hand $id has no CloseHands/$id.svg" >&2
        cp "$open" "$pair"
    fi
    pairs="$pairs -label $id $pair"
done
# shellcheck disable=SC2086
montage $pairs -tile 6x -geometry +10+10 -background '#8a97ab' $label_font -pointsize 20 "$out/hands.png"
# shellcheck disable=SC2086
montage $pairs -tile 6x -geometry 208x104+6+6 -background '#243047' -fill white $label_font -pointsize 12 \
    "$out/hands-small.png"

level=""
for f in "$root"/Level/*.svg; do
    [ -f "$f" ] || continue
    case $(basename "$f") in bg_*) continue ;; esac
    level="$level -label $(basename "$f" .svg) $(render "$f" 160)"
done
# shellcheck disable=SC2086
[ -z "$level" ] || montage $level -tile 6x -geometry '160x160>+10+10' -background '#243047' -fill white $label_font \
    -pointsize 18 "$out/level.png"

backgrounds=""
for f in "$root"/Level/bg_*.svg; do
    [ -f "$f" ] || continue
    backgrounds="$backgrounds -label $(basename "$f" .svg) $(render "$f" 270)"
done
if [ -n "$backgrounds" ]; then
    # shellcheck disable=SC2086
    montage $backgrounds -tile x1 -geometry +10+10 -background '#cccccc' $label_font -pointsize 18 \
        "$out/backgrounds.png"
fi
echo "contact_sheets: sheets in $out"
