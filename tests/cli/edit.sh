#!/usr/bin/env bash
# velisk-cli new and edit: a fresh project, a tree built from a script file and from standard input,
# checked with dump and info; generated and sample projects edited; faulty scripts exit 2 with
# their line and write nothing.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
# Metric and English whatever the program folder's settings say: lengths and messages are compared.
run() { "$cli" --metric --language English "$@"; }
# The dump on one line without the layout spaces, so a node's fields can be matched in order.
flat() { run dump "$1" | tr -d '\n' | sed -E 's/[[:space:]]*([][{},:])[[:space:]]*/\1/g'; }
# Runs a command that must fail with exit code 2; its standard error goes to $tmp/err.txt.
refused() {
  local rc=0
  "$@" > /dev/null 2> "$tmp/err.txt" || rc=$?
  [ "$rc" -eq 2 ] || fail "exit code $rc instead of 2: $*"
}

run new "$tmp/base.qvp" --range "Venom-Veno heat pump, 50Hz" --subsystem "Ground floor" --name "Edit test" || fail "new"
run info "$tmp/base.qvp" > "$tmp/info.txt" || fail "info of the new project"
grep -q "^Project: Edit test$" "$tmp/info.txt" || fail "new: project name"
grep -q "^Series: Venom-Veno, 50 Hz, R410A, climate T1, system type 1$" "$tmp/info.txt" || fail "new: range"
grep -q "^  Ground floor: outdoor (none), 0 indoor units, 0 joints$" "$tmp/info.txt" || fail "new: subsystem"
refused run new "$tmp/none.qvp" --range "No such range"
grep -q "Venom heat recovery, 50Hz" "$tmp/err.txt" || fail "new: unknown range does not list the ranges"
[ ! -e "$tmp/none.qvp" ] || fail "new: written for an unknown range"

cat > "$tmp/tree.txt" <<'EOF'
# Two joints and two units on the first floor's outdoor unit.
subsystem "Ground floor"
select root outlet 1
add branch length 5 elbows 1 name J1      # the first joint
select J1 outlet 1
add branch length 3
select J1 outlet 2
add unit Duct model KLT-D22W/Na-M length 4 elbows 2 height 3 area 12 room Office name "Lobby"
select "Ground floor_Branch1" outlet 1
add unit FourWayCassette model KLT-Q4-56W/Na-M length 2 load 4.5
EOF
run edit "$tmp/base.qvp" "$tmp/tree.qvp" --script "$tmp/tree.txt" || fail "edit from a file"
run info "$tmp/tree.qvp" > "$tmp/info.txt" || fail "info of the edited project"
grep -q "^  Ground floor: outdoor (none), 2 indoor units, 2 joints$" "$tmp/info.txt" || fail "edit: unit and joint counts"
flat "$tmp/tree.qvp" > "$tmp/tree.json"
grep -q '"name":"Ground floor_Branch1","subsystem":"Ground floor","type":"","model":"[^"]*","reselect":0,"rect":\[388,219,448,239\]' "$tmp/tree.json" \
  || fail "edit: the second joint is not on the first joint's first outlet"
grep -q '"name":"Lobby","subsystem":"Ground floor","type":"Duct","model":"KLT-D22W/Na-M","reselect":0,"rect":\[388,398,448,418\]' "$tmp/tree.json" \
  || fail "edit: the first joint's second outlet is not pushed below the second joint"
grep -q '"name":"Ground floor_IDU1","subsystem":"Ground floor","type":"FourWayCassette","model":"KLT-Q4-56W/Na-M"' "$tmp/tree.json" \
  || fail "edit: the automatically named unit"

# The same script from standard input gives the same project.
run edit "$tmp/base.qvp" "$tmp/stdin.qvp" --script - < "$tmp/tree.txt" || fail "edit from standard input"
[ "$(flat "$tmp/stdin.qvp")" = "$(cat "$tmp/tree.json")" ] || fail "edit: standard input gives another project"

# Further edits of the saved result: copy and paste, rename, pipe, undo.
printf 'select Lobby\ncopy\nselect "Ground floor_Branch1" outlet 2\npaste\nrename "Lobby copy"\npipe length 6 elbows 3\nselect J1\ndelete all\nundo\n' \
  | run edit "$tmp/tree.qvp" "$tmp/more.qvp" --script - || fail "edit of an edited project"
flat "$tmp/more.qvp" > "$tmp/more.json"
grep -q '"name":"Lobby copy","subsystem":"Ground floor","type":"Duct"' "$tmp/more.json" || fail "edit: pasted and renamed unit"
# The unit's own fields end where its children begin; its pipe is among them.
sed -e 's/.*"name":"Lobby copy"//' -e 's/"children".*//' "$tmp/more.json" | grep -q '"pipe":{[^}]*"length":6\.0,"elbows":3,' \
  || fail "edit: pipe of the pasted unit"
run info "$tmp/more.qvp" | grep -q "^  Ground floor: outdoor (none), 3 indoor units, 2 joints$" || fail "edit: undo of the delete"

# Generated projects (synthetic models) and the heat-recovery sample edit as well.
run generate "$tmp/gen.qvp" --subsystems 1 --units 4 --no-heat-recovery || fail "generate"
printf 'select System1_IDU1\ndelete all\n' | run edit "$tmp/gen.qvp" "$tmp/gen-edit.qvp" --script - || fail "edit of a generated project"
run info "$tmp/gen-edit.qvp" | grep -q "^  System1: outdoor GEN-ODU-4, 3 indoor units, " || fail "edit: generated unit not deleted"
sample="$(dirname "$cli")/Samples/HeatRecoveryOffice.qvp"
printf 'subsystem "Ground floor"\nselect "GF Lobby"\nrename "GF Entrance"\n' \
  | run edit "$sample" "$tmp/hr.qvp" --script - || fail "edit of the heat-recovery sample"
flat "$tmp/hr.qvp" | grep -q '"name":"GF Entrance"' || fail "edit: sample unit not renamed"

# Faults: the script's name and line on standard error, exit code 2, no output file, and an
# existing output file left as it was.
printf 'select root outlet 1\nadd branch length 5\n\nselect Nobody\n' > "$tmp/unknown.txt"
refused run edit "$tmp/base.qvp" "$tmp/out.qvp" --script "$tmp/unknown.txt"
grep -qx "$tmp/unknown.txt:4: subsystem \"Ground floor\" has no unit or joint named \"Nobody\"" "$tmp/err.txt" \
  || fail "unknown node: $(cat "$tmp/err.txt")"
[ ! -e "$tmp/out.qvp" ] || fail "unknown node: output written"

printf '# a joint without its pipe\nselect root outlet 1\nadd branch elbows 2\n' > "$tmp/refused.txt"
cp "$tmp/base.qvp" "$tmp/kept.qvp"
refused run edit "$tmp/base.qvp" "$tmp/kept.qvp" --script - < "$tmp/refused.txt"
# The branch dialog's refusal is language text 117, in English here.
text117="$(sed -n 's/^117 | \(.*\) | .*$/\1/p' "$src/data/catalogue/language.txt")"
[ -n "$text117" ] || fail "no language text 117 in the catalogue sources"
grep -qxF "<stdin>:3: $text117" "$tmp/err.txt" \
  || fail "dialog refusal: $(cat "$tmp/err.txt")"
cmp -s "$tmp/base.qvp" "$tmp/kept.qvp" || fail "dialog refusal: the existing output file changed"

printf 'select root\n\nfly away\n' > "$tmp/syntax.txt"
refused run edit "$tmp/base.qvp" "$tmp/out.qvp" --script "$tmp/syntax.txt"
grep -q "^$tmp/syntax.txt:3: unknown command \"fly\"" "$tmp/err.txt" || fail "syntax error: $(cat "$tmp/err.txt")"
[ ! -e "$tmp/out.qvp" ] || fail "syntax error: output written"

printf 'select root outlet 1\ndelete\n' > "$tmp/disabled.txt"
refused run edit "$tmp/base.qvp" "$tmp/out.qvp" --script "$tmp/disabled.txt"
grep -q "^$tmp/disabled.txt:2: delete does not apply to an empty outlet" "$tmp/err.txt" || fail "disabled: $(cat "$tmp/err.txt")"

refused run edit "$tmp/base.qvp" "$tmp/out.qvp" --script "$tmp/missing.txt"
grep -q "cannot read the script" "$tmp/err.txt" || fail "missing script: $(cat "$tmp/err.txt")"
refused run edit "$tmp/missing.qvp" "$tmp/out.qvp" --script "$tmp/tree.txt"
[ ! -e "$tmp/out.qvp" ] || fail "faulty runs wrote an output file"
echo "edit commands: ok"
