#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it.
# Game data: a Qd folder (or Qd.zaze archive) in the folder given as the first
# argument, or in the repository root; without one, a placeholder tree is made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
cmake --build "$build"

game_dir="${1:-$root}"
game_dir="$(cd "$game_dir" && pwd)"
if [ ! -e "$game_dir/Qd" ] && [ ! -e "$game_dir/Qd.zaze" ]; then
  game_dir="$root/build/placeholder"
  # Made again whenever the tool has changed since (new lists, new tracks).
  if [ ! -e "$game_dir/Qd" ] || [ "$build/tools/make_placeholder_assets" -nt "$game_dir/made" ]; then
    echo "No Qd folder found: making placeholder assets in $game_dir"
    rm -rf "$game_dir"
    "$build/tools/make_placeholder_assets" "$game_dir"
    touch "$game_dir/made"
  fi
fi
cd "$game_dir"
exec "$root/$build/shmup"
