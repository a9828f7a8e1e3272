#!/usr/bin/env bash
# report writes temp.csv with its pictures, report.xlsx and report.pdf from the same figures: both
# samples in English and Chinese (and once in imperial units) are read back with openpyxl and
# pdftotext and compared with temp.csv. --format chooses the files; a work folder that cannot be
# written is an error naming the file. params writes the parameter sheets of catalogue models.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
check() { /usr/bin/python3 "$src/tests/cli/report_check.py" "$@"; }

# Both samples in both languages, each once in imperial units; read back in one run of the checker.
reports=()
for run in "HeatRecoveryOffice --language English" "HeatRecoveryOffice --language Chinese --imperial" \
           "HotWaterVilla --language Chinese" "HotWaterVilla --language English --imperial"; do
  read -r sample options <<< "$run"
  out="$tmp/$sample-$(echo "$options" | tr -dc 'a-zA-Z')"
  # shellcheck disable=SC2086
  "$cli" $options report "$bin/Samples/$sample.qvp" --work "$out" > "$out.txt" || fail "$run: report"
  for file in temp.csv report.xlsx report.pdf; do
    grep -qxF "$out/$file" "$out.txt" || fail "$run: $file not named"
  done
  reports+=("$out/temp.csv" "$out/report.xlsx" "$out/report.pdf")
done
check "${reports[@]}" || fail "a report differs from its temp.csv"

# The temperature unit of the Chinese PDF is drawn, not an empty box: ink between the brackets of
# the first "(℉)" on the design-conditions page.
pdf="$tmp/HeatRecoveryOffice-languageChineseimperial/report.pdf"
pdftoppm -r 144 -f 2 -l 2 -png "$pdf" "$tmp/conditions"
pdftotext -f 2 -l 2 -bbox "$pdf" - | /usr/bin/python3 -c '
import re, sys
from PIL import Image
box = re.search(r"xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">\(℉\)<", sys.stdin.read())
assert box, "no (℉) on the page"
x0, y0, x1, y1 = (float(v) * 2 for v in box.groups())
w = x1 - x0
page = Image.open(sys.argv[1]).convert("L")
inner = page.crop((int(x0 + w * 0.3), int(y0), int(x1 - w * 0.3), int(y1)))
assert min(inner.getdata()) < 128, "the unit sign is not drawn"
' "$(ls "$tmp"/conditions*.png)" || fail "the Chinese PDF does not draw its temperature unit"

# Every joint has a description: the heat-recovery sample's branch kit from the branch-type table.
hr="$tmp/HeatRecoveryOffice-languageEnglish/temp.csv"
grep -a '^[0-9]*,KLT-Y02R,' "$hr" | grep -qv ',KLT-Y02R,\s*$' || fail "KLT-Y02R has no description"
# ... and so has every other model of both samples, switch boxes, kits, valve, generator and tank
# included.
for csv in "$tmp"/*-languageEnglish*/temp.csv; do
  bare="$(sed -n '/^<proposal>/,/^<\/proposal>/p' "$csv" | grep -a '^[0-9]*,' | grep -a '^[0-9]*,[^,]*,\s*$' || true)"
  [ -z "$bare" ] || fail "models without a description in $csv: $bare"
done

# --format: only the files asked for, repeatable.
sample="$bin/Samples/HeatRecoveryOffice.qvp"
# The project may follow --format: it takes one value each time.
"$cli" report --format xlsx "$sample" --work "$tmp/x" > /dev/null || fail "--format xlsx"
[ "$(ls "$tmp/x")" = "report.xlsx" ] || fail "--format xlsx wrote $(ls "$tmp/x" | tr '\n' ' ')"
# Written with the pictures, the XLSX takes them from the BMPs' painting: the same pictures and
# sheets as written alone (only the creation time may differ).
"$cli" --language English report --format xlsx "$sample" --work "$tmp/alone" > /dev/null || fail "--format xlsx"
/usr/bin/python3 - "$tmp/alone/report.xlsx" "$tmp/HeatRecoveryOffice-languageEnglish/report.xlsx" <<'PY' || fail "the XLSX differs when written with the BMPs"
import sys, zipfile
a, b = (zipfile.ZipFile(f) for f in sys.argv[1:])
names = [n for n in a.namelist() if n != "docProps/core.xml"]
assert names == [n for n in b.namelist() if n != "docProps/core.xml"]
assert any(n.startswith("xl/media/") for n in names)
for n in names:
    assert a.read(n) == b.read(n), n
PY
"$cli" report "$sample" --work "$tmp/cp" --format csv --format pdf > /dev/null || fail "--format csv --format pdf"
[ -f "$tmp/cp/temp.csv" ] && [ -f "$tmp/cp/report.pdf" ] && [ ! -e "$tmp/cp/report.xlsx" ] || fail "--format csv --format pdf wrote $(ls "$tmp/cp" | tr '\n' ' ')"
if "$cli" report "$sample" --work "$tmp/y" --format doc > /dev/null 2>&1; then fail "--format doc accepted"; fi

# A work folder that cannot be written: non-zero exit, the file named, nothing claimed.
touch "$tmp/file"
for run in "/proc/velisk-report csv" "$tmp/file xlsx" "/proc/velisk-report pdf"; do
  read -r work format <<< "$run"
  if "$cli" report "$sample" --work "$work" --format "$format" > "$tmp/out.txt" 2> "$tmp/err.txt"; then
    fail "report --work $work --format $format succeeded"
  fi
  [ ! -s "$tmp/out.txt" ] || fail "report --work $work --format $format claimed $(cat "$tmp/out.txt")"
  grep -q "cannot write $work/" "$tmp/err.txt" || fail "report --work $work --format $format: $(cat "$tmp/err.txt")"
done

# Parameter sheets: models.csv for the templates, and the catalogue data as XLSX and PDF.
models=$(grep -a '^<indoor>' -A1 "$hr" | tail -1 | cut -d, -f1)
odu=$(grep -a '^<system>' -A5 "$hr" | sed -n 6p | tr -d '\r')
"$cli" params "$models" "$odu" --work "$tmp/p" > "$tmp/p.txt" || fail "params"
for file in models.csv parameters.xlsx parameters.pdf; do grep -qxF "$tmp/p/$file" "$tmp/p.txt" || fail "params: $file not named"; done
/usr/bin/python3 - "$tmp/p/parameters.xlsx" "$models" "$odu" <<'PY' || fail "params: parameter sheets"
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
indoor, outdoor = book.worksheets
def header(sheet):
    return [c.value for row in sheet.iter_rows() for c in row if c.font.b and c.border.left.style == "thin"]
assert sys.argv[2] in header(indoor), header(indoor)
assert sys.argv[3] in header(outdoor), header(outdoor)
assert any(isinstance(c.value, float) for row in outdoor.iter_rows() for c in row), "no number cells"
PY
pdftotext "$tmp/p/parameters.pdf" - | tr -d ' \n' | grep -qF "$odu" || fail "params: PDF without $odu"
if "$cli" params NO-SUCH-MODEL --work "$tmp/q" 2> "$tmp/err.txt"; then fail "params accepted an unknown model"; fi
grep -q "NO-SUCH-MODEL" "$tmp/err.txt" || fail "params: unknown model not named"
echo "ok"
