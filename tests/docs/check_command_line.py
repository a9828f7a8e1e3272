#!/usr/bin/env python3
"""The reference and the manual pages name every command and option the programs' --help gives:
each velisk-cli command has its heading in doc/command-line.md with every option of its --help in
its section, the global options and velisk's own are in theirs, and each manual page lists them all
and renders without a warning.

    check_command_line.py VELISK-CLI VELISK SOURCE-DIR MAN-DIR
"""
import os
import re
import subprocess
import sys


def run(*args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run(args, env=env, capture_output=True, text=True, check=True).stdout


def sections(help_text):
    """CLI11 or Qt help: {section title: its lines}."""
    found, current = {}, None
    for line in help_text.splitlines():
        if line and not line.startswith(" ") and line.rstrip().endswith(":"):
            current = line.rstrip()[:-1]
            found[current] = []
        elif current:
            found[current].append(line)
    return found


def options_of(help_text):
    """The long options a help text offers (positionals aside), from its lines' option column."""
    opts = set()
    for title, lines in sections(help_text).items():
        if title == "Options":
            for line in lines:
                spec = line.strip()
                if line.startswith("  ") and spec.startswith("-"):
                    opts.update(re.findall(r"--[a-z][a-z-]*", spec.split("  ")[0]))
    return opts


def markdown_sections(text, level):
    """{heading text: body} for the headings of one level ('##' or '###')."""
    parts = re.split(rf"^{level} (.+)$", text, flags=re.M)
    return {parts[i].strip().strip("`"): parts[i + 1] for i in range(1, len(parts), 2)}


def main():
    cli, gui, src, man_dir = sys.argv[1:5]
    problems = []
    doc = open(os.path.join(src, "doc", "command-line.md"), encoding="utf-8").read()
    commands_doc = markdown_sections(doc, "###")
    chapters = markdown_sections(doc, "##")
    page = open(os.path.join(man_dir, "velisk-cli.1"), encoding="utf-8").read()
    man_commands = {m.group(1): m.group(2) for m in re.finditer(r'^\.SS "([^"]+)"\n(.*?)(?=^\.SS |^\.SH )', page, re.M | re.S)}

    top = run(cli, "--help")
    names = [line.split()[0] for line in sections(top).get("Subcommands", []) if line.startswith("  ") and line[2] != " "]
    if len(names) < 10:
        problems.append(f"velisk-cli --help lists only {names}")
    for option in sorted(options_of(top) - {"--help"}):
        if option not in chapters.get("Global options", ""):
            problems.append(f"doc/command-line.md: global option {option} is not under 'Global options'")
        if option.replace("-", r"\-") not in page.split(".SH COMMANDS")[0]:
            problems.append(f"velisk-cli.1: global option {option} missing")
    for name in names:
        options = options_of(run(cli, name, "--help")) - {"--help"}
        if name not in commands_doc:
            problems.append(f"doc/command-line.md: no heading for the command {name}")
        if name not in man_commands:
            problems.append(f"velisk-cli.1: no entry for the command {name}")
        for option in sorted(options):
            if option not in commands_doc.get(name, ""):
                problems.append(f"doc/command-line.md: {name}'s option {option} is not in its section")
            if option.replace("-", r"\-") not in man_commands.get(name, ""):
                problems.append(f"velisk-cli.1: {name}'s option {option} missing")

    gui_options = options_of(run(gui, "--help")) - {"--help"}
    if "--screenshot" not in gui_options:
        problems.append(f"velisk --help offers only {sorted(gui_options)}")
    gui_page = open(os.path.join(man_dir, "velisk.1"), encoding="utf-8").read()
    for option in sorted(gui_options):
        if option not in chapters.get("The desktop program", ""):
            problems.append(f"doc/command-line.md: velisk's option {option} is not under 'The desktop program'")
        if option.replace("-", r"\-") not in gui_page:
            problems.append(f"velisk.1: option {option} missing")

    # Each page renders without a warning of the formatter.
    for name in ("velisk-cli.1", "velisk.1"):
        done = subprocess.run(["man", "--warnings", "-l", os.path.join(man_dir, name)], capture_output=True, text=True,
                              env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0", LC_ALL="C.UTF-8"))
        if done.returncode != 0 or done.stderr.strip():
            problems.append(f"{name}: man says: {done.stderr.strip()} (exit {done.returncode})")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(names)} commands and their options in doc/command-line.md and the manual pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
