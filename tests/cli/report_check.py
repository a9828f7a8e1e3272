"""Reads a report back with independent readers and compares it with temp.csv.

    report_check.py TEMP.CSV REPORT.XLSX REPORT.PDF [TEMP.CSV REPORT.XLSX REPORT.PDF …]

The XLSX: a cover, the design conditions, a sheet per subsystem and the remote-monitoring sheet
when temp.csv has one. On each sheet the data cells (bordered, not bold) hold the section's figures
in temp.csv's order (the pipe summary from the smallest size up): the numbers must be the same
numbers, every text of the section must be there.
The PDF's text (pdftotext) holds the project name, every model and every subsystem's charge.
temp.csv is read as comma-separated values (quoted fields hold commas); a text the file starts with
an apostrophe so that no spreadsheet takes it for a formula is the text after it.
"""
import csv
import re
import subprocess
import sys
import unicodedata

import openpyxl

AXB = re.compile(r"^(-?\d+(?:\.\d+)?)x(\d+)$")


CURRENT = ""


def fail(message):
    print("FAIL: %s: %s" % (CURRENT, message), file=sys.stderr)
    sys.exit(1)


def token(text):
    """A number, or the stripped text; None for an empty or "-" field."""
    text = text.strip()
    if text in ("", "-"):
        return None
    try:
        return float(text)
    except ValueError:
        return text


def fields(line):
    """The fields of one line of temp.csv, as a spreadsheet shows them."""
    row = next(csv.reader([line]), [])
    return [f[1:] if f[:1] == "'" and f[1:2] in ("=", "+", "-", "@") else f for f in row]


def cell_text(text):
    """A text as a cell holds it: cut to 32767 characters with a mark."""
    return text if len(text) <= 32767 else text[:32766] + "\u2026"


def csv_tokens(lines):
    """Tokens of the lines."""
    out = []
    for line in lines:
        for field in map(cell_text, fields(line)):
            m = AXB.match(field)  # a cable "section x conductors" is two cells in the XLSX
            parts = [m.group(1), m.group(2)] if m else [field]
            out += [t for t in map(token, parts) if t is not None]
    return out


def section(lines, tag, start=0):
    """Lines inside the first <tag> … </tag> from start, and the index after it."""
    begin = lines.index("<%s>" % tag, start)
    end = lines.index("</%s>" % tag, begin)
    return lines[begin + 1:end], end + 1


def size_value(text):
    """A pipe size's number: "12.7", or inches as " 1 1/8"."""
    value = 0.0
    for part in text.split():
        whole, _, denominator = part.partition("/")
        value += float(whole) / float(denominator) if denominator else float(whole)
    return value


def sizes_upwards(body):
    """The body with its pipe summary ordered from the smallest size up, as the documents list it."""
    if "<pipingsummary>" not in body:
        return body
    begin, end = body.index("<pipingsummary>") + 1, body.index("</pipingsummary>")
    return body[:begin] + sorted(body[begin:end], key=lambda l: size_value(l.split(",")[0])) + body[end:]


def untagged(lines):
    return [l for l in lines if not (l.startswith("<") and l.endswith(">"))]


def sheet_tokens(sheet):
    out = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None or cell.font.b or cell.border.left.style != "thin":
                continue
            t = cell.value if isinstance(cell.value, (int, float)) else token(str(cell.value))
            if t is not None:
                out.append(float(t) if isinstance(t, (int, float)) else t)
    return out


def compare(name, expected, sheet):
    got = sheet_tokens(sheet)
    numbers = [t for t in expected if isinstance(t, float)]
    got_numbers = [t for t in got if isinstance(t, float)]
    if numbers != got_numbers:
        fail("%s: figures differ\n  temp.csv: %s\n  xlsx:     %s" % (name, numbers, got_numbers))
    missing = {t for t in expected if isinstance(t, str)} - {t for t in got if isinstance(t, str)}
    if missing:
        fail("%s: texts of temp.csv missing from the sheet: %s" % (name, sorted(missing)))


def main(csv_path, xlsx_path, pdf_path):
    with open(csv_path, "rb") as f:
        lines = f.read().decode("utf-8").split("\r\n")
    book = openpyxl.load_workbook(xlsx_path)
    sheets = book.worksheets

    header, after = section(lines, "header")
    cover, after = section(lines, "cover", after)
    data, _ = section(cover, "data")
    proposal, _ = section(cover, "proposal")
    compare("cover", csv_tokens(data) + csv_tokens(proposal), sheets[0])

    condition, after = section(lines, "condition", after)
    compare("conditions", csv_tokens(condition[1:]), sheets[1])

    systems, after = section(lines, "system section", after)
    charges = []
    index = 0
    count = int(systems[0])
    for i in range(count):
        block, index = section(systems, "system", index)
        name, body = cell_text(fields(block[0])[0]), block[4:]
        bitmap = body.index("<bitmap>")
        body = body[:bitmap] + body[bitmap + 3:]
        sheet = sheets[2 + i]
        titles = [c.value for row in sheet.iter_rows(max_row=12) for c in row if c.value is not None]
        if name not in titles:
            fail("sheet %d is not headed %r" % (2 + i, name))
        compare(name, csv_tokens(untagged(sizes_upwards(body))), sheet)
        charge, _ = section(body, "refrigerant charge")
        charges.append(float(charge[0].split(",")[1]))
        if sheet.freeze_panes is None:
            fail("%s: no frozen rows" % name)
        if sheet.page_setup.paperSize not in (9, "9"):
            fail("%s: not set up for A4" % name)
        if not sheet._images:
            fail("%s: no diagram picture" % name)

    remote = "<Remote monitor>" in lines
    if remote:
        lines_remote, _ = section(lines, "Remote monitor", after)
        compare("remote monitoring", csv_tokens(lines_remote), sheets[2 + count])
    if len(sheets) != 2 + count + (1 if remote else 0):
        fail("%d sheets for %d subsystems" % (len(sheets), count))

    text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf_path, "-"], capture_output=True, check=True).stdout.decode("utf-8")
    text = unicodedata.normalize("NFKC", text)  # ligatures such as "ﬃ" back to letters
    flat = re.sub(r"\s+", "", text)
    project = fields(header[2])[0] if fields(header[2]) else ""
    if project and re.sub(r"\s+", "", project) not in flat:
        fail("PDF: no project name %r" % project)
    for line in proposal:
        model = fields(line)[1]
        if model and re.sub(r"\s+", "", model) not in flat:
            fail("PDF: no model %r" % model)
    for charge in charges:
        if "%.2f" % charge not in text:
            fail("PDF: no charge %.2f" % charge)
    pages = subprocess.run(["pdfinfo", pdf_path], capture_output=True, check=True).stdout.decode()
    if not re.search(r"Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)", pages):
        fail("PDF: pages are not A4")


if __name__ == "__main__":
    for i in range(1, len(sys.argv) - 2, 3):
        CURRENT = sys.argv[i]
        main(*sys.argv[i:i + 3])
