#!/usr/bin/env bash
# Builds everything and runs every test: the suite built by g++, the suite again built by
# clang under ASan+UBSan (so both compilers build it, warnings as errors), and the desktop and
# browser end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-debian-test.txt
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset sanitize -j "$jobs"

for extra in scripts/test-*.sh; do
  [[ -e "$extra" ]] || continue
  echo "== $extra"
  bash "$extra"
done
