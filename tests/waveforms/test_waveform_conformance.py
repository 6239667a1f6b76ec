#!/usr/bin/env python3
"""Conformance of the built library's waveforms with their descriptions.

usage: test_waveform_conformance.py [--library-dir DIR] -- [EMULATOR...] DUMP_PROGRAM

The dump program calls get_effect_stream for every number under each profile; this test checks
each record's fields, each array lobe by lobe against the description of its shape in
src/waveforms/shapes/ and sample for sample against its rendering, and which records share
arrays (library_checks.py). With --library-dir the dump program loads the library from DIR
instead of the build tree (test_planted_faults.py plants faults in such copies).
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import library_checks  # noqa: E402
from library_checks import load_sets  # noqa: E402
from served_library import dump  # noqa: E402

COMMAND = []
LIBRARY_DIR = None


class WaveformConformance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        library, cls.served = dump(COMMAND, LIBRARY_DIR)
        cls.library = library["library"]
        cls.sets, _ = load_sets()

    def assertConforms(self, check):
        errors = check(self.sets, self.served)
        self.assertEqual(errors, [], "\n" + "\n".join(errors))

    def test_library_is_the_one_asked_for(self):
        if LIBRARY_DIR:
            self.assertEqual(os.path.realpath(os.path.dirname(self.library)),
                             os.path.realpath(LIBRARY_DIR))

    def test_every_profile_selects_its_set(self):
        self.assertConforms(library_checks.check_selection)

    def test_records_hold_their_invariants(self):
        self.assertConforms(library_checks.check_records)

    def test_arrays_match_their_descriptions(self):
        self.assertConforms(library_checks.check_arrays)

    def test_sharing(self):
        """Shared arrays come through one pointer, copies through their own, and no array
        serves two sets but the crisp and gentle heavy click."""
        self.assertConforms(library_checks.check_sharing)

    def test_library_holds_72_arrays_of_38124_samples(self):
        self.assertConforms(library_checks.check_totals)

    def test_faint_spin_keeps_the_soft_spins_peaks(self):
        self.assertConforms(library_checks.check_faint_spin)

    def test_largest_magnitudes(self):
        self.assertConforms(library_checks.check_largest)


if __name__ == "__main__":
    if "--" not in sys.argv:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    args = sys.argv[:split]
    if "--library-dir" in args:
        at = args.index("--library-dir")
        LIBRARY_DIR = args[at + 1]
        del args[at:at + 2]
    COMMAND = sys.argv[split + 1:]
    unittest.main(argv=args, verbosity=2)
