#!/usr/bin/env bash
# Builds every libFuzzer target with clang (build/fuzz, AddressSanitizer and
# UBSan) and runs each over its corpus for a bounded time, as many at once as
# there are cores. Fails when a target does not build, or finds a crash, a
# leak, a hang or an allocation past its limit; the input is then kept under
# build/fuzz/artifacts/.
#
# FUZZ_WALL_SECONDS (default 120) bounds the running part: each target gets
# the same share of cores x that time, at most FUZZ_TARGET_SECONDS (default
# 60). FUZZ_JOBS overrides the number of targets run at once.
# --build-only builds and stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Absolute: each target works in a folder of its own.
build=$PWD/build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
  -DGAME_FUZZ=ON -DGAME_SANITIZE=ON -DGAME_BENCH=OFF

# Target, its allocation limit (MB) and the seconds one input may take
# before it counts as a hang (60 unless given; libFuzzer looks every half of
# that, so a hang ends within one and a half times it). The saved files are
# fixed-size records (the largest, the replay file, is 34.5 MB); an image
# may decode to 256 MB. CI runs on a busy machine: at a load of 40 the
# slowest seed of the others took about a second, but the replay target's
# first input took 13 s (64 s was seen), as it writes, loads, saves and
# reads back its 34.5 MB file twice, touching all that memory the first time.
targets=(archive_fuzz:64 config_fuzz:64 play_data_fuzz:64 ranking_fuzz:64 replay_fuzz:64:300
         png_fuzz:320 ogg_fuzz:128 wav_fuzz:128)
names=("${targets[@]%%:*}")
cmake --build "$build" --target "${names[@]}" fuzz_seeds
if [ "${1:-}" = --build-only ]; then exit 0; fi

# Seeds: written by the game's own routines each run; the archive target's,
# and inputs a target once failed on, are in tests/data/<target>_corpus.
rm -rf "$build/seeds" "$build/artifacts" "$build/logs"
mkdir -p "$build/artifacts" "$build/logs"
"$build/tests/fuzz_seeds" "$build/seeds"
mkdir -p "$build/seeds/archive_fuzz"

# The replay target writes 34.5 MB files several times per input: memory,
# not disk, where there is some.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp"
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

jobs=${FUZZ_JOBS:-$(nproc)}
if (( jobs > ${#targets[@]} )); then jobs=${#targets[@]}; fi
wall=${FUZZ_WALL_SECONDS:-120}
seconds=$(( wall * jobs / ${#targets[@]} ))
cap=${FUZZ_TARGET_SECONDS:-60}
if (( seconds > cap )); then seconds=$cap; fi
if (( seconds < 5 )); then seconds=5; fi
echo "fuzzing ${#targets[@]} targets, $jobs at once, $seconds s each"

run_target() {
  local name=$1 limit=$2 timeout=${3:-60} status=0
  local corpus="$build/corpus/$name" committed="$PWD/tests/data/${name%_fuzz}_corpus"
  mkdir -p "$corpus" "$scratch/$name"
  local dirs=("$corpus" "$build/seeds/$name")
  if [ -d "$committed" ]; then dirs+=("$committed"); fi
  TMPDIR="$scratch/$name" "$build/tests/$name" -max_total_time="$seconds" -timeout="$timeout" \
    -rss_limit_mb=2048 -malloc_limit_mb="$limit" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "${dirs[@]}" >"$build/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$name.status"
}

for entry in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= jobs )); do wait -n || true; done
  IFS=: read -r name limit timeout <<<"$entry"
  run_target "$name" "$limit" "$timeout" &
done
wait

failed=()
for name in "${names[@]}"; do
  log="$build/logs/$name.log"
  [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ] || failed+=("$name")
  # "Done 1234 runs in 60 second(s)" and the last "corp: 56/7890b".
  done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1 || true)
  corpus=$(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -n 1 || true)
  printf '%-16s %s, %s\n' "$name" "${done_line:-no final figures}" "${corpus:-corp: ?}"
done
if (( ${#failed[@]} )); then
  for name in "${failed[@]}"; do
    echo "== $name failed; the end of $build/logs/$name.log:"
    tail -n 40 "$build/logs/$name.log"
  done
  ls "$build/artifacts"
  exit 1
fi
