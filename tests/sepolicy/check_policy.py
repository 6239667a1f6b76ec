#!/usr/bin/env python3
"""Compiles the project's SELinux policy (sepolicy/) as the platform build does, against the
stand-in of the platform's policy in base/, and checks its contexts files against the result.

- Every file under sepolicy/ is in a directory the platform build reads: PARTITION/public or
  PARTITION/private of a system-side partition (system_ext, product), or a vendor-side
  partition's own directory (vendor, odm). A system-side partition's property_contexts and
  file_contexts are read from PARTITION/private alone; one anywhere else would be ignored.
- The system side (the platform's public and private policy, then the system side's public and
  private files) compiles with no vendor file, so a system-side rule naming a vendor type fails.
- The vendor side (sepolicy/'s vendor files and the device's, device_vendor/ here) compiles
  against the platform's and the system side's public policy and the platform's vendor policy,
  which alone declares the vibrator HAL's domain: a vendor rule that names a system-side type
  from a private directory fails.
- The whole device's policy compiles, neverallow rules included, with m4 and checkpolicy,
  which print the file and line of each fault.
- Each contexts file is valid against its side's policy (the checker program, with libsepol); a
  vendor-side property_contexts labels only names in the vendor namespace, with vendor types;
  and in the whole policy the profile property's type is read by the HAL and set by the settings
  app alone.

Usage: check_policy.py --checkpolicy PATH --m4 PATH --source-dir DIR -- CHECKER...
Prints one line per check and exits 1 when any fails.
"""

import argparse
import os
import subprocess
import sys
import tempfile

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "base")
# The device tree's own vendor policy for its HAL binary, as docs/integration.md shows it.
DEVICE_VENDOR = os.path.join("tests", "sepolicy", "device_vendor")
# The policy version the platform compiles its policy for.
POLICY_VERSION = "30"

SYSTEM_PARTITIONS = ("system_ext", "product")
VENDOR_PARTITIONS = ("vendor", "odm")
CONTEXTS = ("property_contexts", "file_contexts")
# The names a vendor-side property_contexts may label, and the prefixes of the types it may give
# them, as the platform build's contexts check lists them.
VENDOR_NAMESPACE = ("ctl.odm.", "ctl.vendor.", "ctl.start$odm.", "ctl.start$vendor.",
                    "ctl.stop$odm.", "ctl.stop$vendor.", "init.svc.odm.", "init.svc.vendor.",
                    "ro.boot.", "ro.hardware.", "ro.odm.", "ro.vendor.", "odm.", "persist.odm.",
                    "persist.vendor.", "vendor.")
VENDOR_TYPE_PREFIXES = ("vendor_", "odm_")


class check_failed(Exception):
    pass


def classify(path):
    """The side ("public", "private" or "vendor") a file under sepolicy/ belongs to, or None
    when the platform build would not read it; raises for a contexts file it would ignore."""
    parts = path.split(os.sep)[1:]
    name = parts[-1]
    if parts[0] in SYSTEM_PARTITIONS and len(parts) == 3 and parts[1] in ("public", "private"):
        if name in CONTEXTS and parts[1] != "private":
            raise check_failed("%s: the platform reads %s's %s from %s/private/ alone and would "
                               "ignore this one, leaving what it labels with the platform's "
                               "labels" % (path, parts[0], name, parts[0]))
        side = parts[1]
    elif parts[0] in SYSTEM_PARTITIONS and name in CONTEXTS:
        raise check_failed("%s: the platform reads %s's %s from %s/private/ alone and would "
                           "ignore this one" % (path, parts[0], name, parts[0]))
    elif len(parts) == 2 and parts[0] in VENDOR_PARTITIONS:
        side = "vendor"
    else:
        return None
    return side if name in CONTEXTS or name.endswith(".te") else None


def policy_files(source_dir):
    """Returns {"public": [...], "private": [...], "vendor": [...], "property_contexts": [...],
    "file_contexts": [...]} of paths relative to source_dir, contexts as (path, side) with side
    "system" or "vendor"; a file the platform would not read fails."""
    found = {"public": [], "private": [], "vendor": [], "property_contexts": [],
             "file_contexts": []}
    misplaced = []
    walked = []
    for folder, dirs, names in os.walk(os.path.join(source_dir, "sepolicy")):
        dirs.sort()
        walked += [os.path.relpath(os.path.join(folder, n), source_dir) for n in sorted(names)]
    for path in walked:
        side = classify(path)
        if side is None:
            misplaced.append(path)
        elif os.path.basename(path) in CONTEXTS:
            found[os.path.basename(path)].append((path, "vendor" if side == "vendor" else "system"))
        else:
            found[side].append(path)
    if misplaced:
        raise check_failed("not a policy file in a directory the platform build reads "
                           "(PARTITION/public/*.te, PARTITION/private/*.te or contexts files in "
                           "PARTITION/private for %s; PARTITION/*.te or contexts files for %s): "
                           "%s" % (", ".join(SYSTEM_PARTITIONS), ", ".join(VENDOR_PARTITIONS),
                                   ", ".join(misplaced)))
    device = os.path.join(source_dir, DEVICE_VENDOR)
    for name in sorted(os.listdir(device)) if os.path.isdir(device) else []:
        path = os.path.join(DEVICE_VENDOR, name)
        if name in CONTEXTS:
            found[name].append((path, "vendor"))
        elif name.endswith(".te"):
            found["vendor"].append(path)
    return found


def base_file(args, name):
    base = os.path.relpath(BASE, args.source_dir)
    return os.path.join(BASE if base.startswith("..") else base, name)


def compile_policy(args, files, work, name):
    """m4 then checkpolicy over the given files between the base's head and tail; returns the
    binary policy's path."""
    sources = ([base_file(args, f) for f in ("security_classes", "te_macros")] + files +
               [base_file(args, "roles_users")])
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


def run_checker(args, mode, binary, paths):
    """The checker's faults, or an empty string."""
    run = subprocess.run(args.checker + [mode, binary] + paths, cwd=args.source_dir,
                         capture_output=True, text=True)
    return "" if run.returncode == 0 else "the checker refused them:\n" + run.stdout + run.stderr


def vendor_property_faults(args, paths):
    """Names outside the vendor namespace, and types that are not the vendor's, in vendor-side
    property_contexts files."""
    outside = []
    not_vendor = []
    for path in paths:
        with open(os.path.join(args.source_dir, path)) as f:
            for number, line in enumerate(f, 1):
                words = line.split()
                if not words or words[0].startswith("#"):
                    continue
                if not words[0].startswith(VENDOR_NAMESPACE):
                    outside.append("%s:%d: %s" % (path, number, words[0]))
                fields = words[1].split(":") if len(words) > 1 else []
                if len(fields) > 2 and not fields[2].startswith(VENDOR_TYPE_PREFIXES):
                    not_vendor.append("%s:%d: %s" % (path, number, fields[2]))
    problems = []
    if outside:
        problems.append("a vendor-side file labels a name outside the vendor namespace (%s): %s"
                        % (", ".join(n + "*" for n in VENDOR_NAMESPACE), "; ".join(outside)))
    if not_vendor:
        problems.append("a vendor-side file gives a type whose name starts with neither %s: %s"
                        % (" nor ".join(VENDOR_TYPE_PREFIXES), "; ".join(not_vendor)))
    return problems


def check_contexts(args, binaries, contexts, mode):
    """Checks each side's contexts files against its side's policy."""
    problems = []
    for side in ("system", "vendor"):
        paths = [path for path, s in contexts if s == side]
        if not paths:
            continue
        if binaries[side] is None:
            problems.append("%s not checked: the %s side's policy did not compile"
                            % (", ".join(paths), side))
            continue
        if side == "vendor" and mode == "property":
            problems += vendor_property_faults(args, paths)
        problems += [p for p in [run_checker(args, mode, binaries[side], paths)] if p]
    if problems:
        raise check_failed("\n".join(problems))
    return "valid in their side's policy: " + ", ".join(path for path, _ in contexts)


def check_profile(args, binaries, contexts):
    system = [path for path, side in contexts if side == "system"]
    if not system:
        raise check_failed("no system-side property_contexts labels the profile property")
    if binaries["whole"] is None:
        raise check_failed("not checked: the whole policy did not compile")
    problems = run_checker(args, "profile", binaries["whole"], system)
    if problems:
        raise check_failed(problems)
    return "the HAL reads its type and the settings app alone sets it"


def run_checks(args, work):
    """Returns (title, passed, message) for each check; work is a folder for the compiled files."""
    try:
        files = policy_files(args.source_dir)
    except check_failed as e:
        return [("policy files", False, str(e))]
    results = [("policy files", True, "%d rule files, %d contexts files" % (
        len(files["public"] + files["private"] + files["vendor"]),
        len(files["property_contexts"] + files["file_contexts"])))]
    platform_public = [base_file(args, "public.te")]
    platform_private = [base_file(args, "private.te")]
    platform_vendor = [base_file(args, "vendor.te")]
    steps = [("system side", "system",
              platform_public + platform_private + files["public"] + files["private"]),
             ("vendor side", "vendor",
              platform_public + files["public"] + platform_vendor + files["vendor"]),
             ("whole device", "whole",
              platform_public + platform_private + files["public"] + files["private"] +
              platform_vendor + files["vendor"])]
    binaries = {}
    for title, name, sources in steps:
        try:
            binaries[name] = compile_policy(args, sources, work, name)
            results.append((title, True, "compiled, neverallow rules hold"))
        except check_failed as e:
            binaries[name] = None
            results.append((title, False, str(e)))
    checks = [("property_contexts",
               lambda: check_contexts(args, binaries, files["property_contexts"], "property")),
              ("file_contexts",
               lambda: check_contexts(args, binaries, files["file_contexts"], "file")),
              ("profile property",
               lambda: check_profile(args, binaries, files["property_contexts"]))]
    for title, check in checks:
        try:
            results.append((title, True, check()))
        except check_failed as e:
            results.append((title, False, str(e)))
    return results


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--checkpolicy", default="checkpolicy")
    parser.add_argument("--m4", default="m4")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("checker", nargs="+",
                        help="the contexts checker, with any launcher before it")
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
