#!/usr/bin/env python3
"""Runs the ELF checks on fixture libraries with known faults: each fault must fail its own
check, with a message that names it, and no other check."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_library_elf import run_checks  # noqa: E402

# check title -> fragments its message must hold
LINK_LINE_FAULTS = {
    "soname": ["libelf_fault_link_line.so"],
    "exported symbols": ["extra_entry", "get_effect_stream"],
    "needed libraries in order": ["needed ['libcutils.so.0', 'libbase.so.0'"],
    "immediate binding": ["FLAGS ''"],
    "16 KiB segment alignment": ["aligned to 0x1000"],
    "no initialisers of its own": ["INIT_ARRAY entry", "_GLOBAL__sub_I_load_time_work.cpp"],
}
TABLE_FAULTS = {
    "record tables in RELRO": ["fallback_set at"],
    "record layout in the file": [
        "velkdef_set record 9: id 9 at +0",
        "velksoft_set record 0: rate 8000 at +8",
        "crisp_set record 0: bytes 12-15 are 0x00000001",
        "gentle_set record 0: no relative relocation at +16",
    ],
}


def expect_faults(library, machine, readelf, faults):
    results = run_checks(library, machine, readelf)
    failed = {title: message for title, passed, message in results if not passed}
    errors = []
    if set(failed) != set(faults):
        errors.append("failed checks %s, want %s" % (sorted(failed), sorted(faults)))
    for title, fragments in faults.items():
        for fragment in fragments:
            if title in failed and fragment not in failed[title]:
                errors.append("%s: %r not in %r" % (title, fragment, failed[title]))
    print("%-5s %s" % ("FAIL" if errors else "ok", os.path.basename(os.path.dirname(library))
                       or library))
    for error in errors:
        print("      " + error)
    return not errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--machine", required=True)
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--link-line-faults", required=True)
    parser.add_argument("--table-faults", required=True)
    args = parser.parse_args()
    ok = expect_faults(args.link_line_faults, args.machine, args.readelf, LINK_LINE_FAULTS)
    ok &= expect_faults(args.table_faults, args.machine, args.readelf, TABLE_FAULTS)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
