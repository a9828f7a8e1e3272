#!/usr/bin/env bash
# Builds the project-file fuzz target with clang's libFuzzer and AddressSanitizer in build-fuzz/
# (separate from the normal gcc build) and, with "run [SECONDS]", fuzzes the reader for a while.
# Inputs that once failed belong in fuzz/corpus-regressions/: the normal tests replay them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" --fuzz
build="${VELISK_FUZZ_BUILD_DIR:-$here/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELISK_FUZZ=ON -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
fi
cmake --build "$build" --target velisk-fuzz-project -j2
if [ "${1:-}" = "run" ]; then
  seconds="${2:-300}"
  corpus="$build/corpus"
  mkdir -p "$corpus" "$build/crashes"
  cp -n "$here"/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
  "$build/fuzz/velisk-fuzz-project" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=5 \
    -artifact_prefix="$build/crashes/" "$corpus" "$here/fuzz/corpus-regressions"
fi
