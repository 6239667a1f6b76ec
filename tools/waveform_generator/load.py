"""Loads the shape descriptions (src/waveforms/shapes/*.py).

A description the generator cannot read is refused with one message that names its file and
line: a character that is not plain ASCII, a shape whose notation does not parse, or a record
whose same_array() names no record that holds an array.
"""

import importlib
import os
import re
import sys
import traceback

from .notation import non_ascii
from .sets import SET_NAMES, SameArray
from .shapes import Shape

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SHAPES_DIR = os.path.join(ROOT, "src", "waveforms", "shapes")


class DescriptionError(Exception):
    """A description that cannot be read; str() is "path:line: what is wrong"."""


def shown_path(path: str) -> str:
    """path relative to the checkout when it lies inside it, as a person would type it."""
    path = os.path.abspath(path)
    return os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path


def _check_ascii(path: str):
    with open(path, "rb") as f:
        raw = f.read()
    for number, line in enumerate(raw.split(b"\n"), 1):
        if all(b < 0x80 for b in line):
            continue
        try:
            found = non_ascii(line.decode("utf-8"))
        except UnicodeDecodeError:
            found = "a byte that is not UTF-8"
        raise DescriptionError(f"{shown_path(path)}:{number}: {found} is not plain ASCII (write "
                               f"\"-\" for a minus sign or a range)")


def _import_error(name: str, shapes_dir: str, error: Exception) -> DescriptionError:
    """The error raised while importing a description, at the line of the description it is
    about: the statement in a shapes file nearest the error, narrowed to the line that holds
    the quoted item the message names."""
    frames = [f for f in traceback.extract_tb(error.__traceback__)
              if os.path.dirname(os.path.abspath(f.filename)) == os.path.abspath(shapes_dir)]
    if not frames:
        return DescriptionError(f"{shown_path(os.path.join(shapes_dir, name + '.py'))}: {error}")
    frame = frames[-1]
    with open(frame.filename) as f:
        lines = f.read().split("\n")
    statement = range(frame.lineno, (frame.end_lineno or frame.lineno) + 1)
    # The item the message quotes last is the one written in the source; its first words stand
    # on one line even where the item is broken across two strings.
    found = [number for quoted in re.findall(r"'([^']+)'", str(error))[-1:]
             for number in statement
             if " ".join(quoted.split()[:3]) in " ".join(lines[number - 1].split())]
    return DescriptionError(f"{shown_path(frame.filename)}:{(found or [frame.lineno])[0]}: "
                            f"{error}")


def load_sets(shapes_dir: str = SHAPES_DIR):
    """Returns {set name: WaveformSet} and {set name: description module}; raises
    DescriptionError for a description that cannot be read."""
    if shapes_dir not in sys.path:
        sys.path.insert(0, shapes_dir)
    modules = {}
    for name in SET_NAMES:
        _check_ascii(os.path.join(shapes_dir, name + ".py"))
    for name in SET_NAMES:
        try:
            modules[name] = importlib.import_module(name)
        except SyntaxError as error:
            raise DescriptionError(f"{shown_path(error.filename)}:{error.lineno}: "
                                   f"{error.msg}") from None
        except Exception as error:
            raise _import_error(name, shapes_dir, error) from None
    sets = {name: m.SET for name, m in modules.items()}
    for name, module in modules.items():
        _check_same_arrays(name, sets, module.__file__)
    return sets, modules


def _check_same_arrays(name: str, sets: dict, path: str):
    """A same_array() must name a record of a known set that holds a shape of its own, so that
    every shared array has one defining record and one symbol."""
    with open(path) as f:
        lines = f.read().split("\n")
    for family, entries in sets[name].families.items():
        for index, entry in enumerate(entries):
            if not isinstance(entry, SameArray):
                continue
            owner = entry.owner or name
            target = sets.get(owner)
            entries_there = target.families.get(entry.family, []) if target else []
            if 0 <= entry.index < len(entries_there) and \
                    not isinstance(entries_there[entry.index], SameArray):
                continue
            call = re.compile(rf'same_array\(\s*"{re.escape(entry.family)}",\s*{entry.index}\b')
            line = next((n for n, text in enumerate(lines, 1) if call.search(text)), 1)
            raise DescriptionError(
                f"{shown_path(path)}:{line}: {name} {family[:-1]} {index}: same_array() names "
                f"{owner} {entry.family[:-1]} {entry.index}, which is not a record that holds "
                "an array of its own")


def shape_locations(modules: dict) -> dict:
    """Maps id(shape) to "path:line" of the assignment that defines it, for every shape a
    description module binds to a name."""
    locations = {}
    for module in modules.values():
        path = module.__file__
        with open(path) as f:
            lines = f.read().split("\n")
        for var, value in vars(module).items():
            if not isinstance(value, Shape) or id(value) in locations:
                continue
            pattern = re.compile(rf"^{re.escape(var)}\s*=")
            line = next((n for n, text in enumerate(lines, 1) if pattern.match(text)), None)
            if line is not None:
                locations[id(value)] = f"{shown_path(path)}:{line}"
    return locations
