#!/usr/bin/env python3
"""Installs the shipped component into a fresh folder, as an integrator does, and checks what
it writes: exactly vendor/lib64/<library> (the build's stripped file), symbols/vendor/lib64/
<library> (the linked file) and SHA256SUMS, which lists those two with their SHA-256 in the form
sha256sum -c reads."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys

LIBRARY = "libzelvibratoreffect.nardel.ferrow.so"
STRIPPED = "vendor/lib64/" + LIBRARY
LINKED = "symbols/vendor/lib64/" + LIBRARY


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def problems(prefix, stripped, linked):
    found = []
    files = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                   for folder, _, names in os.walk(prefix) for name in names)
    if files != sorted([STRIPPED, LINKED, "SHA256SUMS"]):
        return ["the folder holds %s" % ", ".join(files)]
    for name, built in ((STRIPPED, stripped), (LINKED, linked)):
        if sha256(os.path.join(prefix, name)) != sha256(built):
            found.append("%s is not %s" % (name, built))
    with open(os.path.join(prefix, "SHA256SUMS")) as f:
        listed = f.read()
    want = "".join("%s  %s\n" % (sha256(os.path.join(prefix, name)), name)
                   for name in (STRIPPED, LINKED))
    if listed != want:
        found.append("SHA256SUMS holds %r, not %r" % (listed, want))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--prefix", required=True, help="emptied, then installed into")
    parser.add_argument("--stripped", required=True, help="the build's stripped library")
    parser.add_argument("--linked", required=True, help="the build's linked library")
    args = parser.parse_args()

    shutil.rmtree(args.prefix, ignore_errors=True)
    subprocess.run([args.cmake, "--install", args.build_dir, "--component", "shipped",
                    "--prefix", args.prefix], check=True, stdout=subprocess.DEVNULL)
    found = problems(args.prefix, args.stripped, args.linked)
    for problem in found:
        print("FAIL  " + problem)
    if not found:
        print("ok    %s: %s, %s and SHA256SUMS" % (args.prefix, STRIPPED, LINKED))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
