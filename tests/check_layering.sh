#!/usr/bin/env bash
# Fails when a layer includes what it must not: SDL, Box2D or SQLite outside engine/src, or
# game code inside the engine or the platform layer.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
bad=$(grep -rnE '#include\s*[<"](SDL|SDL2/|box2d/|sqlite3)' game platform app engine/include 2>/dev/null)
if [ -n "$bad" ]; then
  echo "library headers outside engine/src:"; echo "$bad"; status=1
fi
bad=$(grep -rnE '#include\s*[<"](game/|gameplay/|flow/|frontend/|collection/|services/)' engine platform 2>/dev/null)
if [ -n "$bad" ]; then
  echo "game code included below the game layer:"; echo "$bad"; status=1
fi
bad=$(grep -rnE '#include\s*[<"]platform/' engine 2>/dev/null)
if [ -n "$bad" ]; then
  echo "platform code included by the engine:"; echo "$bad"; status=1
fi
[ $status -eq 0 ] && echo "layering: ok"
exit $status
