#!/bin/sh
# Screenshots of levels side by side, as a new player would first see each one.
#   tools/levels/contact_sheet.sh GRABLINE OUT.png [LEVEL ...]
# Default levels: 1 5 10 20 35 50 65 80 90 100. Needs montage (imagemagick).
set -eu
game=$1
out=$2
shift 2
levels=${*:-1 5 10 20 35 50 65 80 90 100}
command -v montage >/dev/null || { echo "contact_sheet: montage not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=$(fc-match -f '%{file}' sans 2>/dev/null || true)
shots=""
for n in $levels; do
    name=$(printf 'Level%02d' "$n")
    # Frame 150: the camera has settled; the store is fresh, so nothing is unlocked or hinted.
    "$game" --headless --scene "$name" --frames 150 --prefs "$work/prefs-$n.sqlite" \
        --screenshot "$work/$name.png" >/dev/null
    shots="$shots -label $name $work/$name.png"
done
# shellcheck disable=SC2086
montage ${font:+-font "$font"} $shots -tile 5x -geometry 270x480+6+6 -background '#1a202c' \
    -fill white "$out"
echo "$out"
