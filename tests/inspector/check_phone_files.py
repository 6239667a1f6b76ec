#!/usr/bin/env python3
"""Exports every set of the real library as vibration XML and AHAP, and a composition as
vibration XML, and has other programs read them: each .xml must pass xmllint --noout, each
.ahap must parse with python3's json, and each must name the library, its build-id, the set and
what it holds. Every file must also pass the inspector's validate, in one run, beside a copy of
one file with a fault planted, which validate must find: a validator that passes everything
would pass the exports too.

Usage: check_phone_files.py INSPECTOR LIBRARY"""
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

SETS = 5
RECORDS = 15


def run(*argv):
    done = subprocess.run(argv, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv)} exited {done.returncode}: {done.stderr}")
    return done.stdout


def build_id_of(library):
    """The library's own build-id, as readelf reads its note: 40 hex digits from GNU ld's sha1,
    32 from the clang builds' md5."""
    found = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", library))
    if not found:
        sys.exit(f"{library} has no build-id note")
    return found.group(1)


def provenance_faults(path, text, library, build_id):
    faults = []
    if f"library {library}," not in text:
        faults.append(f"{path.name}: does not name the library")
    if f"build-id {build_id}," not in text:
        faults.append(f"{path.name}: does not name the library's build-id {build_id}")
    set_name = path.name.split("_")[0]
    if f"set {set_name}," not in text:
        faults.append(f"{path.name}: does not name the set {set_name}")
    return faults


def validate_faults(inspector, out, files):
    if not files:
        return ["no files to validate"]
    planted = out / "planted.xml"
    planted.write_text(files[0].read_text().replace('durationMs="', 'durationMs="-', 1))
    done = subprocess.run([inspector, "validate", "--format", "json", str(planted)] +
                          [str(f) for f in files], capture_output=True, text=True, check=False)
    if done.returncode != 1:
        return [f"validate exited {done.returncode}, not 1 for the planted fault: {done.stderr}"]
    verdicts = json.loads(done.stdout)["files"]
    faults = []
    if len(verdicts) != len(files) + 1:
        faults.append(f"validate gave {len(verdicts)} verdicts for {len(files) + 1} files")
    for verdict in verdicts:
        name = Path(verdict["path"]).name
        if name == planted.name:
            if verdict["valid"]:
                faults.append("validate passed the planted fault (a negative durationMs)")
            continue
        if not verdict["valid"] or verdict["findings"]:
            faults.append(f"{name}: validate: {verdict['findings']}")
    return faults


def main():
    inspector, library = sys.argv[1], sys.argv[2]
    build_id = build_id_of(library)
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder)
        for fmt in ("android-xml", "ahap"):
            run(inspector, "--library", library, "export", "--format", fmt, "--all", "--out",
                str(out))
        run(inspector, "--library", library, "compose", "--format", "android-xml", "--out",
            str(out), "click:0.6", "50ms", "thud", "light_tick:0.25")
        xml = sorted(out.glob("*.xml"))
        ahap = sorted(out.glob("*.ahap"))
        if len(xml) != SETS * RECORDS + 1 or len(ahap) != SETS * RECORDS:
            faults.append(f"{len(xml)} .xml and {len(ahap)} .ahap files, expected "
                          f"{SETS * RECORDS + 1} and {SETS * RECORDS}")
        for path in xml:
            lint = subprocess.run(["xmllint", "--noout", str(path)], capture_output=True,
                                  text=True, check=False)
            if lint.returncode != 0:
                faults.append(f"{path.name}: xmllint: {lint.stderr.strip()}")
            faults += provenance_faults(path, path.read_text(), library, build_id)
        for path in ahap:
            try:
                pattern = json.loads(path.read_text())
            except json.JSONDecodeError as error:
                faults.append(f"{path.name}: not JSON: {error}")
                continue
            faults += provenance_faults(path, pattern["Metadata"]["Description"], library,
                                        build_id)
        faults += validate_faults(inspector, out, xml + ahap)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
