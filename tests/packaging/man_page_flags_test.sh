#!/usr/bin/env bash
# Usage: man_page_flags_test.sh PROGRAM MAN-SOURCE. Fails naming each flag of PROGRAM --help
# that the manual page does not describe (flags are written \-\-name in man source).
set -uo pipefail
program=$1 page=$2
help=$("$program" --help) || { echo "$program --help exited $?"; exit 1; }
flags=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[[ -n $flags || $(basename "$program") == numblaze-sim ]] || { echo "no flags in $program --help"; exit 1; }
missing=0
for flag in $flags; do
  if ! grep -qF -- "${flag//-/\\-}" "$page"; then
    echo "$(basename "$page"): $flag (from --help) is not described"
    missing=1
  fi
done
exit $missing
