#!/usr/bin/env python3
"""An edit of cmake/platform_clang_flags.cmake reaches a build tree configured before it: a tiny
project with a copy of the host clang toolchain is configured and built, a compile flag and a
link flag are added to the copy, and the next build (with no configure by hand) compiles and
links with them. A user's CMAKE_C_FLAGS stay behind the platform's, and no flag is doubled."""
import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(flags_edit C CXX)
add_library(flags_edit SHARED c_part.c cxx_part.cpp)
"""
# A compile flag and a link flag that change nothing the build checks.
EDITS = [("    -O2 -fPIC\n", "    -O2 -fPIC -DEDITED_COMPILE_FLAG\n"),
         ("    -Wl,-z,pack-relative-relocs)", "    -Wl,-z,pack-relative-relocs -Wl,-z,nodlopen)")]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--ninja", required=True)
    parser.add_argument("source_dir", type=Path)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        (root / "cmake").mkdir()
        for name in ["clang_host_toolchain.cmake", "platform_clang_flags.cmake"]:
            shutil.copy2(args.source_dir / "cmake" / name, root / "cmake" / name)
        (root / "CMakeLists.txt").write_text(PROJECT)
        (root / "c_part.c").write_text("int c_part(void) { return 1; }\n")
        (root / "cxx_part.cpp").write_text('extern "C" int cxx_part() { return 2; }\n')
        build = root / "build"

        def run(*command):
            done = subprocess.run(command, capture_output=True, text=True, check=False)
            if done.returncode != 0:
                print(done.stdout, done.stderr)
                sys.exit(f"{' '.join(command)}: exit {done.returncode}")
            return done.stdout

        def commands():
            """The compile lines of the C and the C++ source, and the link line."""
            lines = run(args.ninja, "-C", str(build), "-t", "commands", "flags_edit").splitlines()
            c_line = next(line for line in lines if line.endswith("c_part.c"))
            cxx_line = next(line for line in lines if line.endswith("cxx_part.cpp"))
            link = next(line for line in lines if "-shared" in line)
            return c_line, cxx_line, link

        run(args.cmake, "-S", str(root), "-B", str(build), "-G", "Ninja",
            f"-DCMAKE_MAKE_PROGRAM={args.ninja}",
            f"--toolchain={root / 'cmake/clang_host_toolchain.cmake'}",
            "-DCMAKE_C_FLAGS=-DUSER_ADDITION")
        run(args.ninja, "-C", str(build))
        c_line, cxx_line, link = commands()
        check("-ftrivial-auto-var-init=zero" in c_line and "-fno-rtti" in cxx_line,
              f"the platform's compile flags are missing: {c_line}")
        check(-1 < c_line.find("-ftrivial-auto-var-init=zero") < c_line.find("-DUSER_ADDITION"),
              f"the user's C flags are not behind the platform's: {c_line}")
        check(link.split().count("-Wl,--icf=safe") == 1, f"link flags not once each: {link}")

        flags = root / "cmake/platform_clang_flags.cmake"
        text = flags.read_text()
        for old, new in EDITS:
            check(text.count(old) == 1, f"the flags file has no single {old!r} to edit")
            text = text.replace(old, new)
        flags.write_text(text)
        run(args.ninja, "-C", str(build))
        c_line, cxx_line, link = commands()
        for name, line in [("C", c_line), ("C++", cxx_line)]:
            check("-DEDITED_COMPILE_FLAG" in line,
                  f"the {name} compile line after the edit lacks the new flag: {line}")
        check("-Wl,-z,nodlopen" in link, f"the link line after the edit lacks the new flag: {link}")
        check("-DUSER_ADDITION" in c_line, f"the user's C flags were lost: {c_line}")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
