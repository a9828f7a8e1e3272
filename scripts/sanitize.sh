#!/usr/bin/env bash
# Builds Velisk with clang 16 and a sanitizer and runs the tests under it, apart from the normal
# build (build-address/ or build-thread/).
#
#   scripts/sanitize.sh address [CTEST-ARGS...]   AddressSanitizer + UndefinedBehaviorSanitizer, the whole suite
#   scripts/sanitize.sh thread  [CTEST-ARGS...]   ThreadSanitizer: the base, document, check, report,
#                                                 CAD and output tests, the main window's test and
#                                                 the workers' benchmarks
#
# A report fails the run. ThreadSanitizer's suppressions (tests/tsan.supp) cover only reports
# wholly inside Qt, HarfBuzz and glibc. Not part of ./test.sh: a sanitized build of everything
# takes long on two cores.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-}"
[ "$kind" = address ] || [ "$kind" = thread ] || { echo "usage: scripts/sanitize.sh address|thread [CTEST-ARGS...]" >&2; exit 2; }
shift
"$here/scripts/deps.sh" --fuzz
build="$here/build-$kind"
if [ "$kind" = address ]; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
else
  flags="-fsanitize=thread -fno-omit-frame-pointer"
fi
CC=clang-16 CXX=clang++-16 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp"
if [ "$kind" = address ]; then
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
else
  # The main window's test opens the samples and looks for the user guide, and the benchmarks read
  # the block library: the program folder is built too.
  cmake --build "$build" --target test_core_base test_core_document test_core_check test_core_report test_core_cad \
    test_core_output test_gui_mainframe velisk-bench velisk-samples velisk-user-guide velisk-blocks
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R '^(Archive|CompoundFile|ReplaceFile|Recovery|Report|Cad|Drawing|Output|gui_mainframe)' "$@"
  "$build/bench/velisk-bench" --benchmark_filter='Report|Cad|Autosave|Recovery' --benchmark_min_time=0.01
fi
