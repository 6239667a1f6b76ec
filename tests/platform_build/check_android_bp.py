#!/usr/bin/env python3
"""Checks the platform build's files: each Blueprint file is as bpfmt writes it, and the
library's srcs in Android.bp are the sources CMake builds the library from, no more, no fewer.

Prints one line per check and exits non-zero when any fails.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blueprint  # noqa: E402

LIBRARY_MODULE = "libzelvibratoreffect.nardel.ferrow"


class check_failed(Exception):
    pass


def check_format(bpfmt, path):
    # bpfmt -d prints the difference from its own layout and exits 0 either way.
    run = subprocess.run([bpfmt, "-d", path], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout or run.stderr:
        raise check_failed("not as bpfmt writes it (bpfmt -d %s):\n%s%s"
                           % (path, run.stdout, run.stderr))
    return "as bpfmt writes it"


def check_library_sources(android_bp, cmake_sources):
    try:
        listed = blueprint.module_srcs(blueprint.read_modules(android_bp), LIBRARY_MODULE)
    except blueprint.BlueprintError as e:
        raise check_failed(str(e))
    problems = []
    duplicates = sorted({s for s in listed if listed.count(s) > 1})
    if duplicates:
        problems.append("listed twice in Android.bp: " + ", ".join(duplicates))
    only_cmake = sorted(set(cmake_sources) - set(listed))
    if only_cmake:
        problems.append("in CMake but not in Android.bp: " + ", ".join(only_cmake))
    only_bp = sorted(set(listed) - set(cmake_sources))
    if only_bp:
        problems.append("in Android.bp but not in CMake: " + ", ".join(only_bp))
    if problems:
        raise check_failed("srcs of %s: %s" % (LIBRARY_MODULE, "; ".join(problems)))
    return "%d sources, the same as CMake's" % len(listed)


def run_checks(bpfmt, android_bp, other_bp_files, cmake_sources):
    """Returns (title, passed, message) for each check."""
    checks = [("format of %s" % path, lambda p=path: check_format(bpfmt, p))
              for path in [android_bp] + other_bp_files]
    checks.append(("library sources", lambda: check_library_sources(android_bp, cmake_sources)))
    results = []
    for title, check in checks:
        try:
            results.append((title, True, check()))
        except check_failed as e:
            results.append((title, False, str(e)))
    return results


def relative_sources(source_dir, sources):
    """CMake's compiled sources as paths from the source folder, as Android.bp writes them
    (headers are no srcs there)."""
    return [os.path.relpath(os.path.join(source_dir, s), source_dir) for s in sources
            if os.path.splitext(s)[1] in (".c", ".cc", ".cpp", ".S")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bpfmt", default="bpfmt")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--also-format", nargs="*", default=[],
                        help="more Blueprint files to check with bpfmt")
    parser.add_argument("--cmake-sources", nargs="+", required=True,
                        help="the library's sources in CMake, from the source folder")
    args = parser.parse_args()

    android_bp = os.path.join(args.source_dir, "Android.bp")
    results = run_checks(args.bpfmt, android_bp, args.also_format,
                         relative_sources(args.source_dir, args.cmake_sources))
    for title, passed, message in results:
        print("%-5s %s: %s" % ("ok" if passed else "FAIL", title, message))
    return 1 if any(not passed for _, passed, _ in results) else 0


if __name__ == "__main__":
    sys.exit(main())
