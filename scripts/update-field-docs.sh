#!/usr/bin/env bash
# Rewrites the generated list of component fields in docs/state-dump.md from the component
# tables, as the program prints them (`grabline --dump-fields`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/dev/grabline}"
doc="$root/docs/state-dump.md"
[ -x "$binary" ] || { echo "update-field-docs: no program at $binary (build it first)" >&2; exit 1; }
fields="$(mktemp)"
trap 'rm -f "$fields" "$doc.tmp"' EXIT
"$binary" --dump-fields >"$fields"
awk -v fields="$fields" '
  /^<!-- fields:begin/ { print; while ((getline line < fields) > 0) print line; skip = 1; next }
  /^<!-- fields:end/ { skip = 0 }
  !skip { print }
' "$doc" >"$doc.tmp"
mv "$doc.tmp" "$doc"
