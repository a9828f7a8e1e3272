#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ (separate from the normal gcc build).
#
#   fuzz/build.sh                       build every fuzz target
#   fuzz/build.sh run [SECONDS [NAME...]] fuzz each target (or the named ones) SECONDS long (300)
#
# The targets are the ones fuzz/CMakeLists.txt declares (adding one is one line there). Target
# NAME keeps its growing corpus in build-fuzz/corpus-NAME/ and starts from fuzz/seeds/NAME/ and
# fuzz/corpus-regressions/NAME/. An input that makes a target fail (crash, sanitizer report,
# leak, timeout, memory limit) is copied into fuzz/corpus-regressions/NAME/ — commit it with the
# fix; the normal tests replay it — and the script exits non-zero.
set -euo pipefail
if [ $# -gt 0 ] && { [ "$1" != run ] || { [ $# -gt 1 ] && ! [[ "$2" =~ ^[0-9]+$ ]]; }; }; then
  echo "usage: fuzz/build.sh [run [SECONDS [NAME...]]]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" --fuzz
build="${VELISK_FUZZ_BUILD_DIR:-$here/build-fuzz}"

# A build folder configured with another compiler cannot switch in place: start its cache anew.
cxx="$(command -v clang++-16)"
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
  echo "build-fuzz: configured with another compiler, configuring again with $cxx"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# Configured every time, so that fuzz/CMakeLists.txt's target list and these flags are current.
# Undefined behaviour aborts instead of printing and going on, so the fuzzer sees it. Warnings are
# errors: this is the build that compiles with clang, which warns about things GCC lets pass.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang-16 CXX=clang++-16 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELISK_FUZZ=ON -DVELISK_WERROR=ON -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
mapfile -t targets < "$build/fuzz/targets.txt"
# Only the fuzz targets and what they link, not the whole project.
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/velisk-fuzz-}"

[ "${1:-}" = "run" ] || exit 0
seconds="${2:-300}"
[ $# -gt 2 ] && targets=("${@:3}")
# Failure reports name functions and lines through clang 16's own llvm-symbolizer.
export PATH="/usr/lib/llvm-16/bin:$PATH"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The sanitizer's default 256 MB of freed-memory quarantine alone would take a target that builds
# whole projects to the memory limit; 64 MB keeps use-after-free reports and leaves the limit to
# catch real growth. Leaks inside the compound-file library are suppressed (fuzz/lsan.supp).
export ASAN_OPTIONS="quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=()
for name in "${targets[@]}"; do
  corpus="$build/corpus-$name"
  artifacts="$build/artifacts-$name"
  regressions="$here/fuzz/corpus-regressions/$name"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$regressions"
  # New inputs go to the first folder only; seeds and regressions stay as committed.
  inputs=("$corpus" "$regressions")
  [ -d "$here/fuzz/seeds/$name" ] && inputs+=("$here/fuzz/seeds/$name")
  echo "== fuzzing $name for $seconds s"
  # close_fd_mask=1: the target's standard output (the catalogue's error reports) is only noise.
  status=0
  "$build/fuzz/velisk-fuzz-$name" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=5 -close_fd_mask=1 \
    -artifact_prefix="$artifacts/" "${inputs[@]}" </dev/null || status=$?
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    kept=0
    for old in "$regressions"/*; do
      if [ -f "$old" ] && cmp -s "$input" "$old"; then kept=1; echo "$name: fails on the kept input $old"; fi
    done
    if [ $kept -eq 0 ]; then
      cp "$input" "$regressions/"
      echo "$name: failing input kept as fuzz/corpus-regressions/$name/$(basename "$input")"
    fi
  done
  if [ $status -ne 0 ]; then failed+=("$name"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing passed: ${targets[*]}"
