#!/usr/bin/env bash
# check, report and cad on a generated project: exit codes, and files written only into --work.
set -euo pipefail
source "$(dirname "$0")/common.bash"

"$cli" generate "$tmp/gen.qvp" --subsystems 2 --units 80 >/dev/null

# A generated project keeps one unit marked for re-selection: the gates stop at gate 2 with text 227.
set +e
"$cli" check "$tmp/gen.qvp" >"$tmp/check.out" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "check exit code $rc"
grep -q "^message 227" "$tmp/check.out" || fail "check did not print message 227"
grep -q "failed at gate 2" "$tmp/check.out" || fail "check did not name gate 2"

# check --json lists every finding, each gate on its own; a complete sample has none.
set +e
"$cli" --metric check --json "$tmp/gen.qvp" >"$tmp/findings.json"; rc=$?
"$cli" --language Chinese --metric check --json "$tmp/gen.qvp" >"$tmp/findings-zh.json"
"$cli" check --json "$bin/Samples/HotWaterVilla.qvp" >"$tmp/villa.json"; villa_rc=$?
set -e
[ "$rc" -eq 1 ] || fail "check --json on a failing project exits $rc"
[ "$villa_rc" -eq 0 ] || fail "check --json on the villa exits $villa_rc"
/usr/bin/python3 - "$tmp" <<'PY' || fail "check --json lists the wrong findings"
import json, sys
tmp = sys.argv[1]
found = json.load(open(f"{tmp}/findings.json"))
zh = json.load(open(f"{tmp}/findings-zh.json"))
villa = json.load(open(f"{tmp}/villa.json"))
assert villa == {"blocks_output": False, "findings": []}, villa
assert found["blocks_output"] is True
rows = found["findings"]
keys = ["subsystem", "node", "severity", "gate", "text_id", "text", "figures"]
assert all(list(row) == keys for row in rows), rows[0]
reselect = [r for r in rows if r["gate"] == 2]
assert reselect and all(r["text_id"] == 227 and r["node"] for r in reselect), reselect
# Subsystems in strip order.
order = [r["subsystem"] for r in rows if r["subsystem"]]
assert order == sorted(order, key=["System1", "System2"].index), order
# The same findings in Chinese, only the texts differ.
assert [(r["gate"], r["node"]) for r in rows] == [(r["gate"], r["node"]) for r in zh["findings"]]
assert all(a["text"] != b["text"] for a, b in zip(rows, zh["findings"]))
PY

# A unit's pipe made too long in the heat-recovery sample: the piping limit blocks output, the
# switch-box run is a warning, both at that unit with their figures.
printf 'subsystem "Ground floor"\nselect "GF Server room"\npipe length 80\n' > "$tmp/long.txt"
"$cli" --metric --language English edit "$bin/Samples/HeatRecoveryOffice.qvp" --script "$tmp/long.txt" "$tmp/long.qvp" \
  || fail "edit of the heat-recovery sample"
set +e
"$cli" --metric --language English check --json "$tmp/long.qvp" >"$tmp/long.json"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "check --json of a broken piping limit exits $rc"
/usr/bin/python3 - "$tmp/long.json" <<'PY' || fail "check --json misses the piping findings"
import json, sys
rows = [r for r in json.load(open(sys.argv[1]))["findings"] if r["node"] == "GF Server room"]
limit = [r for r in rows if r["text_id"] == 230]
box = [r for r in rows if r["text_id"] == 236]
assert limit and limit[0]["gate"] == 3 and limit[0]["severity"] == "blocks-output", rows
assert limit[0]["figures"][1] == "40.00" and limit[0]["text"].endswith("Limit 40.00 m"), limit
assert box and box[0]["gate"] == 0 and box[0]["severity"] == "warning", rows
PY

"$cli" report "$tmp/gen.qvp" --work "$tmp/out" >/dev/null || fail "report failed"
[ -f "$tmp/out/temp.csv" ] || fail "no temp.csv"
head -c 4 "$tmp/out/temp.csv" | od -An -c | grep -q '\\r  \\n  \\r  \\n' || fail "temp.csv does not start with two empty CRLF lines"
grep -q "^<system section>" "$tmp/out/temp.csv" || fail "no system section"
[ "$(grep -c '^<system>' "$tmp/out/temp.csv")" -eq 2 ] || fail "not two system blocks"
[ "$(grep -c '^<bitmap>' "$tmp/out/temp.csv")" -eq 2 ] || fail "not two picture sections"

"$cli" cad "$tmp/gen.qvp" --work "$tmp/out" >/dev/null || fail "cad failed"
[ -f "$tmp/out/temp.scr" ] || fail "no temp.scr"
[ "$(head -n 1 "$tmp/out/temp.scr")" = "UNDO C N" ] || fail "script does not open with UNDO C N"
[ "$(tail -n 1 "$tmp/out/temp.scr")" = "UNDO A" ] || fail "script does not end with UNDO A"
[ "$(grep -c '^_new$' "$tmp/out/temp.scr")" -eq 2 ] || fail "not one drawing per subsystem"
if grep -q $'\r' "$tmp/out/temp.scr"; then fail "script has carriage returns"; fi

set +e
"$cli" cad "$tmp/missing.qvp" --work "$tmp/out" >/dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "missing project gave exit code $rc"
echo "ok"
