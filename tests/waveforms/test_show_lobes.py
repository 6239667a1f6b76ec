#!/usr/bin/env python3
"""The lobes the inspector's `show` prints for every record of the built library, held against
the lobe descriptions in src/waveforms/shapes/ as text, so that a line `show` prints can be
found in the descriptions.

usage: test_show_lobes.py INSPECTOR LIBRARY

`show` gives "flat N" for every lobe; a description gives it only where four or more samples
hold the peak, so "flat 1" to "flat 3" are left out of `show`'s lines before they are compared.
A shape given lobe by lobe (also a derived shape or an excerpt) must match line for line; where
its description leaves the zeros between lobes out (gaps_are_zeros), `show`'s zero runs in those
gaps are not compared. A composition is compared through its parts: every lobe and zero run of a
part that does not touch the part's ends must be among `show`'s lines, moved to where the part
is placed. Shapes given sample for sample (ExactShape) have no lobe description and are skipped.
"""

import os
import re
import subprocess
import sys
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from library_checks import FAMILIES, SET_PROFILE, load_sets, record_name  # noqa: E402
from waveform_generator.notation import Lobe, Zeros  # noqa: E402
from waveform_generator.sets import shape_of  # noqa: E402
from waveform_generator.shapes import Composite, ExactShape, LobeShape  # noqa: E402

INSPECTOR = None
LIBRARY = None
_SMALL_FLAT = re.compile(r", flat [123]\)$")


def show_lobes(profile, number):
    """The lobe lines `show` prints for number under profile ("-": unset), without the small
    flats a description leaves out."""
    command = [INSPECTOR, "show", str(number), "--format", "text", "--no-plot", "--no-spectrum",
               "--library", LIBRARY]
    if profile != "-":
        command += ["--profile", profile]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    lines = out.split("\nlobes: ", 1)[1].splitlines()[1:]
    return [_SMALL_FLAT.sub(")", line.strip()) for line in lines if line.startswith("  ")]


def described_items(shape: LobeShape):
    """The items of the shape's lobe description, as written."""
    return [" ".join(item.split()) for item in shape.lobe_text.split(";") if item.strip()]


def moved(segment, offset):
    if isinstance(segment, Zeros):
        return str(Zeros(segment.start + offset, segment.end + offset))
    return str(Lobe(segment.sign, segment.peak, segment.peak_at + offset, segment.start + offset,
                    segment.end + offset, segment.flat))


def lobe_parts(shape, offset=0):
    """(offset, part) for every lobe-described part of a composition, at any depth."""
    if isinstance(shape, Composite):
        for at, part in shape.placed_parts():
            yield from lobe_parts(part, offset + at)
    elif isinstance(shape, LobeShape):
        yield offset, shape


def inner_items(shape):
    """(part name, item) for every segment of a composition's lobe-described parts that does not
    touch its part's ends (a neighbour of the same sign would merge with it), moved to the
    part's place."""
    for offset, part in lobe_parts(shape):
        for segment in part.segments:
            if segment.start > 0 and segment.end < part.length - 1:
                yield part.name, moved(segment, offset)


class ShowLobes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sets, _ = load_sets()
        cls.records = [(set_name, family, index)
                       for set_name, wset in cls.sets.items()
                       for family, index, _, _ in wset.records()]
        with ThreadPoolExecutor(max_workers=8) as pool:
            shown = pool.map(lambda r: show_lobes(SET_PROFILE[r[0]], FAMILIES[r[1]] | r[2]),
                             cls.records)
            cls.shown = dict(zip(cls.records, shown))

    def test_every_record_is_shown(self):
        self.assertEqual(len(self.shown), 75)

    def test_lobe_descriptions_are_the_lines_show_prints(self):
        for record in self.records:
            shape = shape_of(self.sets, *record)
            if not isinstance(shape, LobeShape):
                continue
            with self.subTest(record=record_name(*record), shape=shape.name):
                want = described_items(shape)
                got = self.shown[record]
                if shape.gaps_are_zeros:
                    got = [line for line in got if line in want or not line.startswith("zero")]
                self.assertEqual(got, want)

    def test_compositions_hold_their_parts_lobes(self):
        for record in self.records:
            shape = shape_of(self.sets, *record)
            if not isinstance(shape, Composite):
                continue
            with self.subTest(record=record_name(*record), shape=shape.name):
                # Written as show prints a lobe, before it is moved to its place.
                for _, part in lobe_parts(shape):
                    self.assertEqual(described_items(part), [str(s) for s in part.segments],
                                     part.name)
                items = list(inner_items(shape))
                self.assertTrue(items, "a composition without a lobe-described part")
                missing = [f"{part}: {item}" for part, item in items
                           if item not in self.shown[record]]
                self.assertEqual(missing, [], "lines show does not print")

    def test_only_exact_shapes_are_skipped(self):
        skipped = sorted({shape_of(self.sets, *r).name for r in self.records
                          if not isinstance(shape_of(self.sets, *r), (LobeShape, Composite))})
        for name in skipped:
            shape = next(shape_of(self.sets, *r) for r in self.records
                         if shape_of(self.sets, *r).name == name)
            self.assertIsInstance(shape, ExactShape, name)
        print(f"\nnot described lobe by lobe, so not compared: {', '.join(skipped)}",
              file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    INSPECTOR, LIBRARY = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
