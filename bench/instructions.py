#!/usr/bin/env python3
"""Instructions per call of get_effect_stream, library against floor, counted by callgrind.

Unlike times, instruction counts repeat exactly from run to run whatever else the machine does.
Each case runs the call loop twice, with few and with many calls; the difference of the two
totals divided by the difference of the counts is the cost of one call alone. With a load-time
program, also the loader's instructions to open and close each library once.
"""

import argparse
import os
import re
import subprocess
import sys

# (label, profile value, effect number): the default profile, a name, and an unrecognised
# value of a name's length, for the last primitive and for a miss.
CASES = [
    ("default/primitive_hit", "", "0x8008"),
    ("velkdef/primitive_hit", "velkdef", "0x8008"),
    ("gentle/effect_hit", "gentle", "5"),
    ("unrecognised/miss", "velkhard", "0x8009"),
]


def instructions(valgrind, call_loop, library, profile, number, calls):
    result = subprocess.run(
        [valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null", call_loop,
         os.path.abspath(library), profile, number, str(calls)],
        check=True, capture_output=True, text=True)
    m = re.search(r"Collected\s*:\s*(\d+)", result.stderr)
    if not m:
        raise ValueError("no instruction count from callgrind:\n" + result.stderr)
    return int(m.group(1))


def loader_instructions(valgrind, load_time, library):
    result = subprocess.run(
        [valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
         "--toggle-collect=_dl_open", "--toggle-collect=_dl_close", load_time, "1",
         os.path.abspath(library)],
        check=True, capture_output=True, text=True)
    m = re.search(r"Collected\s*:\s*(\d+)", result.stderr)
    if not m:
        raise ValueError("no instruction count from callgrind:\n" + result.stderr)
    return int(m.group(1))


def per_call(args, library, profile, number):
    few = instructions(args.valgrind, args.call_loop, library, profile, number, args.calls)
    many = instructions(args.valgrind, args.call_loop, library, profile, number,
                        2 * args.calls)
    return (many - few) / args.calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--valgrind", default="valgrind")
    parser.add_argument("--call-loop", required=True)
    parser.add_argument("--calls", type=int, default=1000)
    parser.add_argument("--load-time", help="program that opens and closes libraries")
    parser.add_argument("library")
    parser.add_argument("floor")
    parser.add_argument("others", nargs="*", help="more libraries, for the loader's count only")
    args = parser.parse_args()
    print("instructions per call (callgrind)")
    print("%-24s %8s %8s %8s %7s" % ("case", "library", "floor", "own", "ratio"))
    try:
        for label, profile, number in CASES:
            library = per_call(args, args.library, profile, number)
            floor = per_call(args, args.floor, profile, number)
            print("%-24s %8.1f %8.1f %8.1f %7.3f" % (label, library, floor, library - floor,
                                                      library / floor))
        if args.load_time:
            print("instructions of dlopen + dlclose in the loader (callgrind)")
            for path in [args.library, args.floor] + args.others:
                print("%10d  %s" % (loader_instructions(args.valgrind, args.load_time, path),
                                    path))
    except (subprocess.CalledProcessError, OSError, ValueError) as e:
        print("instructions: %s %s" % (e, (getattr(e, "stderr", "") or "").strip()),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
