"""Loads the shape descriptions (src/waveforms/shapes/*.py)."""

import importlib
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SHAPES_DIR = os.path.join(ROOT, "src", "waveforms", "shapes")
SET_NAMES = ("fallback", "velkdef", "velksoft", "crisp", "gentle")


def load_sets():
    """Returns {set name: WaveformSet} and {set name: description module}."""
    if SHAPES_DIR not in sys.path:
        sys.path.insert(0, SHAPES_DIR)
    modules = {name: importlib.import_module(name) for name in SET_NAMES}
    return {name: m.SET for name, m in modules.items()}, modules
