#!/usr/bin/env bash
# block library: every block the CAD script inserts for the samples and a generated heat-recovery
# project, in English and Chinese, exists as a block DXF of that language folder that an
# independent reader (ezdxf) audits without error, with at least as many attribute definitions
# as the script gives values; the Chinese blocks' prompts are Chinese. Every other block opens too.
set -euo pipefail
source "$(dirname "$0")/common.bash"

# A program folder whose block files exist, so that the script inserts them.
prog="$tmp/program"
mkdir -p "$prog/config" "$prog/dwg"
for folder in data Pictures res; do ln -s "$bin/$folder" "$prog/$folder"; done
cp "$bin"/config/* "$prog/config/"
for language in ENG CHS; do
  cp -r "$bin/dwg/$language" "$prog/dwg/"
  for dxf in "$prog/dwg/$language"/*.dxf; do
    name="$(basename "$dxf" .dxf)"
    : > "$prog/dwg/$language/$name.dwg"
    : > "$prog/dwg/$language/$name.DWG"
  done
done

"$cli" generate "$tmp/gen.qvp" --subsystems 1 --units 12 > /dev/null || fail "generate"
for project in "$bin/Samples/HeatRecoveryOffice.qvp" "$bin/Samples/HotWaterVilla.qvp" "$tmp/gen.qvp"; do
  for language in English Chinese; do
    name="$(basename "$project" .qvp)-$language"
    "$cli" --program-dir "$prog" --language "$language" cad "$project" --work "$tmp/$name" > /dev/null 2>&1 ||
      fail "cad $name"
    cp "$tmp/$name/temp.scr" "$tmp/$name.scr"
  done
done

/usr/bin/python3 - "$prog" "$tmp" <<'EOF' || fail "blocks do not match the script"
import glob, os, re, sys
import ezdxf

prog, tmp = sys.argv[1], sys.argv[2]
COMMAND = re.compile(r"^(_|UNDO |Osmode |acad\.dwt$)")
cjk = re.compile(r"[\u4e00-\u9fff]")
errors, seen, checked = [], set(), {}

def block_dxf(folder, name):
    for path in glob.glob(os.path.join(prog, "dwg", folder, "*.dxf")):
        if os.path.basename(path)[:-4].lower() == name.lower():
            return path
    return None

for scr in sorted(glob.glob(os.path.join(tmp, "*.scr"))):
    folder = "CHS" if scr.endswith("-Chinese.scr") else "ENG"
    lines = open(scr, encoding="utf-8").read().split("\n")
    for i, line in enumerate(lines):
        m = re.match(r'^_INSERT "(.*)" ', line)
        if not m:
            continue
        values = 0
        while i + 1 + values < len(lines) and not COMMAND.match(lines[i + 1 + values]):
            values += 1
        path = m.group(1)
        if "/dwg/%s/" % folder not in path:
            errors.append("%s inserts %s from the wrong language folder" % (scr, path))
        name = os.path.basename(path).rsplit(".", 1)[0]
        seen.add(name.lower())
        dxf = block_dxf(folder, name)
        if dxf is None:
            errors.append("%s: no block %s in dwg/%s" % (scr, name, folder))
            continue
        if dxf not in checked:
            doc = ezdxf.readfile(dxf)
            auditor = doc.audit()
            if auditor.has_errors:
                errors.append("%s: audit errors %s" % (dxf, [str(e) for e in auditor.errors]))
            attdefs = list(doc.modelspace().query("ATTDEF"))
            if folder == "CHS":
                errors += ["%s: prompt %r is not Chinese" % (dxf, a.dxf.prompt) for a in attdefs if not cjk.search(a.dxf.prompt)]
            checked[dxf] = len(attdefs)
        if checked[dxf] < values:
            errors.append("%s: %s has %d attributes, the script gives %d values" % (scr, name, checked[dxf], values))

# The blocks no sample inserts (other board counts, headers, NULL) must open cleanly too.
for dxf in sorted(glob.glob(os.path.join(prog, "dwg", "*", "*.dxf"))):
    if dxf not in checked and ezdxf.readfile(dxf).audit().has_errors:
        errors.append("%s: audit errors" % dxf)

expected = {"idu", "chs", "brh-2", "hydrobox", "watertank", "multiodu_1", "sigodu_1", "msb", "fuse", "electricline", "title", "foot"}
if not expected <= seen:
    errors.append("never inserted: %s" % sorted(expected - seen))
print("\n".join(errors))
sys.exit(1 if errors else 0)
EOF
