#!/usr/bin/env bash
# Builds Velisk (installing what it needs) and starts the desktop application; arguments pass through.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/build.sh"
build="${VELISK_BUILD_DIR:-$here/build}"
exec "$build/bin/velisk" "$@"
