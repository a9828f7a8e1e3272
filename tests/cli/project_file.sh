#!/usr/bin/env bash
# End-to-end: generate a project, inspect it, dump it, save it again, refuse damaged files.
set -euo pipefail
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" generate "$work/gen.qvp" --subsystems 24 --units 64 || fail "generate"
"$cli" info "$work/gen.qvp" > "$work/info.txt" || fail "info"
grep -q "^File version: 344$" "$work/info.txt" || fail "info: version"
grep -q "^Subsystems: 24$" "$work/info.txt" || fail "info: subsystem count"
grep -q "^  System2: outdoor GEN-COMBO-A, 64 indoor units, 11 joints$" "$work/info.txt" || fail "info: subsystem line"

"$cli" info --json "$work/gen.qvp" > "$work/info.json" || fail "info --json"
grep -q '"indoorUnits": 64' "$work/info.json" || fail "info --json: unit count"
grep -q '"outdoorModel": "GEN-ODU-4"' "$work/info.json" || fail "info --json: outdoor model"

"$cli" dump "$work/gen.qvp" > "$work/dump.json" || fail "dump"
grep -q '"name": "System24_IDU1536"' "$work/dump.json" || fail "dump: last indoor unit"
grep -q '"phases"' "$work/dump.json" || fail "dump: electrical entries"
grep -q '"GEN-MOD-2\*1__CB0"' "$work/dump.json" || fail "dump: board names of a combination"

# A saved file loads and saves again to the same bytes; its dump is the same.
"$cli" resave "$work/gen.qvp" "$work/again.qvp" || fail "resave"
cmp -s "$work/gen.qvp" "$work/again.qvp" || fail "resave changed the file"
"$cli" dump "$work/again.qvp" | cmp -s - "$work/dump.json" || fail "dump differs after resave"

# Damaged input: a clear message and exit code 2; the output file is not created.
printf 'not a project' > "$work/bad.qvp"
set +e
"$cli" info "$work/bad.qvp" > /dev/null 2> "$work/err.txt"; rc=$?
set -e
[ "$rc" -eq 2 ] || fail "damaged file: exit code $rc"
grep -q "bad.qvp" "$work/err.txt" || fail "damaged file: message"
head -c 3000 "$work/gen.qvp" > "$work/cut.qvp"
set +e
"$cli" resave "$work/cut.qvp" "$work/out.qvp" 2> /dev/null; rc=$?
"$cli" dump "$work/missing.qvp" > /dev/null 2>&1; rc2=$?
set -e
[ "$rc" -eq 2 ] || fail "truncated file: exit code $rc"
[ ! -e "$work/out.qvp" ] || fail "truncated file: output written"
[ "$rc2" -eq 2 ] || fail "missing file: exit code $rc2"
echo "project file commands: ok"
