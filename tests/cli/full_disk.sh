#!/usr/bin/env bash
# Output on a disk that fills up: every writer leaves its file whole or absent (the previous file,
# if any, as it was), never a cut-off one under the final name and never a temporary file, exits
# non-zero and says the system's reason. The disk is a small tmpfs where the test may mount one;
# elsewhere a file-size limit (ulimit -f) makes the same writes fail.
set -u
source "$(dirname "$0")/common.bash"
sample="$bin/Samples/HotWaterVilla.qvp"
disk="$tmp/disk"
mkdir -p "$disk"
mounted=0
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=512k tmpfs "$disk" 2> /dev/null; then
  mounted=1
  trap 'umount "$disk" 2> /dev/null; chmod -R u+w "$tmp" 2> /dev/null; rm -rf "$tmp"' EXIT
else
  echo "full_disk: no tmpfs can be mounted here; a file-size limit stands in for the full disk"
fi
# Runs velisk-cli with room for about KB kilobytes (on the tmpfs: what a filler file leaves free;
# elsewhere the size a file may grow to).
limited() {
  local kb="$1"; shift
  if [ "$mounted" -eq 1 ]; then
    rm -f "$disk/filler"
    head -c $(( (512 - kb) * 1024 )) /dev/zero > "$disk/filler" 2> /dev/null
    "$cli" "$@"
  else
    (trap '' XFSZ; ulimit -f "$kb"; exec "$cli" "$@")
  fi
}
# Nothing left but the files named, each as given.
only() {
  local left
  left="$(ls -A "$disk" | grep -v "^filler$" | sort | tr '\n' ' ')"
  [ "$left" = "$*" ] || fail "$case: left in the folder: '$left', expected '$*'"
}
said() { grep -qE "No space left on device|File too large" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "$case: the system's reason is not said"; }
         grep -q "Unknown error" "$tmp/err.txt" && fail "$case: an unknown error"; true; }

case="picture --format svg"
limited 16 picture "$sample" "$disk/villa.svg" --format svg > /dev/null 2> "$tmp/err.txt" && fail "$case: exit 0 on a full disk"
said; only ""

case="picture over a previous file"
printf 'previous picture' > "$disk/villa.png"
limited 16 picture "$sample" "$disk/villa.png" > /dev/null 2> "$tmp/err.txt" && fail "$case: exit 0 on a full disk"
said; [ "$(cat "$disk/villa.png")" = "previous picture" ] || fail "$case: the previous file was changed"
rm "$disk/villa.png"

for format in pdf svg; do
  case="cad --format $format"
  limited 4 cad "$sample" --work "$disk" --format "$format" > /dev/null 2> "$tmp/err.txt" && fail "$case: exit 0 on a full disk"
  said
  ls "$disk" | grep -q "\.$format$" && fail "$case: a $format file was left"
  ls "$disk" | grep -q "\.$format\." && fail "$case: a temporary file was left"
  find "$disk" -mindepth 1 ! -name filler -delete
done

case="describe over a previous description"
printf '{"previous": true}' > "$disk/villa.json"
limited 2 describe "$sample" "$disk/villa.json" > /dev/null 2> "$tmp/err.txt" && fail "$case: exit 0 on a full disk"
said; [ "$(cat "$disk/villa.json")" = '{"previous": true}' ] || fail "$case: the previous description was destroyed"
rm "$disk/villa.json"

case="report --format csv"
limited 16 report "$sample" --work "$disk" --format csv > /dev/null 2> "$tmp/err.txt" && fail "$case: exit 0 on a full disk"
said; [ -e "$disk/temp.csv" ] && fail "$case: temp.csv names pictures that were not written"
only ""
echo "full_disk: ok"
