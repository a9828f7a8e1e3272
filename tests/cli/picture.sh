#!/usr/bin/env bash
# picture: a subsystem's diagram as PNG, SVG and PDF; the PDF's text and the SVG's text hold the
# unit names of that subsystem (English and Chinese), the PNG has the diagram's size; an unknown
# subsystem or format is refused with exit 2 and no file.
set -euo pipefail
source "$(dirname "$0")/common.bash"
villa="$bin/Samples/HotWaterVilla.qvp"

for language in English Chinese; do
  for format in png svg pdf; do
    "$cli" --language "$language" picture "$villa" --subsystem "Guest house" --format "$format" "$tmp/guest-$language.$format" \
      > /dev/null || fail "picture $format $language"
  done
  pdftotext "$tmp/guest-$language.pdf" "$tmp/guest-$language.txt"
done

/usr/bin/python3 - "$tmp" "$cli" "$villa" <<'PY' || fail "the pictures do not show the subsystem"
import json, subprocess, sys, xml.etree.ElementTree as ET
from PIL import Image
tmp, cli, villa = sys.argv[1:]
dump = json.loads(subprocess.run([cli, "dump", villa], check=True, capture_output=True, text=True).stdout)
def names(node):
    yield node.get("name", "")
    for child in node.get("children", []):
        yield from names(child)
subs = {s["name"]: s for s in dump["subsystems"]}
guest = [n for n in names(subs["Guest house"]["root"]) if n]
main = [n for n in names(subs["Main house"]["root"]) if n and n not in guest]
assert guest and main, (guest, main)
for language in ("English", "Chinese"):
    pdf = open(f"{tmp}/guest-{language}.txt", encoding="utf-8").read()
    svg = "".join(ET.parse(f"{tmp}/guest-{language}.svg").getroot().itertext())
    for name in guest:
        assert name in pdf, f"{name} missing from the {language} PDF"
        assert name in svg, f"{name} missing from the {language} SVG"
    for name in main:
        assert name not in pdf, f"{name} of another subsystem in the {language} PDF"
    width, height = Image.open(f"{tmp}/guest-{language}.png").size
    assert width > 200 and height > 150, (width, height)
PY

set +e
"$cli" picture "$villa" --subsystem "No such" --format png "$tmp/none.png" 2> "$tmp/err"; rc=$?
set -e
[ "$rc" = 2 ] || fail "an unknown subsystem exits $rc"
grep -q 'no subsystem "No such"' "$tmp/err" || fail "the message does not name the subsystem"
[ ! -e "$tmp/none.png" ] || fail "a picture was written for an unknown subsystem"
set +e
"$cli" picture "$villa" --format gif "$tmp/x.gif" 2> /dev/null; rc=$?
set -e
[ "$rc" = 2 ] || fail "an unknown format exits $rc"
# The format and the name agree, or nothing is written; without --format the name decides.
set +e
"$cli" picture "$villa" --format png "$tmp/x.jpg" 2> "$tmp/err"; rc=$?
set -e
[ "$rc" = 2 ] || fail "a PNG named .jpg exits $rc"
[ ! -e "$tmp/x.jpg" ] || fail "a PNG was written under a .jpg name"
grep -q "x.jpg is not named as a png picture" "$tmp/err" || fail "the mismatch is not said"
"$cli" picture "$villa" "$tmp/by-name.SVG" > /dev/null || fail "a picture named .SVG without --format"
head -c 200 "$tmp/by-name.SVG" | grep -q "<svg\|<?xml" || fail "the name's format was not written"
echo "picture: ok"
