#!/usr/bin/env python3
"""Compiles the project's SELinux policy (sepolicy/) as a device build does, against the stand-in
of the platform's policy in base/, and checks its property_contexts against the result.

- Every file under sepolicy/ is in a directory the platform build reads: PARTITION/public or
  PARTITION/private of a system-side partition (system_ext, product), or a vendor-side
  partition's own directory (vendor, odm).
- The vendor side's rules compile against the platform and the system side's public policy
  alone, since that is all a vendor policy is built against on a device: a vendor rule that
  names a system-side type from a private directory fails here.
- The whole device's policy (the system side's private rules too) compiles, neverallow rules
  included, with m4 and checkpolicy, which print the file and line of each fault.
- Each property_contexts file is valid against the whole policy (the checker program, with
  libsepol), and a vendor-side file labels only names in the vendor namespace.

Usage: check_policy.py --checkpolicy PATH --m4 PATH --source-dir DIR -- CHECKER...
Prints one line per check and exits 1 when any fails.
"""

import argparse
import os
import subprocess
import sys
import tempfile

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "base")
# In the order a policy.conf needs them: classes, SIDs and MLS, the macros, the platform's
# types, then the rules of sepolicy/, then the roles, users and SID contexts.
BASE_HEAD = ["security_classes", "te_macros", "platform.te"]
BASE_TAIL = ["roles_users"]
# The policy version the platform compiles its policy for.
POLICY_VERSION = "30"

SYSTEM_PARTITIONS = ("system_ext", "product")
VENDOR_PARTITIONS = ("vendor", "odm")
# The names a vendor-side property_contexts may label on Android 11 and newer.
VENDOR_NAMESPACE = ("vendor.", "persist.vendor.", "ro.vendor.", "ro.boot.", "ro.hardware.",
                    "ctl.vendor.", "ctl.odm.")


class check_failed(Exception):
    pass


def policy_files(source_dir):
    """Returns {"public": [...], "private": [...], "vendor": [...], "contexts": [...]} of paths
    relative to source_dir, contexts as (path, side); a file the platform would not read fails."""
    found = {"public": [], "private": [], "vendor": [], "contexts": []}
    misplaced = []
    top = os.path.join(source_dir, "sepolicy")
    for folder, dirs, names in os.walk(top):
        dirs.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), source_dir)
            parts = path.split(os.sep)[1:]
            if len(parts) == 3 and parts[0] in SYSTEM_PARTITIONS and \
                    parts[1] in ("public", "private"):
                side = parts[1]
            elif len(parts) == 2 and parts[0] in VENDOR_PARTITIONS:
                side = "vendor"
            else:
                misplaced.append(path)
                continue
            if name == "property_contexts":
                found["contexts"].append((path, side))
            elif name.endswith(".te"):
                found[side].append(path)
            else:
                misplaced.append(path)
    if misplaced:
        raise check_failed("not a policy file in a directory the platform build reads "
                           "(PARTITION/public/*.te, PARTITION/private/*.te or property_contexts "
                           "for %s; PARTITION/*.te or property_contexts for %s): %s"
                           % (", ".join(SYSTEM_PARTITIONS), ", ".join(VENDOR_PARTITIONS),
                              ", ".join(misplaced)))
    return found


def compile_policy(args, files, work, name):
    """m4 then checkpolicy over the base and the given files; returns the binary policy's path."""
    base = os.path.relpath(BASE, args.source_dir)
    if base.startswith(".."):
        base = BASE
    sources = ([os.path.join(base, f) for f in BASE_HEAD] + files +
               [os.path.join(base, f) for f in BASE_TAIL])
    conf = os.path.join(work, name + ".conf")
    binary = os.path.join(work, name + ".bin")
    # -s writes #line markers, which checkpolicy turns into the file and line of a fault.
    with open(conf, "w") as out:
        m4 = subprocess.run([args.m4, "--fatal-warnings", "-s"] + sources, cwd=args.source_dir,
                            stdout=out, stderr=subprocess.PIPE, text=True)
    if m4.returncode != 0:
        raise check_failed("m4 refused the policy:\n" + m4.stderr)
    run = subprocess.run([args.checkpolicy, "-M", "-c", POLICY_VERSION, "-o", binary, conf],
                         cwd=args.source_dir, capture_output=True, text=True)
    if run.returncode != 0:
        raise check_failed("checkpolicy refused it:\n" + run.stdout + run.stderr)
    return binary


def check_contexts(args, binary, contexts):
    if binary is None:
        raise check_failed("not checked: the whole policy did not compile")
    if not contexts:
        raise check_failed("no property_contexts under sepolicy/ labels the profile property")
    outside = []
    for path, side in contexts:
        if side != "vendor":
            continue
        with open(os.path.join(args.source_dir, path)) as f:
            for number, line in enumerate(f, 1):
                words = line.split()
                if words and not words[0].startswith("#") and \
                        not words[0].startswith(VENDOR_NAMESPACE):
                    outside.append("%s:%d: %s" % (path, number, words[0]))
    run = subprocess.run(args.checker + [binary] + [path for path, _ in contexts],
                         cwd=args.source_dir, capture_output=True, text=True)
    problems = []
    if outside:
        problems.append("a vendor-side file labels a name outside the vendor namespace (%s): %s"
                        % (", ".join(n + "*" for n in VENDOR_NAMESPACE), "; ".join(outside)))
    if run.returncode != 0:
        problems.append("the checker refused them:\n" + run.stdout + run.stderr)
    if problems:
        raise check_failed("\n".join(problems))
    return "valid in the compiled policy: " + ", ".join(path for path, _ in contexts)


def run_checks(args, work):
    """Returns (title, passed, message) for each check; work is a folder for the compiled files."""
    try:
        files = policy_files(args.source_dir)
    except check_failed as e:
        return [("policy files", False, str(e))]
    results = [("policy files", True, "%d rule files, %d property_contexts" % (
        len(files["public"] + files["private"] + files["vendor"]), len(files["contexts"])))]
    whole = None
    steps = [("vendor side against the public policy", "vendor_view",
              files["public"] + files["vendor"]),
             ("whole device", "whole", files["public"] + files["private"] + files["vendor"])]
    for title, name, sources in steps:
        try:
            binary = compile_policy(args, sources, work, name)
            results.append((title, True, "compiled, neverallow rules hold"))
            if name == "whole":
                whole = binary
        except check_failed as e:
            results.append((title, False, str(e)))
    try:
        results.append(("property_contexts", True, check_contexts(args, whole, files["contexts"])))
    except check_failed as e:
        results.append(("property_contexts", False, str(e)))
    return results


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--checkpolicy", default="checkpolicy")
    parser.add_argument("--m4", default="m4")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("checker", nargs="+",
                        help="the property_contexts checker, with any launcher before it")
    return parser.parse_args(argv)


def main():
    args = parse_args(sys.argv[1:])
    args.source_dir = os.path.abspath(args.source_dir)
    ok = True
    with tempfile.TemporaryDirectory(prefix="sepolicy.") as work:
        results = run_checks(args, work)
    for title, passed, message in results:
        print("%s  %s: %s" % ("ok  " if passed else "FAIL", title, message))
        ok = ok and passed
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
