#!/usr/bin/env python3
"""Runs Soong's own analysis (soong_build) over the project's Blueprint files in a temporary
platform tree and checks Soong's graph: no error and no error rule; the library's vendor arm64
shared variant, with the sources, link, shared libraries, flags and include directories that
CMake gives the library; every TEST_MAPPING entry a test module with the variant it runs on;
every fuzzer a cc_fuzz module.

Prints one line per check and exits non-zero when any fails.
"""

import argparse
import collections
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soong_tree  # noqa: E402
from check_android_bp import relative_sources  # noqa: E402

LIBRARY = "libzelvibratoreffect.nardel.ferrow"
PROBE = "platform_defaults_probe"
PROBE_CFLAGS = ["-Werror"]  # as in soong/probe.bp
VENDOR_ARM64_SHARED = re.compile(r"android_vendor\.[^_]+_arm64_armv8-a_shared$")
# The library's shared_libs, in its needed order, then what Soong adds: the STL and bionic.
SHARED_LIBS = ["libbase", "libcutils", "libutils"]
RUNTIME_LIBS = ["libc++", "libc", "libm", "libdl"]
PAGE_SIZE = 16384
TEST_TYPES = {"cc_test", "cc_test_host", "cc_benchmark", "cc_benchmark_host"}

# Each flag of the library on one side has its counterpart on the other here. Soong's side is
#   own:   the library's module asks for it: Soong gives it this module and not the probe, a
#          vendor shared library beside it with no settings;
#   every: Soong gives it every vendor arm64 shared library (the probe has it);
#   never: no flag of the module's compile or link starts with it.
# CMake's side is what the library targets set themselves: compile and link options, and the
# visibility properties.
FLAG_PAIRS = [
    ("own", "-Wall", "-Wall"),
    ("own", "-Wextra", "-Wextra"),
    ("own", "-Werror", "-Werror"),
    ("own", "-fvisibility=hidden", "CXX_VISIBILITY_PRESET=hidden"),
    ("own", "-fvisibility-inlines-hidden", "VISIBILITY_INLINES_HIDDEN=ON"),
    ("own", "-Wl,--version-script,src/libzelvibratoreffect.map.txt",
     "-Wl,--version-script=src/libzelvibratoreffect.map.txt"),
    ("own", "-Wl,-z,max-page-size=16384", "-Wl,-z,max-page-size=16384"),
    ("every", "-fno-exceptions", "-fno-exceptions"),
    ("every", "-fno-rtti", "-fno-rtti"),
    ("every", "-fstack-protector-strong", "-fstack-protector-strong"),
    ("every", "-Wl,--no-undefined", "-Wl,--no-undefined"),
    ("every", "-Wl,-z,relro", "-Wl,-z,relro"),
    ("every", "-Wl,-z,now", "-Wl,-z,now"),
    ("every", "-Wl,-z,noexecstack", "-Wl,-z,noexecstack"),
    ("every", "-Wl,-z,separate-code", "-Wl,-z,separate-code"),
    # For GNU ld, whose defaults Soong's link with lld does not share: Debian's g++ links as
    # needed (which would drop libcutils and libutils from the needed list), and GNU ld ends
    # RELRO on a common page of 4 KiB unless told otherwise.
    ("never", "-Wl,--as-needed", "-Wl,--no-as-needed"),
    ("never", "-Wl,-z,common-page-size=", "-Wl,-z,common-page-size=16384"),
]


class CheckFailed(Exception):
    pass


class Skipped(Exception):
    pass


class Context:
    def __init__(self, analysis, facts, source_dir):
        self.analysis = analysis
        self.facts = facts
        self.source_dir = os.path.realpath(source_dir)

    @property
    def graph(self):
        if self.analysis.graph is None:
            raise Skipped("no graph: Soong's analysis failed")
        return self.analysis.graph

    def variant(self, name, pattern):
        found = [m for m in self.graph.variants(name) if pattern.match(m.variant)]
        return found[0] if found else None

    @property
    def library(self):
        found = self.variant(LIBRARY, VENDOR_ARM64_SHARED)
        if found is None:
            raise Skipped("no vendor arm64 shared variant of %s" % LIBRARY)
        if rules(found, soong_tree.soong_graph.ERROR_RULE):
            raise Skipped("the rules of %s %s are error rules" % (LIBRARY, found.variant))
        return found

    @property
    def probe(self):
        found = self.variant(PROBE, VENDOR_ARM64_SHARED)
        if found is None:
            raise CheckFailed("no vendor arm64 shared variant of the probe %s" % PROBE)
        return found

    def cmake_path(self, text):
        """text with each absolute path in the project made relative to it."""
        def relative(m):
            path = os.path.realpath(m.group())
            inside = path == self.source_dir or path.startswith(self.source_dir + "/")
            return os.path.relpath(path, self.source_dir) if inside else path
        return re.sub(r"/[^,=\s]+", relative, text)

    def cmake_flags(self):
        """What CMake gives the library targets, named as in FLAG_PAIRS' last column."""
        facts = self.facts
        found = list(facts["compile_options"]) + ["-D" + d for d in facts["compile_definitions"]]
        found += ["CXX_VISIBILITY_PRESET=" + v for v in facts["cxx_visibility_preset"]]
        if any(cmake_true(v) for v in facts["visibility_inlines_hidden"]):
            found.append("VISIBILITY_INLINES_HIDDEN=ON")
        found += [self.cmake_path(o) for o in facts["link_options"]]
        return found


def cmake_true(value):
    return value.upper() in ("ON", "YES", "TRUE", "Y") or (value.isdigit() and int(value) != 0)


def rules(module, rule):
    return [b for b in module.builds if b.rule == rule]


def link_of(module):
    found = rules(module, "g.cc.ld")
    if found:
        return found[0]
    raise CheckFailed("%s %s has no link rule" % (module.name, module.variant))


def module_dir(module):
    return os.path.dirname(module.defined.split(":")[0])


def normalise(token, folder):
    """A flag as seen from its module's folder, and with the soname left out."""
    token = token.replace(folder + "/", "")
    if token.endswith(folder):
        token = token[:-len(folder)] + "."
    return re.sub(r"^-Wl,-soname,.*", "-Wl,-soname,(soname)", token)


def module_flags(graph, module):
    """(flags of its own, all flags) of the module's compiles and link, each a Counter. Its own
    are those Soong writes for this module alone: its ${m.*} variables and plain words, not the
    ${g.config.*} that every module shares."""
    folder = module_dir(module)

    def flags(build, line):
        own = collections.Counter()
        every = collections.Counter()
        for word in line.split():
            expanded = [normalise(t, folder) for t in graph.expand(word, build).split()]
            every.update(expanded)
            if word.startswith("${m.") or "$" not in word:
                own.update(expanded)
        return own, every

    # Every compile of the module has the same flags: count them once, and the link's once.
    own = collections.Counter()
    every = collections.Counter()
    for build in rules(module, "g.cc.cc"):
        build_own, build_every = flags(build, build.variables.get("cFlags", ""))
        own |= build_own
        every |= build_every
    for build in rules(module, "g.cc.ld"):
        build_own, build_every = flags(build, build.variables.get("ldFlags", ""))
        own += build_own
        every += build_every
    return own, every


def check_analysis(ctx):
    errors = ctx.analysis.errors()
    if errors:
        raise CheckFailed("soong_build exited with status %d:\n      %s"
                          % (ctx.analysis.returncode, "\n      ".join(errors)))
    return "%d Blueprint files, %d module variants, no error" % (
        len(ctx.analysis.blueprint_files), len(ctx.graph.modules))


def check_error_rules(ctx):
    found = ctx.graph.error_rules()
    if found:
        counts = collections.Counter(message for _, _, message in found)
        lines = ["%s (%d rules)" % (message, n) for message, n in sorted(counts.items())]
        raise CheckFailed("build.ninja holds %d error rules:\n      %s"
                          % (len(found), "\n      ".join(lines)))
    return "none in build.ninja"


def check_library_variant(ctx):
    found = ctx.variant(LIBRARY, VENDOR_ARM64_SHARED)
    if found is None or found.type != "cc_library_shared":
        made = ["%s (%s)" % (m.variant, m.type) for m in ctx.graph.variants(LIBRARY)]
        raise CheckFailed("no vendor arm64 cc_library_shared variant of %s; Soong made: %s"
                          % (LIBRARY, ", ".join(made) or "none"))
    return "%s %s, from %s" % (found.type, found.variant, found.defined)


def check_library_sources(ctx):
    lib = ctx.library
    folder = module_dir(lib)
    listed = [os.path.relpath(b.inputs[0], folder) for b in rules(lib, "g.cc.cc")]
    cmake = relative_sources(ctx.source_dir, ctx.facts["sources"])
    problems = []
    only_cmake = sorted(set(cmake) - set(listed))
    if only_cmake:
        problems.append("in CMake but not in Soong's graph: " + ", ".join(only_cmake))
    only_soong = sorted(set(listed) - set(cmake))
    if only_soong:
        problems.append("in Soong's graph but not in CMake: " + ", ".join(only_soong))
    if problems:
        raise CheckFailed("sources compiled for %s: %s" % (lib.variant, "; ".join(problems)))
    return "%d sources compiled, CMake's" % len(listed)


def check_library_link(ctx):
    lib = ctx.library
    link = link_of(lib)
    flags = ctx.graph.expand(link.variables.get("ldFlags", ""), link).split()
    folder = module_dir(lib)
    problems = []

    sonames = [f.split(",", 2)[2] for f in flags if f.startswith("-Wl,-soname,")]
    if sonames != [ctx.facts["soname"]]:
        problems.append("soname %s, CMake's is %s" % (" ".join(sonames) or "none",
                                                       ctx.facts["soname"]))

    cmake_scripts = [ctx.cmake_path(o.split("=", 1)[1]) for o in ctx.facts["link_options"]
                     if o.startswith("-Wl,--version-script=")]
    scripts = [f.split(",", 2)[2] for f in flags if f.startswith("-Wl,--version-script,")]
    if [os.path.relpath(s, folder) for s in scripts] != cmake_scripts:
        problems.append("version script %s, CMake's is %s" % (
            " ".join(scripts) or "none", " ".join(cmake_scripts) or "none"))
    problems += ["the link does not depend on its version script %s" % s
                 for s in scripts if s not in link.implicit]

    # The last of the options wins: the module's own come after the platform's.
    sizes = [int(m.group(1)) for m in
             (re.fullmatch(r"-Wl,-z,max-page-size=(\d+)", f) for f in flags) if m]
    if not sizes or sizes[-1] != PAGE_SIZE:
        problems.append("pages of %s bytes (max-page-size: %s), not %d" % (
            sizes[-1] if sizes else "the linker's default",
            ", ".join(map(str, sizes)) or "none", PAGE_SIZE))
    if problems:
        raise CheckFailed("link of %s: %s" % (lib.variant, "; ".join(problems)))
    return "soname %s, version script %s, max-page-size %s (the last wins)" % (
        sonames[0], os.path.relpath(scripts[0], folder), ", ".join(map(str, sizes)))


def check_library_shared_libs(ctx):
    link = link_of(ctx.library)
    libs = [os.path.basename(f)[:-len(".so")] for f in
            ctx.graph.expand(link.variables.get("libFlags", ""), link).split() if f.endswith(".so")]
    if libs != SHARED_LIBS + RUNTIME_LIBS:
        raise CheckFailed("linked with %s; want %s, then Soong's %s" % (
            ", ".join(libs) or "no shared library", ", ".join(SHARED_LIBS),
            ", ".join(RUNTIME_LIBS)))
    return ", ".join(libs)


def own_and_removed(ctx):
    lib_own, lib_all = module_flags(ctx.graph, ctx.library)
    probe_own, probe_all = module_flags(ctx.graph, ctx.probe)
    probe_own -= collections.Counter(PROBE_CFLAGS)
    return lib_own - probe_own, probe_own - lib_own, lib_all, probe_all


def soong_holds(kind, flag, own, lib_all, probe_all):
    if kind == "own":
        return own[flag] > 0
    if kind == "every":
        return probe_all[flag] > 0
    return not any(f.startswith(flag) for f in lib_all)


SOONG_HAS = {"own": "Soong's module has %s", "every": "Soong gives every vendor library %s",
             "never": "Soong's link has no %s"}
SOONG_LACKS = {"own": "Soong's module lacks %s", "every": "this Soong gives vendor libraries no %s",
               "never": "Soong's link has %s"}


def check_library_flags(ctx):
    own, removed, lib_all, probe_all = own_and_removed(ctx)
    own = collections.Counter({f: n for f, n in own.items() if not f.startswith("-I")})
    cmake = ctx.cmake_flags()
    problems = []
    for kind, flag, fact in FLAG_PAIRS:
        soong = soong_holds(kind, flag, own, lib_all, probe_all)
        if soong and fact not in cmake:
            problems.append("%s; CMake's target lacks %s" % (SOONG_HAS[kind] % flag, fact))
        elif fact in cmake and not soong:
            problems.append("CMake's target has %s; %s" % (fact, SOONG_LACKS[kind] % flag))
    paired_own = {flag for kind, flag, _ in FLAG_PAIRS if kind == "own"}
    problems += ["Soong's module has %s, which no pair holds" % f
                 for f in sorted(own) if f not in paired_own]
    paired_cmake = {fact for _, _, fact in FLAG_PAIRS}
    problems += ["CMake's target has %s, which no pair holds" % f
                 for f in cmake if f not in paired_cmake]
    problems += ["Soong's module drops %s, which the probe has" % f for f in sorted(removed)]
    if problems:
        raise CheckFailed("flags of %s against CMake's library:\n      %s"
                          % (ctx.library.variant, "\n      ".join(problems)))
    return "%d pairs hold: %s" % (len(FLAG_PAIRS), " ".join(sorted(own)))


def check_library_include_dirs(ctx):
    own, _, _, _ = own_and_removed(ctx)
    soong = sorted(f[2:] for f in own if f.startswith("-I"))
    cmake = sorted(ctx.cmake_path(d) for d in ctx.facts["include_directories"])
    if soong != cmake:
        raise CheckFailed("Soong's module has %s; CMake's target has %s" % (
            ", ".join(soong) or "none", ", ".join(cmake) or "none"))
    return ", ".join(soong)


def check_test_mapping(ctx):
    graph = ctx.graph
    problems = []
    count = 0
    for path, mapping in sorted(ctx.analysis.test_mappings.items()):
        if isinstance(mapping, Exception):
            problems.append("%s: not JSON: %s" % (path, mapping))
            continue
        for group, entries in sorted(mapping.items()):
            if group == "imports":
                continue
            for entry in entries:
                count += 1
                name = entry.get("name")
                host = entry.get("host") is True
                where = "%s %s entry %s%s" % (path, group, name, " (host)" if host else "")
                variants = graph.variants(name)
                types = sorted({v.type for v in variants})
                if not variants:
                    problems.append("%s: no module in Soong's graph" % where)
                elif not TEST_TYPES & set(types):
                    problems.append("%s: a %s, not a test module" % (where, ", ".join(types)))
                elif not any(v.variant.startswith("linux_glibc_" if host else "android_")
                             for v in variants):
                    problems.append("%s: no %s variant; Soong made %s" % (
                        where, "host" if host else "device",
                        ", ".join(v.variant for v in variants)))
    if problems:
        raise CheckFailed("\n      ".join(problems))
    return "%d entries, each a test module with a variant where it runs" % count


def fuzzer_sources(source_dir):
    found = []
    for folder, dirs, files in os.walk(source_dir):
        dirs[:] = [d for d in dirs if not d.startswith(".") and
                   not (folder == source_dir and d == "build")]
        for name in files:
            if os.path.splitext(name)[1] in (".c", ".cc", ".cpp"):
                path = os.path.join(folder, name)
                with open(path, errors="replace") as f:
                    if "LLVMFuzzerTestOneInput(" in f.read():
                        found.append(os.path.relpath(path, source_dir))
    return sorted(found)


def check_fuzzers(ctx):
    found = []
    problems = []
    for source in fuzzer_sources(ctx.source_dir):
        path = soong_tree.PROJECT_PATH + "/" + source
        modules = {(m.name, m.variant) for m in ctx.graph.modules if m.type == "cc_fuzz"
                   for b in rules(m, "g.cc.cc") if b.inputs[0] == path}
        if modules:
            found.append("%s: %s" % (source, ", ".join("%s %s" % m for m in sorted(modules))))
        else:
            problems.append("%s is compiled by no cc_fuzz module" % source)
    if problems:
        raise CheckFailed("; ".join(problems))
    return "; ".join(found)


CHECKS = [
    ("Soong's analysis", check_analysis),
    ("error rules", check_error_rules),
    ("library variant", check_library_variant),
    ("library sources", check_library_sources),
    ("library link", check_library_link),
    ("library shared libraries", check_library_shared_libs),
    ("library flags", check_library_flags),
    ("library include directories", check_library_include_dirs),
    ("TEST_MAPPING", check_test_mapping),
    ("fuzzers", check_fuzzers),
]


def run_checks(analysis, facts, source_dir):
    """Returns (title, status, message) for each check; status is ok, FAIL or skip."""
    ctx = Context(analysis, facts, source_dir)
    results = []
    for title, check in CHECKS:
        try:
            results.append((title, "ok", check(ctx)))
        except CheckFailed as e:
            results.append((title, "FAIL", str(e)))
        except Skipped as e:
            results.append((title, "skip", str(e)))
    return results


def read_facts(path):
    with open(path) as f:
        return json.load(f)


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--soong-build", required=True,
                        help="soong_build with Soong's cc module types "
                             "(soong/build_soong_build.sh)")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--cmake-facts", required=True,
                        help="library_facts.json that CMake writes in this folder's build tree")
    args = parser.parse_args()
    for path in (args.soong_build, args.cmake_facts):
        if not os.path.isfile(path):
            parser.error("no file %s" % path)
    return args


def main():
    args = arguments(__doc__.splitlines()[0])
    results = run_checks(soong_tree.analyse(args.soong_build, args.source_dir),
                         read_facts(args.cmake_facts), args.source_dir)
    for title, status, message in results:
        print("%-5s %s: %s" % (status, title, message))
    return 1 if any(status != "ok" for _, status, _ in results) else 0


if __name__ == "__main__":
    sys.exit(main())
