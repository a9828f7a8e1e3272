#!/usr/bin/env bash
# The program folder's user guides — one per language of the catalogue, as Help and the welcome
# screen open them — hold the contents and every chapter of their source, its pictures, page
# numbers and embedded fonts (the Chinese one its Chinese font); and Logo.bmp is a real picture.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
bin="$(dirname "$cli")"

languages="$(sqlite3 "$bin/data/Data.db" "select name from pragma_table_info('AllLanguage') where name not in ('ID', 'Langu_ID')")"
[ -n "$languages" ] || fail "no languages in the catalogue"
for language in $languages; do
  pdf="$bin/doc/help_$language.pdf"
  source="$src/data/guide/guide_$language.md"
  [ -s "$pdf" ] || fail "no guide $pdf"
  [ -f "$source" ] || fail "no guide source $source"
  pdftotext -enc UTF-8 "$pdf" "$tmp/$language.txt"
  title="$(sed -n 's/^title: //p' "$source")"
  grep -qF "$title" "$tmp/$language.txt" || fail "$language: no title '$title'"
  # Every chapter twice: in the contents and as its heading.
  chapters=0
  while IFS= read -r chapter; do
    chapters=$((chapters + 1))
    [ "$(grep -oF "$chapter" "$tmp/$language.txt" | wc -l)" -ge 2 ] || fail "$language: chapter '$chapter' missing"
  done < <(sed -n 's/^# //p' "$source")
  [ "$chapters" -ge 7 ] || fail "$language: only $chapters chapters in the source"
  # Every picture the text names is in the PDF (the screenshots are taken offscreen at build time).
  pictures="$(grep -c '^!\[' "$source")"
  images="$(pdfimages -list "$pdf" | tail -n +3 | wc -l)"
  [ "$images" -ge "$pictures" ] || fail "$language: $images pictures in the PDF, the text names $pictures"
  # The last page carries its number.
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"
  pdftotext -f "$pages" -l "$pages" "$pdf" - | grep -qx "$pages" || fail "$language: no page number on page $pages"
  # Fonts embedded (columns from the right: emb sub uni object ID).
  pdffonts "$pdf" | tail -n +3 > "$tmp/fonts.txt"
  [ -s "$tmp/fonts.txt" ] || fail "$language: no fonts"
  awk '$(NF-4) != "yes" { bad = 1 } END { exit bad }' "$tmp/fonts.txt" || fail "$language: a font is not embedded: $(cat "$tmp/fonts.txt")"
done
grep -q "WenQuanYi" <(pdffonts "$bin/doc/help_Chinese.pdf") || fail "Chinese guide without its Chinese font"
grep -q "欢迎界面" "$tmp/Chinese.txt" || fail "Chinese guide without Chinese text"

# Logo.bmp: a BMP whose header matches its size, wider than high, with ink on white.
/usr/bin/python3 - "$bin/Logo.bmp" <<'PY' || fail "Logo.bmp is not a valid picture"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM" and struct.unpack_from("<I", data, 2)[0] == len(data)
offset, _, width, height, _, bits = struct.unpack_from("<IIiiHH", data, 10)
assert width > height > 0 and bits in (24, 32)
assert len(data) - offset >= width * height * bits // 8
pixels = data[offset:]
white = pixels.count(255)
assert 0.5 * len(pixels) < white < len(pixels)
PY
echo "ok"
