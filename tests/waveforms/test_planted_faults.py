#!/usr/bin/env python3
"""waveform_conformance fails on a wrong sample in the built library's data.

usage: test_planted_faults.py LIBRARY -- [EMULATOR...] DUMP_PROGRAM

Each case copies the built library, changes one sample byte in the copy's file (found through
the address the library serves it at), and runs the conformance test against the copy: it must
fail and name the fault. The sources are untouched, so the drift test cannot see these faults.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from library_checks import FAMILIES, SET_PROFILE  # noqa: E402
from served_library import dump  # noqa: E402

LIBRARY = None
COMMAND = []

# (record, sample, new value, a line the conformance test must print)
FAULTS = [
    # The click burst's decay holding -10 one sample early, as the library once served it.
    (("fallback", "primitives", 2), 220, -10,
     "fallback primitive 2: click burst: held run -10 at 221-226: sample 220 also holds -10"),
    # A change that keeps every feature of the lobe: only the rendering binds it.
    (("velkdef", "primitives", 3), 1100, None,
     "velkdef primitive 3: long ring: rendering: sample 1100 is"),
    # The crisp and gentle sets' one shared array: both sets see the fault.
    (("crisp", "effects", 5), 55, 36,
     "gentle effect 5: five swells: peak value: +lobe 2-132 peaks at 36, want 35"),
    # One of two equal copies changed.
    (("fallback", "primitives", 7), 10, None,
     "equal samples: fallback primitive 1 and fallback primitive 7 name one shape but hold "
     "different samples"),
]


def file_offset(path, address):
    """The file offset of a virtual address of a 64-bit little-endian ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise ValueError(f"{path}: not a 64-bit little-endian ELF file")
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    for i in range(phnum):
        p_type, _, p_offset, p_vaddr, _, p_filesz = struct.unpack_from(
                "<IIQQQQ", data, phoff + i * phentsize)
        if p_type == 1 and p_vaddr <= address < p_vaddr + p_filesz:
            return address - p_vaddr + p_offset
    raise ValueError(f"{path}: address {address:#x} is in no loaded segment")


class PlantedFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        library, cls.served = dump(COMMAND)
        cls.base = int(library["base"], 16)

    def test_conformance_fails_on_each_planted_fault(self):
        for (set_name, family, index), at, value, message in FAULTS:
            with self.subTest(record=(set_name, family, index), sample=at):
                record = self.served[(SET_PROFILE[set_name], FAMILIES[family] | index)]
                old = record["samples"][at]
                new = old + 1 if value is None else value
                with tempfile.TemporaryDirectory() as folder:
                    copy = os.path.join(folder, os.path.basename(LIBRARY))
                    shutil.copyfile(LIBRARY, copy)
                    offset = file_offset(copy, record["samples_at"] + at - self.base)
                    with open(copy, "r+b") as f:
                        f.seek(offset)
                        self.assertEqual(struct.unpack("b", f.read(1))[0], old)
                        f.seek(offset)
                        f.write(struct.pack("b", new))
                    library, served = dump(COMMAND, folder)
                    self.assertEqual(os.path.realpath(library["library"]),
                                     os.path.realpath(copy))
                    self.assertEqual(served[(SET_PROFILE[set_name], FAMILIES[family] | index)]
                                     ["samples"][at], new)
                    run = subprocess.run(
                            [sys.executable, os.path.join(HERE, "test_waveform_conformance.py"),
                             "--library-dir", folder, "--"] + COMMAND,
                            capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0, run.stderr)
                self.assertIn(message, run.stderr)


if __name__ == "__main__":
    if "--" not in sys.argv or sys.argv.index("--") != 2:
        sys.exit(__doc__)
    LIBRARY = sys.argv[1]
    COMMAND = sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
