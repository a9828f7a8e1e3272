#!/usr/bin/env bash
# version: the one version of CMakeLists.txt is the changelog's newest and the one both programs'
# --version give (velisk's also without a display).
#   version.sh VERSION VELISK-CLI VELISK SOURCE-DIR
set -u
version="$1" cli="$2" gui="$3" src="$4"
stderr_file="$(mktemp)"
trap 'rm -f "$stderr_file"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Keep a Changelog: "## [x.y.z] - YYYY-MM-DD" per version, newest first, after "## [Unreleased]".
newest="$(grep -m1 -E '^## \[[0-9]' "$src/CHANGELOG.md")"
[[ "$newest" =~ ^##\ \[([0-9]+\.[0-9]+\.[0-9]+)\]\ -\ ([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]] \
  || fail "the changelog's newest version heading is not '## [x.y.z] - YYYY-MM-DD': $newest"
[ "${BASH_REMATCH[1]}" = "$version" ] \
  || fail "CHANGELOG.md's newest version is ${BASH_REMATCH[1]}, CMakeLists.txt says $version"
date -d "${BASH_REMATCH[2]}" +%F >/dev/null 2>&1 || fail "not a date: ${BASH_REMATCH[2]}"
# Every version heading once, newest first.
versions="$(grep -E '^## \[[0-9]' "$src/CHANGELOG.md" | sed -E 's/^## \[([^]]*)\].*/\1/')"
[ "$versions" = "$(echo "$versions" | sort -t. -k1,1nr -k2,2nr -k3,3nr -u)" ] \
  || fail "the changelog's versions are not newest first, each once: $versions"

out="$("$cli" --version)" || fail "velisk-cli --version: exit $?"
[ "$out" = "velisk-cli $version" ] || fail "velisk-cli --version says: $out"

# Without a display: no DISPLAY, no Wayland, no platform named.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
# (Qt may warn on standard error, e.g. of a missing XDG_RUNTIME_DIR: only standard output counts.)
out="$(nodisplay "$gui" --version 2>"$stderr_file")" || fail "velisk --version without a display: exit $? — $(cat "$stderr_file")"
[ "$out" = "velisk $version" ] || fail "velisk --version says: $out"
out="$(nodisplay "$gui" --help 2>"$stderr_file")" || fail "velisk --help without a display: exit $? — $(cat "$stderr_file")"
echo "$out" | grep -q -- '--screenshot' || fail "velisk --help lacks its options: $out"
# Anything else still needs a display, and says so.
out="$(nodisplay "$gui" --program-dir /nonexistent 2>&1)" && fail "velisk started without a display"
echo "$out" | grep -q "no display" || fail "velisk without a display says: $out"
echo "ok"
