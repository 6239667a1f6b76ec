#!/usr/bin/env python3
"""The waveform checks reject a fixture of every fault they exist to catch, and accept the arrays
the descriptions ask for.

Two tables: small hand-made arrays against a small description, for the features of the lobe
notation, and faults planted in the library the descriptions ask for (rendered_library), for
the features of whole sets: exact shapes, compositions, gain rules, sharing and the records.
"""

import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import library_checks  # noqa: E402
from library_checks import FAMILIES, SET_PROFILE, load_sets, rendered_library  # noqa: E402
from waveform_generator.checks import check_shape  # noqa: E402
from waveform_generator.shapes import LobeShape  # noqa: E402

# index:   0  1  2  3  4  5  6  7   8  9   10  11  12  13  14  15  16  17  18  19 20 21 22 23
GOOD = [1, 4, 6, 6, 6, 6, 4, 2, 0, 0, -2, -4, -5, -4, -3, -3, -3, -1, 0, 1, 3, 3, 2, 1]
FIXTURE = LobeShape(
    "fixture", len(GOOD),
    "+6 at 2 (0-7, flat 4); zeros 8-9; -5 at 12 (10-17); zero 18; +3 at 20 (19-23)",
    holds="-3 at 14-16", first=1, last=1)

# (fault, changed samples, the message that must be given)
LOBE_FAULTS = [
    ("lobe ends one sample late", {8: 1}, "lobe boundary: +lobe 0-7 ends at 8"),
    ("lobe starts one sample late", {10: 0}, "lobe boundary: -lobe 10-17 starts at 11"),
    # The boundary before the last segment is the one a loop over "all but the last" misses.
    ("last lobe starts one sample late", {19: 0}, "lobe boundary: +lobe 19-23 starts at 20"),
    ("lobe ends one sample early", {7: 0}, "lobe boundary: +lobe 0-7 ends at 6"),
    ("lobe starts one sample early", {9: -1}, "lobe boundary: -lobe 10-17 starts at 9"),
    ("zero made non-zero", {18: -1}, "zero: sample 18 is -1 in zero 18"),
    ("extra zero", {22: 0}, "zero: sample 22 is an extra zero in +lobe 19-23"),
    ("peak one step higher", {12: -6}, "peak value: -lobe 10-17 peaks at -6, want -5"),
    ("peak one step lower", {2: 5, 3: 5, 4: 5, 5: 5}, "peak value: +lobe 0-7 peaks at 5, want 6"),
    ("peak first reached one sample early", {11: -5},
     "first peak: -lobe 10-17 first reaches -5 at 11, want 12"),
    ("peak first reached one sample late", {12: -4, 13: -5},
     "first peak: -lobe 10-17 first reaches -5 at 13, want 12"),
    ("flat one longer", {6: 6}, "flat: +lobe 0-7 holds 6 at 5 samples, want flat 4"),
    ("flat one shorter", {5: 5}, "flat: +lobe 0-7 holds 6 at 3 samples, want flat 4"),
    ("four at a peak given no flat", {22: 3, 23: 3},
     "at most 3 at the peak: +lobe 19-23 holds 3 at 4 samples"),
    ("held run one sample longer before", {13: -3},
     "held run -3 at 14-16: sample 13 also holds -3"),
    ("held run one sample longer after", {17: -3},
     "held run -3 at 14-16: sample 17 also holds -3"),
    ("held run one sample shorter", {16: -2}, "held run -3 at 14-16: sample 16 is -2, want -3"),
    ("lobe steps back on its way down", {7: 5},
     "smooth rise and fall: +lobe 0-7 steps back at sample 7"),
    ("first sample changed", {0: 2}, "first sample: 2, want 1"),
    ("last sample changed", {23: 2}, "last sample: 2, want 1"),
]


def plant(served, set_name, family, index, change):
    """A copy of served in which change(record) has altered one record of one set."""
    served = copy.deepcopy(served)
    change(served[(SET_PROFILE[set_name], FAMILIES[family] | index)])
    return served


def set_sample(at, delta):
    def change(record):
        record["samples"][at] += delta
    return change


def shift_from(at):
    """Moves the samples from at one place later, dropping the last (a part placed one late)."""
    def change(record):
        s = record["samples"]
        s[at:] = [0] + s[at:-1]
    return change


def shift_all(record):
    s = record["samples"]
    s[:] = s[1:] + [0]


def serve_from(address):
    def change(record):
        record["samples_at"] = address
    return change


def set_field(field, value):
    def change(record):
        record[field] = value
    return change


class CheckerFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sets, _ = load_sets()
        cls.good = rendered_library(cls.sets)

    def test_lobe_fixture_is_accepted(self):
        self.assertEqual(check_shape(FIXTURE, GOOD), [])

    def test_lobe_faults_are_rejected(self):
        for fault, changes, message in LOBE_FAULTS:
            with self.subTest(fault=fault):
                samples = list(GOOD)
                for at, value in changes.items():
                    samples[at] = value
                errors = check_shape(FIXTURE, samples)
                self.assertIn(f"fixture: {message}", errors)

    def test_the_library_the_descriptions_ask_for_is_accepted(self):
        for check in library_checks.CHECKS:
            with self.subTest(check=check.__name__):
                self.assertEqual(check(self.sets, self.good), [])

    def test_planted_faults_are_rejected(self):
        fallback_effect_0 = self.good[("other", 0)]["samples_at"]
        fallback_primitive_1 = self.good[("other", 0x8001)]["samples_at"]
        faults = [
            # (fault, record, change, the start of the message that must be given)
            ("exact shape one sample off", ("fallback", "primitives", 5), set_sample(100, 1),
             "fallback primitive 5: slow swell: exact: sample 100 is 48, want 47"),
            ("composition part placed one late", ("fallback", "effects", 1), shift_from(2209),
             "fallback effect 1: double heavy burst: composition: samples 2209-2647 are not "
             "the heavy burst"),
            ("excerpt shifted by one", ("fallback", "primitives", 1), shift_all,
             "fallback primitive 1: short click burst: excerpt: its first 208 samples"),
            ("composed part shifted by one", ("velkdef", "primitives", 4), shift_all,
             "velkdef primitive 4: long heavy burst: composition: samples 0-438 are not"),
            ("derived sample two steps from its gain rule", ("crisp", "primitives", 8),
             set_sample(30, 2), "crisp primitive 8: loud low bump: gain rule: sample 30"),
            ("interior sample one step off", ("velkdef", "primitives", 3),
             set_sample(1100, 1), "velkdef primitive 3: long ring: rendering: sample 1100"),
            ("shared record served by an equal copy", ("fallback", "effects", 2),
             serve_from(0xdead000), "shared array: the fallback effect 0 array is served "
             "from 2 copies"),
            ("equal-sample records served through one pointer", ("fallback", "primitives", 7),
             serve_from(fallback_primitive_1), "distinct arrays: fallback primitive 1, "
             "fallback primitive 7 are served through one pointer"),
            ("records of one shape hold different samples", ("velkdef", "effects", 2),
             set_sample(300, -1), "equal samples: velkdef primitive 1 and velkdef effect 2"),
            ("array of another set's record", ("velkdef", "effects", 5),
             serve_from(fallback_effect_0), "distinct arrays:"),
            ("rate not 24000", ("velksoft", "effects", 4), set_field("rate_hz", 8000),
             "velksoft effect 4: record: rate_hz is 8000, want 24000"),
            ("padding not zero", ("gentle", "primitives", 0), set_field("padding", [0, 0, 1, 0]),
             "gentle primitive 0: record: padding"),
            ("wrong id", ("crisp", "effects", 3), set_field("id", 2),
             "crisp effect 3: record: id is 2, want 3"),
        ]
        for fault, where, change, message in faults:
            with self.subTest(fault=fault):
                served = plant(self.good, *where, change)
                errors = [e for check in library_checks.CHECKS for e in check(self.sets, served)]
                self.assertTrue(any(e.startswith(message) for e in errors),
                                f"no message starting {message!r} in:\n" + "\n".join(errors))

    def test_a_profile_that_selects_another_set_is_rejected(self):
        served = copy.deepcopy(self.good)
        served[("velkgentle", 0x8003)] = served[("velkdef", 0x8003)]
        self.assertEqual(library_checks.check_selection(self.sets, served),
                         ["profile 'velkgentle': selection: number 0x8003 is not the velksoft "
                          "primitive 3 record"])

    def test_a_miss_that_returns_a_record_is_rejected(self):
        served = copy.deepcopy(self.good)
        served[("crisp", 6)] = served[("crisp", 5)]
        self.assertEqual(library_checks.check_records(self.sets, served),
                         ["crisp: record: number 0x6 is not null"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
