#!/usr/bin/env python3
"""Checks the ELF file of the vibrator effect library as the platform's loader will see it.

Reads the file with readelf (binutils) and, for the record tables and packed relocations, the
bytes of the file itself. Works on the x86_64 and the aarch64 build. Prints one line per check
and exits non-zero when any fails.
"""

import argparse
import os
import re
import struct
import subprocess
import sys

SONAME = "libzelvibratoreffect.nardel.ferrow.so"
EXPORTED = ["get_effect_stream"]


def generated_set_names():
    """The sets' table symbols, NAME_set, from the header the generator writes its list of sets
    into: a set added there is checked here without another list to edit."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                          "waveforms", "set_names.h")
    with open(header) as f:
        table = re.search(r"set_names\[\] = \{(.*?)\};", f.read(), re.S)
    names = re.findall(r'"(\w+)"', table.group(1)) if table else []
    if not names:
        sys.exit("no set names in %s" % header)
    return [name + "_set" for name in names]


SET_NAMES = generated_set_names()
PRIMITIVE_COUNT = 9
EFFECT_COUNT = 6
RECORD_SIZE = 24
RATE_HZ = 24000
PAGE_ALIGN = 0x4000

MACHINES = {
    "x86_64": "Advanced Micro Devices X86-64",
    "aarch64": "AArch64",
}

# The platform libraries, the C++ runtime (libstdc++ and libgcc_s on this glibc host; libc++
# on the device), then libc, libm, libdl.
NEEDED = [
    "libbase.so.0",
    "libcutils.so.0",
    "libutils.so.0",
    "libstdc++.so.6",
    "libgcc_s.so.1",
    "libc.so.6",
    "libm.so.6",
    "libdl.so.2",
]
# glibc on arm64 keeps the stack protector's guard (__stack_chk_guard) in the dynamic loader,
# so a glibc build whose code reads the guard names the loader last; bionic keeps the guard in
# a TLS slot and needs no such entry.
GUARD_PROVIDER = {"aarch64": "ld-linux-aarch64.so.1"}

RELATIVE_TYPES = {"R_X86_64_RELATIVE", "R_AARCH64_RELATIVE"}

# Entries the C runtime's crtbegin puts in .init_array / .fini_array of every shared object.
TOOLCHAIN_INIT = {"frame_dummy"}
TOOLCHAIN_FINI = {"__do_global_dtors_aux"}


def mangled(name):
    return "_ZN6haptic%d%sE" % (len(name), name)


class elf_file:
    """The file at path; for a stripped file, symbols is the linked file it was stripped from,
    whose symbol table and .comment stand in for those the strip removed."""

    def __init__(self, path, readelf, symbols=None):
        self.path = path
        self.readelf = readelf
        with open(path, "rb") as f:
            self.data = f.read()
        self.header = self._header()
        self.dynamic = self._dynamic()
        self.segments = self._segments()
        self.sections = self._sections()
        self.dynsym = self._symbols("--dyn-syms")
        self.symbols_file = elf_file(symbols, readelf) if symbols else None
        self.symtab = (self.symbols_file or self)._symbols("--syms")
        self.relocations = self._relocations()

    def run(self, *args):
        return subprocess.run([self.readelf, "-W", *args, self.path], check=True,
                              capture_output=True, text=True).stdout

    def build_id(self):
        found = re.search(r"Build ID: ([0-9a-f]+)", self.run("-n"))
        return found.group(1) if found else None

    def _header(self):
        fields = {}
        for line in self.run("-h").splitlines():
            key, sep, value = line.partition(":")
            if sep:
                fields[key.strip()] = value.strip()
        return fields

    def _dynamic(self):
        entries = []
        for line in self.run("-d").splitlines():
            m = re.match(r"\s*0x[0-9a-f]+\s+\((\w+)\)\s+(.*)$", line)
            if m:
                entries.append((m.group(1), m.group(2).strip()))
        return entries

    def dynamic_values(self, tag):
        return [value for t, value in self.dynamic if t == tag]

    def dynamic_number(self, tag):
        values = self.dynamic_values(tag)
        if not values:
            return None
        return int(values[0].split()[0], 0)

    def _segments(self):
        segments = []
        for line in self.run("-l").splitlines():
            m = re.match(r"\s+([A-Z_]+)\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+0x[0-9a-f]+\s+"
                         r"(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+([RWE ]+?)\s+(0x[0-9a-f]+)$", line)
            if m:
                segments.append({
                    "type": m.group(1),
                    "offset": int(m.group(2), 16),
                    "vaddr": int(m.group(3), 16),
                    "filesz": int(m.group(4), 16),
                    "memsz": int(m.group(5), 16),
                    "flags": m.group(6).replace(" ", ""),
                    "align": int(m.group(7), 16),
                })
        return segments

    def _sections(self):
        sections = {}
        for line in self.run("-S").splitlines():
            m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+"
                         r"([0-9a-f]+)\s+[0-9a-f]+\s+([A-Za-z]*)\s+\d+\s+\d+\s+(\d+)$", line)
            if m:
                sections[m.group(1)] = {
                    "name": m.group(1),
                    "type": m.group(2),
                    "addr": int(m.group(3), 16),
                    "offset": int(m.group(4), 16),
                    "size": int(m.group(5), 16),
                    "flags": m.group(6),
                    "align": int(m.group(7)),
                }
        return sections

    def comment(self):
        """The strings of .comment, where compilers and linkers name themselves."""
        section = self.sections.get(".comment")
        if section is None:
            return self.symbols_file.comment() if self.symbols_file else []
        raw = self.data[section["offset"]:section["offset"] + section["size"]]
        return [text.decode("utf-8", "replace") for text in raw.split(b"\0") if text]

    def _symbols(self, which):
        symbols = []
        for line in self.run(which).splitlines():
            m = re.match(r"\s*\d+:\s+([0-9a-f]+)\s+(\d+)\s+(\w+)\s+(\w+)\s+(\w+)\s+(\w+)"
                         r"\s*(\S*)", line)
            if m:
                symbols.append({
                    "value": int(m.group(1), 16),
                    "size": int(m.group(2)),
                    "type": m.group(3),
                    "bind": m.group(4),
                    "ndx": m.group(6),
                    "name": m.group(7).split("@")[0],
                })
        return symbols

    def symbol(self, name):
        for s in self.symtab:
            if s["name"] == name:
                return s
        return None

    def _relocations(self):
        """Maps the address of every relative relocation to the address it stores."""
        targets = {}
        self.unpacked_relative = []
        for line in self.run("-r").splitlines():
            fields = line.split()
            if len(fields) == 4 and fields[2] in RELATIVE_TYPES:
                targets[int(fields[0], 16)] = int(fields[3], 16)
                self.unpacked_relative.append(int(fields[0], 16))
        self.packed_relative = self._relr_addresses()
        for address in self.packed_relative:
            targets[address] = struct.unpack_from("<Q", self.data, self.file_offset(address))[0]
        return targets

    def _relr_addresses(self):
        # Packed relative relocations: an even word is an address, an odd word a bitmap of the
        # 63 words after the last address covered.
        start = self.dynamic_number("RELR")
        size = self.dynamic_number("RELRSZ")
        if start is None or not size:
            return []
        addresses = []
        base = 0
        offset = self.file_offset(start)
        for (word,) in struct.iter_unpack("<Q", self.data[offset:offset + size]):
            if word & 1 == 0:
                addresses.append(word)
                base = word + 8
            else:
                for bit in range(1, 64):
                    if word >> bit & 1:
                        addresses.append(base + (bit - 1) * 8)
                base += 63 * 8
        return addresses

    def file_offset(self, address):
        for seg in self.segments:
            if seg["type"] == "LOAD" and seg["vaddr"] <= address < seg["vaddr"] + seg["filesz"]:
                return seg["offset"] + address - seg["vaddr"]
        raise ValueError("address 0x%x is not in the file" % address)

    def in_segment(self, kind, start, size, flags_without=None):
        for seg in self.segments:
            if seg["type"] != kind:
                continue
            if flags_without and flags_without in seg["flags"]:
                continue
            if seg["vaddr"] <= start and start + size <= seg["vaddr"] + seg["memsz"]:
                return True
        return False


class check_failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise check_failed(message)


def check_class_and_machine(elf, args):
    expect(elf.header.get("Class") == "ELF64", "class is %s" % elf.header.get("Class"))
    expect(elf.header.get("Type", "").startswith("DYN"), "type is %s" % elf.header.get("Type"))
    machine = elf.header.get("Machine")
    expect(machine == MACHINES[args.machine], "machine is %s" % machine)
    return "ELF64 shared object for %s" % machine


def check_soname(elf, args):
    sonames = elf.dynamic_values("SONAME")
    expect(sonames == ["Library soname: [%s]" % SONAME], "soname entries: %s" % sonames)
    return SONAME


def check_exports(elf, args):
    exported = [s for s in elf.dynsym
                if s["ndx"] != "UND" and s["bind"] in ("GLOBAL", "WEAK", "UNIQUE")]
    names = sorted(s["name"] for s in exported)
    expect(names == EXPORTED, "defined dynamic symbols: %s" % names)
    expect(exported[0]["type"] == "FUNC", "get_effect_stream is a %s" % exported[0]["type"])
    return "only get_effect_stream"


def check_needed(elf, args):
    needed = [re.sub(r"^Shared library: \[(.*)\]$", r"\1", v) for v in elf.dynamic_values("NEEDED")]
    wanted = list(NEEDED)
    imports = {s["name"] for s in elf.dynsym if s["ndx"] == "UND"}
    if args.machine in GUARD_PROVIDER and "__stack_chk_guard" in imports:
        wanted.append(GUARD_PROVIDER[args.machine])
    expect(needed == wanted, "needed %s, want %s" % (needed, wanted))
    return ", ".join(needed)


def check_bind_now(elf, args):
    flags = " ".join(elf.dynamic_values("FLAGS"))
    flags_1 = " ".join(elf.dynamic_values("FLAGS_1"))
    expect("BIND_NOW" in flags.split() or "NOW" in flags_1.split(),
           "FLAGS '%s', FLAGS_1 '%s'" % (flags, flags_1))
    return "FLAGS %s; FLAGS_1 %s" % (flags or "-", flags_1.replace("Flags: ", "") or "-")


def check_load_alignment(elf, args):
    loads = [s for s in elf.segments if s["type"] == "LOAD"]
    expect(loads, "no PT_LOAD")
    for seg in loads:
        expect(seg["align"] % PAGE_ALIGN == 0, "PT_LOAD at 0x%x aligned to 0x%x"
               % (seg["vaddr"], seg["align"]))
        expect(seg["vaddr"] % PAGE_ALIGN == seg["offset"] % PAGE_ALIGN,
               "PT_LOAD at 0x%x: address and offset differ modulo 0x%x"
               % (seg["vaddr"], PAGE_ALIGN))
    return "%d PT_LOAD, each aligned to 0x%x" % (len(loads), PAGE_ALIGN)


def set_symbols(elf):
    found = []
    for name in SET_NAMES:
        sym = elf.symbol(mangled(name))
        expect(sym is not None, "no symbol haptic::%s in .symtab (stripped?)" % name)
        found.append((name, sym))
    return found


def check_tables_in_relro(elf, args):
    relro = [s for s in elf.segments if s["type"] == "GNU_RELRO"]
    expect(len(relro) == 1, "%d PT_GNU_RELRO" % len(relro))
    outside = ["%s at 0x%x+%d" % (name, sym["value"], sym["size"])
               for name, sym in set_symbols(elf)
               if not elf.in_segment("GNU_RELRO", sym["value"], sym["size"])]
    expect(not outside, "outside PT_GNU_RELRO: " + ", ".join(outside))
    return "all %d sets inside PT_GNU_RELRO at 0x%x+0x%x" % (
        len(SET_NAMES), relro[0]["vaddr"], relro[0]["memsz"])


def pointer_entries(elf, tag, size_tag):
    start = elf.dynamic_number(tag)
    if start is None:
        return []
    size = elf.dynamic_number(size_tag) or 0
    return [start + i for i in range(0, size, 8)]


def check_no_initialisers(elf, args):
    for section in (".ctors", ".dtors", ".preinit_array"):
        expect(section not in elf.sections, "has a %s section" % section)
    expect(elf.dynamic_number("PREINIT_ARRAY") is None, "has DT_PREINIT_ARRAY")
    init = elf.dynamic_number("INIT")
    if init is not None:
        crt_init = elf.symbol("_init")
        expect(crt_init is not None and crt_init["value"] == init,
               "DT_INIT 0x%x is not the C runtime's _init" % init)
    found = []
    for tag, size_tag, allowed in (("INIT_ARRAY", "INIT_ARRAYSZ", TOOLCHAIN_INIT),
                                   ("FINI_ARRAY", "FINI_ARRAYSZ", TOOLCHAIN_FINI)):
        for entry in pointer_entries(elf, tag, size_tag):
            target = elf.relocations.get(entry)
            names = {s["name"] for s in elf.symtab
                     if s["value"] == target and s["type"] == "FUNC"}
            expect(names & allowed, "%s entry at 0x%x calls %s" % (
                tag, entry, sorted(names) or ("0x%x" % target if target is not None else "?")))
            found.append("%s %s" % (tag, "/".join(sorted(names & allowed))))
    return "; ".join(found) or "no init or fini arrays"


def record_problem(elf, address, position, raw):
    rid, count, rate, pad = struct.unpack_from("<IIII", raw)
    if rid != position:
        return "id %d at +0" % rid
    if count == 0:
        return "sample_count 0 at +4"
    if rate != RATE_HZ:
        return "rate %d at +8" % rate
    if pad != 0:
        return "bytes 12-15 are 0x%08x" % pad
    samples = elf.relocations.get(address + 16)
    if samples is None:
        return "no relative relocation at +16"
    if not elf.in_segment("LOAD", samples, count, flags_without="W"):
        return "samples 0x%x+%d not in read-only data" % (samples, count)
    return None


def check_record_layout(elf, args):
    record_count = PRIMITIVE_COUNT + EFFECT_COUNT
    problems = []
    for name, sym in set_symbols(elf):
        if sym["size"] != record_count * RECORD_SIZE:
            problems.append("%s is %d bytes, not %d records of %d"
                            % (name, sym["size"], record_count, RECORD_SIZE))
            continue
        base = elf.file_offset(sym["value"])
        for k in range(record_count):
            position = k if k < PRIMITIVE_COUNT else k - PRIMITIVE_COUNT
            offset = base + k * RECORD_SIZE
            problem = record_problem(elf, sym["value"] + k * RECORD_SIZE, position,
                                     elf.data[offset:offset + 16])
            if problem:
                problems.append("%s record %d: %s" % (name, k, problem))
                break  # the first fault of each set
    expect(not problems, "; ".join(problems))
    kind = "RELR" if elf.dynamic_number("RELR") is not None else "RELA"
    return "5 x 15 records of 24 bytes, samples filled by relative relocations (%s)" % kind


def check_code_segments(elf, args):
    """Executable segments hold code and the padding between code sections, nothing else: data
    mapped executable can be run as code, and a page of code is shared by no data."""
    code = [s for s in elf.segments if s["type"] == "LOAD" and "E" in s["flags"]]
    expect(code, "no executable PT_LOAD")
    allocated = sorted((s for s in elf.sections.values()
                        if "A" in s["flags"] and s["size"] and s["type"] != "NOBITS"),
                       key=lambda s: s["addr"])
    code_bytes = 0
    for seg in code:
        start, end = seg["vaddr"], seg["vaddr"] + seg["memsz"]
        inside = [s for s in allocated if s["addr"] < end and start < s["addr"] + s["size"]]
        data = [s["name"] for s in inside if "X" not in s["flags"]]
        expect(not data, "PT_LOAD %s at 0x%x+0x%x maps %s" % (
            seg["flags"], start, seg["memsz"], ", ".join(data)))
        # Between code sections, no more than the next one's alignment; nothing after the last.
        cursor = start
        for section in inside:
            gap = section["addr"] - cursor
            expect(gap < max(section["align"], 1),
                   "PT_LOAD %s at 0x%x: %d bytes before %s are in no section"
                   % (seg["flags"], start, gap, section["name"]))
            cursor = section["addr"] + section["size"]
            code_bytes += section["size"]
        expect(cursor == end, "PT_LOAD %s at 0x%x: its last %d bytes are in no section"
               % (seg["flags"], start, end - cursor))
    return "%d executable PT_LOAD, %d bytes, all in code sections" % (len(code), code_bytes)


def table_slots(elf):
    """Addresses of the pointers in the record tables: each record's samples."""
    return [sym["value"] + k * RECORD_SIZE + 16 for _, sym in set_symbols(elf)
            for k in range(sym["size"] // RECORD_SIZE)]


def check_packed_relocations(elf, args):
    expect(elf.dynamic_number("RELR") is not None, "no DT_RELR")
    packed = set(elf.packed_relative)
    unpacked = [a for a in table_slots(elf) if a not in packed]
    expect(not unpacked, "%d record pointers are not in DT_RELR, the first at 0x%x"
           % (len(unpacked), unpacked[0] if unpacked else 0))
    expect(not elf.unpacked_relative, "%d relative relocations left in RELA, the first at 0x%x"
           % (len(elf.unpacked_relative), min(elf.unpacked_relative or [0])))
    return "DT_RELR of %d bytes holds all %d relative relocations, the records' among them" % (
        elf.dynamic_number("RELRSZ"), len(packed))


def check_clang_and_lld(elf, args):
    comment = elf.comment()
    compilers = [c for c in comment if "clang version" in c]
    linkers = [c for c in comment if c.startswith("Linker:") and "LLD" in c]
    expect(compilers and linkers, "no %s in .comment %s" % (
        " and no ".join(n for n, found in (("clang", compilers), ("LLD", linkers)) if not found),
        comment))
    return "%s; %s" % (compilers[0], linkers[0])


def check_stripped(elf, args):
    """The file is stripped as the platform installs it, and is the one its symbols file was
    stripped from: the same build-id, and the same bytes in every loaded segment."""
    kept = [name for name in elf.sections
            if name in (".symtab", ".strtab", ".comment") or name.startswith(".debug")]
    expect(not kept, "not stripped: it has %s" % ", ".join(kept))
    linked = elf.symbols_file
    expect(elf.build_id() is not None, "no build-id")
    expect(elf.build_id() == linked.build_id(), "build-id %s; its symbols file's is %s"
           % (elf.build_id(), linked.build_id()))
    loads = [s for s in elf.segments if s["type"] == "LOAD"]
    expect(loads == [s for s in linked.segments if s["type"] == "LOAD"],
           "its PT_LOAD segments are not those of its symbols file")
    # The ELF header's place and count of section headers are the strip's to rewrite.
    header_size = 64
    for seg in loads:
        part = slice(max(seg["offset"], header_size), seg["offset"] + seg["filesz"])
        expect(elf.data[part] == linked.data[part],
               "PT_LOAD at 0x%x holds other bytes than its symbols file's" % seg["vaddr"])
    return "build-id %s, its symbols file's; %d loaded segments the same" % (elf.build_id(),
                                                                           len(loads))


CHECKS = [
    ("class and machine", check_class_and_machine),
    ("soname", check_soname),
    ("exported symbols", check_exports),
    ("needed libraries in order", check_needed),
    ("immediate binding", check_bind_now),
    ("16 KiB segment alignment", check_load_alignment),
    ("record tables in RELRO", check_tables_in_relro),
    ("no initialisers of its own", check_no_initialisers),
    ("record layout in the file", check_record_layout),
    ("only code is executable", check_code_segments),
]


def run_checks(library, machine, readelf="readelf", expect_relr=False, expect_clang=False,
               symbols=None):
    """Returns (title, passed, message) for each check of library; with symbols, library is
    the stripped file and symbols the linked one."""
    args = argparse.Namespace(machine=machine)
    elf = elf_file(library, readelf, symbols)
    checks = [("stripped from its symbols file", check_stripped)] if symbols else []
    checks += CHECKS + ([("packed relative relocations", check_packed_relocations)]
                        if expect_relr else [])
    checks += [("built by clang and LLD", check_clang_and_lld)] if expect_clang else []
    results = []
    for title, check in checks:
        try:
            results.append((title, True, check(elf, args)))
        except (check_failed, ValueError, KeyError, IndexError) as e:
            results.append((title, False, str(e)))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library")
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--expect-relr", action="store_true",
                        help="also require packed relative relocations")
    parser.add_argument("--expect-clang", action="store_true",
                        help="also require .comment to name clang and LLD")
    parser.add_argument("--symbols", metavar="LINKED_FILE",
                        help="the library is stripped from LINKED_FILE, whose symbols it uses")
    args = parser.parse_args()

    results = run_checks(args.library, args.machine, args.readelf, args.expect_relr,
                         args.expect_clang, args.symbols)
    for title, passed, message in results:
        print("%-5s %-28s %s" % ("ok" if passed else "FAIL", title, message))
    failed = sum(1 for _, passed, _ in results if not passed)
    print("%s: %d checks, %d failed" % (args.library, len(results), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
