#!/usr/bin/env python3
"""Every relative link of the README, the changelog and doc/*.md leads somewhere: the file exists
and, for a `#anchor`, the file (Markdown) has a heading of that anchor under GitHub's rules.

    check_links.py SOURCE_DIR
"""
import pathlib
import re
import sys
import unicodedata

# [text](target) and ![alt](target); the target ends at a space (a title follows) or ')'.
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
# [label]: target
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s{0,3}(```+|~~~+)")


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers, inline code spans blanked."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        match = FENCE.match(line)
        if match:
            if fence is None:
                fence = match.group(1)[0] * 3
            elif match.group(1).startswith(fence):
                fence = None
            continue
        if fence is None:
            yield number, re.sub(r"(`+)(.+?)\1", lambda m: " " * len(m.group(0)), line)


def slug(heading):
    """GitHub's anchor of a heading: its text without markup, lower-case, punctuation dropped
    (letters, digits, '_', '-' and spaces stay), each space a '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link keeps its text
    text = re.sub(r"<[^>]+>", "", text)  # inline HTML
    text = text.replace("`", "").lower()
    kept = []
    for ch in text:
        category = unicodedata.category(ch)
        if ch in "-_ " or category[0] in "LN" or category == "Mn":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


def anchors(path):
    """Every heading anchor of a Markdown file; repeated headings get -1, -2 … as on GitHub."""
    found = set()
    seen = {}
    for _, line in prose_lines(path.read_text(encoding="utf-8")):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def targets(text):
    for number, line in prose_lines(text):
        for match in LINK.finditer(line):
            yield number, match.group(1)
        match = REFERENCE.match(line)
        if match:
            yield number, match.group(1)


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files = [root / "README.md", root / "CHANGELOG.md"] + sorted((root / "doc").glob("*.md"))
    cache = {}
    problems = []
    checked = 0
    for page in files:
        if not page.is_file():
            problems.append(f"{page.relative_to(root)}: missing")
            continue
        for number, target in targets(page.read_text(encoding="utf-8")):
            if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
                continue  # a web address or mail link: not ours to check offline
            where = f"{page.relative_to(root)}:{number}: {target}"
            path_part, _, anchor = target.partition("#")
            dest = (page.parent / path_part).resolve() if path_part else page
            checked += 1
            if root not in dest.parents and dest != root:
                problems.append(f"{where}: leads outside the source tree")
                continue
            if not dest.exists():
                problems.append(f"{where}: no file {dest.relative_to(root)}")
                continue
            if anchor:
                if dest.suffix != ".md" or not dest.is_file():
                    problems.append(f"{where}: an anchor into {dest.relative_to(root)}, which is not Markdown")
                    continue
                if dest not in cache:
                    cache[dest] = anchors(dest)
                if anchor not in cache[dest]:
                    problems.append(f"{where}: no heading #{anchor} in {dest.relative_to(root)}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} broken link(s)")
        return 1
    print(f"{checked} link(s) in {len(files)} file(s) lead where they say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
