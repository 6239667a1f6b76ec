#!/usr/bin/env python3
"""Runs the inspector's diff command with --plot FILE.svg on two libraries that differ in one
record, and parses the image as XML: an SVG root of 1240 x 276 points (one changed record),
with A and B each drawn as a line in its colour and the changed range as a shaded band."""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"


def main():
    inspector, library_a, library_b = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "changes.svg"
        run = subprocess.run([inspector, "diff", library_a, library_b, "--plot", str(out)],
                             capture_output=True, text=True, check=False)
        if run.returncode != 1:
            sys.exit(f"diff exited {run.returncode} (expected 1): {run.stderr}")
        try:
            root = ElementTree.parse(out).getroot()
        except ElementTree.ParseError as error:
            sys.exit(f"not well-formed XML: {error}")
        got = (root.tag, root.get("width"), root.get("height"))
        if got != (SVG + "svg", "1240pt", "276pt"):
            sys.exit(f"root {got}, expected svg 1240pt x 276pt")
        styles = [path.get("style", "") for path in root.iter(f"{SVG}path")]
        # The records' lines are 1.2 wide; the legend's swatches, in the same colours, are 3.
        wanted = [("A's line", ["stroke-width:1.2;", "stroke:rgb(10%,25%,60%)"]),
                  ("B's line", ["stroke-width:1.2;", "stroke:rgb(85%,40%,0%)"]),
                  ("the changed band", ["fill:rgb(100%,84%,84%)"])]
        for what, marks in wanted:
            if not any(all(mark in style for mark in marks) for style in styles):
                sys.exit(f"no path for {what}")
    print("diff --plot wrote a well-formed SVG of the expected size")
    return 0


if __name__ == "__main__":
    sys.exit(main())
