#!/usr/bin/env bash
# Crash recovery of the desktop program, end to end: a session edits a project, writes its recovery
# copy and is killed with SIGKILL; the next start restores the copy and the restored project saves
# to the same bytes as the edited one, also after a second crash right after restoring. A damaged
# newest copy does not hide a good older one. A copy is not offered while its session still runs,
# and "discard" removes it.
set -euo pipefail
velisk="$1"
bin="$(cd "$(dirname "$velisk")" && pwd)"
tmp="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Per-user folders of its own, English and metric, and a recovery copy a second after a change.
export QT_QPA_PLATFORM=offscreen VELISK_READONLY_PROGRAM_DIR=1 HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$tmp/config/velisk" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
cp "$bin/config/App.dll" "$bin/config/pro.dll" "$tmp/config/velisk/"
sed -i -e 's/^language=.*/language=English/' -e 's/^bSI=.*/bSI=1/' "$tmp/config/velisk/App.dll"
printf '\n[Autosave]\nMinutes=0.02\n' >> "$tmp/config/velisk/pro.dll"
recovery="$tmp/data/velisk/recovery"
run() { timeout 60 "$velisk" "$@" 2> "$tmp/err.txt" || fail "velisk $*: $(cat "$tmp/err.txt")"; }

cp "$bin/Samples/HotWaterVilla.qvp" "$tmp/villa.qvp"
cat > "$tmp/edit.txt" <<'SCRIPT'
subsystem "Guest house"
select "Guest room 2"
rename "Guest room 2 (north)"
pipe length 7.5 elbows 3
subsystem "Main house"
select Study
delete
SCRIPT

# The references: the project as opened, and as the script leaves it.
run --save-copy "$tmp/opened.qvp" "$tmp/villa.qvp"
run --edit-script "$tmp/edit.txt" --save-copy "$tmp/edited.qvp" "$tmp/villa.qvp"
cmp -s "$tmp/opened.qvp" "$tmp/edited.qvp" && fail "the script changed nothing"
[ -z "$(ls -A "$recovery")" ] || fail "a clean end left files in the recovery folder: $(ls "$recovery")"

# Starts a session that edits the project and keeps running; returns once its copy is written.
edit_and_wait() {
  "$velisk" --edit-script "$tmp/edit.txt" "$tmp/villa.qvp" 2> /dev/null &
  session=$!
  pids+=("$session")
  wait_for_copy
}
# Waits for the copy of $session (its slot: its process id and a random part).
wait_for_copy() {
  for _ in $(seq 300); do
    slot="$(ls "$recovery" 2> /dev/null | grep "^$session-.*\.ini$" | head -1 | sed 's/\.ini$//' || true)"
    [ -n "$slot" ] && return 0
    sleep 0.1
  done
  fail "no recovery copy after 30 s"
}

# Killed mid-edit: the next start restores exactly what was edited, and nothing is left behind.
edit_and_wait
kill -9 "$session"
wait "$session" 2> /dev/null || true
[ -e "$recovery/$slot.qvp" ] || fail "the killed session's copy is gone"
# Restored, and killed again before any save: the work is still there at the next start.
: > "$tmp/nothing.txt"  # a scripted start: no welcome screen to answer
"$velisk" --recovery restore --edit-script "$tmp/nothing.txt" "$tmp/villa.qvp" 2> /dev/null &
session=$!
pids+=("$session")
wait_for_copy
kill -9 "$session"
wait "$session" 2> /dev/null || true
[ "$(ls "$recovery" | grep -c '\.qvp$')" -eq 1 ] || fail "restoring did not replace the old copy by its own: $(ls "$recovery")"
# A damaged copy newer than the good one is passed over (and kept), never a reason to stop.
printf 'not a project' > "$recovery/99999-ffffffff.qvp"
printf '[Recovery]\nOriginal=\nName=Damaged\nSaved=%s\n' "$(( $(date +%s) + 100 ))" > "$recovery/99999-ffffffff.ini"
run --recovery restore --save-copy "$tmp/restored.qvp" "$tmp/villa.qvp"
cmp -s "$tmp/edited.qvp" "$tmp/restored.qvp" || fail "the restored project differs from the edited one"
[ -e "$recovery/99999-ffffffff.qvp" ] || fail "the damaged copy was not kept"
rm -f "$recovery"/99999-ffffffff.*
[ -z "$(ls -A "$recovery")" ] || fail "files left after restoring: $(ls "$recovery")"

# A running session's copy is not offered; once it is killed, discard removes it.
edit_and_wait
run --recovery restore --save-copy "$tmp/other.qvp" "$tmp/villa.qvp"
cmp -s "$tmp/opened.qvp" "$tmp/other.qvp" || fail "a running session's copy was restored"
[ -e "$recovery/$slot.qvp" ] || fail "a running session's copy was taken"
kill -9 "$session"
wait "$session" 2> /dev/null || true
run --recovery discard --save-copy "$tmp/discarded.qvp" "$tmp/villa.qvp"
cmp -s "$tmp/opened.qvp" "$tmp/discarded.qvp" || fail "discard opened the copy"
[ -z "$(ls -A "$recovery")" ] || fail "files left after discarding: $(ls "$recovery")"
echo "recovery: ok"
