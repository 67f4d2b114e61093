#!/usr/bin/env bash
# Builds the default preset and runs every Google Benchmark program under build/default/bench/,
# five repetitions each, reporting mean, median and spread. Extra arguments go to every
# program (for example --benchmark_filter=Frame).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake --preset default >/dev/null
if ! cmake --build --preset default -j "$jobs"; then
  # A broken test elsewhere should not stop the measurements: build the bench folder alone
  # (the preset uses Makefiles, one per folder).
  echo "bench.sh: the full build failed; building the benchmark programs alone" >&2
  make -C build/default/bench -j "$jobs"
fi

# Google Benchmark programs are named *_bench; the desktop's window measurements have their
# own script (scripts/bench-desktop.sh).
mapfile -t programs < <(find build/default/bench -type f -perm -u+x -name '*_bench' -not -path '*/CMakeFiles/*' | sort)
if [[ ${#programs[@]} -eq 0 ]]; then
  echo "no benchmark programs under build/default/bench" >&2
  exit 1
fi
status=0
for program in "${programs[@]}"; do
  echo "== $program"
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" || status=1
done
exit $status
