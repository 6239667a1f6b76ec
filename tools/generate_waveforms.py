#!/usr/bin/env python3
"""Renders the waveform sets from the shape descriptions in src/waveforms/shapes/.

    tools/generate_waveforms.py            render, check every shape, write the sources
    tools/generate_waveforms.py --check    fail if the checked-in sources differ from a render

It writes src/waveforms/<set>_set.cpp for each set, shared_arrays.h (the arrays that cross
between sets), record_names.h (the records' names) and set_names.h (the sets' names), and says
which files it wrote. It writes
nothing while a description cannot be read or a rendered shape breaks its own description.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from waveform_generator.checks import check_shape  # noqa: E402
from waveform_generator.emit import (RECORD_NAMES, SET_NAMES_HEADER, SHARED_ARRAYS,  # noqa: E402
                                     emit_record_names, emit_set, emit_set_names,
                                     emit_shared_arrays)
from waveform_generator.load import (ROOT, SHAPES_DIR, DescriptionError, load_sets,  # noqa: E402
                                     shape_locations, shown_path)
from waveform_generator.shapes import Shape  # noqa: E402


def _with_parts(shape):
    """The shape and the shapes it is composed of, which its check also checks."""
    yield shape
    for part in getattr(shape, "parts", ()):
        if isinstance(part, Shape):
            yield from _with_parts(part)


def refusals(sets, modules, shapes_dir):
    """One message for each broken feature of each shape, at the line that defines the shape
    the message names (a composed shape's check also names its parts)."""
    where = shape_locations(modules)
    messages = []
    checked = set()
    for name, wset in sets.items():
        for _, _, shape, _ in wset.records():
            if shape is None or id(shape) in checked:
                continue
            checked.add(id(shape))
            try:
                errors = check_shape(shape, shape.samples())
            except ValueError as error:  # a pin or hold that cannot be drawn
                errors = [str(error)]
            for error in errors:
                named = next((s for s in _with_parts(shape) if error.startswith(s.name + ": ")),
                             shape)
                at = where.get(id(named), shown_path(os.path.join(shapes_dir, name + ".py")))
                if f"{at}: {error}" not in messages:
                    messages.append(f"{at}: {error}")
    return messages


def generated_files(sets):
    """{file name: text} of every generated source."""
    files = {f"{name}_set.cpp": emit_set(wset, sets, f"src/waveforms/shapes/{name}.py")
             for name, wset in sets.items()}
    files[SHARED_ARRAYS] = emit_shared_arrays(sets)
    files[RECORD_NAMES] = emit_record_names()
    files[SET_NAMES_HEADER] = emit_set_names()
    return files


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in sources instead of writing them")
    parser.add_argument("--output-dir", default=os.path.join(ROOT, "src", "waveforms"))
    parser.add_argument("--shapes-dir", default=SHAPES_DIR, help=argparse.SUPPRESS)
    args = parser.parse_args()
    me = os.path.basename(sys.argv[0])

    try:
        sets, modules = load_sets(os.path.abspath(args.shapes_dir))
    except DescriptionError as error:
        print(f"{error}\n{me}: nothing written", file=sys.stderr)
        return 1
    refused = refusals(sets, modules, args.shapes_dir)
    if refused:
        print(*refused, f"{me}: nothing written", sep="\n", file=sys.stderr)
        return 1

    files = generated_files(sets)
    changed = []
    for file_name, text in files.items():
        path = os.path.join(args.output_dir, file_name)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old == text:
            continue
        changed.append(shown_path(path))
        if not args.check:
            with open(path, "w") as f:
                f.write(text)
    where = shown_path(args.output_dir)
    if args.check and changed:
        print(f"{me}: generated sources are stale (run tools/generate_waveforms.py):",
              *changed, sep="\n  ", file=sys.stderr)
        return 1
    if changed:
        print(*(f"wrote {path}" for path in changed), sep="\n")
    else:
        print(f"{'up to date' if args.check else 'nothing changed'}: the {len(files)} "
              f"generated files in {where} match the descriptions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
