#!/usr/bin/env python3
"""Runs the policy checks on altered copies of sepolicy/ (and of the device's vendor policy in
device_vendor/), each holding one fault a device tree's policy could have. Each must fail the
checks named for it, with the compiler's or the checker's message, and pass every other; the
unaltered copy, and the rows that name no check, must pass them all. A row whose change does not
apply to the copy is an error of the table, not a pass.

Usage: check_policy_test.py --checkpolicy PATH --m4 PATH --source-dir DIR -- CHECKER...
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_policy import DEVICE_VENDOR, parse_args, run_checks  # noqa: E402

HAL = "sepolicy/vendor/hal_vibrator_default.te"
APP = "sepolicy/system_ext/private/system_app.te"
TYPE = "sepolicy/system_ext/public/property.te"
CONTEXTS = "sepolicy/system_ext/private/property_contexts"
BINARY = os.path.join(DEVICE_VENDOR, "file_contexts")
LINE = "persist.sys.haptic_profile u:object_r:haptic_profile_prop:s0 exact string"
HAL_RULE = "get_prop(hal_vibrator_default, haptic_profile_prop)"
APP_RULE = "set_prop(system_app, haptic_profile_prop)"
ONLY_SETTERS = "neverallow { domain -init -system_app } haptic_profile_prop:property_service set;"

FILES = "policy files"
SYSTEM = "system side"
VENDOR = "vendor side"
WHOLE = "whole device"
LABELS = "property_contexts"
BINARIES = "file_contexts"
PROFILE = "profile property"


class fixture_error(Exception):
    pass


def edit(path, old, new):
    def change(root):
        with open(os.path.join(root, path)) as f:
            text = f.read()
        if text.count(old) != 1:
            raise fixture_error("%r is in %s %d times, not once" % (old, path, text.count(old)))
        with open(os.path.join(root, path), "w") as f:
            f.write(text.replace(old, new))
    return change


def move(path, to):
    def change(root):
        if not os.path.exists(os.path.join(root, path)) or os.path.exists(os.path.join(root, to)):
            raise fixture_error("cannot move %s to %s" % (path, to))
        os.rename(os.path.join(root, path), os.path.join(root, to))
    return change


def remove(path):
    return move(path, "removed")


def add(path, text):
    def change(root):
        if os.path.exists(os.path.join(root, path)):
            raise fixture_error("%s is there already" % path)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return change


def both(*changes):
    def change(root):
        for c in changes:
            c(root)
    return change


def vendor_fails(*fragments):
    """A fault in a vendor rule: its side and the whole device refuse it."""
    return {VENDOR: fragments, WHOLE: fragments, BINARIES: ["not checked"],
            PROFILE: ["not checked"]}


def system_fails(*fragments):
    """A fault in a system-side rule that only the system side's own compile can see."""
    return {SYSTEM: fragments, LABELS: ["not checked"]}


def every_side_fails(*fragments):
    return dict(vendor_fails(*fragments), **system_fails(*fragments))


# (fault, change to the copy, {check title: fragments its message must hold}); every check not
# named must pass.
FAULTS = [
    # The compilers: unknown names and the platform's neverallow rules.
    ("a misspelt type in the vendor rule",
     edit(HAL, "haptic_profile_prop)", "haptic_profle_prop)"),
     vendor_fails("%s:6:ERROR 'unknown type haptic_profle_prop'" % HAL)),
    ("a rule for a domain that does not exist",
     edit(HAL, "(hal_vibrator_default,", "(hal_vibrator_service,"),
     vendor_fails("%s:6:ERROR 'unknown type hal_vibrator_service'" % HAL)),
    ("a misspelt domain in a system-side private rule",
     edit(APP, "(system_app,", "(systen_app,"),
     dict(system_fails("%s:5:ERROR 'unknown type systen_app'" % APP),
          **{WHOLE: ["%s:5:ERROR 'unknown type systen_app'" % APP], PROFILE: ["not checked"]})),
    ("the type declared in a private directory, hidden from the vendor side",
     move(TYPE, "sepolicy/system_ext/private/property.te"),
     {VENDOR: ["%s:6:ERROR 'unknown type haptic_profile_prop'" % HAL],
      BINARIES: ["not checked"]}),
    ("the type declared in the vendor policy, unknown to the system side",
     move(TYPE, "sepolicy/vendor/property.te"),
     system_fails("%s:5:ERROR 'unknown type haptic_profile_prop'" % APP)),
    ("the HAL's rule on the system side's private policy, where its domain is unknown",
     move(HAL, "sepolicy/system_ext/private/hal_vibrator_default.te"),
     system_fails("system_ext/private/hal_vibrator_default.te:6:ERROR "
                  "'unknown type hal_vibrator_default'")),
    ("the HAL's rule on the system side's public policy",
     move(HAL, "sepolicy/system_ext/public/hal_vibrator_default.te"),
     system_fails("system_ext/public/hal_vibrator_default.te:6:ERROR "
                  "'unknown type hal_vibrator_default'")),
    ("a type the vendor side may not read",
     edit(TYPE, "system_restricted_prop(", "system_internal_prop("),
     vendor_fails("neverallow on line",
                  "violated by allow hal_vibrator_default haptic_profile_prop:file")),
    ("a property type with no owner",
     edit(TYPE, "system_restricted_prop(haptic_profile_prop)",
          "type haptic_profile_prop, property_type;"),
     every_side_fails("neverallow on line 50 of", "tests/sepolicy/base/public.te",
                      "haptic_profile_prop:file { open read map }")),
    ("the HAL allowed to set the property",
     edit(HAL, "get_prop(", "set_prop("),
     vendor_fails("violated by allow hal_vibrator_default "
                  "haptic_profile_prop:property_service { set }")),
    ("vendor_init allowed to set the property",
     edit(HAL, HAL_RULE, HAL_RULE + "\nset_prop(vendor_init, haptic_profile_prop)"),
     vendor_fails("violated by allow vendor_init haptic_profile_prop:property_service { set }")),
    ("another system domain allowed to set the property",
     edit(APP, APP_RULE, APP_RULE + "\nset_prop(platform_app, haptic_profile_prop)"),
     dict(system_fails("neverallow on line 12 of %s" % TYPE,
                       "violated by allow platform_app haptic_profile_prop:property_service"),
          **{WHOLE: ["violated by allow platform_app"], PROFILE: ["not checked"]})),
    ("the HAL given ioctl and lock on the property's file",
     edit(HAL, HAL_RULE, "allow hal_vibrator_default haptic_profile_prop:file "
                         "{ getattr open read map ioctl lock };"),
     vendor_fails("violated by allow hal_vibrator_default haptic_profile_prop:file { ioctl lock }")),
    ("the HAL's rule through the HAL's server attribute (passes)",
     edit(HAL, "get_prop(hal_vibrator_default,", "get_prop(hal_vibrator_server,"), {}),

    # What the whole policy grants on the profile property's type.
    ("the settings app's rule removed",
     edit(APP, APP_RULE, ""),
     {PROFILE: ["system_app may not set haptic_profile_prop (property_service set)"]}),
    ("the settings app's file deleted",
     remove(APP),
     {PROFILE: ["system_app may not set haptic_profile_prop"]}),
    ("the settings app allowed only to read",
     edit(APP, "set_prop(", "get_prop("),
     {PROFILE: ["system_app may not set haptic_profile_prop"]}),
    ("the HAL's read rule given to another domain",
     edit(HAL, "get_prop(hal_vibrator_default,", "get_prop(hal_vibrator_client,"),
     {PROFILE: ["hal_vibrator_default may not read haptic_profile_prop (file open, read, map)"]}),
    ("a public type, which vendor processes may set",
     edit(TYPE, "system_restricted_prop(", "system_public_prop("),
     {PROFILE: ["type haptic_profile_prop is not declared with system_restricted_prop"]}),
    ("a type only vendor_init may set",
     edit(TYPE, "system_restricted_prop(", "system_vendor_config_prop("),
     dict(system_fails("neverallow on line 8 of %s" % TYPE,
                       "violated by allow system_app haptic_profile_prop:property_service"),
          **{WHOLE: ["violated by allow system_app"], PROFILE: ["not checked"]})),
    ("another domain allowed to set it, and the rule against that gone",
     both(edit(TYPE, ONLY_SETTERS, ""),
          edit(APP, APP_RULE, APP_RULE + "\nset_prop(platform_app, haptic_profile_prop)")),
     {PROFILE: ["platform_app may set haptic_profile_prop: only init and system_app may"]}),

    # The files the platform build reads, and their places.
    ("a rule file where the platform build reads none",
     move(APP, "sepolicy/system_ext/system_app.te"),
     {FILES: ["not a policy file in a directory the platform build reads",
              "sepolicy/system_ext/system_app.te"]}),
    ("the label in the system side's public directory, which the platform ignores",
     move(CONTEXTS, "sepolicy/system_ext/public/property_contexts"),
     {FILES: ["sepolicy/system_ext/public/property_contexts: the platform reads system_ext's "
              "property_contexts from system_ext/private/ alone"]}),
    ("no property_contexts",
     remove(CONTEXTS),
     {PROFILE: ["no system-side property_contexts labels the profile property"]}),

    # property_contexts lines.
    ("a misspelt type in the context",
     edit(CONTEXTS, ":haptic_profile_prop:", ":haptic_profle_prop:"),
     {LABELS: ["libsepol.context_from_record: type haptic_profle_prop is not defined",
               "%s:6: context u:object_r:haptic_profle_prop:s0 is not valid in the policy "
               "(no type haptic_profle_prop)" % CONTEXTS],
      PROFILE: ["no type haptic_profle_prop in the whole policy"]}),
    ("a context with no type",
     edit(CONTEXTS, ":haptic_profile_prop:", "::"),
     {LABELS: ["%s:6: context u:object_r::s0 is not valid in the policy (it names no type)"
               % CONTEXTS],
      PROFILE: ["the label of persist.sys.haptic_profile names no type"]}),
    ("a context whose type is no property type",
     edit(TYPE, "system_restricted_prop(haptic_profile_prop)", "type haptic_profile_prop;"),
     {LABELS: ["type haptic_profile_prop is not a property type (no property_type attribute)"],
      PROFILE: ["not declared with system_restricted_prop"]}),
    ("the label on the vendor side",
     move(CONTEXTS, "sepolicy/vendor/property_contexts"),
     {LABELS: ["outside the vendor namespace",
               "sepolicy/vendor/property_contexts:6: persist.sys.haptic_profile",
               "a vendor-side file gives a type whose name starts with neither vendor_ nor odm_: "
               "sepolicy/vendor/property_contexts:6: haptic_profile_prop"],
      PROFILE: ["no system-side property_contexts labels the profile property"]}),
    ("a vendor name given a type that is not the vendor's",
     both(add("sepolicy/vendor/gain.te", "vendor_internal_prop(haptic_gain_prop)\n"),
          add("sepolicy/vendor/property_contexts",
              "vendor.haptics.gain u:object_r:haptic_gain_prop:s0 exact int\n")),
     {LABELS: ["starts with neither vendor_ nor odm_: sepolicy/vendor/property_contexts:1: "
               "haptic_gain_prop"]}),
    ("a vendor name given a vendor type (passes)",
     both(add("sepolicy/vendor/gain.te", "vendor_internal_prop(vendor_haptic_gain_prop)\n"),
          add("sepolicy/vendor/property_contexts",
              "vendor.haptics.gain u:object_r:vendor_haptic_gain_prop:s0 exact int\n")), {}),
    ("the property's name misspelt in its label",
     edit(CONTEXTS, "persist.sys.haptic_profile ", "persist.sys.haptic_profil "),
     {PROFILE: ["no line labels persist.sys.haptic_profile, the property the library reads, as "
                "an exact string"]}),
    ("the property labelled as a prefix",
     edit(CONTEXTS, " exact ", " prefix "),
     {PROFILE: ["no line labels persist.sys.haptic_profile"]}),
    ("a misspelt match",
     edit(CONTEXTS, " exact ", " exakt "),
     {LABELS: ['%s:6: match "exakt" is neither exact nor prefix' % CONTEXTS],
      PROFILE: ["no line labels persist.sys.haptic_profile"]}),
    ("a misspelt value type",
     edit(CONTEXTS, " exact string", " exact strng"),
     {LABELS: ['value type "strng" is not one of string, bool'],
      PROFILE: ["no line labels persist.sys.haptic_profile"]}),
    ("values after a type that is no enum",
     edit(CONTEXTS, " exact string", " exact string velkdef"),
     {LABELS: ["%s:6: only an enum lists values after its type" % CONTEXTS]}),
    ("a name labelled twice",
     edit(CONTEXTS, LINE, LINE + "\n" + LINE.replace("exact", "prefix")),
     {LABELS: ["%s:7: persist.sys.haptic_profile is given twice (first on line 6)"
               % CONTEXTS]}),
    ("a name with no context",
     edit(CONTEXTS, LINE, LINE + "\npersist.sys.haptic_profile_gain"),
     {LABELS: ['%s:7: "persist.sys.haptic_profile_gain" has no context' % CONTEXTS]}),

    # The HAL binary's file_contexts line.
    ("the HAL binary labelled with a type that does not exist",
     edit(BINARY, ":hal_vibrator_default_exec:", ":hal_vibrator_exec:"),
     {BINARIES: ["%s:5: context u:object_r:hal_vibrator_exec:s0 is not valid in the policy "
                 "(no type hal_vibrator_exec)" % BINARY]}),
    ("the HAL binary labelled with the HAL's domain",
     edit(BINARY, ":hal_vibrator_default_exec:", ":hal_vibrator_default:"),
     {BINARIES: ["type hal_vibrator_default is not a file type (no file_type attribute)"]}),
]


def failures(args, root, work):
    args.source_dir = root
    return {title: message for title, passed, message in run_checks(args, work) if not passed}


def run_row(args, source, root, change, expected):
    """The row's problems; raises fixture_error when the change does not apply."""
    for name in ("sepolicy", DEVICE_VENDOR):
        shutil.copytree(os.path.join(source, name), os.path.join(root, name))
    change(root)
    empty = [t for t, fragments in expected.items() if not fragments]
    if empty:
        raise fixture_error("no message expected of %s" % ", ".join(empty))
    work = os.path.join(root, "work")
    os.mkdir(work)
    failed = failures(args, root, work)
    problems = ["%s passed" % t for t in expected if t not in failed]
    problems += ["%s failed:\n%s" % (t, m) for t, m in failed.items() if t not in expected]
    problems += ["%s: message lacks %r:\n%s" % (t, f, failed[t])
                 for t, fragments in expected.items() if t in failed
                 for f in fragments if f not in failed[t]]
    return problems


def main():
    args = parse_args(sys.argv[1:])
    source = os.path.abspath(args.source_dir)
    ok = True
    with tempfile.TemporaryDirectory(prefix="sepolicy_faults.") as tmp:
        for number, (fault, change, expected) in enumerate(
                [("no fault", lambda root: None, {})] + FAULTS):
            try:
                problems = run_row(args, source, os.path.join(tmp, str(number)), change, expected)
                status = "FAIL" if problems else "ok  "
            except fixture_error as e:
                problems = ["the row's change does not apply: %s" % e]
                status = "ERROR"
            print("%s  %s" % (status, fault))
            for problem in problems:
                print("      " + problem.replace("\n", "\n      "))
            ok = ok and not problems
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
