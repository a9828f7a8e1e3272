#!/usr/bin/env bash
# The shipped sample projects: every description under data/samples/ was built into the program
# folder's Samples/, loads, passes the output gates in every language and unit system, writes the
# report and the CAD script, and saves again unchanged. A faulty description is refused.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
builder="$bin/../tools/velisk-sample-builder"

count=0
for description in "$src"/data/samples/*.json; do
  name="$(basename "$description" .json)"
  sample="$bin/Samples/$name.qvp"
  [ -f "$sample" ] || fail "$name: no $sample"
  subsystems="$(grep -c '"outdoor":' "$description")"
  "$cli" info "$sample" > "$tmp/info.txt" || fail "$name: info"
  grep -q "^Subsystems: $subsystems$" "$tmp/info.txt" || fail "$name: not $subsystems subsystems"
  if grep -q " 0 indoor units" "$tmp/info.txt"; then fail "$name: a subsystem without indoor units"; fi

  for options in "--metric --language English" "--imperial --language Chinese"; do
    # shellcheck disable=SC2086
    "$cli" $options check "$sample" > "$tmp/check.txt" 2>&1 || { cat "$tmp/check.txt" >&2; fail "$name: check ($options)"; }
    grep -q "^passed$" "$tmp/check.txt" || fail "$name: check did not say passed ($options)"
  done

  "$cli" report "$sample" --work "$tmp/$name" > /dev/null || fail "$name: report"
  [ "$(grep -c '^<system>' "$tmp/$name/temp.csv")" -eq "$subsystems" ] || fail "$name: not one report block per subsystem"
  [ "$(find "$tmp/$name" -name '*.bmp' | wc -l)" -eq "$subsystems" ] || fail "$name: not one diagram picture per subsystem"
  # Every subsystem's additional refrigerant charge comes from sized pipes: above zero.
  [ "$(grep -cE '^R[0-9A-Z]+,[0-9]*[1-9][0-9]*\.|^R[0-9A-Z]+,0\.[0-9]*[1-9]' "$tmp/$name/temp.csv")" -eq "$subsystems" ] || fail "$name: a subsystem without additional charge"
  "$cli" cad "$sample" --work "$tmp/$name" > /dev/null || fail "$name: cad"
  [ "$(grep -c '^_new$' "$tmp/$name/temp.scr")" -eq "$subsystems" ] || fail "$name: not one drawing per subsystem"

  "$cli" resave "$sample" "$tmp/again.qvp" || fail "$name: resave"
  cmp -s "$sample" "$tmp/again.qvp" || fail "$name: saving again changed the file"
  count=$((count + 1))
done
[ "$count" -ge 2 ] || fail "fewer than two sample descriptions"

# Heat recovery: every indoor unit owns its switch box; the outdoor unit is a module combination.
"$cli" dump "$bin/Samples/HeatRecoveryOffice.qvp" > "$tmp/hr.json" || fail "dump"
units="$(grep -c '"unit":' "$src/data/samples/HeatRecoveryOffice.json")"
[ "$(grep -c '"name": "Cool-Heat' "$tmp/hr.json")" -eq "$units" ] || fail "not one switch box per indoor unit"
grep -q '"outdoorModel": "KLT-VenoR560W/Na-E"' <("$cli" info --json "$bin/Samples/HeatRecoveryOffice.qvp") || fail "no module combination"
# Hot water: the generator carries a model and the tank its connection sizes.
"$cli" dump "$bin/Samples/HotWaterVilla.qvp" > "$tmp/hw.json" || fail "dump"
grep -q '"model": "TNKD20LA-M"' "$tmp/hw.json" || fail "no hot-water generator model"
grep -q '"sizeMm": "DN25"' "$tmp/hw.json" || fail "no water-tank connection size"

# The CAD drawing places every unit, switch box, generator and tank: a program folder with
# (empty) block files makes the script insert one block per device.
prog="$tmp/program"
mkdir -p "$prog/dwg/ENG" "$prog/config"
for folder in data Pictures res; do ln -s "$bin/$folder" "$prog/$folder"; done
cp "$bin"/config/* "$prog/config/"
for block in IDU CHS BRH-2 HydroBox WaterTank SigODU_1 MultiODU_1; do : > "$prog/dwg/ENG/$block.dwg"; done
inserted() {  # project, block file: how often the CAD script inserts it
  "$cli" --program-dir "$prog" --language English cad "$1" --work "$tmp/cad" > /dev/null || fail "cad $1"
  grep -c "^_INSERT \".*/$2\"" "$tmp/cad/temp.scr" || true
}
[ "$(inserted "$bin/Samples/HeatRecoveryOffice.qvp" IDU.dwg)" -eq "$units" ] || fail "CAD: not every indoor unit drawn"
[ "$(inserted "$bin/Samples/HeatRecoveryOffice.qvp" CHS.dwg)" -eq "$units" ] || fail "CAD: not every switch box drawn"
[ "$(inserted "$bin/Samples/HotWaterVilla.qvp" HydroBox.dwg)" -eq 2 ] || fail "CAD: not every hydro box drawn"
[ "$(inserted "$bin/Samples/HotWaterVilla.qvp" WaterTank.dwg)" -eq 2 ] || fail "CAD: not every water tank drawn"
# Generated heat-recovery projects keep the switch box below its unit, so their units are drawn too.
"$cli" generate "$tmp/gen.qvp" --subsystems 1 --units 12 > /dev/null
[ "$(inserted "$tmp/gen.qvp" IDU.dwg)" -eq 12 ] || fail "CAD: not every generated unit drawn"
[ "$(inserted "$tmp/gen.qvp" CHS.dwg)" -eq 12 ] || fail "CAD: not every generated switch box drawn"

# A faulty description gives its reason, exit code 1 and no project file.
expect_refused() {  # name, sed edit of the heat-recovery sample, expected reason
  sed "$2" "$src/data/samples/HeatRecoveryOffice.json" > "$tmp/$1.json"
  set +e
  "$builder" --program-dir "$bin" --out "$tmp/built" "$tmp/$1.json" 2> "$tmp/$1.txt"
  local rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc"
  grep -qF "$3" "$tmp/$1.txt" || fail "$1: no reason"
  [ ! -f "$tmp/built/$1.qvp" ] || fail "$1: a project file was written"
}
expect_refused Unknown 's|"KLT-Q4-71WR/Na-E"|"KLT-NOSUCH"|' 'unknown indoor model "KLT-NOSUCH"'
# An undersized unit, which the indoor-unit dialog's recommendation would never offer.
expect_refused Small 's|"area": 40|"area": 400|' '$.subsystems[0].tree.branch[0].branch[0].unit: model too small'
# A switch-box pipe over its 10 m.
expect_refused LongBox 's|"boxPipe": \[3, 1\]|"boxPipe": [12, 1]|' 'the pipe run or the switch-box pipe is over the limits'
echo "ok"
