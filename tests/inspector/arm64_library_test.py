#!/usr/bin/env python3
"""The arm64 library, read by the host's inspector under qemu-aarch64, serves what the host
library serves: for the profile unset and each set's name, `list --format json` gives the same
records (counts, figures, which records share an array or hold equal samples, the set's name),
and `export --format json --all` the same samples in every set.

A crash, a hang and a record outside the library's memory in aarch64 fixtures must get the
messages they get on the host. Before it is trusted, the comparison must catch planted faults:
one sample changed in a copy of the arm64 library's file, loaded like the original, and a
changed count, a lost shared array, lost equal samples and a missing record in the host's
documents.

usage: arm64_library_test.py --inspector PATH --host-library PATH --arm64-build DIR
                            [--arm64-library PATH]
"""
import argparse
import copy
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

LIBRARY = "libzelvibratoreffect.nardel.ferrow.so"
# The profile unset, then each set by its own name, as the inspector names sets.
PROFILES = [None, "fallback", "velkdef", "velksoft", "crisp", "gentle"]
EM_AARCH64 = 183
TIMEOUT = 120  # seconds for one inspector run; it has a limit of its own


def strict_json(text):
    def refuse(name):
        raise ValueError("not JSON: " + name)

    def no_repeats(pairs):
        keys = [key for key, _ in pairs]
        if len(keys) != len(set(keys)):
            raise ValueError("repeated key in %s" % keys)
        return dict(pairs)

    return json.loads(text, parse_constant=refuse, object_pairs_hook=no_repeats)


def inspect(inspector, args, env=None):
    run = subprocess.run([inspector] + args, capture_output=True, text=True, timeout=TIMEOUT,
                         env=env)
    if run.returncode != 0 or run.stderr:
        sys.exit("%s %s: status %d\n%s" % (inspector, " ".join(args), run.returncode, run.stderr))
    return run.stdout


def documents(inspector, library, scratch, env=None):
    """What the inspector reads from library: name -> JSON document, less the library's path."""
    docs = {}
    for profile in PROFILES:
        args = ["list", "--format", "json", "--library", library]
        if profile is not None:
            args += ["--profile", profile]
        docs["list " + (profile or "(unset)")] = strict_json(inspect(inspector, args, env))
    out = tempfile.mkdtemp(dir=scratch)
    inspect(inspector, ["export", "--format", "json", "--all", "--out", out, "--library",
                        library], env)
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            docs["export " + name] = strict_json(f.read())
    for doc in docs.values():
        doc.pop("library")
    return docs


def differences(a, b, where=""):
    """Every place where two JSON values differ, as 'path: a != b'."""
    if isinstance(a, dict) and isinstance(b, dict):
        found = []
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                found.append("%s.%s: only on one side" % (where, key))
            else:
                found += differences(a[key], b[key], "%s.%s" % (where, key))
        return found
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        found = []
        for i, (x, y) in enumerate(zip(a, b)):
            found += differences(x, y, "%s.%d" % (where, i))
        return found
    return [] if a == b and type(a) is type(b) else ["%s: %r != %r" % (where, a, b)]


def compare(a_docs, b_docs):
    found = ["%s: only on one side" % name for name in sorted(set(a_docs) ^ set(b_docs))]
    for name in sorted(set(a_docs) & set(b_docs)):
        found += [name + " " + d for d in differences(a_docs[name], b_docs[name])]
    return found


def elf_machine(path):
    with open(path, "rb") as f:
        header = f.read(20)
    if header[:4] != b"\x7fELF" or header[5] != 1:
        return None
    return struct.unpack_from("<H", header, 18)[0]


def check_complete(docs):
    """The documents hold what the whole library serves, not an empty or partial answer."""
    exports = [name for name in docs if name.startswith("export ")]
    if len(exports) != 75:
        sys.exit("the export wrote %d files, not 75" % len(exports))
    for profile in PROFILES:
        doc = docs["list " + (profile or "(unset)")]
        if len(doc["records"]) != 15 or doc["set"]["name"] != (profile or "velkdef"):
            sys.exit("list under profile %s: %d records, set %r" %
                     (profile, len(doc["records"]), doc["set"]))


def planted_sample(arm64_library, host_docs, scratch):
    """A copy of the arm64 library with one sample of velkdef's double click changed in its
    file, and the record's export name."""
    name = "export velkdef_effect_1_double_click.json"
    samples = host_docs[name]["samples"]
    with open(arm64_library, "rb") as f:
        image = bytearray(f.read())
    array = struct.pack("%db" % len(samples), *samples)
    # Every copy of the array in the file: the one served is among them.
    at = image.find(array)
    if at < 0:
        sys.exit("the double click's samples are not in " + arm64_library)
    middle = len(samples) // 2
    while at >= 0:
        image[at + middle] = (image[at + middle] + 1) % 256 if samples[middle] < 127 else 126
        at = image.find(array, at + len(array))
    path = os.path.join(scratch, LIBRARY)
    with open(path, "wb") as f:
        f.write(image)
    return path, name


def check_faults(inspector, arm64_build, env):
    """The arm64 fault fixtures meet the messages a host library's faults do: qemu's own note
    of the crash is no output of the library's, the time limit stops the emulator, and the
    record check reads the emulated process's memory map."""
    asked = " when asked for 0x8003 (spin) with the profile unset"
    cases = [
        ("crash_call", [], re.escape("crashed with SIGSEGV (Segmentation fault)" + asked)),
        ("hang_call", ["--timeout", "0.5"],
         re.escape("did not answer within 0.5 s" + asked +
                   " (--timeout SECONDS sets the limit)")),
        ("count_past_array", [],
         "returned a record whose 100000 samples at 0x[0-9a-f]+ run outside its own memory" +
         re.escape(asked)),
    ]
    for fault, options, message in cases:
        library = os.path.join(arm64_build, "tests/inspector/libinspector_fault_%s.so" % fault)
        run = subprocess.run([inspector, "list", "--library", library] + options,
                             capture_output=True, text=True, timeout=TIMEOUT, env=env)
        expected = "haptic_inspector: library " + re.escape(library) + " " + message + "\n"
        if run.returncode != 3 or run.stdout or not re.fullmatch(expected, run.stderr):
            sys.exit("%s: status %d, stdout %r, stderr %r" %
                     (fault, run.returncode, run.stdout, run.stderr))


def planted_faults_missed(docs):
    """The faults planted in copies of docs that the comparison with docs does not see."""
    def first_record(field):
        for name, doc in sorted(docs.items()):
            for record in doc.get("records", []):
                if record["served"] and record[field]:
                    return name, record["number"]
        sys.exit("no record has a " + field)

    def record_of(doc, number):
        return next(r for r in doc["records"] if r["number"] == number)

    shared, shared_number = first_record("same_array_as")
    equal, equal_number = first_record("same_samples_as")
    faults = {
        "a sample count": (equal, lambda d: record_of(d, equal_number).update(sample_count=1)),
        "a shared array": (shared, lambda d: record_of(d, shared_number)["same_array_as"].pop()),
        "equal samples": (equal, lambda d: record_of(d, equal_number)["same_samples_as"].pop()),
        "a served record": ("export gentle_primitive_7_light_tick.json",
                            lambda d: d.update(served=False)),
    }
    missed = []
    for fault, (name, plant) in faults.items():
        planted = copy.deepcopy(docs)
        plant(planted[name])
        if not compare(planted, docs):
            missed.append("%s in %s" % (fault, name))
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--inspector", required=True)
    parser.add_argument("--host-library", required=True)
    parser.add_argument("--arm64-build", required=True)
    parser.add_argument("--arm64-library",
                        help="the arm64 library to compare (default: the build's own), such "
                             "as its stripped file")
    args = parser.parse_args()
    arm64_library = args.arm64_library or os.path.join(args.arm64_build, LIBRARY)
    if elf_machine(arm64_library) != EM_AARCH64:
        sys.exit(arm64_library + " is not a 64-bit aarch64 library")

    scratch = tempfile.mkdtemp(prefix="arm64_library_test.")
    try:
        # Libraries outside the build tree's top are loaded by its loader, named.
        env = dict(os.environ, HAPTIC_AARCH64_LOADER=os.path.join(
            os.path.abspath(args.arm64_build), "tools/haptic_loader/haptic_loader"))
        host = documents(args.inspector, args.host_library, scratch)
        arm64 = documents(args.inspector, arm64_library, scratch, env)
        check_complete(host)
        found = compare(host, arm64)
        if found:
            print("the arm64 library serves other records than the host library:")
            print("\n".join(found[:40]))
            return 1

        check_faults(args.inspector, args.arm64_build, env)

        # The same comparison on planted faults.
        patched, changed = planted_sample(arm64_library, host, scratch)
        found = compare(host, documents(args.inspector, patched, scratch, env))
        if not any(f.startswith(changed + " .samples.") for f in found):
            print("a changed sample in the arm64 library went unnoticed:", found[:5])
            return 1
        missed = planted_faults_missed(host)
        if missed:
            print("planted in the host's documents and unnoticed:", ", ".join(missed))
            return 1
    finally:
        shutil.rmtree(scratch)
    print("the arm64 library serves the host library's %d documents' records" % len(host))
    return 0


if __name__ == "__main__":
    sys.exit(main())
