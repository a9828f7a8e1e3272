#!/usr/bin/env bash
# Names that try to leave their place. A name with a line break or another control character, and an
# edit script that is not UTF-8, are refused where they enter (the line, exit 2, no file). Names the
# entry points accept (markup, a formula, quotes, '&', separators, a leading ';', Chinese, 40,000
# characters) stay in their place in every file written, each read back by an independent reader:
# temp.csv by python's csv, report.xlsx by openpyxl, report.pdf by pdftotext, the CAD script line by
# line and against the DXF (ezdxf), the SVG drawings and pictures by xml.etree, the description by
# json. A unit renamed by an edit script leaves the project passing its checks.
set -euo pipefail
source "$(dirname "$0")/common.bash"
src="$2"
py=/usr/bin/python3

"$cli" build "$src/data/samples/HeatRecoveryOffice.json" "$tmp/office.qvp" > /dev/null || fail "build the sample"

# Refused where they enter: the script's file name, the line and the reason; no project written.
refuse() {  # name, script text (printf format), expected message
  printf "$2" > "$tmp/$1.txt"
  local rc=0
  "$cli" edit "$tmp/office.qvp" "$tmp/$1.qvp" --script "$tmp/$1.txt" 2> "$tmp/$1.err" || rc=$?
  [ "$rc" -eq 2 ] || fail "$1: exit $rc"
  grep -qF -- "$tmp/$1.txt:$3" "$tmp/$1.err" || fail "$1: expected $3, got $(cat "$tmp/$1.err")"
  [ ! -e "$tmp/$1.qvp" ] || fail "$1: a project was written"
}
refuse line-break 'subsystem "Ground floor"\nselect "GF Lobby"\nrename "Hall\r_erase _all"\n' \
  '3: a name holds a line break'
refuse control 'subsystem "Ground floor"\nselect "GF Lobby"\nunit name "Hall\033[2J"\n' \
  '3: a name holds the control character U+001B'
refuse not-utf8 'subsystem "Ground floor"\nselect "GF Lobby"\nrename "Caf\351"\n' \
  '3: the line is not UTF-8 text (byte 0xE9 at column 12)'

# ... and so are names given on the command line.
for option in --subsystem --name; do
  rc=0
  "$cli" new "$tmp/new.qvp" "$option" $'Hall\n_erase _all' 2> "$tmp/new.err" || rc=$?
  [ "$rc" -eq 2 ] && grep -qF "holds a line break" "$tmp/new.err" || fail "new $option: exit $rc, $(cat "$tmp/new.err")"
  [ ! -e "$tmp/new.qvp" ] || fail "new $option: a project was written"
done

# Renaming one unit keeps its adapter board and its conductor: the project still passes the checks.
printf 'subsystem "Ground floor"\nselect "GF Lobby"\nrename "Front desk"\n' > "$tmp/rename.txt"
"$cli" edit "$tmp/office.qvp" "$tmp/renamed.qvp" --script "$tmp/rename.txt" || fail "rename"
"$cli" check "$tmp/renamed.qvp" > "$tmp/check.txt" || fail "the renamed project fails its checks: $(cat "$tmp/check.txt")"

# A project of hostile names the entry points accept: five subsystems (markup, two names apart only
# by the case of a non-ASCII letter, quotes, 40,000 characters) and units named to break records.
$py - "$src/data/samples/HeatRecoveryOffice.json" "$tmp/hostile.json" <<'PY'
import copy, json, sys
d = json.load(open(sys.argv[1]))
d["project"]["name"] = "R&D Centre"
d["project"]["contract"] = "=cmd|' /C calc'!A0"
subsystems = ["</title><script>x</script><title>", "Étage", "étage", "'Quoted'", "L" * 40000]
units = ["=cmd|' /C calc'!A0", "R&D", "办公室", ";rest", "a,b \"c\"", "'Lobby'"]
def walk(j, visit):
    if isinstance(j, dict):
        visit(j)
        for v in j.values(): walk(v, visit)
    elif isinstance(j, list):
        for v in j: walk(v, visit)
first, second = d["subsystems"]
copies = []
for i, name in enumerate(subsystems[1:]):
    s = copy.deepcopy(second)
    s["name"] = name
    walk(s["tree"], lambda n: n.update(name="%d %s" % (i, n["name"])) if "name" in n else None)
    copies.append(s)
first["name"] = subsystems[0]
found = []
walk(first["tree"], lambda n: found.append(n) if "unit" in n else None)
for node, name in zip(found, units):
    node["name"] = name
d["subsystems"] = [first] + copies
json.dump({"design": d, "subsystems": subsystems, "units": units}, open(sys.argv[2] + ".names", "w"))
json.dump(d, open(sys.argv[2], "w"))
PY
"$cli" build "$tmp/hostile.json" "$tmp/hostile.qvp" > /dev/null || fail "build the hostile project"

"$cli" --language English report "$tmp/hostile.qvp" --work "$tmp/report" > /dev/null || fail "report"
"$py" "$src/tests/cli/report_check.py" "$tmp/report/temp.csv" "$tmp/report/report.xlsx" "$tmp/report/report.pdf" ||
  fail "the report differs from its temp.csv"
prog="$(cad_program_folder)"
"$cli" --language English --program-dir "$prog" cad "$tmp/hostile.qvp" --work "$tmp/cad" > "$tmp/cad.files" || fail "cad"
"$py" "$src/tests/cli/cad_dxf_check.py" compare:"$tmp/cad.files" || fail "the DXF drawings differ from the script"
"$cli" picture "$tmp/hostile.qvp" --subsystem "</title><script>x</script><title>" --format svg "$tmp/picture.svg" \
  > /dev/null || fail "picture"
"$cli" describe "$tmp/hostile.qvp" "$tmp/described.json" || fail "describe"

$py - "$tmp" <<'PY' || fail "a hostile name left its place"
import csv, json, re, subprocess, sys, unicodedata, zipfile
import xml.etree.ElementTree as ET
import openpyxl
tmp = sys.argv[1]
names = json.load(open(tmp + "/hostile.json.names"))
subsystems, units = names["subsystems"], names["units"]
def check(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)

# temp.csv: every record keeps its fields; a formula is text; the names read back.
text = open(tmp + "/report/temp.csv", encoding="utf-8", newline="").read()
rows = list(csv.reader(text.split("\r\n")))
shown = lambda f: f[1:] if f[:1] == "'" and f[1:2] in "=+-@" else f
check(rows[4] == ["'=cmd|' /C calc'!A0"] and rows[5] == ["R&D Centre"], "header: %r" % rows[3:6])
system_names = [shown(rows[i + 1][0]) for i, r in enumerate(rows) if r == ["<system>"]]
check(system_names == subsystems, "subsystem records: %r" % [n[:40] for n in system_names])
first = rows.index(["<idu electric info>"])
records = rows[first + 1:rows.index(["</idu electric info>"], first)]
check([len(r) for r in records] == [6] * len(records), "unit records lost their fields: %r" % records)
check([shown(r[0]) for r in records][:len(units)] == units, "unit names: %r" % [r[0] for r in records])
def formula(f):  # "-" is an absent figure, "-1.50" a number
    return f[:1] in ("=", "+", "@") or (f[:1] == "-" and not re.fullmatch(r"-(\d+(\.\d+)?)?", f))
check(not [f for r in rows for f in r if formula(f)], "a field starts a formula")

# report.xlsx: a sheet per subsystem under a valid name, unique without case; texts are texts; the
# footer's '&' is no code.
book = openpyxl.load_workbook(tmp + "/report/report.xlsx")
sheets = book.sheetnames[2:2 + len(subsystems)]
check(len(book.sheetnames) == 2 + len(subsystems), "sheets: %r" % book.sheetnames)
check(len({s.casefold() for s in book.sheetnames}) == len(book.sheetnames), "sheet names clash: %r" % book.sheetnames)
for s in sheets:
    check(len(s.encode("utf-16-le")) // 2 <= 31 and not re.search(r"[\[\]:*?/\\]", s) and s[0] != "'" and s[-1] != "'",
          "sheet name %r" % s)
for s, name in zip(sheets, subsystems):
    ws = book[s]
    cells = [c for row in ws.iter_rows(max_row=6) for c in row if c.value is not None]
    expected = name if len(name) <= 32767 else name[:32766] + "\u2026"
    check(any(c.value == expected and c.data_type == "s" for c in cells), "sheet %r is not headed by its name" % s)
formula = [c for ws in book.worksheets for row in ws.iter_rows() for c in row if c.value == units[0]]
check(formula and all(c.data_type == "s" for c in formula), "the formula name is not a text cell")
sheet1 = zipfile.ZipFile(tmp + "/report/report.xlsx").read("xl/worksheets/sheet1.xml").decode()
check("<oddFooter>&amp;LR&amp;&amp;D Centre " in sheet1, "footer: %s" % re.findall("<oddFooter>.*?</oddFooter>", sheet1))

# report.pdf: the names as text.
pdf = subprocess.run(["pdftotext", "-enc", "UTF-8", tmp + "/report/report.pdf", "-"], capture_output=True,
                     check=True).stdout.decode()
flat = re.sub(r"\s+", "", unicodedata.normalize("NFKC", pdf))
for name in ("R&D Centre", "办公室", "=cmd|' /C calc'!A0", "</title><script>x</script><title>"):
    check(re.sub(r"\s+", "", name) in flat, "PDF: no %r" % name)

# The CAD script: one command or answer a line, no control character, one drawing per subsystem;
# the names stand whole on their lines.
script = open(tmp + "/cad/temp.scr", "rb").read().decode("utf-8")
lines = script.split("\n")
check(not any(ord(c) < 0x20 for line in lines for c in line), "a control character in the script")
check(lines.count("_new") == len(subsystems), "drawings in the script: %d" % lines.count("_new"))
for name in units[:3] + units[4:]:
    check(name in lines, "the script has no line %r" % name)
check(" ;rest" in lines and ";rest" not in lines, "';rest' would be a comment line")

# SVG: well-formed, titled with the subsystem's name, no element a name brought in.
svgs = [f for f in open(tmp + "/cad.files", encoding="utf-8").read().split("\n") if f.endswith(".svg")]
svgs.append(tmp + "/picture.svg")
titles = []
for path in svgs:
    root = ET.parse(path).getroot()
    check(not [e for e in root.iter() if e.tag.endswith("}script")], "%s: a script element" % path)
    titles.append(root.find("{http://www.w3.org/2000/svg}title").text)
check(titles == subsystems + [subsystems[0]], "SVG titles: %r" % [t[:40] for t in titles])
check(any(t.text == units[2] for t in ET.parse(svgs[-1]).getroot().iter() if t.tag.endswith("}text")),
      "the picture has no text %r" % units[2])

# The description gives every name back.
described = json.load(open(tmp + "/described.json"))
check([s["name"] for s in described["subsystems"]] == subsystems, "described subsystems")
found = []
def walk(j):
    if isinstance(j, dict):
        if "name" in j and isinstance(j["name"], str): found.append(j["name"])
        for v in j.values(): walk(v)
    elif isinstance(j, list):
        for v in j: walk(v)
walk(described)
check(all(u in found for u in units), "described units")
PY
echo "ok"
