#!/usr/bin/env python3
"""Runs the ELF checks on fixture libraries with known faults: each fault must fail its own
check, with a message that names it, and no other check."""

import argparse
import os
import shutil
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_library_elf import elf_file, run_checks  # noqa: E402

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
# Linked without -z separate-code: the samples share the executable segment.
CODE_SEGMENT_FAULTS = {
    "only code is executable": ["maps .", ".rodata"],
}
# The library with its executable segment grown over the padding after its code.
GROWN_CODE_SEGMENT_FAULTS = {
    "only code is executable": ["its last 64 bytes are in no section"],
}
# The stripped library checked against its symbols file (the linked library): the linked file
# itself, as if left unstripped; and copies of the stripped one with a byte of its build-id, or
# of the samples it serves, changed after the strip.
STRIPPED_FAULTS = {
    "left unstripped": ("stripped from its symbols file", ["not stripped: it has", ".symtab"]),
    "another build-id": ("stripped from its symbols file", ["; its symbols file's is"]),
    "another sample": ("stripped from its symbols file",
                       ["holds other bytes than its symbols file's"]),
}
# The clang build's library with a .comment that names only GCC.
TOOLCHAIN_FAULTS = {
    "built by clang and LLD": ["no clang and no LLD in .comment ['GCC: (fixture) 12.2.0']"],
}


def copy_of(library, folder, name):
    copy = os.path.join(folder, name, os.path.basename(library))
    os.makedirs(os.path.dirname(copy))
    shutil.copyfile(library, copy)
    return copy


def with_code_segment_grown(library, folder, grown_by):
    """A copy of library whose executable PT_LOAD reaches grown_by bytes further."""
    copy = copy_of(library, folder, "grown_code_segment")
    with open(copy, "r+b") as f:
        data = f.read()
        phoff, = struct.unpack_from("<Q", data, 32)
        phentsize, phnum = struct.unpack_from("<HH", data, 54)
        for k in range(phnum):
            header = phoff + k * phentsize
            kind, flags = struct.unpack_from("<II", data, header)
            if kind == 1 and flags & 1:  # PT_LOAD, PF_X
                filesz, memsz = struct.unpack_from("<QQ", data, header + 32)
                f.seek(header + 32)
                f.write(struct.pack("<QQ", filesz + grown_by, memsz + grown_by))
    return copy


def with_comment(library, readelf, folder, text):
    """A copy of library whose .comment holds only text (padded with NULs to its size)."""
    copy = copy_of(library, folder, "gcc_comment")
    section = elf_file(library, readelf).sections[".comment"]
    raw = text.encode() + b"\0"
    assert len(raw) <= section["size"]
    with open(copy, "r+b") as f:
        f.seek(section["offset"])
        f.write(raw.ljust(section["size"], b"\0"))
    return copy


def with_byte_changed(library, folder, name, offset):
    copy = copy_of(library, folder, name)
    with open(copy, "r+b") as f:
        f.seek(offset)
        byte = f.read(1)[0]
        f.seek(offset)
        f.write(bytes([byte ^ 1]))
    return copy


def stripped_fault_copies(stripped, linked, readelf, folder):
    """name -> the file to check against the linked one, for each of STRIPPED_FAULTS."""
    sections = elf_file(stripped, readelf).sections
    note = sections[".note.gnu.build-id"]
    rodata = sections[".rodata"]
    return {
        "left unstripped": copy_of(linked, folder, "left unstripped"),
        # The note's descriptor follows its 12-byte header and the name "GNU\0".
        "another build-id": with_byte_changed(stripped, folder, "another build-id",
                                              note["offset"] + 16),
        "another sample": with_byte_changed(stripped, folder, "another sample",
                                            rodata["offset"] + rodata["size"] // 2),
    }


def expect_faults(library, machine, readelf, faults, **expected):
    results = run_checks(library, machine, readelf, **expected)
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
    parser.add_argument("--code-segment-faults", required=True)
    parser.add_argument("--expect-relr", action="store_true",
                        help="the link line packs relative relocations: the careless one must not")
    parser.add_argument("--library", required=True,
                        help="the built library, of which the test makes faulty copies")
    parser.add_argument("--expect-clang", action="store_true",
                        help="the library is built by clang and LLD")
    parser.add_argument("--stripped", required=True,
                        help="the library stripped as it is shipped")
    args = parser.parse_args()

    link_line_faults = dict(LINK_LINE_FAULTS)
    if args.expect_relr:
        link_line_faults["packed relative relocations"] = ["no DT_RELR"]
    ok = expect_faults(args.link_line_faults, args.machine, args.readelf, link_line_faults,
                       expect_relr=args.expect_relr)
    ok &= expect_faults(args.table_faults, args.machine, args.readelf, TABLE_FAULTS)
    ok &= expect_faults(args.code_segment_faults, args.machine, args.readelf,
                        CODE_SEGMENT_FAULTS)
    with tempfile.TemporaryDirectory() as folder:
        copy = with_code_segment_grown(args.library, folder, 64)
        ok &= expect_faults(copy, args.machine, args.readelf, GROWN_CODE_SEGMENT_FAULTS)
        copies = stripped_fault_copies(args.stripped, args.library, args.readelf, folder)
        for name, (title, fragments) in STRIPPED_FAULTS.items():
            ok &= expect_faults(copies[name], args.machine, args.readelf, {title: fragments},
                                symbols=args.library, expect_clang=args.expect_clang)
        if args.expect_clang:
            copy = with_comment(args.library, args.readelf, folder, "GCC: (fixture) 12.2.0")
            ok &= expect_faults(copy, args.machine, args.readelf, TOOLCHAIN_FAULTS,
                                expect_clang=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
