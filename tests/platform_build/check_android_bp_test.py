#!/usr/bin/env python3
"""Runs the platform build checks on altered copies of Android.bp: a source missing from it, a
source that CMake does not build, and a layout bpfmt would change. Each must fail its own check
with a message that names the fault, and no other check."""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_android_bp import relative_sources, run_checks  # noqa: E402

DROPPED = "src/lookup/profile_table.cpp"
ADDED = "src/lookup/unbuilt_step.cpp"

# name -> (change to the text of Android.bp, check title, fragments its message must hold)
FAULTS = {
    "source missing from Android.bp": (
        lambda text: without_line(text, '"%s",' % DROPPED),
        "library sources", ["in CMake but not in Android.bp: " + DROPPED]),
    "source CMake does not build": (
        lambda text: text.replace('srcs: [\n', 'srcs: [\n        "%s",\n' % ADDED, 1),
        "library sources", ["in Android.bp but not in CMake: " + ADDED]),
    "layout bpfmt would change": (
        lambda text: text.replace("\n    name:", "\n  name:", 1),
        "format of", ["bpfmt -d", "-  name:", "+    name:"]),
}


def without_line(text, content):
    lines = text.splitlines(keepends=True)
    kept = [line for line in lines if line.strip() != content]
    assert len(kept) == len(lines) - 1, "no line %r" % content
    return "".join(kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bpfmt", default="bpfmt")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--cmake-sources", nargs="+", required=True)
    args = parser.parse_args()
    sources = relative_sources(args.source_dir, args.cmake_sources)
    with open(os.path.join(args.source_dir, "Android.bp")) as f:
        original = f.read()

    ok = True
    for name, (change, title, fragments) in FAULTS.items():
        altered = change(original)
        assert altered != original, name
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Android.bp")
            with open(path, "w") as f:
                f.write(altered)
            results = run_checks(args.bpfmt, path, [], sources)
        failed = [(t, message) for t, passed, message in results if not passed]
        errors = []
        if len(failed) != 1 or not failed[0][0].startswith(title):
            errors.append("failed checks %s, want only %r" % ([t for t, _ in failed], title))
        else:
            errors += ["%r not in %r" % (fragment, failed[0][1]) for fragment in fragments
                       if fragment not in failed[0][1]]
        print("%-5s %s" % ("FAIL" if errors else "ok", name))
        for error in errors:
            print("      " + error)
        ok &= not errors
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
