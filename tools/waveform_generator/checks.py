"""Checks samples against the features that bind a shape.

Used twice: by the generator on what it renders, and by the conformance tests on what the built
library serves. Every check returns a list of messages; an empty list means the samples conform.
Where a shape is defined through another (a composition, an excerpt, a gain rule), `resolve`
gives the other shape's samples: the rendering by default, the library's own array in the tests.
"""

from typing import List, Sequence

from .notation import Lobe, Zeros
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


def _regular(mags: Sequence[int], peak: int) -> bool:
    """Rises to one consecutive plateau at the peak and falls back, never stepping back."""
    first = mags.index(peak)
    last = len(mags) - 1 - mags[::-1].index(peak)
    rise, plateau, fall = mags[:first + 1], mags[first:last + 1], mags[last:]
    return (all(a <= b for a, b in zip(rise, rise[1:])) and all(v == peak for v in plateau) and
            all(a >= b for a, b in zip(fall, fall[1:])))


def _rendered(shape: Shape) -> List[int]:
    return shape.samples()


def check_lobes(shape: LobeShape, samples: Sequence[int], offset: int = 0,
                resolve=_rendered) -> List[str]:
    errors = []
    runs = sign_runs(samples)
    expected = [((s.sign if isinstance(s, Lobe) else 0), s.start + offset, s.end + offset)
                for s in shape.segments]
    actual = [(s, a + offset, b + offset) for s, a, b in runs]
    if actual != expected:
        diff = next(i for i, (x, y) in enumerate(zip(actual + [None] * len(expected),
                                                       expected + [None] * len(actual)))
                    if x != y)
        return [f"{shape.name}: lobe/zero runs differ from #{diff}: got "
                f"{actual[diff:diff + 2]} want {expected[diff:diff + 2]}"]
    for lobe in shape.lobes:
        mags = [abs(v) for v in samples[lobe.start:lobe.end + 1]]
        where = f"{shape.name}: lobe {lobe.start + offset}-{lobe.end + offset}"
        peak = max(mags)
        if peak != lobe.peak:
            errors.append(f"{where}: peak {peak}, want {lobe.peak}")
            continue
        first = lobe.start + mags.index(peak)
        if first != lobe.peak_at:
            errors.append(f"{where}: first peak at {first + offset}, want {lobe.peak_at + offset}")
        count = mags.count(peak)
        if lobe.flat is not None and count != lobe.flat:
            errors.append(f"{where}: {count} samples at the peak, want flat {lobe.flat}")
        if lobe.flat is None and count > 3:
            errors.append(f"{where}: {count} samples at the peak, want at most 3")
        if lobe.start not in shape.irregular and not _regular(mags, peak):
            errors.append(f"{where}: does not rise to one plateau and fall back smoothly")
    if shape.starts_with is not None:
        other, count = shape.starts_with
        if list(samples[:count]) != resolve(other)[:count]:
            errors.append(f"{shape.name}: first {count} samples are not the {other.name}'s")
    for pos, value in shape.holds:
        if samples[pos] != value:
            errors.append(f"{shape.name}: sample {pos + offset} is {samples[pos]}, want {value}")
    return errors


def check_shape(shape: Shape, samples: Sequence[int], offset: int = 0,
                resolve=_rendered) -> List[str]:
    samples = list(samples)
    if len(samples) != shape.length:
        return [f"{shape.name}: {len(samples)} samples, want {shape.length}"]
    errors = [f"{shape.name}: sample {i + offset} is {v}, outside -127..127"
              for i, v in enumerate(samples) if not -127 <= v <= 127]
    if isinstance(shape, ExactShape):
        wrong = [i for i, (a, b) in enumerate(zip(samples, shape.samples())) if a != b]
        if wrong:
            errors.append(f"{shape.name}: not exact from sample {wrong[0] + offset}")
    elif isinstance(shape, Composite):
        for at, part in shape.placed_parts():
            if isinstance(part, Shape):
                piece = samples[at:at + part.length]
                if piece != resolve(part):
                    errors.append(f"{shape.name}: samples {at}-{at + part.length - 1} are not "
                                  f"the {part.name}")
                errors.extend(check_shape(part, piece, offset + at, resolve))
            elif isinstance(part, Zeros_):
                if any(samples[at:at + part.count]):
                    errors.append(f"{shape.name}: samples {at}-{at + part.count - 1} not all 0")
            elif samples[at:at + len(part)] != list(part):
                errors.append(f"{shape.name}: samples from {at} are not {list(part)}")
    elif isinstance(shape, LobeShape):
        errors.extend(check_lobes(shape, samples, offset, resolve))
        if isinstance(shape, DerivedShape):
            rule = shape.rule.apply(resolve(shape.base))
            far = [i for i, (a, b) in enumerate(zip(samples, rule)) if abs(a - b) > 1]
            if far:
                errors.append(f"{shape.name}: more than one step from the {shape.rule.description}"
                              f" at samples {far[:5]}")
    return errors
