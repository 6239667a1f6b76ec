#!/usr/bin/env python3
"""The synopsis check on a fixture manual and fixture help texts: a row missing an option, a
row for a command that is gone and a command without a row must each be reported, and the row
that matches (its long synopsis over two help lines, the options of every command left out)
must not."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_synopses import faults  # noqa: E402

PROGRAM_HELP = """usage: haptic_inspector [--library PATH] COMMAND [OPTIONS] [--] [OPERANDS]

commands:
  list       the records
  show       one record
  plot       a gallery
  help       this text

options of every command:
  --library PATH     the library to load (default: the one built beside this
                     program)
  --timeout SECONDS  how long the library may take
  --help             the command's help
"""

HELPS = {
    "list": "usage: haptic_inspector list [--profile P] [--format text|json]\n"
            "                             [--actuator f0=HZ,q=Q] [--library PATH]\n"
            "                             [--timeout SECONDS]\n\nLists.\n",
    "show": "usage: haptic_inspector show RECORD [--actuator f0=HZ,q=Q] [--timeout SECONDS]\n"
            "\nShows.\n",
    "plot": "usage: haptic_inspector plot --image IMAGE [--library PATH]\n\nDraws.\n",
}

MANUAL = """# Manual

| Command | What it does |
|---|---|
| `list [--profile P] [--format text\\|json] [--actuator f0=HZ,q=Q]` | Lists. |
| `show RECORD` | Shows. |
| `gallery --image IMAGE` | Gone. |

| Rule | Holds when |
|---|---|
| `calls` | not a command's row |
"""


def main():
    found = faults(MANUAL, PROGRAM_HELP, HELPS)
    expected = ["line 6: `show RECORD`, but the help gives `show RECORD [--actuator f0=HZ,q=Q]`",
                "no row for plot; its synopsis is `plot --image IMAGE`",
                "line 7: gallery is no command of the inspector"]
    for fault in found:
        print(fault)
    if found != expected:
        print("FAIL: expected faults %s" % expected)
        return 1
    print("PASS: %d faults found, the matching row accepted" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
