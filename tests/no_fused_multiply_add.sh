#!/usr/bin/env bash
# Builds the game's libraries as a packager would, with flags of its own
# that let the compiler fuse a product into a sum (-march=x86-64-v3
# -ffp-contract=fast, ahead of the project's flags as CXXFLAGS are), and
# fails naming every object and routine that holds a fused multiply-add.
# A fused one rounds once where the plain build rounds twice: a replay
# recorded on one build drifts on the other. The project's -ffp-contract=off
# must come after the user's flags and reach every file.
#   no_fused_multiply_add.sh SOURCE BUILD CC CXX OBJDUMP JOBS LIBRARY...
# Only the libraries are built (no tests, no program): one compile of each
# source, then incremental.
set -euo pipefail
source=$1 build=$2 cc=$3 cxx=$4 objdump=$5 jobs=$6
shift 6
flags="-O2 -march=x86-64-v3 -ffp-contract=fast"

# Build type None: the flags are the packager's alone, as with dpkg-buildflags.
mkdir -p "$build"
log=$build/build.log
if ! { cmake -S "$source" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=None \
         "-DCMAKE_CXX_FLAGS=$flags" -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_FUZZ=OFF -DGAME_SANITIZE=OFF &&
       cmake --build "$build" --target "$@" -j "$jobs"; } >"$log" 2>&1; then
  cat "$log"
  echo "the libraries did not build with $flags"
  exit 2
fi

archives=()
for lib in "$@"; do archives+=("$build/$lib/lib$lib.a"); done

# Every fused multiply-add (FMA3: vfmadd/vfmsub/vfnmadd/vfnmsub, with their
# addsub and subadd forms and those of AVX-512; FMA4's too) by object and
# routine; and how many VEX floating-point operations there are at all, so
# that flags which never reached the compiler, or output not understood,
# cannot pass.
"$objdump" -d -C --no-show-raw-insn "${archives[@]}" | awk '
  /^In archive / { archive = $3; sub(/:$/, "", archive); sub(/.*\//, "", archive) }
  / file format / { member = $1; sub(/:$/, "", member) }
  /^[0-9a-f]+ <.*>:$/ { routine = $0; sub(/^[0-9a-f]+ </, "", routine); sub(/>:$/, "", routine) }
  /^ +[0-9a-f]+:\t/ {
    op = $0; sub(/^ +[0-9a-f]+:\t/, "", op); sub(/[ \t].*/, "", op)
    if (op ~ /^vfn?m(add|sub)/) { fused[archive "(" member "): " routine]++; total++ }
    if (op ~ /^v(add|sub|mul|div)[sp][sd]$/) vex++
  }
  END {
    if (vex == 0) {
      print "no VEX floating-point operation read: did -march=x86-64-v3 reach the compiler, was objdump understood?"
      exit 2
    }
    if (total > 0) {
      print total " fused multiply-adds (-ffp-contract=off overridden or missing):"
      for (where in fused) print "  " fused[where] "  " where | "sort -k2"
      close("sort -k2")
      exit 1
    }
    print "no fused multiply-add among " vex " VEX floating-point operations"
  }'
