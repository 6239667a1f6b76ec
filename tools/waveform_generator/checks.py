"""Checks samples against the features that bind a shape.

Used twice: by the generator on what it renders, and by the conformance tests on what the built
library serves. Every check returns a list of messages, "<shape>: <feature>: <what is wrong>";
an empty list means the samples conform. Where a shape is defined through another (a
composition, an excerpt, a gain rule), `resolve` gives the other shape's samples: the rendering
by default, the library's own array in the tests.
"""

from typing import List, Sequence

from .notation import Lobe, Run, Zeros
from .shapes import Composite, DerivedShape, ExactShape, LobeShape, Shape, Zeros_


def sign_runs(samples: Sequence[int]):
    """Maximal runs of one sign (zero counts as a sign of its own): [(sign, start, end)]."""
    runs = []
    for i, v in enumerate(samples):
        s = (v > 0) - (v < 0)
        if runs and runs[-1][0] == s:
            runs[-1][2] = i
        else:
            runs.append([s, i, i])
    return [tuple(r) for r in runs]


def _segment(seg, offset: int = 0) -> str:
    if isinstance(seg, Zeros):
        if seg.start == seg.end:
            return f"zero {seg.start + offset}"
        return f"zeros {seg.start + offset}-{seg.end + offset}"
    return f"{'+' if seg.sign > 0 else '-'}lobe {seg.start + offset}-{seg.end + offset}"


def _step_back(mags: Sequence[int], peak: int):
    """The first sample (index into mags) where a lobe does not rise to one consecutive plateau
    at its peak and fall back without stepping back, or None."""
    first = mags.index(peak)
    last = len(mags) - 1 - mags[::-1].index(peak)
    for i in range(1, first + 1):
        if mags[i] < mags[i - 1]:
            return i
    for i in range(first, last + 1):
        if mags[i] != peak:
            return i
    for i in range(last + 1, len(mags)):
        if mags[i] > mags[i - 1]:
            return i
    return None


def _rendered(shape: Shape) -> List[int]:
    return shape.samples()


def _check_runs(shape: LobeShape, samples: Sequence[int], offset: int) -> List[str]:
    """Lobe boundaries and zeros: the sign runs of the samples against the description."""
    name = shape.name
    expected = [((s.sign if isinstance(s, Lobe) else 0), s.start, s.end) for s in shape.segments]
    actual = sign_runs(samples)
    if [r[0] for r in actual] == [r[0] for r in expected]:
        errors = []
        # Every boundary, the last lobe's start included: segment i + 1 starts where segment i
        # ends (test_checker_faults.py holds a fault at the last boundary).
        for i in range(len(expected) - 1):
            if actual[i][2] == expected[i][2]:
                continue
            seg, nxt = shape.segments[i], shape.segments[i + 1]
            if isinstance(seg, Lobe):
                errors.append(f"{name}: lobe boundary: {_segment(seg, offset)} ends at "
                              f"{actual[i][2] + offset}")
            else:
                errors.append(f"{name}: lobe boundary: {_segment(nxt, offset)} starts at "
                              f"{actual[i + 1][1] + offset}")
        return errors
    errors = []
    for seg in shape.segments:
        where = _segment(seg, offset)
        span = range(seg.start, seg.end + 1)
        if isinstance(seg, Zeros):
            faults = {"zero": [(i, f"is {samples[i]}") for i in span if samples[i] != 0]}
        else:
            faults = {"zero": [(i, "is an extra zero") for i in span if samples[i] == 0],
                      "sign": [(i, f"is {samples[i]}") for i in span
                               if samples[i] and (samples[i] > 0) != (seg.sign > 0)]}
        for feature, wrong in faults.items():
            if wrong:
                i, what = wrong[0]
                errors.append(f"{name}: {feature}: sample {i + offset} {what} in {where}"
                              f"{_more(len(wrong))}")
    # Some sample has the wrong sign for its segment, or the runs would be the described ones.
    return errors


def _more(count: int) -> str:
    """What follows the first of count faulty samples in its message: one message per feature,
    not one per sample."""
    return "" if count == 1 else f" (and {count - 1} more samples)"


def check_lobes(shape: LobeShape, samples: Sequence[int], offset: int = 0,
                resolve=_rendered) -> List[str]:
    name = shape.name
    errors = _check_runs(shape, samples, offset)
    for lobe in shape.lobes:
        mags = [abs(v) if (v > 0) == (lobe.sign > 0) else 0
                for v in samples[lobe.start:lobe.end + 1]]
        where = _segment(lobe, offset)
        peak = max(mags)
        if peak != lobe.peak:
            errors.append(f"{name}: peak value: {where} peaks at {lobe.sign * peak}, "
                          f"want {lobe.value}")
            continue
        first = lobe.start + mags.index(peak)
        if first != lobe.peak_at:
            errors.append(f"{name}: first peak: {where} first reaches {lobe.value} at "
                          f"{first + offset}, want {lobe.peak_at + offset}")
        count = mags.count(peak)
        if lobe.flat is not None and count != lobe.flat:
            errors.append(f"{name}: flat: {where} holds {lobe.value} at {count} samples, "
                          f"want flat {lobe.flat}")
        if lobe.flat is None and count > 3:
            errors.append(f"{name}: at most 3 at the peak: {where} holds {lobe.value} at "
                          f"{count} samples")
        if lobe.start not in shape.irregular:
            back = _step_back(mags, peak)
            if back is not None:
                errors.append(f"{name}: smooth rise and fall: {where} steps back at sample "
                              f"{lobe.start + back + offset}")
    for run in shape.holds:
        where = f"held run {Run(run.start + offset, run.end + offset, run.pattern)}"
        wrong = [i for i in range(run.start, run.end + 1) if samples[i] != run.value_at(i)]
        if wrong:
            errors.append(f"{name}: {where}: sample {wrong[0] + offset} is "
                          f"{samples[wrong[0]]}, want {run.value_at(wrong[0])}")
        for i in (run.start - 1, run.end + 1):
            if 0 <= i < len(samples) and samples[i] == run.value_at(i):
                errors.append(f"{name}: {where}: sample {i + offset} also holds {samples[i]}")
    for pos, value in shape.values:
        if samples[pos] != value:
            what = ("first sample" if pos == 0 else
                    "last sample" if pos == len(samples) - 1 else f"sample {pos + offset}")
            errors.append(f"{name}: {what}: {samples[pos]}, want {value}")
    if shape.starts_with is not None:
        other, count = shape.starts_with
        want = resolve(other)[:count]
        wrong = [i for i in range(count) if samples[i] != want[i]]
        if wrong:
            errors.append(f"{name}: excerpt: its first {count} samples are not the "
                          f"{other.name}'s (from sample {wrong[0] + offset})")
    return errors


def check_shape(shape: Shape, samples: Sequence[int], offset: int = 0,
                resolve=_rendered) -> List[str]:
    samples = list(samples)
    if len(samples) != shape.length:
        return [f"{shape.name}: length: {len(samples)} samples, want {shape.length}"]
    outside = [i for i, v in enumerate(samples) if not -127 <= v <= 127]
    errors = []
    if outside:
        errors.append(f"{shape.name}: range: sample {outside[0] + offset} is "
                      f"{samples[outside[0]]}, outside -127..127{_more(len(outside))}")
    if isinstance(shape, ExactShape):
        wrong = [i for i, (a, b) in enumerate(zip(samples, shape.samples())) if a != b]
        if wrong:
            errors.append(f"{shape.name}: exact: sample {wrong[0] + offset} is "
                          f"{samples[wrong[0]]}, want {shape.samples()[wrong[0]]}")
    elif isinstance(shape, Composite):
        for at, part in shape.placed_parts():
            if isinstance(part, Shape):
                piece = samples[at:at + part.length]
                want = resolve(part)
                wrong = [i for i, (a, b) in enumerate(zip(piece, want)) if a != b]
                if wrong:
                    errors.append(f"{shape.name}: composition: samples {at + offset}-"
                                  f"{at + part.length - 1 + offset} are not the {part.name} "
                                  f"(from sample {at + wrong[0] + offset})")
                errors.extend(check_shape(part, piece, offset + at, resolve))
            elif isinstance(part, Zeros_):
                nonzero = [i for i in range(at, at + part.count) if samples[i]]
                if nonzero:
                    errors.append(f"{shape.name}: composition: samples {at + offset}-"
                                  f"{at + part.count - 1 + offset} are not all 0 (sample "
                                  f"{nonzero[0] + offset} is {samples[nonzero[0]]})")
            elif samples[at:at + len(part)] != list(part):
                errors.append(f"{shape.name}: composition: samples from {at + offset} are "
                              f"{samples[at:at + len(part)]}, want {list(part)}")
    elif isinstance(shape, LobeShape):
        errors.extend(check_lobes(shape, samples, offset, resolve))
        if isinstance(shape, DerivedShape):
            rule = shape.rule.apply(resolve(shape.base))
            far = [i for i, (a, b) in enumerate(zip(samples, rule)) if abs(a - b) > 1]
            if far:
                errors.append(f"{shape.name}: gain rule: sample {far[0] + offset} is "
                              f"{samples[far[0]]}, the {shape.rule.description} gives "
                              f"{rule[far[0]]} ({len(far)} samples more than one step off)")
    return errors
