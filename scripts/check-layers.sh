#!/usr/bin/env bash
# Fails when a file of a library includes a header of a library above its
# own, naming the file and the include. The order is GAME_LAYERS in the top
# CMakeLists.txt, bottom first; tools/, bench/ and tests/ may include anything.
# One grep and one awk over every file, so it costs the same on any machine.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=$(sed -n 's/^set(GAME_LAYERS \(.*\))$/\1/p' CMakeLists.txt)
if [ -z "$layers" ]; then
  echo "check-layers: no GAME_LAYERS in CMakeLists.txt" >&2
  exit 2
fi
dirs=()
for lib in $layers; do [ -d "$lib" ] && dirs+=("$lib"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${dirs[@]}" \
     --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' |
  awk -v layers="$layers" '
    BEGIN { n = split(layers, order, " "); for (i = 1; i <= n; i++) rank[order[i]] = i; status = 0 }
    {
      # file:line:text, where text holds the include
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      lib = file; sub(/\/.*/, "", lib)
      above = inc; sub(/\/.*/, "", above)
      if ((above in rank) && rank[above] > rank[lib]) {
        printf "%s:%s: includes \"%s\" from %s/, above %s/\n", file, line, inc, above, lib > "/dev/stderr"
        status = 1
      }
    }
    END { if (status == 0) print "check-layers: every library includes only those below it"; exit status }'
