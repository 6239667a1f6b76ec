#!/usr/bin/env python3
"""The generator as a person runs it, on a copy of the descriptions: it says what it wrote or
that nothing changed, reports stale sources, and refuses a bad description with one message
that names the file, the line, the shape and the feature, writing nothing."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATOR = os.path.join(ROOT, "tools", "generate_waveforms.py")
SHAPES = os.path.join(ROOT, "src", "waveforms", "shapes")
GENERATED = ("fallback_set.cpp", "velkdef_set.cpp", "velksoft_set.cpp", "crisp_set.cpp",
             "gentle_set.cpp", "shared_arrays.h", "record_names.h", "set_names.h")

# (fault, description file, text in it, its replacement, the one message that must be given)
REFUSALS = [
    ("typographic minus sign", "velkdef.py", "zero 63; -43 at 80", "zero 63; \u221243 at 80",
     "velkdef.py:19: U+2212 MINUS SIGN is not plain ASCII (write \"-\" for a minus sign or a "
     "range)"),
    ("en dash in a held run", "velkdef.py", "33 at 946-953", "33 at 946\u2013953",
     "velkdef.py:34: U+2013 EN DASH is not plain ASCII (write \"-\" for a minus sign or a "
     "range)"),
    # A Latin-1 character is no more ASCII than U+2212.
    ("no-break space", "velkdef.py", "zero 63; -43 at 80", "zero\u00a063; -43 at 80",
     "velkdef.py:19: U+00A0 NO-BREAK SPACE is not plain ASCII (write \"-\" for a minus sign or "
     "a range)"),
    ("lobe notation that does not parse", "velkdef.py", "-43 at 80 (64-95, flat 4)",
     "-43 at 80 (64 to 95, flat 4)",
     "velkdef.py:19: triple bump: not lobe notation: '-43 at 80 (64 to 95, flat 4)'"),
    ("zero run not written as show prints it", "velkdef.py", "zero 63;", "zeros 63;",
     "velkdef.py:19: triple bump: write 'zero 63', as the inspector prints it, not 'zeros 63'"),
    ("peak beyond full scale", "velkdef.py", "+74 at 35 (3-62, flat 4)",
     "+140 at 35 (3-62, flat 4)", "velkdef.py:19: triple bump: peak beyond 127, the largest "
     "magnitude served: '+140 at 35 (3-62, flat 4)'"),
    # 128 is one beyond the limit, and fits no signed 8-bit sample either.
    ("peak one beyond full scale", "velkdef.py", "+74 at 35 (3-62, flat 4)",
     "+128 at 35 (3-62, flat 4)", "velkdef.py:19: triple bump: peak beyond 127, the largest "
     "magnitude served: '+128 at 35 (3-62, flat 4)'"),
    # The click burst is also a part of two velkdef shapes, whose checks find the same fault.
    ("peak its shaping pins cannot reach", "fallback.py",
     '"+126 at 48 (0-72); zero 73; -121 at 94 (74-115); +118 at 136 (116-155); "\n'
     '    "-81 at 170 (156-391)"',
     '"+127 at 48 (0-72); zero 73; -121 at 94 (74-115); +118 at 136 (116-155); "\n'
     '    "-81 at 170 (156-391)"',
     "fallback.py:14: click burst: peak value: +lobe 0-72 peaks at 126, want 127"),
    ("same array of a set that does not exist", "gentle.py", 'same_array("effects", 5, "crisp")',
     'same_array("effects", 5, "crispy")',
     "gentle.py:117: gentle effect 5: same_array() names crispy effect 5, which is not a record "
     "that holds an array of its own"),
    # Five samples out of range give one message, not five.
    ("samples beyond full scale", "fallback.py", '"0*9"', '"0*4, 200*5"',
     "fallback.py:12: silence: range: sample 4 is 200, outside -127..127 (and 4 more "
     "samples)"),
]


def run(shapes, out, *args):
    # No bytecode cache: a description edited and put back within one second could load stale.
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run([sys.executable, GENERATOR, "--shapes-dir", shapes, "--output-dir",
                           out, *args], capture_output=True, text=True, env=env)


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="generate_waveforms_test.")
        self.shapes = os.path.join(self.dir, "shapes")
        self.out = os.path.join(self.dir, "out")
        shutil.copytree(SHAPES, self.shapes, ignore=shutil.ignore_patterns("__pycache__"))
        os.mkdir(self.out)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_says_what_it_wrote_then_that_nothing_changed(self):
        first = run(self.shapes, self.out)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(first.stdout.splitlines(),
                         [f"wrote {os.path.join(self.out, name)}" for name in GENERATED])
        self.assertEqual(sorted(os.listdir(self.out)), sorted(GENERATED))
        again = run(self.shapes, self.out)
        self.assertEqual((again.returncode, again.stdout, again.stderr),
                         (0, f"nothing changed: the 8 generated files in {self.out} match the "
                             "descriptions\n", ""))

    def test_check_names_the_stale_sources_and_writes_nothing(self):
        run(self.shapes, self.out)
        path = os.path.join(self.out, "shared_arrays.h")
        with open(path, "a") as f:
            f.write("// edited by hand\n")
        result = run(self.shapes, self.out, "--check")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "generate_waveforms.py: generated sources are stale (run "
                                        f"tools/generate_waveforms.py):\n  {path}\n")
        with open(path) as f:
            self.assertTrue(f.read().endswith("// edited by hand\n"))

    def test_a_bad_description_gets_one_message_and_nothing_is_written(self):
        for fault, file_name, old, new, message in REFUSALS:
            with self.subTest(fault=fault):
                path = os.path.join(self.shapes, file_name)
                shutil.copy(os.path.join(SHAPES, file_name), path)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                self.assertEqual(text.count(old), 1, f"{old!r} in {file_name}")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new))
                result = run(self.shapes, self.out)
                shutil.copy(os.path.join(SHAPES, file_name), path)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr.splitlines(),
                                 [f"{self.shapes}/{message}",
                                  "generate_waveforms.py: nothing written"])
                self.assertEqual(os.listdir(self.out), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
