#!/usr/bin/env python3
"""Footprint of vibrator effect libraries, read from their ELF files with readelf.

For each library: the file size (and stripped, when a strip program is given), the loadable
segments with the sections they hold, the pages they map, the raw data they carry against the
bytes that hold it, the dynamic relocations by kind, and, when a load-time program is given,
the time of dlopen plus the first call. Prints figures only; judging them is left to the reader.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

SAMPLE_BYTES = 38124  # 72 arrays of signed 8-bit samples
RECORDS = 75  # 5 sets of 9 primitives and 6 effects
RECORD_BYTES = 24
RAW_DATA = SAMPLE_BYTES + RECORDS * RECORD_BYTES

RELR_WORD = 8  # 64-bit targets only


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class elf_file:
    def __init__(self, path, readelf):
        self.path = path
        self.readelf = readelf
        self.sections = self._sections()
        self.segments, self.segment_sections = self._segments()
        self.dynamic = self._dynamic()

    def _read(self, *options):
        return run(self.readelf, "-W", *options, self.path)

    def _sections(self):
        sections = {}
        pattern = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S+)\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)"
                             r"\s+([0-9a-f]+)\s+[0-9a-f]+\s+(\S*)\s+\d+\s+\d+\s+(\d+)$")
        for line in self._read("-S").splitlines():
            m = pattern.match(line)
            if m and m.group(2) != "NULL":
                sections[m.group(2)] = {"index": int(m.group(1)), "type": m.group(3),
                                        "addr": int(m.group(4), 16),
                                        "size": int(m.group(6), 16), "flags": m.group(7),
                                        "align": int(m.group(8))}
        return sections

    def _segments(self):
        """Every program header, and the names of the sections each one holds."""
        headers = []
        mapping = []
        part = None
        for line in self._read("-l").splitlines():
            fields = line.split()
            if line.startswith("Program Headers:"):
                part = "headers"
            elif line.startswith(" Section to Segment mapping"):
                part = "mapping"
            elif not fields:
                part = None if part == "headers" else part
            elif part == "headers" and fields[0] != "Type" and not fields[0].startswith("["):
                headers.append({"type": fields[0], "offset": int(fields[1], 16),
                                "vaddr": int(fields[2], 16), "filesz": int(fields[4], 16),
                                "memsz": int(fields[5], 16), "flags": "".join(fields[6:-1]),
                                "align": int(fields[-1], 16)})
            elif part == "mapping" and re.fullmatch(r"\d+", fields[0]):
                mapping.append(fields[1:])
        if len(headers) != len(mapping):
            raise ValueError("%d program headers but %d lines of sections" % (len(headers),
                                                                            len(mapping)))
        return headers, mapping

    def _dynamic(self):
        dynamic = {}
        for line in self._read("-d").splitlines():
            m = re.match(r"^\s*0x[0-9a-f]+\s+\((\w+)\)\s+(\S+)", line)
            if m:
                value = m.group(2)
                dynamic[m.group(1)] = int(value, 0) if re.fullmatch(r"0x[0-9a-f]+|\d+", value) \
                    else value
        return dynamic

    def machine(self):
        m = re.search(r"Machine:\s+(.*)", self._read("-h"))
        return m.group(1).strip() if m else "?"

    def relocation_kinds(self):
        kinds = collections.Counter()
        for line in self._read("-r").splitlines():
            fields = line.split()
            if len(fields) >= 3 and re.fullmatch(r"[0-9a-f]{8,}", fields[0]) \
                    and fields[2].startswith("R_"):
                kinds[fields[2]] += 1
        return kinds

    def relr_addresses(self):
        """Number of addresses that the DT_RELR words relocate."""
        if "RELR" not in self.dynamic:
            return 0, 0
        section = next(s for s in self.sections.values() if s["type"] == "RELR")
        data = bytes.fromhex("".join(
            word for line in self._read("-x", str(section["index"])).splitlines()
            if line.startswith("  0x") for word in line.split()[1:5] if re.fullmatch(r"[0-9a-f]+",
                                                                                    word)))
        words = [int.from_bytes(data[i:i + RELR_WORD], "little")
                 for i in range(0, len(data), RELR_WORD)]
        addresses = sum(1 if w & 1 == 0 else bin(w >> 1).count("1") for w in words)
        return len(words), addresses

    def object_bytes(self, section_name):
        """Bytes of the section that named objects occupy, or None without a symbol table."""
        section = self.sections.get(section_name)
        if section is None or ".symtab" not in self.sections:
            return None
        total = 0
        for line in self._read("-s").splitlines():
            fields = line.split()
            if len(fields) >= 8 and fields[3] == "OBJECT" and fields[6] == str(section["index"]):
                total += int(fields[2], 0)
        return total


def pages(segment, page):
    start = segment["vaddr"] - segment["vaddr"] % page
    end = segment["vaddr"] + segment["memsz"]
    return (end - start + page - 1) // page


def stripped_size(path, strip):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, os.path.basename(path))
        run(strip, "--strip-all", "-o", out, path)
        return os.path.getsize(out)


def load_times(program, paths, rounds):
    """Times of dlopen plus the first call of every library, measured in turns in one run."""
    # With a slash in it, dlopen takes the path as it is rather than searching for the name.
    output = run(program, str(rounds), *(os.path.abspath(p) for p in paths))
    times = {}
    for path, line in zip(paths, output.splitlines()):
        fields = line.split()[1:]
        times[path] = dict((k, int(v)) for k, v in (f.split("=") for f in fields))
    return times


def report(path, args, times):
    elf = elf_file(path, args.readelf)
    out = []
    relr = "RELR" in elf.dynamic
    out.append("== %s (%s, %s)" % (path, elf.machine(),
                                   "packed relative relocations" if relr else "RELA only"))
    size = "file %d bytes" % os.path.getsize(path)
    if args.strip:
        size += ", stripped %d bytes" % stripped_size(path, args.strip)
    out.append(size)

    loads = [s for s in elf.segments if s["type"] == "LOAD"]
    page = max(s["align"] for s in loads)
    out.append("loadable segments (%d KiB pages):" % (page // 1024))
    for segment, sections in zip(elf.segments, elf.segment_sections):
        if segment["type"] != "LOAD":
            continue
        out.append("  %-3s file %6d  memory %6d  %d page(s)  %s" % (
            segment["flags"], segment["filesz"], segment["memsz"],
            pages(segment, page), " ".join(sections)))
    relro = [s for s in elf.segments if s["type"] == "GNU_RELRO"]
    for segment in relro:
        out.append("  RELRO %d bytes at 0x%x" % (segment["memsz"], segment["vaddr"]))
    memory = sum(s["memsz"] for s in loads)
    mapped = sum(pages(s, page) for s in loads) * page
    out.append("  total: %d bytes in segments, %d bytes mapped in %d pages" % (
        memory, mapped, mapped // page))

    rodata = elf.sections.get(".rodata", {"size": 0})
    if rodata["size"] < SAMPLE_BYTES:
        out.append("raw data: none (no waveform sets in this library)")
    else:
        out.append("raw data: %d sample bytes + %d records x %d bytes = %d bytes" % (
            SAMPLE_BYTES, RECORDS, RECORD_BYTES, RAW_DATA))
        for name in (".rodata", ".data.rel.ro"):
            section = elf.sections.get(name)
            if section is None:
                continue
            objects = elf.object_bytes(name)
            detail = "" if objects is None else \
                ", %d in named objects, %d between them (alignment to %d, literals)" % (
                    objects, section["size"] - objects, section["align"])
            out.append("  %s %d bytes%s" % (name, section["size"], detail))
        out.append("  segments / raw data %.2f, mapped / raw data %.2f" % (
            memory / RAW_DATA, mapped / RAW_DATA))

    kinds = elf.relocation_kinds()
    rela = sum(s["size"] for s in elf.sections.values() if s["type"] == "RELA")
    listed = ", ".join("%d %s" % (n, kind) for kind, n in sorted(kinds.items()))
    out.append("dynamic relocations: %s (RELA %d bytes)" % (listed or "none", rela))
    if relr:
        words, addresses = elf.relr_addresses()
        out.append("  RELR: %d words (%d bytes) relocate %d addresses" % (
            words, words * RELR_WORD, addresses))

    if path in times:
        t = times[path]
        out.append("dlopen + first call: median %.1f us, first %.1f us, min %.1f us (%d rounds)" %
                   (t["median_ns"] / 1000, t["first_ns"] / 1000, t["min_ns"] / 1000,
                    t["rounds"]))
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--strip", help="strip program, for the stripped size")
    parser.add_argument("--load-time", help="program that times dlopen plus the first call")
    parser.add_argument("--rounds", type=int, default=50)
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args()
    try:
        times = load_times(args.load_time, args.libraries, args.rounds) if args.load_time else {}
        print("\n\n".join(report(path, args, times) for path in args.libraries))
    except (subprocess.CalledProcessError, OSError, StopIteration, ValueError) as e:
        detail = getattr(e, "stderr", "") or ""
        print("footprint: %s %s" % (e, detail.strip()), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
