#!/usr/bin/env bash
# install: `cmake --install` lays out bin/ and share/velisk/ with the desktop entry, icons and MIME
# type; the installed programs find their program folder, keep settings, output and catalogue edits
# in the user's folders and write nothing into the installed tree.
set -u
source "$(dirname "$0")/common.bash"
src="$2"
build="$(cd "$(dirname "$cli")/.." && pwd)"

prefix="$tmp/usr"
share="$prefix/share/velisk"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "install: $(tail -5 "$tmp/install.log")"

for f in bin/velisk bin/velisk-cli share/velisk/config/App.dll share/velisk/config/pro.dll share/velisk/data/Data.db \
         share/velisk/res/velisk.png share/velisk/Samples/HeatRecoveryOffice.qvp share/velisk/Samples/HotWaterVilla.qvp \
         share/applications/velisk.desktop share/mime/packages/velisk.xml share/icons/hicolor/scalable/apps/velisk.svg \
         share/man/man1/velisk.1.gz share/man/man1/velisk-cli.1.gz; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(ls "$prefix/bin" | tr '\n' ' ')" = "velisk velisk-cli " ] || fail "bin/ holds: $(ls "$prefix/bin")"
stray="$(cd "$share" && find . -maxdepth 1 \( -name 'test_*' -o -name 'velisk*' -o -name work \))"
[ -z "$stray" ] || fail "build-folder files installed into share/velisk: $stray"
# The shipped defaults; pro.dll with the block library's connection points, so that an installed
# program connects pipes and wires where the blocks draw them.
shipped() { if [ "$1" = pro.dll ]; then echo "$build/shipped/config/pro.dll"; else echo "$src/data/config/$1"; fi; }
for f in App.dll pro.dll; do
  cmp -s "$share/config/$f" "$(shipped $f)" || fail "config/$f is not the shipped default"
done
grep -q '^\[dwg\]' "$share/config/pro.dll" || fail "installed pro.dll has no [dwg] connection points"
grep -q '^IDU.dwg=' "$share/config/pro.dll" || fail "installed pro.dll has no points for IDU.dwg"
# Every size of the icon theme, each a PNG of that size.
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/velisk.png"
  got="$(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(d[:8]==b"\x89PNG\r\n\x1a\n", *struct.unpack(">II", d[16:24]))' "$png" 2>&1)"
  [ "$got" = "True $size $size" ] || fail "icon ${size}x${size}: $got"
done

desktop-file-validate "$prefix/share/applications/velisk.desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=velisk %f' "$prefix/share/applications/velisk.desktop" || fail "desktop entry does not pass the file"
grep -q '^MimeType=application/x-velisk-project;' "$prefix/share/applications/velisk.desktop" || fail "desktop entry lacks the MIME type"
# The MIME database built from the definition knows *.qvp and the compound-file signature.
mkdir -p "$tmp/mime/packages"
cp "$prefix/share/mime/packages/velisk.xml" "$tmp/mime/packages/"
XDG_DATA_HOME="$tmp" XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime" 2>"$tmp/mime.log" || fail "update-mime-database: $(cat "$tmp/mime.log")"
[ ! -s "$tmp/mime.log" ] || fail "update-mime-database warns: $(cat "$tmp/mime.log")"
grep -q '^60:application/x-velisk-project:\*\.qvp$' "$tmp/mime/globs2" || fail "no *.qvp glob: $(cat "$tmp/mime/globs2")"
grep -aq 'application/x-velisk-project' "$tmp/mime/magic" || fail "no signature rule"
grep -q '^application/x-velisk-project application/x-ole-storage$' "$tmp/mime/subclasses" || fail "not a compound-file type"

# A user with an empty home folder runs the installed program.
home="$tmp/home"
mkdir -p "$home"
snapshot() { (cd "$prefix" && find . -printf '%p %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
snapshot >"$tmp/before"
run() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u VELISK_PROGRAM_DIR -u VELISK_READONLY_PROGRAM_DIR HOME="$home" \
    "$prefix/bin/velisk-cli" "$@"
}
out="$(run settings)" || fail "settings: exit $? — $out"
echo "$out" | grep -qx "language: English" || fail "shipped language: $out"
for f in App.dll pro.dll; do
  cmp -s "$home/.config/velisk/$f" "$(shipped $f)" || fail "$f not created from the shipped default in the user's folder"
done
sed -i 's/^language=.*/language=Chinese\r/' "$home/.config/velisk/App.dll"
out="$(run settings)" || fail "settings again: exit $?"
echo "$out" | grep -qx "language: Chinese" || fail "the user's settings file is not the one read: $out"

out="$(run report "$share/Samples/HeatRecoveryOffice.qvp")" || fail "report: exit $? — $out"
work="$home/.local/share/velisk/work"
echo "$out" | grep -qx "$work/temp.csv" || fail "report went to: $out"
[ -s "$work/temp.csv" ] || fail "no report in the user's work folder"

out="$(run cad "$share/Samples/HeatRecoveryOffice.qvp")" || fail "cad: exit $? — $out"
[ -s "$work/temp.scr" ] || fail "no drawing script in the user's work folder: $out"

printf 'room add Lab cool 210 fresh 5\n' >"$tmp/rooms.txt"
run edit "$share/Samples/HotWaterVilla.qvp" "$tmp/out.qvp" --script "$tmp/rooms.txt" >"$tmp/edit.log" 2>&1 \
  || fail "room edit: $(cat "$tmp/edit.log")"
own="$home/.local/share/velisk/data/Data.db"
[ "$(sqlite3 "$own" "select CoolLoad from Room where Type_Chinese='Lab'")" = "210" ] || fail "room type not in the user's catalogue copy"
out="$(run check "$share/Samples/HotWaterVilla.qvp")" || fail "check with the user's catalogue: exit $? — $out"

# The installed desktop program opens a project given on its command line (as the menu entry's
# "velisk %f" does) with the same per-user files.
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u VELISK_PROGRAM_DIR -u VELISK_READONLY_PROGRAM_DIR HOME="$home" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/velisk" --screenshot "$tmp/shot.png" "$share/Samples/HotWaterVilla.qvp" \
  >"$tmp/gui.log" 2>&1 || fail "desktop program: exit $? — $(tail -5 "$tmp/gui.log")"
[ -s "$tmp/shot.png" ] || fail "desktop program showed no main window: $(tail -5 "$tmp/gui.log")"

snapshot >"$tmp/after"
diff "$tmp/before" "$tmp/after" >"$tmp/changes" || fail "the installed tree changed: $(head -20 "$tmp/changes")"
echo "ok"
