#!/usr/bin/env python3
"""Runs Soong's analysis and the checks of check_soong.py on altered copies of the project's
build files (and of CMake's facts of the library): each fault must fail the checks named for
it, with a message that holds the given words (Soong's own, where Soong finds the fault), and
no other check."""

import concurrent.futures
import copy
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soong_tree  # noqa: E402
from check_soong import arguments, read_facts, run_checks  # noqa: E402

LIB = "libzelvibratoreffect.nardel.ferrow"
INTERNAL = "//vendor/nardel/ferrow/haptics:libzelvibratoreffect_internal"


def replace(path, old, new):
    def change(project, facts):
        full = os.path.join(project, path)
        with open(full) as f:
            text = f.read()
        assert text.count(old) == 1, "%r is not once in %s" % (old, path)
        with open(full, "w") as f:
            f.write(text.replace(old, new))
    return change


def delete(path):
    return lambda project, facts: os.remove(os.path.join(project, path))


def add_fact(key, value):
    return lambda project, facts: facts[key].append(value)


def drop_fact(key, value):
    return lambda project, facts: facts[key].remove(value)


# name -> (change, {check that must fail: words (or a pattern) its message must hold})
FAULTS = {
    # Soong's own errors.
    "an unknown property": (
        replace("Android.bp", "    vendor: true,\n", '    vendor: true,\n    colour: "blue",\n'),
        {"Soong's analysis": [re.compile(r'error: vendor/nardel/ferrow/haptics/Android.bp:\d+:\d+: '
                                         r'unrecognized property "colour"')]}),
    "a source that does not exist": (
        replace("Android.bp", '"src/lookup/profile_table.cpp",\n',
                '"src/lookup/profile_table.cpp",\n        "src/lookup/missing_step.cpp",\n'),
        {"Soong's analysis": ['module source path "vendor/nardel/ferrow/haptics/'
                              'src/lookup/missing_step.cpp" does not exist']}),
    "a missing version script": (
        delete("src/libzelvibratoreffect.map.txt"),
        {"Soong's analysis": ['module "%s" variant "android_vendor.30_arm64_armv8-a_shared"' % LIB,
                              'src/libzelvibratoreffect.map.txt" does not exist']}),
    "a misspelt shared library": (
        replace("Android.bp", '"libcutils",', '"libcutil",'),
        {"error rules": ["module %s missing dependencies: libcutil" % LIB,
                         "module libzelvibratoreffect_internal missing dependencies: libcutil"]}),
    "a visibility that hides the internal library from the tests": (
        replace("Android.bp", 'visibility: [":__subpackages__"]',
                'visibility: ["//visibility:private"]'),
        {"Soong's analysis": [
            'module "libzelvibratoreffect_lookup_steps_test" variant "android_arm64_armv8-a": '
            'depends on %s which is not visible to this module' % INTERNAL,
            'module "libzelvibratoreffect_lookup_fuzzer" variant "linux_glibc_x86_64": '
            'depends on %s which is not visible' % INTERNAL]}),
    # Faults Soong accepts, found in its graph.
    "the library off the vendor partition": (
        replace("Android.bp", "    vendor: true,\n", ""),
        {"library variant": ["Soong made: android_arm64_armv8-a_shared (cc_library_shared)"],
         # The vendor HAL adapter then links a library the vendor partition has not.
         "error rules": ["module libzelvibratoreffect_hal_adapter missing dependencies: " + LIB]}),
    "a source missing from Android.bp": (
        replace("Android.bp", '        "src/waveforms/gentle_set.cpp",\n', ""),
        {"library sources": ["in CMake but not in Soong's graph: src/waveforms/gentle_set.cpp"]}),
    "a source CMake does not build": (
        replace("Android.bp", '"src/waveforms/gentle_set.cpp",\n',
                '"src/waveforms/gentle_set.cpp",\n        "fuzz/lookup_fuzzer.cpp",\n'),
        {"library sources": ["in Soong's graph but not in CMake: fuzz/lookup_fuzzer.cpp"]}),
    "another soname": (
        replace("Android.bp", "    vendor: true,\n", '    vendor: true,\n    stem: "libzel",\n'),
        {"library link": ["soname libzel.so, CMake's is %s.so" % LIB]}),
    "no version script": (
        replace("Android.bp", '    version_script: "src/libzelvibratoreffect.map.txt",\n', ""),
        {"library link": ["version script none, CMake's is src/libzelvibratoreffect.map.txt"],
         "library flags": ["CMake's target has -Wl,--version-script=src/libzelvibratoreffect"
                           ".map.txt; Soong's module lacks -Wl,--version-script,src/"]}),
    "a second soname": (
        replace("Android.bp", '    ldflags: ["-Wl,-z,max-page-size=16384"],\n',
                '    ldflags: [\n        "-Wl,-z,max-page-size=16384",\n'
                '        "-Wl,-soname,libother.so",\n    ],\n'),
        {"library link": ["soname %s.so libother.so, CMake's is %s.so" % (LIB, LIB)],
         "library flags": ["Soong's module has -Wl,-soname,(soname), which no pair holds"]}),
    "4 KiB pages": (
        replace("Android.bp", '    ldflags: ["-Wl,-z,max-page-size=16384"],\n', ""),
        {"library link": ["pages of 4096 bytes (max-page-size: 4096), not 16384"],
         "library flags": ["CMake's target has -Wl,-z,max-page-size=16384; "
                           "Soong's module lacks"]}),
    "a flag Soong must not add, with a value": (
        replace("Android.bp", '    ldflags: ["-Wl,-z,max-page-size=16384"],\n',
                '    ldflags: [\n        "-Wl,-z,max-page-size=16384",\n'
                '        "-Wl,-z,common-page-size=4096",\n    ],\n'),
        {"library flags": ["CMake's target has -Wl,-z,common-page-size=16384; "
                           "Soong's link has -Wl,-z,common-page-size="]}),
    "shared libraries in another order": (
        replace("Android.bp", '"libcutils",\n        "libutils",',
                '"libutils",\n        "libcutils",'),
        {"library shared libraries": ["linked with libbase, libutils, libcutils, libc++"]}),
    "a flag only in Android.bp": (
        replace("Android.bp", '"-Wextra",', '"-Wextra",\n        "-O3",'),
        {"library flags": ["Soong's module has -O3, which no pair holds"]}),
    "a flag only in CMake": (
        add_fact("compile_options", "-ffast-math"),
        {"library flags": ["CMake's target has -ffast-math, which no pair holds"]}),
    "a pair's flag gone from Android.bp": (
        replace("Android.bp", '        "-Wextra",\n', ""),
        {"library flags": ["CMake's target has -Wextra; Soong's module lacks -Wextra"]}),
    "a pair's setting gone from CMake": (
        drop_fact("cxx_visibility_preset", "hidden"),
        {"library flags": ["Soong's module has -fvisibility=hidden; CMake's target lacks "
                           "CXX_VISIBILITY_PRESET=hidden"]}),
    "a default of Soong's dropped by the module": (
        replace("Android.bp", "    vendor: true,\n",
                "    vendor: true,\n    pack_relocations: false,\n"),
        {"library flags": ["Soong's module drops -Wl,--pack-dyn-relocs=android+relr"]}),
    "an include folder only in CMake": (
        add_fact("include_directories", "tests/lookup"),
        {"library include directories": ["CMake's target has include, src/lookup, src/waveforms, "
                                         "tests/lookup"]}),
    "a TEST_MAPPING name that is no module": (
        replace("TEST_MAPPING", '{"name": "libzelvibratoreffect_unset_profile_test"',
                '{"name": "libzelvibratoreffect_unset_test"'),
        {"TEST_MAPPING": ["presubmit entry libzelvibratoreffect_unset_test (host): no module"]}),
    "a TEST_MAPPING name that is no test": (
        replace("TEST_MAPPING", '{"name": "libzelvibratoreffect_unset_profile_test"',
                '{"name": "libzelvibratoreffect_internal"'),
        {"TEST_MAPPING": ["libzelvibratoreffect_internal (host): a cc_library_static, "
                          "not a test"]}),
    "a TEST_MAPPING host entry for a device-only test": (
        replace("tests/Android.bp", '    host_supported: true,\n}\n\ncc_test_host',
                "}\n\ncc_test_host"),
        {"TEST_MAPPING": ["libzelvibratoreffect_lookup_steps_test (host): no host variant; "
                          "Soong made android_arm64_armv8-a"]}),
    "a TEST_MAPPING device entry for a host-only test": (
        replace("TEST_MAPPING", '"libzelvibratoreffect_unset_profile_test", "host": true}',
                '"libzelvibratoreffect_unset_profile_test"}'),
        {"TEST_MAPPING": ["entry libzelvibratoreffect_unset_profile_test: no device variant"]}),
    "a fuzzer built as a host test": (
        replace("fuzz/Android.bp",
                'cc_fuzz {\n    name: "libzelvibratoreffect_lookup_fuzzer",\n'
                '    defaults: ["libzelvibratoreffect_fuzz_defaults"],\n'
                '    host_supported: true,\n    device_supported: false,\n'
                '    srcs: ["lookup_fuzzer.cpp"],\n    dictionary: "lookup_fuzzer.dict",\n'
                '    corpus: ["corpus/*"],\n}\n',
                'cc_test_host {\n    name: "libzelvibratoreffect_lookup_fuzzer",\n'
                '    defaults: ["libzelvibratoreffect_fuzz_defaults"],\n'
                '    srcs: ["lookup_fuzzer.cpp"],\n}\n'),
        {"fuzzers": ["fuzz/lookup_fuzzer.cpp is compiled by no cc_fuzz module"]}),
    "a fuzzer without its cc_fuzz": (
        delete("fuzz/Android.bp"),
        {"fuzzers": ["fuzz/lookup_fuzzer.cpp is compiled by no cc_fuzz module"]}),
}


def try_fault(soong_build, source_dir, facts, change):
    facts = copy.deepcopy(facts)
    analysis = soong_tree.analyse(soong_build, source_dir,
                                  alter=lambda project: change(project, facts))
    return run_checks(analysis, facts, source_dir)


def found(fragment, message):
    return fragment.search(message) if hasattr(fragment, "search") else fragment in message


def verdict(results, expect):
    failed = {title: message for title, status, message in results if status == "FAIL"}
    errors = []
    if set(failed) != set(expect):
        errors.append("failed checks %s, want %s" % (sorted(failed), sorted(expect)))
    for title, fragments in expect.items():
        errors += ["%s: %r not in %r" % (title, getattr(f, "pattern", f), failed[title])
                   for f in fragments if title in failed and not found(f, failed[title])]
    return failed, errors


def main():
    args = arguments(__doc__.splitlines()[0])
    facts = read_facts(args.cmake_facts)
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        runs = {name: pool.submit(try_fault, args.soong_build, args.source_dir, facts, change)
                for name, (change, _) in FAULTS.items()}
    ok = True
    for name, (_, expect) in FAULTS.items():
        failed, errors = verdict(runs[name].result(), expect)
        print("%-5s %s" % ("FAIL" if errors else "ok", name))
        for title in expect:
            for line in failed.get(title, "").splitlines()[:3]:
                print("        %s" % line.strip())
        for error in errors:
            print("      " + error)
        ok &= not errors
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
