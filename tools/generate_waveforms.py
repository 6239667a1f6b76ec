#!/usr/bin/env python3
"""Renders src/waveforms/<set>_set.cpp from the shape descriptions in src/waveforms/shapes/.

    tools/generate_waveforms.py            render, check every shape, write the sources
    tools/generate_waveforms.py --check    fail if the checked-in sources differ from a render
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from waveform_generator.checks import check_shape  # noqa: E402
from waveform_generator.emit import emit_set  # noqa: E402
from waveform_generator.load import ROOT, load_sets  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in sources instead of writing them")
    parser.add_argument("--output-dir", default=os.path.join(ROOT, "src", "waveforms"))
    args = parser.parse_args()

    sets, _ = load_sets()
    errors = []
    for wset in sets.values():
        for _, _, shape, _ in wset.records():
            if shape is not None:
                errors.extend(check_shape(shape, shape.samples()))
    if errors:
        print("\n".join(sorted(set(errors))), file=sys.stderr)
        return 1

    stale = []
    for name, wset in sets.items():
        text = emit_set(wset, sets, f"src/waveforms/shapes/{name}.py")
        path = os.path.join(args.output_dir, f"{name}_set.cpp")
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if args.check:
            stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("generated sources are stale (run tools/generate_waveforms.py):", *stale,
              sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
