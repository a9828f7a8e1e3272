#!/usr/bin/env bash
# velisk-cli propose: the sample room schedule becomes a project that passes the checks in every
# language and unit system, the same file every time, whose description builds to the same file;
# a faulty schedule, a folder or an unknown encoding stops with exit 2, its line, column and reason,
# and no file; a given encoding is read as given; rooms that cannot be served (an unknown type, a
# run beyond the limit) are listed alone and the rest written (exit 1), a missing indoor type may
# take a substitute; lower ratios still serve every room; the project and its description are
# written together or not at all; a project line sets the design conditions.
set -u
source "$(dirname "$0")/common.bash"
src="$2"
schedule="$src/data/samples/RiversideOffices.csv"

"$cli" propose "$schedule" "$tmp/a.qvp" --date 2026-12-14 --description "$tmp/a.json" > "$tmp/summary.txt" || fail "sample: propose"
grep -q "^Subsystem  *Zone  *Rooms  *Units  *Indoor units  *Outdoor unit  *Ratio  *Longest run  *After 1st joint$" "$tmp/summary.txt" || fail "no summary table"
rows="$(grep -cE '^(Ground floor|Floor 1|Floor 2)' "$tmp/summary.txt")"
[ "$rows" -ge 4 ] || fail "only $rows subsystems proposed"
grep -q "^$rows subsystems carry" "$tmp/summary.txt" || fail "the totals line does not count $rows subsystems"
"$cli" info "$tmp/a.qvp" | grep -q "^Subsystems: $rows$" || fail "the project does not hold the $rows subsystems of the table"
for options in "--metric --language English" "--imperial --language Chinese"; do
  # shellcheck disable=SC2086
  "$cli" $options check "$tmp/a.qvp" > "$tmp/check.txt" 2>&1 || { cat "$tmp/check.txt" >&2; fail "check ($options)"; }
  grep -q "^passed$" "$tmp/check.txt" || fail "check did not say passed ($options)"
done

# The same schedule and date give the same bytes; the written description builds to them.
"$cli" propose "$schedule" "$tmp/b.qvp" --date 2026-12-14 > /dev/null || fail "second propose"
cmp -s "$tmp/a.qvp" "$tmp/b.qvp" || fail "proposing again changed the file"
"$cli" build "$tmp/a.json" "$tmp/c.qvp" || fail "build of the proposal's description"
cmp -s "$tmp/a.qvp" "$tmp/c.qvp" || fail "the description builds to another project"

# A faulty row: exit 2, the file's line and the reason, nothing written.
printf 'zone,room,type,area\nA,Hall,Office,20\nA,Desk,Office,-4\n' > "$tmp/bad.csv"
"$cli" propose "$tmp/bad.csv" "$tmp/bad.qvp" 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "a faulty schedule did not exit 2"
grep -q "bad.csv:3:15: \"area\" must be a number above 0" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "no line, column and reason"; }
[ ! -e "$tmp/bad.qvp" ] || fail "a faulty schedule wrote a file"
# A folder is no schedule: exit 2 and why, not a crash.
"$cli" propose "$tmp" "$tmp/dir.qvp" 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "a folder as the schedule did not exit 2"
grep -q "^velisk-cli: $tmp: is a folder, not a room schedule$" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "the folder is not named"; }
# A given encoding is read as given (0xA4 is the euro sign in ISO-8859-15, not in the default
# Windows-1252); an unknown one is refused.
printf 'zone,room,load\nMain,Caf\xe9 \xa4 1,7\nMain,Caf\xe9 \xa4 2,7\n' > "$tmp/latin.csv"
"$cli" propose "$tmp/latin.csv" "$tmp/latin.qvp" --encoding ISO-8859-15 --description "$tmp/latin.json" > /dev/null || fail "--encoding ISO-8859-15"
grep -q '"name": "Café € 1"' "$tmp/latin.json" || fail "--encoding was not read as given"
"$cli" propose "$tmp/latin.csv" "$tmp/enc.qvp" --encoding NO-SUCH 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "an unknown encoding did not exit 2"
grep -q 'latin.csv: unknown encoding "NO-SUCH"' "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "the unknown encoding is not named"; }
"$cli" propose "$schedule" "$tmp/range.qvp" --range "No such range" 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "an unknown range did not exit 2"
grep -q "Venom-Veno heat pump, 50Hz" "$tmp/err.txt" || fail "the offered ranges are not listed"

# What cannot be served is named with its reason; the rest is still written (exit 1).
printf 'zone,room,load\nStore,Cupboard,0.8\nMain,Office 1,7\nMain,Office 2,7\n' > "$tmp/part.csv"
"$cli" propose "$tmp/part.csv" "$tmp/part.qvp" > "$tmp/part.txt"
[ $? -eq 1 ] || fail "rooms left out did not exit 1"
grep -q "^line 2: room \"Cupboard\" (zone \"Store\"): no outdoor model" "$tmp/part.txt" || { cat "$tmp/part.txt" >&2; fail "the room left out is not named"; }
"$cli" info "$tmp/part.qvp" | grep -q "^Subsystems: 1$" || fail "the rest was not written"

# A row the catalogue or the range cannot serve is one room left out, never the whole file.
printf 'zone,room,type,area,indoor\nA,Hall,Ballroom,20,\nA,Desk 1,Office,90,\nA,Desk 2,Office,90,\nA,Bar,Office,40,Hammock\n' > "$tmp/type.csv"
"$cli" propose "$tmp/type.csv" "$tmp/type.qvp" > "$tmp/type.txt" 2>&1
[ $? -eq 1 ] || { cat "$tmp/type.txt" >&2; fail "rows the range cannot serve did not exit 1"; }
grep -q '^line 2: room "Hall" (zone "A"): unknown room type "Ballroom"$' "$tmp/type.txt" || { cat "$tmp/type.txt" >&2; fail "unknown room type not said"; }
grep -q '^line 5: room "Bar" (zone "A"): the range offers no indoor type "Hammock"$' "$tmp/type.txt" || fail "missing indoor type not said"
# ... or takes a substitute, reported with its line.
"$cli" propose "$tmp/type.csv" "$tmp/sub.qvp" --substitute-type 'hammock=duct' > "$tmp/sub.txt" 2>&1
[ $? -eq 1 ] || { cat "$tmp/sub.txt" >&2; fail "a substitute type did not serve the row"; }
grep -q '^line 5: room "Bar" (zone "A"): takes "Duct" for "Hammock", which the range does not offer$' "$tmp/sub.txt" || { cat "$tmp/sub.txt" >&2; fail "the substitution is not reported"; }
"$cli" propose "$tmp/type.csv" "$tmp/sub.qvp" --substitute-type 'Hammock' 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "a substitute without =TO did not exit 2"

# One room beyond the run after the first joint stays one room left out; its zone is proposed.
printf 'zone,room,type,area,length\n' > "$tmp/far.csv"
for i in 1 2 3 4 5; do printf 'F1,Office %s,Office,30,8\n' "$i" >> "$tmp/far.csv"; done
printf 'F1,Far,Office,30,45\n' >> "$tmp/far.csv"
"$cli" propose "$tmp/far.csv" "$tmp/far.qvp" > "$tmp/far.txt"
[ $? -eq 1 ] || { cat "$tmp/far.txt" >&2; fail "the far room did not exit 1"; }
[ "$(grep -c '^line ' "$tmp/far.txt")" -eq 1 ] || { cat "$tmp/far.txt" >&2; fail "more than the far room left out"; }
grep -q '^line 7: room "Far" (zone "F1"): its 45.0 m from the first joint is beyond' "$tmp/far.txt" || { cat "$tmp/far.txt" >&2; fail "the far room's own reason is not said"; }
grep -q '^F1  .* 5  ' "$tmp/far.txt" || { cat "$tmp/far.txt" >&2; fail "the five offices are not one subsystem"; }

# Below 100 % every room of the sample is still served, each outdoor unit at or below the ratio.
for ratio in 60 80 90; do
  "$cli" propose "$schedule" "$tmp/r$ratio.qvp" --ratio "$ratio" > "$tmp/r.txt" || { cat "$tmp/r.txt" >&2; fail "--ratio $ratio left rooms out"; }
  awk -v r="$ratio" '$0 ~ / [0-9]+ %  / { for (i = 1; i <= NF; ++i) if ($(i+1) == "%" && $i + 0 > r) exit 1 }' "$tmp/r.txt" \
    || { cat "$tmp/r.txt" >&2; fail "a subsystem above $ratio %"; }
done

# The project and its description are written together or not at all.
cp "$tmp/a.qvp" "$tmp/keep.qvp"
mkdir "$tmp/in-the-way.json"
"$cli" propose "$schedule" "$tmp/keep.qvp" --ratio 90 --description "$tmp/in-the-way.json" > /dev/null 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "a description that cannot be written did not exit 2"
cmp -s "$tmp/a.qvp" "$tmp/keep.qvp" || fail "the project was replaced although its description was not written"
ls "$tmp" | grep -q 'keep.qvp\.' && fail "a temporary file was left behind"

# Design conditions through a project line: heating basis at -5 °C, another range (where rooms
# with a stated unit count may be left out: exit 0 or 1).
"$cli" propose "$schedule" "$tmp/heat.qvp" --range "Venom heat recovery, 50Hz" --project "load heating out-heat-dry -5 out-heat-wet -6" \
  --description "$tmp/heat.json" > /dev/null
[ $? -le 1 ] || fail "heat-recovery heating proposal"
grep -q '"basis": "heating"' "$tmp/heat.json" || fail "the project line's load basis was not taken"
grep -q '"boxPipe"' "$tmp/heat.json" || fail "heat-recovery units without switch-box pipes"
"$cli" check "$tmp/heat.qvp" > /dev/null 2>&1 || fail "the heat-recovery proposal does not pass"
# The hot-water series: every outdoor unit's generator is configured as its dialog's OK would.
"$cli" propose "$schedule" "$tmp/water.qvp" --range "Venos heat pump with hot water, 50Hz" > /dev/null
[ $? -le 1 ] || fail "hot-water proposal"
"$cli" check "$tmp/water.qvp" > /dev/null 2>&1 || fail "the hot-water proposal does not pass"
"$cli" propose "$schedule" "$tmp/opt.qvp" --project "load sideways" 2> "$tmp/err.txt"
[ $? -eq 2 ] || fail "a faulty project line did not exit 2"
grep -q "^velisk-cli: --project: " "$tmp/err.txt" || fail "the faulty project line is not named"
echo "propose: ok"
