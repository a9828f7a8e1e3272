#!/usr/bin/env bash
# settings: defaults without settings files, values from the files, one-run overrides that leave the files alone.
set -u
source "$(dirname "$0")/common.bash"

mkdir -p "$tmp/config"
out="$("$cli" --program-dir "$tmp" settings)" || fail "defaults: exit $?"
echo "$out" | grep -qx "language: English" || fail "default language: $out"
echo "$out" | grep -qx "units: metric" || fail "default units: $out"
echo "$out" | grep -qx "welcomeHelpButton: true" || fail "default help button: $out"
echo "$out" | grep -qx "tipsAtStartup: false" || fail "default tips: $out"

printf '[General]\r\nbSI=0\r\nlanguage=Chinese\r\nwelUnitCbb=0\r\n' > "$tmp/config/App.dll"
printf '[Tips]\r\nStartupAgain=True\r\n' > "$tmp/config/pro.dll"
cp "$tmp/config/App.dll" "$tmp/before.dll"
out="$("$cli" --program-dir "$tmp" settings)" || fail "from files: exit $?"
echo "$out" | grep -qx "units: imperial" || fail "units from file: $out"
echo "$out" | grep -q "temperature=℉" || fail "Chinese imperial label: $out"
echo "$out" | grep -qx "welcomeUnitBox: false" || fail "unit box from file: $out"
echo "$out" | grep -qx "tipsAtStartup: false" || fail "\"True\" must not show the tips: $out"

out="$("$cli" --program-dir "$tmp" --metric --language English settings --json)" || fail "overrides: exit $?"
echo "$out" | grep -q '"units": "metric"' || fail "--metric: $out"
echo "$out" | grep -q '"temperature": "°C"' || fail "--language: $out"
cmp -s "$tmp/config/App.dll" "$tmp/before.dll" || fail "overrides changed the settings file"

"$cli" --program-dir "$tmp" --metric --imperial settings >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "--metric with --imperial: exit $rc"
echo "ok"
