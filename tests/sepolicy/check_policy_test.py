#!/usr/bin/env python3
"""Runs the policy checks on altered copies of sepolicy/, each holding one fault a device tree's
policy could have. Each must fail the checks named for it, with the compiler's or the checker's
message, and pass every other; the unaltered copy must pass them all.

Usage: check_policy_test.py --checkpolicy PATH --m4 PATH --source-dir DIR -- CHECKER...
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_policy import parse_args, run_checks  # noqa: E402

HAL = "sepolicy/vendor/hal_vibrator_default.te"
APP = "sepolicy/system_ext/private/system_app.te"
TYPE = "sepolicy/system_ext/public/property.te"
CONTEXTS = "sepolicy/system_ext/private/property_contexts"
LINE = "persist.sys.haptic_profile u:object_r:haptic_profile_prop:s0 exact string"

FILES = "policy files"
VENDOR_VIEW = "vendor side against the public policy"
WHOLE = "whole device"
LABELS = "property_contexts"


def edit(path, old, new):
    def change(root):
        with open(os.path.join(root, path)) as f:
            text = f.read()
        assert old in text, "no %r in %s" % (old, path)
        with open(os.path.join(root, path), "w") as f:
            f.write(text.replace(old, new))
    return change


def move(path, to):
    return lambda root: os.rename(os.path.join(root, path), os.path.join(root, to))


def compiles_fail(*fragments):
    """What a fault in a rule every side compiles makes of the checks."""
    return {VENDOR_VIEW: fragments, WHOLE: fragments, LABELS: ["not checked"]}


# (fault, change to the copy, {check title: fragments its message must hold}); every check not
# named must pass.
FAULTS = [
    ("a misspelt type in the vendor rule",
     edit(HAL, "haptic_profile_prop)", "haptic_profle_prop)"),
     compiles_fail("%s:6:ERROR 'unknown type haptic_profle_prop'" % HAL)),
    ("a rule for a domain that does not exist",
     edit(HAL, "(hal_vibrator_default,", "(hal_vibrator_service,"),
     compiles_fail("%s:6:ERROR 'unknown type hal_vibrator_service'" % HAL)),
    ("a misspelt domain in a system-side private rule",
     edit(APP, "(system_app,", "(systen_app,"),
     {WHOLE: ["%s:5:ERROR 'unknown type systen_app'" % APP], LABELS: ["not checked"]}),
    ("the type declared in a private directory, hidden from the vendor side",
     move(TYPE, "sepolicy/system_ext/private/property.te"),
     {VENDOR_VIEW: ["%s:6:ERROR 'unknown type haptic_profile_prop'" % HAL]}),
    ("a type the vendor side may not read",
     edit(TYPE, "system_restricted_prop(", "system_internal_prop("),
     compiles_fail("neverallow on line",
                   "violated by allow hal_vibrator_default haptic_profile_prop:file")),
    ("the HAL allowed to set the property",
     edit(HAL, "get_prop(", "set_prop("),
     compiles_fail("violated by allow hal_vibrator_default "
                   "haptic_profile_prop:property_service { set }")),
    ("a misspelt type in the context",
     edit(CONTEXTS, ":haptic_profile_prop:", ":haptic_profle_prop:"),
     {LABELS: ["libsepol.context_from_record: type haptic_profle_prop is not defined",
               "%s:6: context u:object_r:haptic_profle_prop:s0 is not valid in the policy "
               "(no type haptic_profle_prop)" % CONTEXTS]}),
    ("a context with no type",
     edit(CONTEXTS, ":haptic_profile_prop:", "::"),
     {LABELS: ["%s:6: context u:object_r::s0 is not valid in the policy (it names no type)"
               % CONTEXTS]}),
    ("a context whose type is no property type",
     edit(TYPE, "system_restricted_prop(haptic_profile_prop)", "type haptic_profile_prop;"),
     {LABELS: ["type haptic_profile_prop is not a property type (no property_type attribute)"]}),
    ("the label on the vendor side",
     move(CONTEXTS, "sepolicy/vendor/property_contexts"),
     {LABELS: ["outside the vendor namespace",
               "sepolicy/vendor/property_contexts:6: persist.sys.haptic_profile"]}),
    ("a rule file where the platform build reads none",
     move(APP, "sepolicy/system_ext/system_app.te"),
     {FILES: ["not a policy file in a directory the platform build reads",
              "sepolicy/system_ext/system_app.te"]}),
    ("the property's name misspelt in its label",
     edit(CONTEXTS, "persist.sys.haptic_profile ", "persist.sys.haptic_profil "),
     {LABELS: ["no line labels persist.sys.haptic_profile, the property the library reads, as an "
               "exact string"]}),
    ("the property labelled as a prefix",
     edit(CONTEXTS, " exact ", " prefix "),
     {LABELS: ["no line labels persist.sys.haptic_profile"]}),
    ("no property_contexts",
     lambda root: os.remove(os.path.join(root, CONTEXTS)),
     {LABELS: ["no property_contexts under sepolicy/"]}),
    ("a misspelt match",
     edit(CONTEXTS, " exact ", " exakt "),
     {LABELS: ['%s:6: match "exakt" is neither exact nor prefix' % CONTEXTS]}),
    ("a misspelt value type",
     edit(CONTEXTS, " string", " strng"),
     {LABELS: ['value type "strng" is not one of string, bool']}),
    ("values after a type that is no enum",
     edit(CONTEXTS, " string", " string velkdef"),
     {LABELS: ["%s:6: only an enum lists values after its type" % CONTEXTS]}),
    ("a name labelled twice",
     edit(CONTEXTS, LINE, LINE + "\n" + LINE.replace("exact", "prefix")),
     {LABELS: ["%s:7: persist.sys.haptic_profile is given twice (first on line 6)"
               % CONTEXTS]}),
    ("a name with no context",
     edit(CONTEXTS, LINE, LINE + "\npersist.sys.haptic_profile_gain"),
     {LABELS: ['%s:7: "persist.sys.haptic_profile_gain" has no context' % CONTEXTS]}),
]


def failures(args, root, work):
    args.source_dir = root
    return {title: message for title, passed, message in run_checks(args, work) if not passed}


def main():
    args = parse_args(sys.argv[1:])
    source = os.path.abspath(args.source_dir)
    ok = True
    with tempfile.TemporaryDirectory(prefix="sepolicy_faults.") as tmp:
        for fault, change, expected in [("no fault", lambda root: None, {})] + FAULTS:
            root = os.path.join(tmp, str(len(os.listdir(tmp))))
            shutil.copytree(os.path.join(source, "sepolicy"), os.path.join(root, "sepolicy"))
            change(root)
            work = os.path.join(root, "work")
            os.mkdir(work)
            failed = failures(args, root, work)
            problems = ["%s passed" % t for t in expected if t not in failed]
            problems += ["%s failed:\n%s" % (t, m) for t, m in failed.items() if t not in expected]
            problems += ["%s: message lacks %r:\n%s" % (t, f, failed[t])
                         for t, fragments in expected.items() if t in failed
                         for f in fragments if f not in failed[t]]
            print("%s  %s" % ("FAIL" if problems else "ok  ", fault))
            for problem in problems:
                print("      " + problem.replace("\n", "\n      "))
            ok = ok and not problems
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
