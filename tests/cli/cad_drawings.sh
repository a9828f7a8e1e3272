#!/usr/bin/env bash
# The CAD drawing in all four formats for both samples (English metric, Chinese imperial) and a
# generated heat-recovery project: ezdxf reads every DXF drawing back and finds the script's inserts,
# layers and texts in it; the PDF and SVG previews hold the subsystem's unit names and are not blank;
# --format chooses the files; an unwritable work folder is refused by name and leaves no file.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
py=/usr/bin/python3
# Exit code of a command; its standard error is kept in $tmp/last.err.
exit_code() {
  local rc=0
  "$@" > /dev/null 2> "$tmp/last.err" || rc=$?
  echo "$rc"
}

# Runs cad into $tmp/NAME and checks the listing and the folder. $1 name, $2 project, rest: options.
run_cad() {
  local name="$1" project="$2"
  shift 2
  local out="$tmp/$name"
  "$cli" "$@" cad "$project" --work "$out" > "$out.files" 2> "$out.err" || { cat "$out.err" >&2; fail "$name: cad"; }
  [ "$(head -n 1 "$out.files")" = "$out/temp.scr" ] || fail "$name: the script is not listed first"
  local drawings
  drawings="$(grep -c '^_new$' "$out/temp.scr")"
  for ext in dxf pdf svg; do
    [ "$(grep -c "\.$ext\$" "$out.files")" -eq "$drawings" ] || fail "$name: not one $ext file per subsystem"
  done
  if ls -A "$out" | grep -q '\.[A-Za-z0-9]\{6\}$'; then fail "$name: a temporary file was left behind"; fi
}

prog="$(cad_program_folder)"

run_cad office "$bin/Samples/HeatRecoveryOffice.qvp" --program-dir "$prog" --metric --language English
run_cad villa "$bin/Samples/HotWaterVilla.qvp" --program-dir "$prog" --imperial --language Chinese
"$cli" generate "$tmp/gen.qvp" --subsystems 2 --units 12 > /dev/null
run_cad generated "$tmp/gen.qvp" --program-dir "$prog"
# Without any CAD block files the script inserts nothing, but the DXF drawing still has its symbols.
"$cli" cad "$bin/Samples/HotWaterVilla.qvp" --work "$tmp/plain" --format dxf > "$tmp/plain.files"

"$py" "$src/tests/cli/cad_dxf_check.py" compare:"$tmp/office.files" names:"$tmp/office.files" \
  chinese:"$tmp/villa.files" compare:"$tmp/generated.files" symbols:"$tmp/plain.files" || fail "DXF check"

# The previews: the first subsystem's unit names are in the PDF's text and the SVG, the page is not blank.
pdf="$(grep -m1 '\.pdf$' "$tmp/office.files")"
svg="${pdf%.pdf}.svg"
pdftotext "$pdf" "$tmp/office.txt"
mapfile -t names < "$tmp/office.files.names"
[ "${#names[@]}" -gt 0 ] || fail "office: no indoor unit in the first drawing"
for n in "${names[@]}"; do
  grep -qF "$n" "$tmp/office.txt" || fail "office: $n is not in the PDF"
  grep -qF ">$n<" "$svg" || fail "office: $n is not in the SVG"
done
pdftoppm -r 10 -gray "$pdf" "$tmp/page"
"$py" - "$tmp"/page*.pgm "$svg" <<'PY' || fail "office: the PDF page is blank or the SVG is not well-formed"
import sys, xml.etree.ElementTree
pixels = open(sys.argv[1], "rb").read().split(maxsplit=4)[4]
xml.etree.ElementTree.parse(sys.argv[2])
sys.exit(0 if sum(1 for b in pixels if b < 160) > len(pixels) // 200 else 1)
PY

# --format chooses the files, and may be repeated; it takes one value, so the project may follow it.
"$cli" cad --format dxf --format svg "$bin/Samples/HotWaterVilla.qvp" --work "$tmp/some" > "$tmp/some.files"
[ ! -e "$tmp/some/temp.scr" ] || fail "--format dxf wrote the script"
ls "$tmp/some" | grep -q '\.dxf$' || fail "--format dxf wrote no DXF"
ls "$tmp/some" | grep -q '\.svg$' || fail "--format svg wrote no SVG"
if ls "$tmp/some" | grep -q '\.pdf$'; then fail "--format dxf --format svg wrote a PDF"; fi
[ "$(exit_code "$cli" cad "$bin/Samples/HotWaterVilla.qvp" --work "$tmp/some" --format dwg)" -ne 0 ] ||
  fail "--format dwg was accepted"

# A work folder that cannot be written: the message names it, exit 2, nothing written. Root writes
# anywhere, but nobody can make a folder below a file.
mkdir "$tmp/locked"
chmod a-w "$tmp/locked"
touch "$tmp/afile"
for work in "$tmp/locked" "$tmp/afile/work"; do
  [ "$work" = "$tmp/locked" ] && [ "$(id -u)" -eq 0 ] && continue
  rc="$(exit_code "$cli" cad "$bin/Samples/HotWaterVilla.qvp" --work "$work")"
  [ "$rc" -eq 2 ] || fail "work folder $work gave exit code $rc"
  grep -qF "$work" "$tmp/last.err" || fail "the message does not name the work folder $work"
done
[ -z "$(ls -A "$tmp/locked")" ] || fail "files were left in the unwritable folder"
echo "ok"
