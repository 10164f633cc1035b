#!/usr/bin/env bash
# Builds the tests of the libraries whose code runs threads (the platform's
# loader and drawing threads, the audio callback) with ThreadSanitizer in
# build/tsan and runs them, each test a process of its own, as many at once
# as there are cores (TSAN_JOBS changes that): those of platform, core,
# presentation and frontend on 8 drawing threads, and those that draw on the
# default number of threads or wait for the loader threads again on 2 and 3
# (SHMUP_DRAW_THREADS). A race, or any failure, fails the script, the
# test's output printed.
# --build-only builds and stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=thread -DGAME_BENCH=OFF
programs=(test_platform test_core test_presentation test_frontend)
cmake --build "$build" --target "${programs[@]}"
if [ "${1:-}" = --build-only ]; then exit 0; fi

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy GAME_TEST_DATA=$PWD/tests/data
jobs=${TSAN_JOBS:-$(nproc)}
logs=$PWD/$build/tsan_logs
rm -rf "$logs"
mkdir -p "$logs"
cd "$build/tests"

# Left out: the saved-file tests, which run no thread of their own and
# are the slowest under ThreadSanitizer.
all='*-RankingKillTest.*:SavedFileDamageTest.*:Targets/SavedFileFuzzCorpus.*:ReplayTest.*:ReplaySaveTest.*:PlaceholderAssetsTest.*'
again_platform='LoaderThreads.*:KitTest.*:ImageTest.*:SoundEffects.*'
again_presentation='QuitWhileDecoding.*:StartupLoadingTest.*:EffectDrawTest.*:LayerTest.*'
again_frontend='RunTest.*'
# The slowest start first, so none of them is left to run alone at the end.
slowest='NewPlayerTest|BusyFrameBandsTest|ScoreDisplayTest|DecodingAhead|AssetLoaderTest|StartupLoadingTest|LoaderThreads'

tests_of() {  # program filter: one Suite.Name a line
  "./$1" --gtest_list_tests --gtest_filter="$2" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
}
runs=$(
  for program in "${programs[@]}"; do
    tests_of "$program" "$all" | sed "s|^|$program 8 |"
  done
  for threads in 2 3; do
    tests_of test_platform "$again_platform" | sed "s|^|test_platform $threads |"
    tests_of test_presentation "$again_presentation" | sed "s|^|test_presentation $threads |"
    tests_of test_frontend "$again_frontend" | sed "s|^|test_frontend $threads |"
  done
)
runs=$( (grep -E " ($slowest)" <<<"$runs" || true; grep -vE " ($slowest)" <<<"$runs") )

run_one() {
  local program=$1 threads=$2 test=$3
  local log="$LOGS/$program.$threads.${test//\//_}.log"
  if ! SHMUP_DRAW_THREADS=$threads "./$program" --gtest_filter="$test" >"$log" 2>&1; then
    echo "FAILED: $program $test on $threads drawing threads" >&2
    cat "$log" >&2
    return 1
  fi
}
export -f run_one
export LOGS=$logs
start=$(date +%s)
status=0
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ <<<"$runs" || status=1
echo "ThreadSanitizer: $(wc -l <<<"$runs") test runs in $(($(date +%s) - start)) s: $( ((status)) && echo FAILED || echo passed)"
exit $status
