"""Reads the DXF drawings of one `velisk-cli cad` run with ezdxf (an independent reader) and compares
them with the script of the same run: every block the script inserts is inserted once in the DXF
drawing of its subsystem, on the same layer, at the same point, with the same attribute values;
every text of the script reads back the same (the DXF cuts a text over 250 characters, the most CAD
programs read, with a mark); the audit finds no errors.

usage: cad_dxf_check.py RUN... where RUN is MODE:LISTING, LISTING the file list `velisk-cli cad`
printed (script first, then the files of each subsystem in order) and MODE one of
  compare  the DXF drawings against the script, as above;
  chinese  the same, and some text of the drawings holds Chinese characters;
  symbols  (no script) every drawing inserts indoor units;
  names    writes the NAME attributes of the first drawing's indoor units to LISTING.names.
One process for every run: the reader takes longer to load than to check a drawing.
"""
import collections
import sys

import ezdxf


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_script(path):
    data = open(path, "rb").read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("gbk")
    return text.split("\n")


def dxf_text(text):
    """A text as the DXF holds it: at most 250 UTF-16 units, a cut one ending in a mark."""
    units = lambda t: len(t.encode("utf-16-le")) // 2
    if units(text) <= 250:
        return text
    while units(text) > 249:
        text = text[:-1]
    return text + "\u2026"


def answer(line):
    """The value of an attribute line: the script puts a space before a leading ';', which would
    make the line a comment."""
    return dxf_text(line[1:] if line.startswith(" ;") else line)


def block_name(path):
    name = path.replace("\\", "/").rsplit("/", 1)[-1]
    return name.rsplit(".", 1)[0] if "." in name else name


def script_drawings(lines, attribute_counts):
    """Per drawing: the inserts (name, x, y, layer, values) and the texts, as the script gives them."""
    drawings = []
    layer = "0"
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line == "_new":
            drawings.append({"inserts": [], "texts": []})
            layer = "0"
        elif line.startswith("_layer _m ") or line.startswith("_layer _s "):
            layer = line[len("_layer _m "):].strip()
        elif line.startswith('_INSERT "'):
            path, rest = line[len('_INSERT "'):].split('" ', 1)
            x, y = (float(v) for v in rest.split()[0].split(","))
            name = block_name(path)
            if name.lower() not in attribute_counts:
                fail("the script inserts %s, which no DXF drawing defines" % name)
            n = attribute_counts[name.lower()]
            drawings[-1]["inserts"].append((name.lower(), x, y, layer, [answer(v) for v in lines[i:i + n]]))
            i += n
        elif line.startswith("_text j c "):
            drawings[-1]["texts"].append(dxf_text(line.split(" ", 6)[6]))
        elif line.startswith("_TEXT _J _F "):
            drawings[-1]["texts"].append(dxf_text(line.split(" ", 6)[6]))
        elif line.startswith("_text "):
            drawings[-1]["texts"].append(dxf_text(line.split(" ", 4)[4]))
    return drawings


def read_drawings(dxf_files):
    docs = []
    attribute_counts = {}
    for path in dxf_files:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors:
            fail("%s: audit errors: %s" % (path, [e.message for e in auditor.errors]))
        if doc.dxfversion < "AC1021":
            fail("%s: DXF version %s cannot hold UTF-8 texts" % (path, doc.dxfversion))
        for block in doc.blocks:
            if block.name.startswith("*"):
                continue
            if not list(block.query("LINE LWPOLYLINE CIRCLE ARC SOLID TEXT")):
                fail("%s: block %s has no geometry" % (path, block.name))
            attribute_counts[block.name.lower()] = len(block.query("ATTDEF"))
        docs.append(doc)
    return docs, attribute_counts


def compare(script, dxf_files, docs, attribute_counts):
    drawings = script_drawings(read_script(script), attribute_counts)
    if len(drawings) != len(docs):
        fail("%d drawings in the script, %d DXF files" % (len(drawings), len(docs)))
    total = 0
    for path, doc, expected in zip(dxf_files, docs, drawings):
        layers = {layer.dxf.name for layer in doc.layers}
        for name in ("0_Devices", "1_Cooling", "2_Control", "3_Electricity"):
            if name not in layers:
                fail("%s: no layer %s" % (path, name))
        msp = doc.modelspace()
        inserts = list(msp.query("INSERT"))
        if len(inserts) != len(expected["inserts"]):
            fail("%s: %d inserts, the script has %d" % (path, len(inserts), len(expected["inserts"])))
        unmatched = list(inserts)
        for name, x, y, layer, values in expected["inserts"]:
            # Inserts at the same point (e.g. joints the layout could not place) pair up in any order.
            found = [e for e in unmatched if e.dxf.name.lower() == name and abs(e.dxf.insert.x - x) < 1e-3
                     and abs(e.dxf.insert.y - y) < 1e-3]
            if not found:
                fail("%s: no insert of %s at %.3f,%.3f" % (path, name, x, y))
            same = [e for e in found if [a.dxf.text for a in e.attribs] == values and e.dxf.layer == layer]
            if not same:
                fail("%s: %s at %.3f,%.3f has the values %s on layer %s, the script %s on %s"
                     % (path, name, x, y, [a.dxf.text for a in found[0].attribs], found[0].dxf.layer, values, layer))
            unmatched.remove(same[0])
            total += 1
        texts = collections.Counter(t.dxf.text for t in msp.query("TEXT"))
        if texts != collections.Counter(expected["texts"]):
            fail("%s: texts differ from the script: %s / %s"
                 % (path, texts - collections.Counter(expected["texts"]),
                    collections.Counter(expected["texts"]) - texts))
    if total == 0:
        fail("%s: the script inserts nothing, so nothing was compared" % script)


def main():
    for run in sys.argv[1:]:
        mode, listing = run.split(":", 1)
        files = [line.strip() for line in open(listing, encoding="utf-8") if line.strip()]
        dxf_files = [f for f in files if f.endswith(".dxf")]
        if not dxf_files:
            fail("%s: no DXF drawing" % listing)
        docs, attribute_counts = read_drawings(dxf_files)
        if mode in ("compare", "chinese"):
            compare(files[0], dxf_files, docs, attribute_counts)
        if mode == "chinese":
            texts = [t.dxf.text for doc in docs for t in doc.modelspace().query("TEXT")]
            if not any(any(ord(c) >= 0x2E80 for c in t) for t in texts):
                fail("%s: no Chinese text in the drawings" % listing)
        if mode == "symbols":
            for path, doc in zip(dxf_files, docs):
                if not doc.modelspace().query('INSERT[name=="IDU"]'):
                    fail("%s: no indoor unit inserted" % path)
        if mode == "names":
            with open(listing + ".names", "w", encoding="utf-8") as out:
                for e in docs[0].modelspace().query('INSERT[name=="IDU"]'):
                    out.write(e.get_attrib_text("NAME") + "\n")


main()
