#!/usr/bin/env bash
# A catalogue that cannot be used stops every command that reads it with exit 2 and one message
# naming the file and the reason (nothing on standard output); the commands that do not read it
# keep working. An unknown --language is refused with the catalogue's languages.
set -u
source "$(dirname "$0")/common.bash"
src="$2"
sample="$bin/Samples/HotWaterVilla.qvp"

cp "$bin/data/Data.db" "$tmp/textless.db"
sqlite3 "$tmp/textless.db" "delete from AllLanguage" || fail "cannot empty the language table"
head -c "$(( $(stat -c %s "$bin/data/Data.db") / 2 ))" "$bin/data/Data.db" > "$tmp/truncated.db"

refused() {  # catalogue, expected reason, command…
  local catalogue="$1" reason="$2"
  shift 2
  "$cli" --catalogue "$catalogue" "$@" > "$tmp/out.txt" 2> "$tmp/err.txt"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$* on $catalogue: exit $rc"
  [ ! -s "$tmp/out.txt" ] || fail "$* on $catalogue: standard output: $(cat "$tmp/out.txt")"
  [ "$(cat "$tmp/err.txt")" = "velisk-cli: The catalogue $catalogue cannot be used: $reason." ] \
    || fail "$* on $catalogue: $(cat "$tmp/err.txt")"
}
refused "$tmp/none.db" "the file does not exist" check "$sample"
refused "$tmp/truncated.db" "it cannot be read (database disk image is malformed)" check "$sample"
refused "$tmp/textless.db" "the table AllLanguage holds 0 English texts, the program reads 329" check "$sample"
# Every command that reads the catalogue stops before it starts.
for command in "info $sample" "dump $sample" "report $sample --work $tmp/work" "cad $sample --work $tmp/work" \
               "describe $sample" "build $src/data/samples/HotWaterVilla.json $tmp/built.qvp" "new $tmp/new.qvp"; do
  # shellcheck disable=SC2086
  refused "$tmp/none.db" "the file does not exist" $command
done
[ ! -e "$tmp/work" ] && [ ! -e "$tmp/built.qvp" ] && [ ! -e "$tmp/new.qvp" ] || fail "a refused command wrote files"

# Commands that do not read the catalogue.
"$cli" --catalogue "$tmp/none.db" settings > /dev/null || fail "settings needs no catalogue"
"$cli" --catalogue "$tmp/none.db" generate "$tmp/gen.qvp" --subsystems 1 --units 2 > /dev/null || fail "generate needs no catalogue"

# An unknown language is a usage error, whatever the command.
for command in "check $sample" "settings"; do
  # shellcheck disable=SC2086
  "$cli" --language Klingon $command > "$tmp/out.txt" 2> "$tmp/err.txt"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--language Klingon $command: exit $rc"
  [ ! -s "$tmp/out.txt" ] || fail "--language Klingon $command printed: $(cat "$tmp/out.txt")"
  [ "$(cat "$tmp/err.txt")" = 'velisk-cli: unknown language "Klingon"; the catalogue has: English Chinese' ] \
    || fail "--language Klingon $command: $(cat "$tmp/err.txt")"
done
"$cli" --language Chinese check "$sample" > /dev/null || fail "a known language refused"
echo "ok"
