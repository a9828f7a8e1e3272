#!/usr/bin/env python3
"""Fails when a class is declared with the other key than it is defined with (`class X;` where
`struct X {` is defined, or the reverse). GCC accepts it silently; clang warns (-Wmismatched-tags),
and the Windows compiler mangles the two keys differently, so such a pair fails to link there.

    check_tags.py SOURCE-DIR
"""
import os
import re
import sys

FOLDERS = ("src", "tests", "tools", "fuzz", "bench", "packaging")
# A comment, a string or a character literal: blanked before the source is read.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
KEY = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?((?:\w+::)*[A-Za-z_]\w*)\b(\s*(?:final\b\s*)?[{:](?!:))?")


def sources(root):
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp")):
                    yield os.path.join(base, name)


def main(root):
    defined = {}
    mentions = []
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), f.read())
        for match in KEY.finditer(text):
            key, name, body = match.groups()
            name = name.rsplit("::", 1)[-1]  # Outer::Inner names Inner
            before = text[:match.start()].rstrip()
            if before.endswith(("<", ",")) or re.search(r"\benum\s*$", before):
                continue  # a template parameter, or enum class
            if body:
                defined.setdefault(name, set()).add(key)
            else:
                line = text.count("\n", 0, match.start()) + 1
                mentions.append((os.path.relpath(path, root), line, key, name))
    faults = [f"{path}:{line}: {key} {name} is defined as {' and '.join(sorted(defined[name]))} {name}"
              for path, line, key, name in mentions if name in defined and key not in defined[name]]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(mentions)} declarations agree with the {len(defined)} definitions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
