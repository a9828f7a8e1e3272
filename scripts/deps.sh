#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when one is missing.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev sqlite3 libgsf-1-dev
  qt6-base-dev qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core
  qt6-svg-dev libxlsxwriter-dev libpng-dev
  # independent readers the tests check written files with (openpyxl sees a sheet's pictures only
  # with Pillow), and the package tools
  python3 python3-ezdxf python3-openpyxl python3-pil poppler-utils desktop-file-utils dpkg-dev
  # the manual pages, made from the programs' --help at build time, and man to read them in the tests
  help2man man-db
)
# fuzz/build.sh: clang 16 with libFuzzer and the sanitizer runtimes (clang 14 cannot compile the
# engine's ranges code against this libstdc++), and llvm 16 for llvm-symbolizer in failure reports.
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang-16 libclang-rt-16-dev llvm-16); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
