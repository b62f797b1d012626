#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for the given time on its corpus in fuzz/corpus/NAME. Every input kept
# there (the seeds and the regression inputs of earlier findings) is replayed first.
# Usage: tools/fuzz.sh TARGET|all SECONDS        targets: the NAME of each fuzz/NAME_fuzzer.cpp
# SECONDS 0 only replays the kept inputs once each, with no mutation: the same result on every
# run, which is what a test suite needs (new findings come from the timed runs).
# New interesting inputs go to build/fuzz/corpus/NAME (or $TESSELLO_FUZZ_WORK/NAME), findings to
# build/fuzz/findings/NAME, the log to build/fuzz/logs/NAME.log. Exits non-zero when a target
# found a fault.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET|all SECONDS" >&2
  exit 2
fi
mapfile -t all < <(cd "$here/fuzz" && ls ./*_fuzzer.cpp | sed 's|^\./||; s|_fuzzer\.cpp$||')
if [ "$1" = all ]; then targets=("${all[@]}"); else targets=("$1"); fi
for t in "${targets[@]}"; do
  [ -f "$here/fuzz/${t}_fuzzer.cpp" ] || { echo "no fuzz target $t (${all[*]})" >&2; exit 2; }
done
"$here/tools/deps.sh" fuzz
build="$here/build/fuzz"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTESSELLO_FUZZ=ON -DTESSELLO_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$here/fuzz/lsan.supp"
failed=()
for t in "${targets[@]}"; do
  work="${TESSELLO_FUZZ_WORK:-$build/corpus}/$t" findings="$build/findings/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  echo "fuzz_$t: ${2}s (log $log)"
  # A unit past its time or 2 GB is a finding too: hostile files must not hang or eat the
  # machine. A project builds its collage twice (opened, then reopened after saving), at up to
  # the default canvas size when the file gives none, which takes seconds under the sanitizers.
  timeout=10
  [ "$t" = project ] && timeout=60
  if [ "$2" -eq 0 ]; then
    mode=(-runs=0 "$here/fuzz/corpus/$t")
  else
    mode=(-max_total_time="$2" "${dict[@]}" "$work" "$here/fuzz/corpus/$t")
  fi
  if "$build/bin/fuzz_$t" -timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${mode[@]}" >"$log" 2>&1; then
    grep -E '^#[0-9]+\s+DONE' "$log" | tail -1 || true
  else
    failed+=("$t")
    tail -40 "$log" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs under $build/findings)" >&2
  exit 1
fi
