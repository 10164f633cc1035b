#!/usr/bin/env bash
# Fails when a file of a library includes a header of a library above its
# own, naming the file and the include. The order is GAME_LAYERS in the top
# CMakeLists.txt, bottom first; tools/, bench/ and tests/ may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

read -ra layers <<<"$(sed -n 's/^set(GAME_LAYERS \(.*\))$/\1/p' CMakeLists.txt)"
if [ "${#layers[@]}" -eq 0 ]; then
  echo "check-layers: no GAME_LAYERS in CMakeLists.txt" >&2
  exit 2
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
for lib in "${layers[@]}"; do
  [ -d "$lib" ] || continue
  while IFS=: read -r file line text; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    above=${inc%%/*}
    if [ -n "${rank[$above]+set}" ] && [ "${rank[$above]}" -gt "${rank[$lib]}" ]; then
      echo "$file:$line: includes \"$inc\" from $above/, above $lib/" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$lib" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
done
[ "$status" -eq 0 ] && echo "check-layers: every library includes only those below it"
exit "$status"
