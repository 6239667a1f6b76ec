"""Checks of what a library serves against the waveform descriptions.

`served` maps (profile, number) to a record as dump_effect_streams prints it: None for a null
result, else a dict with id, sample_count, rate_hz, padding, samples_at (the array's address)
and samples. Every check returns messages naming the feature that is broken; an empty list means
the library conforms. `rendered_library` builds the library the descriptions ask for, so that
faults can be planted in it (test_checker_faults.py).
"""

import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from waveform_generator.checks import check_shape, sign_runs  # noqa: E402
from waveform_generator.load import load_sets  # noqa: E402,F401
from waveform_generator.sets import EFFECTS, PRIMITIVES, shape_of  # noqa: E402

# The profile values and the number encoding are written out here on purpose, as the contract
# the served records are checked against (as tests/reliability/lookup_model.h does): taken from
# src/lookup/call_inputs.h or the profile table, they would prove nothing about them.
# Profile values and the set each must select; "-" leaves the property unset (and goes first).
PROFILES = {"-": "velkdef", "velkdef": "velkdef", "velkcrisp": "velkdef", "velksoft": "velksoft",
            "velkgentle": "velksoft", "crisp": "crisp", "gentle": "gentle", "other": "fallback"}
# The profile through which each set is examined.
SET_PROFILE = {"fallback": "other", "velkdef": "-", "velksoft": "velksoft", "crisp": "crisp",
               "gentle": "gentle"}
FAMILIES = {"primitives": 0x8000, "effects": 0}
COUNTS = {"primitives": len(PRIMITIVES), "effects": len(EFFECTS)}
# The first number past each family, which no set answers.
MISSES = tuple(FAMILIES[family] | count for family, count in COUNTS.items())


def record_name(set_name, family, index):
    return f"{set_name} {family[:-1]} {index}"


def _record(served, set_name, family, index):
    return served[(SET_PROFILE[set_name], FAMILIES[family] | index)]


def _records(sets):
    for set_name, wset in sets.items():
        for family, index, _, _ in wset.records():
            yield set_name, family, index


def _owner(set_name, family, index, shared):
    if shared is None:
        return (set_name, family, index)
    return (shared.owner or set_name, shared.family, shared.index)


def rendered_library(sets):
    """What a conforming library serves: the rendered samples, one address per array."""
    addresses, served = {}, {}
    for profile, set_name in PROFILES.items():
        wset = sets[set_name]
        for family, index, _, shared in wset.records():
            owner = _owner(set_name, family, index, shared)
            addresses.setdefault(owner, 0x1000 * (len(addresses) + 1))
            samples = list(shape_of(sets, set_name, family, index).samples())
            served[(profile, FAMILIES[family] | index)] = {
                    "record": f"{set_name}/{family}/{index}", "id": index,
                    "sample_count": len(samples), "rate_hz": 24000, "padding": [0, 0, 0, 0],
                    "samples_at": addresses[owner], "samples": samples}
        for number in MISSES:
            served[(profile, number)] = None
    return served


def check_selection(sets, served):
    errors = []
    for profile, set_name in PROFILES.items():
        for family, flag in FAMILIES.items():
            for index in range(COUNTS[family]):
                got = served[(profile, flag | index)]
                want = _record(served, set_name, family, index)
                if (got or {}).get("record") != (want or {}).get("record"):
                    errors.append(f"profile {profile!r}: selection: number {flag | index:#x} "
                                  f"is not the {record_name(set_name, family, index)} record")
    return errors


def check_records(sets, served):
    errors = []
    for set_name, family, index in _records(sets):
        where = record_name(set_name, family, index)
        r = _record(served, set_name, family, index)
        if r is None:
            errors.append(f"{where}: record: null")
            continue
        shape = shape_of(sets, set_name, family, index)
        facts = {"id": index, "rate_hz": 24000, "padding": [0, 0, 0, 0],
                 "sample_count": shape.length}
        for field, want in facts.items():
            if r[field] != want:
                errors.append(f"{where}: record: {field} is {r[field]}, want {want}")
        if r["sample_count"] != len(r["samples"]):
            errors.append(f"{where}: record: sample_count {r['sample_count']} but "
                          f"{len(r['samples'])} samples")
        if -128 in r["samples"]:
            errors.append(f"{where}: range: sample {r['samples'].index(-128)} is -128")
    for set_name in sets:
        for number in MISSES:
            if served[(SET_PROFILE[set_name], number)] is not None:
                errors.append(f"{set_name}: record: number {number:#x} is not null")
    return errors


def _library_resolver(sets, served):
    """Maps each described shape to the library's samples of a record that holds it."""
    found = {}
    for set_name, family, index in _records(sets):
        shape = shape_of(sets, set_name, family, index)
        r = _record(served, set_name, family, index)
        if r is not None:
            found.setdefault(id(shape), r["samples"])
    return lambda shape: found.get(id(shape)) or shape.samples()


def check_arrays(sets, served):
    """Each array against the features of its description, and sample for sample against what
    the description renders (so that a fault no feature binds is still caught)."""
    resolve = _library_resolver(sets, served)
    errors = []
    for set_name, family, index in _records(sets):
        r = _record(served, set_name, family, index)
        if r is None:
            continue
        where = record_name(set_name, family, index)
        shape = shape_of(sets, set_name, family, index)
        samples = r["samples"]
        errors.extend(f"{where}: {e}" for e in check_shape(shape, samples, resolve=resolve))
        want = shape.samples()
        wrong = [i for i, (a, b) in enumerate(zip(samples, want)) if a != b]
        if wrong and len(samples) == len(want):
            i = wrong[0]
            errors.append(f"{where}: {shape.name}: rendering: sample {i} is {samples[i]}, the "
                          f"description renders {want[i]} ({len(wrong)} of {len(want)} samples differ)")
    return errors


def check_sharing(sets, served):
    """Records share an array exactly where the sets say so; elsewhere they have arrays of their
    own, and records that name one shape hold equal samples."""
    errors = []
    owners, pointers, by_shape = {}, {}, {}
    for set_name, wset in sets.items():
        for family, index, _, shared in wset.records():
            r = _record(served, set_name, family, index)
            if r is None:
                continue
            owner = _owner(set_name, family, index, shared)
            owners.setdefault(r["samples_at"], set()).add(owner)
            pointers.setdefault(owner, {}).setdefault(r["samples_at"], []).append(
                    record_name(set_name, family, index))
            shape = shape_of(sets, set_name, family, index)
            by_shape.setdefault(id(shape), []).append((set_name, family, index))
    for names in owners.values():
        if len(names) > 1:
            listed = ", ".join(record_name(*n) for n in sorted(names))
            errors.append(f"distinct arrays: {listed} are served through one pointer")
    for owner, seen in pointers.items():
        if len(seen) > 1:
            copies = "; ".join(", ".join(names) for names in seen.values())
            errors.append(f"shared array: the {record_name(*owner)} array is served from "
                          f"{len(seen)} copies ({copies})")
    for names in by_shape.values():
        first = _record(served, *names[0])["samples"]
        for other in names[1:]:
            if _record(served, *other)["samples"] != first:
                errors.append(f"equal samples: {record_name(*names[0])} and "
                              f"{record_name(*other)} name one shape but hold different samples")
    return errors


def check_totals(sets, served):
    arrays = {}
    for set_name, family, index in _records(sets):
        r = _record(served, set_name, family, index)
        if r is not None:
            arrays[r["samples_at"]] = r["sample_count"]
    if (len(arrays), sum(arrays.values())) != (72, 38124):
        return [f"totals: {len(arrays)} arrays of {sum(arrays.values())} samples, want 72 of "
                f"38124"]
    return []


def check_faint_spin(sets, served):
    """From its second lobe on, each lobe of the faint spin peaks at the same sample and is flat
    for as many samples as the matching lobe of the soft spin."""
    def lobes(samples):
        out = []
        for sign, start, end in sign_runs(samples):
            if sign:
                mags = [abs(v) for v in samples[start:end + 1]]
                out.append((start + mags.index(max(mags)), mags.count(max(mags))))
        return out

    faint = lobes(_record(served, "gentle", "effects", 3)["samples"])
    soft = lobes(_record(served, "velksoft", "primitives", 3)["samples"])
    if len(faint) != len(soft) or faint[1:] != soft[1:]:
        return ["gentle effect 3: faint spin: its lobes do not peak where the soft spin's do"]
    return []


def check_largest(sets, served):
    def largest(set_name, family, index):
        return max(abs(v) for v in _record(served, set_name, family, index)["samples"])

    errors = []
    velksoft = max(largest("velksoft", f, i) for f in FAMILIES for i in range(COUNTS[f]))
    if velksoft != 98:
        errors.append(f"velksoft: largest magnitude: {velksoft}, want 98")
    if largest("velksoft", "primitives", 6) > 6:
        errors.append("velksoft primitive 6: largest magnitude: the whisper exceeds 6")
    gentle = max(largest("gentle", "primitives", i) for i in range(9))
    if gentle != 78:
        errors.append(f"gentle primitives: largest magnitude: {gentle}, want 78")
    # The faint swing, wave and spin peak at 0.83x the velksoft swing, wave and spin.
    for effect, primitive in ((1, 2), (2, 1), (3, 3)):
        faint, soft = largest("gentle", "effects", effect), largest("velksoft", "primitives",
                                                                   primitive)
        if faint != round(0.83 * soft):
            errors.append(f"gentle effect {effect}: largest magnitude: {faint}, want 0.83 x "
                          f"{soft}")
    return errors


CHECKS = (check_selection, check_records, check_arrays, check_sharing, check_totals,
          check_faint_spin, check_largest)
