#!/usr/bin/env bash
# check-catalogue: the shipped catalogue is complete; a damaged copy lists its problems; a missing file is an input error.
set -u
source "$(dirname "$0")/common.bash"

out="$("$cli" check-catalogue)" || fail "shipped catalogue: exit $? — $out"
echo "$out" | grep -q "is complete" || fail "no completion line: $out"

catalogue="$(dirname "$cli")/data/Data.db"
cp "$catalogue" "$tmp/bad.db"
sqlite3 "$tmp/bad.db" "delete from idusmodify where InTempDB='27'; delete from AllLanguage where Langu_ID >= 300; update odus set MaxIDUs = 'many' where ID = 1;" \
  || fail "cannot damage the copy"
out="$("$cli" check-catalogue "$tmp/bad.db")"; rc=$?
[ "$rc" -eq 1 ] || fail "damaged catalogue: exit $rc"
echo "$out" | grep -q "AllLanguage: 300 rows" || fail "short language table not listed: $out"
echo "$out" | grep -q "column MaxIDUs has 1 cells of the wrong type" || fail "wrong type not listed: $out"
echo "$out" | grep -q "idusmodify: model .* lacks" || fail "missing performance rows not listed: $out"

"$cli" --catalogue "$tmp/none.db" check-catalogue >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "missing file: exit $rc"
echo "ok"
