#!/usr/bin/env python3
"""Fails when the command table of docs/inspector.md ("| Command | What it does |") differs from what the inspector's help
prints: each command's synopsis, as its help gives it, without the options every command takes
(the manual names those once), must be the first cell of that command's row, and every row must
be a command's.

usage: check_synopses.py INSPECTOR MANUAL
"""

import re
import subprocess
import sys

PROGRAM = "haptic_inspector"


def help_text(inspector, *args):
    return subprocess.run([inspector, "help", *args], check=True, capture_output=True,
                          text=True).stdout


def commands(program_help):
    """The commands the program's help lists, but help itself."""
    block = program_help.split("\ncommands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in block.splitlines() if line.strip()
            and line.split()[0] != "help"]


def every_command_options(program_help):
    """The options of every command as a synopsis writes them: "[--library PATH]"."""
    block = program_help.split("\noptions of every command:\n", 1)[1].split("\n\n", 1)[0]
    items = []
    for line in block.splitlines():
        match = re.match(r"^  (--\S+(?: [A-Z_]+)?)  ", line)
        if match and match.group(1) != "--help":
            items.append("[" + match.group(1) + "]")
    return items


def synopsis(command_help, every):
    """The synopsis of a command's help, on one line, without "usage: haptic_inspector " and
    without the options of every command."""
    lines = command_help.split("\n\n", 1)[0].splitlines()
    text = " ".join(line.strip() for line in lines)
    prefix = "usage: %s " % PROGRAM
    if not text.startswith(prefix):
        return None
    text = text[len(prefix):]
    for item in every:
        text = text.replace(" " + item, "")
    return text


def manual_rows(manual):
    """{command: (line number, synopsis)} from the table headed "| Command | What it does |"."""
    rows = {}
    inside = False
    for number, line in enumerate(manual.splitlines(), 1):
        if line.startswith("| Command |"):
            inside = True
            continue
        if not inside or re.match(r"^\|[-|]+\|$", line):
            continue
        match = re.match(r"^\| `([^` ]+)((?: [^`]*)?)` \|", line)
        if not match:
            if not line.startswith("|"):
                inside = False
            continue
        rows.setdefault(match.group(1), (number, (match.group(1) + match.group(2))
                                         .replace("\\|", "|")))
    return rows


def faults(manual, program_help, helps):
    """The differences, one line each; helps maps each command to its help text."""
    every = every_command_options(program_help)
    rows = manual_rows(manual)
    found = []
    for command in commands(program_help):
        want = synopsis(helps[command], every)
        if command not in rows:
            found.append("no row for %s; its synopsis is `%s`" % (command, want))
            continue
        number, got = rows[command]
        if got != want:
            found.append("line %d: `%s`, but the help gives `%s`" % (number, got, want))
    for command, (number, _) in rows.items():
        if command not in commands(program_help):
            found.append("line %d: %s is no command of the inspector" % (number, command))
    return found


def main():
    inspector, manual_path = sys.argv[1:]
    program_help = help_text(inspector)
    helps = {c: help_text(inspector, c) for c in commands(program_help)}
    with open(manual_path, encoding="utf-8") as f:
        found = faults(f.read(), program_help, helps)
    for fault in found:
        print("%s: %s" % (manual_path, fault))
    print("%d synopses differ from the help" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
