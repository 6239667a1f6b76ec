#!/usr/bin/env python3
"""Draws every kind of image the inspector writes (plot's gallery, diff's and compose's
images, each with and without --actuator) as SVG and reads back cairo's paths and glyphs:
- a planted sample (+100 at sample 5 of a 16-sample record, the longest of its library, so
  that every image spans those 16 samples) lands at the same x in every image: the middle of
  its period, 5.5/16 of the way across its panel;
- no text is drawn inside a panel, over the traces, and each panel's amplitude axis is
  labelled;
- every mark in a panel (a trace's colour, a dashed or dotted line, a shaded range) has a
  swatch of the same colour and dashes in the image's legend."""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"
PANEL_FILL = "rgb(97%,97%,97%)"
COLOUR_A = "rgb(10%,25%,60%)"
COLOUR_B = "rgb(85%,40%,0%)"
PLANTED_FRACTION = 5.5 / 16  # the middle of sample 5's period, of 16


def style_of(element):
    return dict(part.split(":", 1) for part in element.get("style", "").replace(" ", "").split(";")
                if ":" in part)


def points_of(d):
    """The end points of a path's moves and lines (curves are glyph outlines, not used here)."""
    numbers = re.findall(r"([MLC])\s*([-\d.e ]+)", d)
    points = []
    for command, text in numbers:
        values = [float(v) for v in text.split()]
        if command in "ML":
            points.extend(zip(values[0::2], values[1::2]))
    return points


def read_svg(path):
    root = ElementTree.parse(path).getroot()
    panels, strokes, fills, glyphs = [], [], [], []
    # Glyph outlines are paths inside <symbol>s under <defs>; the drawing is outside them.
    drawing = [child for child in root if child.tag != SVG + "defs"]
    for top in drawing:
        for element in top.iter():
            if element.tag == SVG + "use" and element.get(XLINK + "href", "").startswith("#glyph"):
                glyphs.append((float(element.get("x")), float(element.get("y"))))
            if element.tag != SVG + "path":
                continue
            style = style_of(element)
            points = points_of(element.get("d", ""))
            if style.get("fill") == PANEL_FILL and len(points) >= 4:
                xs, ys = [p[0] for p in points], [p[1] for p in points]
                panels.append((min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))
            elif style.get("stroke", "none") != "none":
                strokes.append((style["stroke"], style.get("stroke-dasharray", ""),
                                style.get("stroke-width", ""), points))
            elif style.get("fill", "none") != "none":
                fills.append((style["fill"], points))
    return panels, strokes, fills, glyphs


def inside(point, box, below=0.0):
    x, y = point
    left, top, width, height = box
    return left < x < left + width and top < y < top + height + below


def grey(colour):
    values = re.findall(r"[\d.]+", colour)
    return len(set(values)) == 1


def planted_fraction(panels, strokes, colour):
    """Where the highest vertex of colour's traces lies across its panel."""
    best = None
    for stroke, _, width, points in strokes:
        if stroke != colour or width != "1.2":
            continue
        for point in points:
            for box in panels:
                if inside(point, box):
                    rise = (box[1] + box[3] / 2 - point[1]) / box[3]
                    if best is None or rise > best[0]:
                        best = (rise, (point[0] - box[0]) / box[2])
    return best[1] if best else None


def faults_in(name, svg, planted_colour):
    panels, strokes, fills, glyphs = read_svg(svg)
    faults = []
    if not panels:
        return [f"{name}: no panel found"]
    if planted_colour:
        fraction = planted_fraction(panels, strokes, planted_colour)
        if fraction is None or abs(fraction - PLANTED_FRACTION) > 1e-4:
            faults.append(f"{name}: the planted sample at {fraction} of its panel's width, "
                          f"not {PLANTED_FRACTION}")
    # A glyph's origin is its baseline's left end: one within a panel, or so little under it
    # that the glyph reaches up into it, is drawn over the traces.
    over = [g for g in glyphs if any(inside(g, box, below=6) for box in panels)]
    if over:
        faults.append(f"{name}: {len(over)} glyphs inside panels, the first at {over[0]}")
    # Every panel's amplitude axis: the scale's ends and 0 written just left of it.
    for box in panels:
        left, top, _, height = box
        labels = [g for g in glyphs if left - 40 < g[0] < left and top < g[1] < top + height + 6]
        if not labels:
            faults.append(f"{name}: no amplitude labels left of the panel at {box[:2]}")
            break
    # The marks in panels, and the legend's swatches outside every panel.
    def in_panels(points):
        return points and all(any(inside(p, box) or on_edge(p, box) for box in panels)
                              for p in points)

    def on_edge(point, box):
        x, y = point
        left, top, width, height = box
        return left - 0.5 <= x <= left + width + 0.5 and top - 0.5 <= y <= top + height + 0.5

    marks, swatches = set(), set()
    for colour, dashes, _, points in strokes:
        key = ("line", colour, dashes)
        if in_panels(points):
            if dashes or not grey(colour):
                marks.add(key)
        else:
            swatches.add(key)
    for colour, points in fills:
        key = ("fill", colour, "")
        if in_panels(points):
            marks.add(key)
        else:
            swatches.add(key)
    for mark in sorted(marks - swatches):
        faults.append(f"{name}: {mark} drawn in a panel with no legend entry")
    return faults


def main():
    inspector, base, planted = sys.argv[1:4]
    images = [  # name, arguments, expected status, the planted sample's colour
        ("gallery", ["plot", "--library", planted], 0, COLOUR_A),
        ("diff", ["diff", base, planted], 1, COLOUR_B),
        ("compose", ["compose", "spin", "--library", planted], 0, COLOUR_A),
        ("gallery --actuator", ["plot", "--library", planted, "--actuator", "f0=900,q=3"], 0,
         None),
        ("diff --actuator", ["diff", base, planted, "--actuator", "f0=900,q=3"], 1, None),
        ("compose --actuator", ["compose", "spin 1ms spin", "--library", planted, "--actuator",
                                "f0=900,q=3"], 0, None),
    ]
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        for i, (name, args, status, colour) in enumerate(images):
            svg = Path(folder) / f"{i}.svg"
            run = subprocess.run([inspector, *args, "--image", str(svg)], capture_output=True,
                                 text=True, check=False)
            if run.returncode != status:
                faults.append(f"{name}: exit {run.returncode}, not {status}: {run.stderr}")
                continue
            faults.extend(faults_in(name, svg, colour))
    for fault in faults:
        print(fault)
    print(f"{len(images)} images, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
