#!/usr/bin/env python3
"""The link check on a small tree of its own: every kind of broken link it exists to catch must be
reported with its file and line, and the good links beside them must not."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_links import broken_links  # noqa: E402

GUIDE = """# Guide

## Exit status

Good: [tools](tools/README.md), [exit](#exit-status), [up](../top.md#a-b--c), [web](https://x.y/z).
Repeated headings: [first](../top.md#notes), [second](../top.md#notes-1).
```sh
[not a link](inside/a/fence.md)
```
Missing file: [gone](tools/GONE.md)
Missing anchor: [status](#exit-codes)
Missing anchor elsewhere: [up](../top.md#nothing)
Missing image: ![plot](plot.png)
No third heading: [third](../top.md#notes-2)
"""


def main():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs", "tools"))
        with open(os.path.join(root, "top.md"), "w") as f:
            f.write("# Top\n\n## A, b & c!\n\n## Notes\n\n## Notes\n")
        with open(os.path.join(root, "docs", "tools", "README.md"), "w") as f:
            f.write("# Tools\n")
        guide = os.path.join(root, "docs", "guide.md")
        with open(guide, "w") as f:
            f.write(GUIDE)
        faults = broken_links(guide)
    # A repeated heading's anchor is numbered from 1: the second "Notes" is #notes-1.
    expected = [":10: tools/GONE.md: no such file", ":11: #exit-codes:",
                ":12: ../top.md#nothing:", ":13: plot.png: no such file",
                ":14: ../top.md#notes-2:"]
    ok = len(faults) == len(expected) and all(e in f for e, f in zip(expected, faults))
    for fault in faults:
        print(fault)
    if not ok:
        print("FAIL: expected faults %s" % expected)
        return 1
    print("PASS: %d broken links found, the good ones accepted" % len(faults))
    return 0


if __name__ == "__main__":
    sys.exit(main())
