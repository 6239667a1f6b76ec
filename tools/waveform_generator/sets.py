"""Waveform sets as the descriptions declare them: nine primitives and six effects, each record
naming a shape and, where records share one array, which record's array it uses."""

from typing import Optional, Sequence

from .shapes import Shape

# The platform's names of the records, by id: the one table of them. The generator writes them
# into src/waveforms/record_names.h for the library's tools and tests.
PRIMITIVES = ("no-op", "click", "thud", "spin", "quick rise", "slow rise", "quick fall",
              "light tick", "low tick")
EFFECTS = ("click", "double click", "tick", "thud", "pop", "heavy click")
RATE_HZ = 24000

# The waveform sets, in the order the tools show them: the one list of them. Each has its
# description, src/waveforms/shapes/<name>.py, and its table, <name>_set; the generator writes
# the names into src/waveforms/set_names.h for the tools and tests.
SET_NAMES = ("fallback", "velkdef", "velksoft", "crisp", "gentle")


class SameArray:
    """A record that serves another record's array: the same pointer, not a copy."""

    def __init__(self, family: str, index: int, owner: Optional[str] = None):
        self.family = family
        self.index = index
        self.owner = owner  # another set's name, or None for this set


def same_array(family: str, index: int, of_set: Optional[str] = None) -> SameArray:
    return SameArray(family, index, of_set)


class WaveformSet:
    def __init__(self, name: str, primitives: Sequence[object], effects: Sequence[object]):
        if len(primitives) != len(PRIMITIVES) or len(effects) != len(EFFECTS):
            raise ValueError(f"{name}: needs 9 primitives and 6 effects")
        self.name = name
        self.families = {"primitives": list(primitives), "effects": list(effects)}

    def records(self):
        """Yields (family, index, shape, SameArray or None) for each record, in table order."""
        for family in ("primitives", "effects"):
            for index, entry in enumerate(self.families[family]):
                if isinstance(entry, SameArray):
                    yield family, index, None, entry
                else:
                    yield family, index, entry, None


def defining_record(sets: dict, set_name: str, family: str, index: int):
    """(set, family, index, shape) of the record whose array a record serves: itself, or the
    record its same_array() names, followed to the set that defines the array."""
    entry = sets[set_name].families[family][index]
    if isinstance(entry, SameArray):
        return defining_record(sets, entry.owner or set_name, entry.family, entry.index)
    return set_name, family, index, entry


def shape_of(sets: dict, set_name: str, family: str, index: int) -> Shape:
    return defining_record(sets, set_name, family, index)[3]
