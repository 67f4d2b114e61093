#!/usr/bin/env bash
# Builds the desktop game and its tools (numblaze-store, numblaze-sim) and starts the game.
# Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target numblaze numblaze-store numblaze-sim
exec build/default/app/desktop/numblaze "$@"
