#!/usr/bin/env python3
"""The inspector's folders include downwards: main.cpp and commands/ put the parts together, and
nothing below them (command_line/, loading/, analysis/, output/) includes commands/. The
command table's rows, which name the commands' handlers, live in commands/ for that reason.

Usage: check_include_direction.py INSPECTOR_SOURCE_DIR; exits 1 naming each include that runs
back up."""
import pathlib
import re
import sys

BELOW = ("command_line", "loading", "analysis", "output")
INCLUDE = re.compile(r'^\s*#\s*include\s+"commands/', re.M)


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for folder in BELOW:
        for path in sorted((root / folder).glob("*.[ch]*")):
            for match in INCLUDE.finditer(path.read_text()):
                line = path.read_text().count("\n", 0, match.start()) + 1
                faults.append(f"{path.relative_to(root)}:{line}: includes commands/")
    for fault in faults:
        print(fault)
    if not any((root / folder).glob("*.cpp") for folder in BELOW):
        print(f"no sources under {root}")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
