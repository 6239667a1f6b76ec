#!/usr/bin/env python3
"""Conformance of the built library's waveforms with their descriptions.

usage: test_waveform_conformance.py -- [EMULATOR...] DUMP_PROGRAM

The dump program calls get_effect_stream for every number under each profile; this test checks
each record's fields, and each array, lobe by lobe, against the description of its shape in
src/waveforms/shapes/, and checks which records share arrays.
"""

import json
import os
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from waveform_generator.checks import check_shape, sign_runs  # noqa: E402
from waveform_generator.load import load_sets  # noqa: E402
from waveform_generator.sets import shape_of  # noqa: E402

# Profile values and the set each must select; "-" leaves the property unset (and goes first).
PROFILES = {"-": "velkdef", "velkdef": "velkdef", "velkcrisp": "velkdef", "velksoft": "velksoft",
            "velkgentle": "velksoft", "crisp": "crisp", "gentle": "gentle", "other": "fallback"}
# The profile through which each set is examined.
SET_PROFILE = {"fallback": "other", "velkdef": "-", "velksoft": "velksoft", "crisp": "crisp",
               "gentle": "gentle"}
FAMILIES = {"primitives": 0x8000, "effects": 0}
COMMAND = []


def dump():
    out = subprocess.run(COMMAND + list(PROFILES), check=True, capture_output=True, text=True)
    records = {}
    for line in out.stdout.splitlines():
        r = json.loads(line)
        records[(r["profile"], r["number"])] = r
    return records


class WaveformConformance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.records = dump()
        cls.sets, _ = load_sets()

    def record(self, set_name, family, index):
        return self.records[(SET_PROFILE[set_name], FAMILIES[family] | index)]

    def library_samples(self):
        """Maps each described shape to the library's samples of a record that holds it."""
        found = {}
        for set_name, wset in self.sets.items():
            for family, index, _, _ in wset.records():
                shape = shape_of(self.sets, set_name, family, index)
                found.setdefault(id(shape), self.record(set_name, family, index)["samples"])
        return lambda shape: found.get(id(shape)) or shape.samples()

    def test_every_profile_selects_its_set(self):
        for profile, set_name in PROFILES.items():
            for family, flag in FAMILIES.items():
                for index in range(9 if family == "primitives" else 6):
                    with self.subTest(profile=profile, family=family, index=index):
                        got = self.records[(profile, flag | index)]
                        want = self.record(set_name, family, index)
                        self.assertEqual(got["record"], want["record"])

    def test_records_hold_their_invariants(self):
        for set_name, wset in self.sets.items():
            for family, index, _, _ in wset.records():
                with self.subTest(set=set_name, family=family, index=index):
                    r = self.record(set_name, family, index)
                    self.assertEqual(r["id"], index)
                    self.assertEqual(r["rate_hz"], 24000)
                    self.assertEqual(r["padding"], [0, 0, 0, 0])
                    self.assertEqual(r["sample_count"], len(r["samples"]))
                    self.assertEqual(r["sample_count"],
                                     shape_of(self.sets, set_name, family, index).length)
                    self.assertNotIn(-128, r["samples"])
            for number in (0x8009, 6):
                with self.subTest(set=set_name, number=hex(number)):
                    self.assertIsNone(self.records[(SET_PROFILE[set_name], number)]["record"])

    def test_arrays_match_their_descriptions(self):
        resolve = self.library_samples()
        for set_name, wset in self.sets.items():
            for family, index, _, _ in wset.records():
                shape = shape_of(self.sets, set_name, family, index)
                with self.subTest(set=set_name, family=family, index=index, shape=shape.name):
                    samples = self.record(set_name, family, index)["samples"]
                    self.assertEqual(check_shape(shape, samples, resolve=resolve), [])

    def test_sharing(self):
        """Records share an array exactly where the set says so; elsewhere equal shapes are
        copies, and no array serves two sets but the crisp and gentle heavy click."""
        owners, pointers = {}, {}
        for set_name, wset in self.sets.items():
            for family, index, shape, shared in wset.records():
                if shared is None:
                    owner = (set_name, family, index)
                else:
                    owner = (shared.owner or set_name, shared.family, shared.index)
                pointer = self.record(set_name, family, index)["samples_at"]
                owners.setdefault(pointer, set()).add(owner)
                pointers.setdefault(owner, set()).add(pointer)
        for pointer, names in owners.items():
            with self.subTest(array=sorted(names)):
                self.assertEqual(len(names), 1)
        for owner, seen in pointers.items():
            with self.subTest(served_through=owner):
                self.assertEqual(len(seen), 1)
        self.assertEqual(self.record("gentle", "effects", 5)["samples_at"],
                         self.record("crisp", "effects", 5)["samples_at"])
        # Records that name one shape hold equal samples, whether or not they share the array.
        by_shape = {}
        for set_name, wset in self.sets.items():
            for family, index, _, _ in wset.records():
                shape = shape_of(self.sets, set_name, family, index)
                by_shape.setdefault(id(shape), []).append((set_name, family, index))
        for names in by_shape.values():
            first = self.record(*names[0])["samples"]
            for other in names[1:]:
                with self.subTest(a=names[0], b=other):
                    self.assertEqual(self.record(*other)["samples"], first)

    def test_library_holds_72_arrays_of_38124_samples(self):
        arrays = {}
        for set_name, wset in self.sets.items():
            for family, index, _, _ in wset.records():
                r = self.record(set_name, family, index)
                arrays[r["samples_at"]] = r["sample_count"]
        self.assertEqual(len(arrays), 72)
        self.assertEqual(sum(arrays.values()), 38124)

    def test_faint_spin_keeps_the_soft_spins_peaks(self):
        """From its second lobe on, each lobe of the faint spin peaks at the same sample and is
        flat for as many samples as the matching lobe of the soft spin."""
        def lobes(samples):
            out = []
            for sign, start, end in sign_runs(samples):
                if sign:
                    mags = [abs(v) for v in samples[start:end + 1]]
                    out.append((start + mags.index(max(mags)), mags.count(max(mags))))
            return out

        faint = lobes(self.record("gentle", "effects", 3)["samples"])
        soft = lobes(self.record("velksoft", "primitives", 3)["samples"])
        self.assertEqual(len(faint), len(soft))
        self.assertEqual(faint[1:], soft[1:])

    def test_largest_magnitudes(self):
        def largest(rec):
            return max(abs(v) for v in rec["samples"])

        velksoft = [self.record("velksoft", f, i) for f in FAMILIES
                    for i in range(9 if f == "primitives" else 6)]
        self.assertEqual(max(largest(r) for r in velksoft), 98)
        self.assertLessEqual(largest(self.record("velksoft", "primitives", 6)), 6)
        gentle = [self.record("gentle", "primitives", i) for i in range(9)]
        self.assertEqual(max(largest(r) for r in gentle), 78)
        # The faint swing, wave and spin peak at 0.83x the velksoft swing, wave and spin.
        for gentle_effect, velksoft_primitive in ((1, 2), (2, 1), (3, 3)):
            with self.subTest(effect=gentle_effect):
                faint = largest(self.record("gentle", "effects", gentle_effect))
                soft = largest(self.record("velksoft", "primitives", velksoft_primitive))
                self.assertEqual(faint, round(0.83 * soft))


if __name__ == "__main__":
    if "--" not in sys.argv:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    COMMAND = sys.argv[split + 1:]
    unittest.main(argv=sys.argv[:split], verbosity=2)
