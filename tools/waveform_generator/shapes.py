"""The kinds of shape a waveform description can be.

A shape knows its samples and the features that bind it; the conformance tests check the built
library against the same features (see checks.py).
"""

from contextlib import contextmanager
from fractions import Fraction
from typing import Callable, Dict, Iterable, List, Optional, Sequence

from .notation import Lobe, Run, Zeros, parse_lobes, parse_pins, parse_runs, parse_value_runs
from .render import render_lobe


@contextmanager
def _named(name: str):
    """Puts the shape's name in front of a notation error, which names only the item."""
    try:
        yield
    except ValueError as error:
        raise ValueError(f"{name}: {error}") from None


class Shape:
    name: str
    length: int

    def samples(self) -> List[int]:
        raise NotImplementedError

    @property
    def cname(self) -> str:
        return self.name.replace(" ", "_").replace("-", "_")


class LobeShape(Shape):
    """A shape given lobe by lobe.

    lobes:     the binding lobe description.
    holds:     binding runs inside lobes ("-10 at 221-226"): exactly those samples hold the value,
               and the samples on either side do not (decays, shoulders, sags).
    values:    binding single samples that are not runs (a jump where a gain steps down, where a
               fall starts); first and last add the array's first and last samples.
    shaping:   our own choice of interior values: anchors for the drawing, not binding.
    irregular: start samples of lobes that are not a plain rise and fall (humps, sags, ripples).
    """

    def __init__(self, name: str, length: int, lobes: str, *, holds: str = "",
                 values: str = "", first: Optional[int] = None, last: Optional[int] = None,
                 shaping: str = "", irregular: Sequence[int] = (),
                 starts_with: Optional[tuple] = None, gaps_are_zeros: bool = False):
        self.name = name
        self.length = length
        # As written, for comparing with what the inspector prints.
        self.lobe_text = lobes
        self.gaps_are_zeros = gaps_are_zeros
        with _named(name):
            self.segments = parse_lobes(lobes, length, gaps_are_zeros)
            self.holds: List[Run] = parse_value_runs(holds)
            self.values = parse_pins(values)
            self.shaping = parse_pins(shaping)
        if first is not None:
            self.values.append((0, first))
        if last is not None:
            self.values.append((length - 1, last))
        self.irregular = set(irregular)
        # (other shape, count): the first count samples are exactly the other shape's.
        self.starts_with = starts_with
        self._samples = None
        for pos, _ in self.values + [p for run in self.holds for p in run.pins()]:
            if not 0 <= pos < length:
                raise ValueError(f"{name}: sample {pos} is outside the array")

    @property
    def lobes(self) -> List[Lobe]:
        return [s for s in self.segments if isinstance(s, Lobe)]

    def samples(self) -> List[int]:
        if self._samples is None:
            self._samples = self._render()
        return self._samples

    def _render(self) -> List[int]:
        out = [0] * self.length
        anchors = dict(self.shaping)
        anchors.update(self.values)
        held = {}
        for run in self.holds:
            held.update(run.pins())
        anchors.update(held)
        for lobe in self.lobes:
            mine, exclusive = {}, set()
            for pos, value in anchors.items():
                if lobe.start <= pos <= lobe.end:
                    if value == 0 or (value > 0) != (lobe.sign > 0):
                        raise ValueError(f"{self.name}: {value} at {pos} has the wrong sign")
                    mine[pos] = abs(value)
                    if pos in held:
                        exclusive.add(pos)
            for pos in range(lobe.peak_at, lobe.peak_at + (lobe.flat or 1)):
                mine.setdefault(pos, lobe.peak)
            magnitudes = render_lobe(lobe.start, lobe.end, lobe.peak, mine, exclusive)
            out[lobe.start:lobe.end + 1] = [lobe.sign * v for v in magnitudes]
        return out


class Excerpt(LobeShape):
    """The first samples of another shape, exactly; the lobe description still binds it."""

    def __init__(self, name: str, base: Shape, length: int, lobes: str, **features):
        super().__init__(name, length, lobes, starts_with=(base, length), **features)
        self.base = base

    def _render(self) -> List[int]:
        return self.base.samples()[:self.length]


class ExactShape(Shape):
    """A shape given sample for sample, as value runs."""

    def __init__(self, name: str, runs: str):
        self.name = name
        self.runs = runs
        with _named(name):
            self._samples = parse_runs(runs)
        self.length = len(self._samples)

    def samples(self) -> List[int]:
        return list(self._samples)


class Zeros_:
    def __init__(self, count: int):
        self.count = count


def zeros(count: int) -> Zeros_:
    return Zeros_(count)


class Composite(Shape):
    """A shape that is exactly other shapes, zero runs and literal samples one after another."""

    def __init__(self, name: str, parts: Iterable[object]):
        self.name = name
        self.parts = list(parts)
        self.length = sum(self._part_length(p) for p in self.parts)

    @staticmethod
    def _part_length(part) -> int:
        if isinstance(part, Shape):
            return part.length
        if isinstance(part, Zeros_):
            return part.count
        return len(part)

    def placed_parts(self):
        """Yields (offset, part) for each part."""
        offset = 0
        for part in self.parts:
            yield offset, part
            offset += self._part_length(part)

    def samples(self) -> List[int]:
        out = []
        for part in self.parts:
            if isinstance(part, Shape):
                out.extend(part.samples())
            elif isinstance(part, Zeros_):
                out.extend([0] * part.count)
            else:
                out.extend(part)
        return out


def round_half_away(value: Fraction) -> int:
    sign = 1 if value >= 0 else -1
    return sign * int(abs(value) + Fraction(1, 2))


class GainRule:
    """sample i of an N-sample array -> gain, applied to a base shape and held within +-127."""

    def __init__(self, description: str, gain: Callable[[int, int], Fraction]):
        self.description = description
        self.gain = gain

    def apply(self, base: List[int]) -> List[int]:
        n = len(base)
        return [max(-127, min(127, round_half_away(self.gain(i, n) * v))) for i, v in enumerate(base)]


class DerivedShape(LobeShape):
    """A base shape through a gain rule, then a few listed one-step adjustments.

    The lobe description, holds and irregular lobes bind the result as for any LobeShape.
    """

    def __init__(self, name: str, base: Shape, rule: GainRule, lobes: str, *,
                 adjust: Optional[Dict[int, int]] = None, **features):
        super().__init__(name, base.length, lobes, **features)
        self.base = base
        self.rule = rule
        self.adjust = dict(adjust or {})
        for pos, step in self.adjust.items():
            if step not in (-1, 1):
                raise ValueError(f"{name}: adjustment at {pos} is not one step")

    def by_rule(self) -> List[int]:
        return self.rule.apply(self.base.samples())

    def _render(self) -> List[int]:
        out = self.by_rule()
        for pos, step in self.adjust.items():
            out[pos] += step
        return out
