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
```sh
[not a link](inside/a/fence.md)
```
Missing file: [gone](tools/GONE.md)
Missing anchor: [status](#exit-codes)
Missing anchor elsewhere: [up](../top.md#nothing)
Missing image: ![plot](plot.png)
"""


def main():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs", "tools"))
        with open(os.path.join(root, "top.md"), "w") as f:
            f.write("# Top\n\n## A, b & c!\n")
        with open(os.path.join(root, "docs", "tools", "README.md"), "w") as f:
            f.write("# Tools\n")
        guide = os.path.join(root, "docs", "guide.md")
        with open(guide, "w") as f:
            f.write(GUIDE)
        faults = broken_links(guide)
    expected = [":9: tools/GONE.md: no such file", ":10: #exit-codes:",
                ":11: ../top.md#nothing:", ":12: plot.png: no such file"]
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
