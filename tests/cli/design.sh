#!/usr/bin/env bash
# Design descriptions: the samples' descriptions build to the shipped sample projects; describe then
# build gives back the same project file for the samples, an edited sample, generated projects and
# a new empty one; a faulty description stops with exit 2, the JSON path and the reason, and no file.
set -u
source "$(dirname "$0")/common.bash"
src="$2"
py=/usr/bin/python3

round_trip() {  # project: describe, build, same bytes; prints the description's file
  local name
  name="$(basename "$1" .qvp)"
  "$cli" describe "$1" "$tmp/$name.json" || fail "$name: describe"
  "$cli" build "$tmp/$name.json" "$tmp/$name.again.qvp" || fail "$name: build"
  cmp -s "$1" "$tmp/$name.again.qvp" || fail "$name: describe then build changed the project"
  echo "$tmp/$name.json"
}

schema_files=()
for description in "$src"/data/samples/*.json; do
  name="$(basename "$description" .json)"
  "$cli" build "$description" "$tmp/$name.qvp" || fail "$name: build"
  cmp -s "$tmp/$name.qvp" "$bin/Samples/$name.qvp" || fail "$name: velisk-cli build differs from the shipped sample"
  described="$(round_trip "$bin/Samples/$name.qvp")" || exit 1
  # A sample is described by its design: no recorded project, only counters the design does not give.
  $py - "$described" <<'PY' || fail "$name: the description is not a design"
import json, sys
d = json.load(open(sys.argv[1]))
assert "select" not in d, "select"
assert set(d.get("stored", {})) <= {"nextIduNo", "nextBranchNo", "nextChsNo"}, d.get("stored")
def walk(j):
    if isinstance(j, dict):
        assert "stored" not in j or j is d, j.get("stored")
        for v in j.values(): walk(v)
    elif isinstance(j, list):
        for v in j: walk(v)
walk(d)
PY
  "$cli" describe "$bin/Samples/$name.qvp" | cmp -s - "$described" || fail "$name: standard output differs from the file"
  schema_files+=("$description" "$described")
done

# The example design of doc/design-files.md builds and passes the checks.
awk '/^```json$/{f=1;next} /^```$/{f=0} f' "$src/doc/design-files.md" > "$tmp/readme.json"
[ -s "$tmp/readme.json" ] || fail "doc/design-files.md holds no example design"
"$cli" build "$tmp/readme.json" "$tmp/readme.qvp" || fail "the documented example does not build"
"$cli" check "$tmp/readme.qvp" > /dev/null || fail "the documented example fails the check"
schema_files+=("$tmp/readme.json")

# A design in Chinese (a room type of the Chinese texts) is described as a design in Chinese.
zh="$(sqlite3 "$bin/data/Data.db" "select Type_Chinese from Room where Type_English='Office'")"
sed "s/\"language\": \"English\"/\"language\": \"Chinese\"/; s/\"room\": \"Office\"/\"room\": \"$zh\"/" "$tmp/readme.json" > "$tmp/chinese.json"
"$cli" build "$tmp/chinese.json" "$tmp/chinese.qvp" || fail "the Chinese design does not build"
described="$(round_trip "$tmp/chinese.qvp")" || exit 1
grep -q '"language": "Chinese"' "$described" && ! grep -q '"select"' "$described" || fail "the Chinese design is not described in Chinese"

# An edited sample keeps its edits: they come back as recorded values over the design.
printf 'subsystem "Ground floor"\nselect "GF Lobby"\nrename "Front desk"\n' > "$tmp/edit.txt"
"$cli" edit "$bin/Samples/HeatRecoveryOffice.qvp" "$tmp/edited.qvp" --script "$tmp/edit.txt" || fail "edit"
described="$(round_trip "$tmp/edited.qvp")" || exit 1
grep -q '"Front desk"' "$described" || fail "the edit is not in the description"
schema_files+=("$described")

# Generated projects (synthetic models the engine cannot select) are recorded as they are.
"$cli" generate "$tmp/gen-hr.qvp" --subsystems 9 --units 7 > /dev/null
"$cli" generate "$tmp/gen-hp.qvp" --subsystems 2 --units 3 --no-heat-recovery > /dev/null
"$cli" new "$tmp/new.qvp" > /dev/null || fail "new"
for project in gen-hr gen-hp new; do
  described="$(round_trip "$tmp/$project.qvp")" || exit 1
  grep -q '"select": false' "$described" || fail "$project: not recorded"
  schema_files+=("$described")
done
# The samples and every description velisk-cli writes keep to the published schema.
$py "$src/tests/cli/schema_check.py" "$src/data/design.schema.json" "${schema_files[@]}" >&2 || fail "schema"

# Faulty descriptions: exit 2, the place and the reason, no project file. Each line: a name, a
# Python statement on the heat-recovery sample's description d (L is its lobby unit), the message.
cat > "$tmp/faults.txt" <<'TABLE'
unknown-model|L['unit'] = 'KLT-NOSUCH'|$.subsystems[0].tree.branch[0].branch[0].unit: unknown indoor model "KLT-NOSUCH"
unknown-outdoor|d['subsystems'][1]['outdoor'] = 'KLT-NOSUCH'|$.subsystems[1].outdoor: unknown outdoor model "KLT-NOSUCH"
undersized|L['area'] = 400|$.subsystems[0].tree.branch[0].branch[0].unit: model too small: 
long-pipe|L['pipe'] = [400, 2]|$.subsystems[0].tree.branch[0].branch[0]: the pipe run or the switch-box pipe is over the limits
long-box|L['boxPipe'] = [12, 1]|$.subsystems[0].tree.branch[0].branch[0]: the pipe run or the switch-box pipe is over the limits
ratio|d['subsystems'][1]['outdoor'] = 'KLT-VenoR560W/Na-E'|$.subsystems[1].outdoor: capacity ratio 0.
wrong-type|L['area'] = 'large'|$.subsystems[0].tree.branch[0].branch[0].area: must be a number
wrong-pipe|L['pipe'] = 4|$.subsystems[0].tree.branch[0].branch[0].pipe: must be [length in m, elbows]
missing-range|del d['range']|$.range: missing member
missing-outdoor|del d['subsystems'][1]['outdoor']|$.subsystems[1].outdoor: missing member
missing-load|del L['area']|$.subsystems[0].tree.branch[0].branch[0]: needs an "area" (with a "room") or a "load"
misspelt|L['aera'] = L.pop('area')|$.subsystems[0].tree.branch[0].branch[0].aera: unknown member
room|L['room'] = 'Ballroom'|$.subsystems[0].tree.branch[0].branch[0].room: unknown room type "Ballroom"
same-name|d['subsystems'][1]['name'] = 'Ground floor'|$.subsystems[1].name: the name "Ground floor" is used twice
unit-name|L['name'] = 'GF Reception'|$.subsystems[0].tree.branch[0].branch[1].name: the name "GF Reception" is used twice
language|d['language'] = 'Klingon'|$.language: unknown language "Klingon" (the catalogue has: English Chinese)
stored|d['stored'] = {'nextIduNo': 'x'}|$.stored.nextIduNo: must be a whole number
pipe-of-pipe|L['stored'] = {'pipe': {'hasPipe': 1}}|$.subsystems[0].tree.branch[0].branch[0].stored.pipe.hasPipe: a pipe has no pipe of its own
not-json|d = '{"subsystems": ['|not JSON
name-break|L['name'] = 'Hall\n_erase _all'|$.subsystems[0].tree.branch[0].branch[0].name: holds a line break; names and texts are one line
subsystem-control|d['subsystems'][1]['name'] = 'Roof\x01'|$.subsystems[1].name: holds the control character U+0001
project-tab|d['project']['name'] = 'P\tQ'|$.project.name: holds a tab
stored-name|L['stored'] = {'name': 'A\r'}|$.subsystems[0].tree.branch[0].branch[0].stored.name: must be a text of one line without control characters
stored-board|d['subsystems'][0]['stored'] = {'boards': {'B\n': []}}|$.subsystems[0].stored.boards["B\n"]: holds a line break
TABLE
$py - "$src/data/samples/HeatRecoveryOffice.json" "$tmp" "$tmp/faults.txt" <<'PY' || fail "cannot write the faulty descriptions"
import json, sys
for line in open(sys.argv[3]):
    name, statement, _ = line.rstrip("\n").split("|", 2)
    d = json.load(open(sys.argv[1]))
    L = d["subsystems"][0]["tree"]["branch"][0]["branch"][0]
    exec(statement)
    open(f"{sys.argv[2]}/{name}.json", "w").write(d if isinstance(d, str) else json.dumps(d))
PY
while IFS='|' read -r name _ message; do
  "$cli" build "$tmp/$name.json" "$tmp/$name.qvp" > "$tmp/out.txt" 2> "$tmp/err.txt"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc"
  grep -qF -- "$message" "$tmp/err.txt" || fail "$name: expected $message, got $(cat "$tmp/err.txt")"
  [ ! -e "$tmp/$name.qvp" ] || fail "$name: a project file was written"
done < "$tmp/faults.txt"
echo "ok"
