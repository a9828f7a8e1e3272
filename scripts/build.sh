#!/usr/bin/env bash
# Configures (once) and builds the tree into build/ (or $VELISK_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"
build="${VELISK_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VELISK_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build" "$@"
