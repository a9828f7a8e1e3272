#!/usr/bin/env python3
"""Makes a program's manual page from its own --help and --version with help2man, so the page
cannot drift from the program. With --commands, every subcommand's --help (velisk-cli's, as CLI11
prints it) becomes the COMMANDS section. Writes OUT/<program>.1 and OUT/<program>.1.gz.

    manpages.py --help2man PATH --program PATH --name TEXT --include FILE [--commands] --out DIR
"""
import argparse
import gzip
import os
import re
import subprocess
import sys

# CLI11 starts an option's description in this column.
CLI11_COLUMN = 30


def run(env, *args):
    done = subprocess.run(args, env=env, capture_output=True, text=True, encoding="utf-8")
    if done.returncode != 0:
        sys.exit(f"manpages.py: {' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout


def roff(text):
    """Text for a roff line: backslashes escaped, no control character at its start."""
    text = text.replace("\\", "\\e")
    return "\\&" + text if text.startswith((".", "'")) else text


def subcommands(help_text):
    names = []
    section = None
    for line in help_text.splitlines():
        if line and not line.startswith(" "):
            section = line.rstrip(":")
        elif section == "Subcommands" and line.startswith("  ") and line[2:3] != " ":
            names.append(line.split()[0])
    return names


def entries(lines):
    """(spec, description) of each option or positional of a CLI11 help section."""
    found = []
    for line in lines:
        if line.startswith("  ") and line[2:3] != " ":
            if len(line) > CLI11_COLUMN and line[CLI11_COLUMN - 1] == " ":
                found.append([line[2:CLI11_COLUMN].strip(), line[CLI11_COLUMN:].strip()])
            else:
                found.append([line.strip(), ""])
        elif line.strip() and found:
            found[-1][1] = (found[-1][1] + " " + line.strip()).strip()
    return found


def command_section(program, name, help_text):
    """One subcommand as roff: its description, usage and arguments."""
    description, usage, sections, current = [], "", {}, None
    for line in help_text.splitlines():
        if line.startswith("Usage:"):
            usage = line[len("Usage:"):].strip()
        elif line and not line.startswith(" ") and line.endswith(":"):
            current = line[:-1]
            sections[current] = []
        elif current:
            sections[current].append(line)
        elif line.strip() and not usage:
            description.append(line.strip())
    words = usage.split()
    if words[:2] != [program, name]:
        sys.exit(f"manpages.py: unexpected usage line of {name}: {usage}")
    out = [f'.SS "{name}"', roff(" ".join(description)), ".PP",
           f"\\fB{program} {name}\\fR " + roff(" ".join(words[2:]))]
    for title in ("Positionals", "Options"):
        for spec, text in entries(sections.get(title, [])):
            if spec.startswith("-h,--help"):
                continue
            flag, _, rest = spec.partition(" ")
            out += [".TP", f"\\fB{roff(flag).replace('-', chr(92) + '-')}\\fR {roff(rest)}".rstrip(), roff(text)]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--help2man", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--include", required=True)
    parser.add_argument("--commands", action="store_true")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    folder, program = os.path.split(os.path.abspath(args.program))
    env = dict(os.environ)
    # Found on the PATH, the program names itself by its bare name in its usage lines. Help needs no
    # display: Qt's offscreen platform serves the desktop program.
    env["PATH"] = folder + os.pathsep + env.get("PATH", "")
    env["QT_QPA_PLATFORM"] = "offscreen"
    os.makedirs(args.out, exist_ok=True)
    includes = [args.include]
    if args.commands:
        names = subcommands(run(env, program, "--help"))
        if not names:
            sys.exit(f"manpages.py: {program} --help lists no commands")
        # Appended to OPTIONS as a section of its own, so the commands follow the options at once.
        text = "[>OPTIONS]\n.SH COMMANDS\nEach command takes its own options after its name; the options above come before it.\n"
        text += "\n".join(command_section(program, n, run(env, program, n, "--help")) for n in names) + "\n"
        commands = os.path.join(args.out, program + ".commands.h2m")
        with open(commands, "w", encoding="utf-8") as f:
            f.write(text)
        includes.append(commands)
    page = os.path.join(args.out, program + ".1")
    run(env, args.help2man, "--locale=C.UTF-8", "--no-info", "--section=1",
        "--name=" + args.name, *("--include=" + i for i in includes), "--output=" + page, program)
    # Compressed as Debian installs manual pages; no name or time inside, so a rebuild gives the same bytes.
    with open(page, "rb") as f, open(page + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
            z.write(f.read())


if __name__ == "__main__":
    main()
