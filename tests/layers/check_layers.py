#!/usr/bin/env python3
"""Fails when a core source includes a folder above its own, or a core file outgrows its room.

The order is the table at the top of src/core/README.md: a folder may include its own layer and the
layers below it, never one above. Folders not in the table fail too, so a new folder gets a place.
"""
import os
import re
import sys

MAX_LINES = 800


def read_order(readme):
    ranks = {}
    for line in open(readme, encoding="utf-8"):
        m = re.match(r"\|\s*(\d+)\s*\|\s*((?:`\w+/`[,\s]*)+)\|", line)
        if m:
            for folder in re.findall(r"`(\w+)/`", m.group(2)):
                ranks[folder] = int(m.group(1))
    return ranks


def main(core):
    ranks = read_order(os.path.join(core, "README.md"))
    if not ranks:
        print("no layer table in", os.path.join(core, "README.md"))
        return 1
    faults = []
    for folder in sorted(os.listdir(core)):
        path = os.path.join(core, folder)
        if not os.path.isdir(path):
            continue
        if folder not in ranks:
            faults.append(f"{folder}/: not in the layer table")
            continue
        for dirpath, _, names in os.walk(path):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                rel = os.path.relpath(file, core)
                with open(file, encoding="utf-8") as f:
                    lines = f.read().split("\n")
                if len(lines) - 1 > MAX_LINES:
                    faults.append(f"{rel}: {len(lines) - 1} lines (at most {MAX_LINES})")
                for number, line in enumerate(lines, 1):
                    m = re.match(r'\s*#\s*include\s+"(\w+)/', line)
                    if m and m.group(1) in ranks and ranks[m.group(1)] > ranks[folder]:
                        faults.append(f"{rel}:{number}: {folder}/ (layer {ranks[folder]}) includes "
                                      f"{m.group(1)}/ (layer {ranks[m.group(1)]})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src/core")))
