#!/usr/bin/env python3
"""Runs the inspector's plot command for SVG files and parses them as XML: the root must be
an SVG element of the documented size, 1240 x 500 points per set."""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"


def plot(inspector, out, *choice):
    run = subprocess.run([inspector, "plot", "--out", str(out), *choice],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"plot {' '.join(choice)} exited {run.returncode}: {run.stderr}")


def main():
    inspector = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        cases = [("one.svg", (), "500pt"), ("all.SVG", ("--all",), "2500pt")]
        for name, choice, height in cases:
            out = Path(folder) / name
            plot(inspector, out, *choice)
            try:
                root = ElementTree.parse(out).getroot()
            except ElementTree.ParseError as error:
                failures.append(f"{name}: not well-formed XML: {error}")
                continue
            got = (root.tag, root.get("width"), root.get("height"))
            if got != (SVG + "svg", "1240pt", height):
                failures.append(f"{name}: root {got}, expected svg 1240pt x {height}")
            # Titles are drawn as glyphs, the waveforms as paths: an empty image has none.
            if len(root.findall(f".//{SVG}path")) < 15 * (5 if choice else 1):
                failures.append(f"{name}: fewer paths than panels")
    for failure in failures:
        print(failure)
    print(f"{len(cases) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
