#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan in build/fuzz, replays the crashes
# kept in tests/fuzz/regressions/<target>/, then fuzzes each target for a short while.
# A new crash lands in that folder: commit it with the fix, and it replays on every run.
#   NB_FUZZ_SECONDS=600 scripts/test-fuzz.sh      longer runs (default 30 s a target)
#   NB_FUZZ_TARGETS="scenario_parser" ...          only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${NB_FUZZ_SECONDS:-30}
build=build/fuzz
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNB_FUZZ=ON -DNB_SANITIZE=ON -DNB_DESKTOP=ON -DNB_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# libFuzzer counts time in whole seconds: -timeout=1 is its tightest hang limit, well above
# the 100 ms an input may take.
common=(-timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=512)

status=0
while IFS='|' read -r name dict seeds; do
  [[ -z "$name" ]] && continue
  if [[ -n "${NB_FUZZ_TARGETS:-}" && " $NB_FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  bin=$build/fuzz-bin/fuzz_$name
  kept=tests/fuzz/regressions/$name
  corpus=$build/corpus/$name
  mkdir -p "$kept" "$corpus"

  mapfile -t crashes < <(find "$kept" -maxdepth 1 -type f ! -name '.*' | sort)
  if (( ${#crashes[@]} )); then
    echo "== $name: replaying ${#crashes[@]} kept input(s)"
    "$bin" "${common[@]}" "${crashes[@]}" || { echo "FAIL $name: a kept input still fails"; status=1; }
  fi

  echo "== $name: fuzzing for ${seconds}s (log: $build/$name.log)"
  args=("${common[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$kept/")
  [[ -n "$dict" ]] && args+=(-dict="$dict")
  # shellcheck disable=SC2086  # seed folders are a space-separated list
  if "$bin" "${args[@]}" "$corpus" $seeds >"$build/$name.log" 2>&1; then
    grep -E '^(Done|stat::)' "$build/$name.log" || true
  else
    tail -n 60 "$build/$name.log"
    echo "FAIL $name: the failing input is kept in $kept/"
    status=1
  fi
done < "$build/fuzzers.txt"
exit $status
