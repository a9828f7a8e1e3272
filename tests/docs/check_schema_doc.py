#!/usr/bin/env python3
"""doc/design-files.md describes the whole design schema: every member data/design.schema.json
defines is named (as `member`) in its section "The schema", and every member named in that
section's tables is one the schema defines.

    check_schema_doc.py SOURCE-DIR
"""
import json
import os
import re
import sys


def members(node, found):
    if isinstance(node, dict):
        for name, sub in node.get("properties", {}).items():
            found.add(name)
            members(sub, found)
        for key, sub in node.items():
            if key != "properties":
                members(sub, found)
    elif isinstance(node, list):
        for sub in node:
            members(sub, found)
    return found


def main():
    src = sys.argv[1]
    with open(os.path.join(src, "data", "design.schema.json"), encoding="utf-8") as f:
        schema = members(json.load(f), set())
    with open(os.path.join(src, "doc", "design-files.md"), encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^## The schema\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not match:
        print("doc/design-files.md has no section 'The schema'")
        return 1
    section = match.group(1)
    named = set(re.findall(r"`([$A-Za-z][A-Za-z0-9]*)`", section))
    problems = [f"the schema's member {m} is not described" for m in sorted(schema - named)]
    # The first column of the tables names members; each must be the schema's.
    listed = set(re.findall(r"^\| `([^`]+)` \|", section, re.M))
    problems += [f"the tables describe {m}, which the schema does not define" for m in sorted(listed - schema)]
    for problem in problems:
        print("doc/design-files.md:", problem)
    if problems:
        return 1
    print(f"{len(schema)} schema members described")
    return 0


if __name__ == "__main__":
    sys.exit(main())
