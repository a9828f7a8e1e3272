#!/usr/bin/env bash
# report writes one 32-bit bottom-up BMP per subsystem at the tree's measured size, and the
# "<bitmap>" section of each system block names it.
set -euo pipefail
source "$(dirname "$0")/common.bash"

# Little-endian unsigned integers of n bytes at an offset.
uint() {
    local file="$1" offset="$2" n="$3" value=0 i
    local bytes=($(od -An -v -tu1 -j "$offset" -N "$n" "$file"))
    [ "${#bytes[@]}" -eq "$n" ] || fail "$file is shorter than offset $offset + $n"
    for ((i = n - 1; i >= 0; i--)); do value=$((value * 256 + bytes[i])); done
    echo "$value"
}
# The four stored bytes (blue, green, red, unused) of the pixel at (x, y) counted from the top.
pixel() {
    local file="$1" width="$2" height="$3" x="$4" y="$5"
    od -An -v -tx1 -j $((54 + ((height - 1 - y) * width + x) * 4)) -N 4 "$file" | tr -d ' \n'
}

# Heat pump, 80 units: every outlet of the three joint levels is filled. System1 also has the
# hot-water generator with its tank beside the tree.
"$cli" generate "$tmp/gen.qvp" --subsystems 2 --units 80 --no-heat-recovery >/dev/null
"$cli" report "$tmp/gen.qvp" --work "$tmp/out" >/dev/null || fail "report failed"

# Measure walk by hand: the units sit at running x 728, so max x = 728 + 480; every unit and
# joint adds 20 to max y below the first ten-way header (which ends at 723 + 20): System2's two
# four-way headers end at 1423 and 2323, the two-way joint and the root add 20 each; System1's
# generator and tank add 40 more.
check_picture() {
    local name="$1" width="$2" height="$3"
    local bmp="$tmp/out/$name.bmp"
    [ -f "$bmp" ] || fail "no picture $name.bmp"
    [ "$(head -c 2 "$bmp")" = "BM" ] || fail "$name.bmp does not start with BM"
    local pixels=$((width * height * 4))
    [ "$(uint "$bmp" 2 4)" -eq $((pixels + 54)) ] || fail "$name.bmp: file size field"
    [ "$(stat -c %s "$bmp")" -eq $((pixels + 54)) ] || fail "$name.bmp: length on disk"
    [ "$(uint "$bmp" 10 4)" -eq 54 ] || fail "$name.bmp: pixel offset"
    [ "$(uint "$bmp" 14 4)" -eq 40 ] || fail "$name.bmp: information header size"
    [ "$(uint "$bmp" 18 4)" -eq "$width" ] || fail "$name.bmp: width $(uint "$bmp" 18 4), expected $width"
    [ "$(uint "$bmp" 22 4)" -eq "$height" ] || fail "$name.bmp: height $(uint "$bmp" 22 4), expected $height"
    [ "$(uint "$bmp" 26 2)" -eq 1 ] || fail "$name.bmp: planes"
    [ "$(uint "$bmp" 28 2)" -eq 32 ] || fail "$name.bmp: bits per pixel"
    [ "$(uint "$bmp" 30 4)" -eq 0 ] || fail "$name.bmp: compression"
    # Rows are stored bottom-up: the top-left corner is white ground, the root's outline starts at (8, 24).
    [ "$(pixel "$bmp" "$width" "$height" 0 0)" = "ffffff00" ] || fail "$name.bmp: top-left corner not white"
    [ "$(pixel "$bmp" "$width" "$height" 8 24)" = "00000000" ] || fail "$name.bmp: root outline not black at (8, 24)"
    # The "<bitmap>" section names the file.
    grep -A1 -a '^<bitmap>' "$tmp/out/temp.csv" | tr -d '\r' | grep -qxF "$bmp" || fail "<bitmap> does not name $bmp"
}
check_picture System1 1216 2403
check_picture System2 1216 2363
[ "$(ls "$tmp/out"/*.bmp | wc -l)" -eq 2 ] || fail "not one picture per subsystem"
echo "ok"
