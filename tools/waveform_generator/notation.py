"""Parsers for the two notations the shape descriptions are written in.

Lobe notation describes an array lobe by lobe, the way the waveforms are talked about:
    "+126 at 48 (0-72); zero 73; -121 at 94 (74-115, flat 8); zeros 116-120"
A lobe is a maximal run of one sign: its peak value, the first sample at the peak, its first and
last samples, and, when four or more samples hold the peak, how many do ("flat N").

Value runs give samples exactly, or pin a few of them:
    "-14 at 207-208; -10 at 221-226"          (value at sample or samples)
    "-9 and -8 alternating over 577-602"      (a ripple)
    "0*4, 1..4*3, 5..124*2, 125*16, 124..1"   (a whole array: value*repeat, a..b/step*repeat)

Lobes are written as the inspector's `show` prints them, so that a line it prints can be found
in the descriptions; only `show` gives "flat N" for every lobe, a description only where four or
more samples hold the peak. Both notations are plain ASCII: a typographic minus sign or dash is
refused, not read as "-".
"""

import re
import unicodedata
from dataclasses import dataclass
from typing import List, Optional, Tuple


def non_ascii(text: str) -> Optional[str]:
    """Names the first character of text that is not plain ASCII ("U+2212 MINUS SIGN"), or None."""
    for c in text:
        if ord(c) > 0x7f:
            return f"U+{ord(c):04X} {unicodedata.name(c, 'unnamed character')}"
    return None


def _plain(text: str) -> str:
    found = non_ascii(text)
    if found:
        raise ValueError(f"{found} is not plain ASCII (write \"-\" for a minus or a range)")
    return text


@dataclass(frozen=True)
class Lobe:
    sign: int  # +1 or -1
    peak: int  # magnitude
    peak_at: int
    start: int
    end: int
    flat: Optional[int]  # samples at the peak when four or more; None: at most three

    @property
    def value(self) -> int:
        return self.sign * self.peak

    def __str__(self) -> str:
        flat = f", flat {self.flat}" if self.flat else ""
        return (f"{'+' if self.sign > 0 else '-'}{self.peak} at {self.peak_at} "
                f"({self.start}-{self.end}{flat})")


@dataclass(frozen=True)
class Zeros:
    start: int
    end: int

    def __str__(self) -> str:
        return f"zero {self.start}" if self.start == self.end else f"zeros {self.start}-{self.end}"


_LOBE = re.compile(r"^([+-])(\d+) at (\d+) \((\d+)-(\d+)(?:, flat (\d+))?\)$")
_ZEROS = re.compile(r"^zeros? (\d+)(?:-(\d+))?$")


def _as_shown(segment, item: str):
    """The segment, if item is written exactly as `show` prints it ("zero 7", "zeros 7-9", no
    leading zeros), so that searching the descriptions for a printed line finds it."""
    if str(segment) != item:
        raise ValueError(f"write {str(segment)!r}, as the inspector prints it, not {item!r}")
    return segment


def parse_lobes(text: str, length: int, gaps_are_zeros: bool = False) -> List[object]:
    """Parses lobe notation and checks that it tiles samples 0..length-1.

    With gaps_are_zeros, samples between two listed items are zeros without being listed.
    """
    items = []
    for raw in _plain(text).split(";"):
        item = " ".join(raw.split())
        if not item:
            continue
        m = _LOBE.match(item)
        if m:
            sign = 1 if m.group(1) == "+" else -1
            flat = int(m.group(6)) if m.group(6) else None
            lobe = Lobe(sign, int(m.group(2)), int(m.group(3)), int(m.group(4)), int(m.group(5)),
                        flat)
            if not lobe.start <= lobe.peak_at <= lobe.end or lobe.peak < 1:
                raise ValueError(f"peak outside its lobe: {item!r}")
            if lobe.peak > 127:
                raise ValueError(f"peak beyond 127, the largest magnitude served: {item!r}")
            if flat is not None and (flat < 4 or flat > lobe.end - lobe.peak_at + 1):
                raise ValueError(f"impossible flat: {item!r}")
            items.append(_as_shown(lobe, item))
            continue
        m = _ZEROS.match(item)
        if m:
            start = int(m.group(1))
            items.append(_as_shown(Zeros(start, int(m.group(2)) if m.group(2) else start), item))
            continue
        raise ValueError(f"not lobe notation: {item!r}")
    if gaps_are_zeros:
        filled = []
        for item in items:
            gap_start = filled[-1].end + 1 if filled else 0
            if item.start > gap_start:
                filled.append(Zeros(gap_start, item.start - 1))
            filled.append(item)
        if filled and filled[-1].end + 1 < length:
            filled.append(Zeros(filled[-1].end + 1, length - 1))
        items = filled
    expected = 0
    for prev, item in zip([None] + items, items):
        if item.start != expected:
            raise ValueError(f"gap or overlap before {item} (expected start {expected})")
        if isinstance(item, Lobe) and isinstance(prev, Lobe) and prev.sign == item.sign:
            raise ValueError(f"two lobes of one sign touch: {prev} {item}")
        if isinstance(item, Zeros) and isinstance(prev, Zeros):
            raise ValueError(f"two zero runs touch: {prev} {item}")
        expected = item.end + 1
    if expected != length:
        raise ValueError(f"description covers {expected} samples, not {length}")
    return items


_AT = re.compile(r"^(-?\d+) at (\d+)(?:-(\d+))?$")
_ALTERNATING = re.compile(r"^(-?\d+) and (-?\d+) alternating over (\d+)-(\d+)$")


@dataclass(frozen=True)
class Run:
    """Samples start..end hold pattern, repeated ("-10 at 221-226": pattern (-10,))."""
    start: int
    end: int
    pattern: Tuple[int, ...]

    def value_at(self, pos: int) -> int:
        return self.pattern[(pos - self.start) % len(self.pattern)]

    def pins(self) -> List[Tuple[int, int]]:
        return [(i, self.value_at(i)) for i in range(self.start, self.end + 1)]

    def __str__(self) -> str:
        if len(self.pattern) == 1:
            span = f"{self.start}" if self.start == self.end else f"{self.start}-{self.end}"
            return f"{self.pattern[0]} at {span}"
        return f"{self.pattern[0]} and {self.pattern[1]} alternating over {self.start}-{self.end}"


def parse_value_runs(text: str) -> List[Run]:
    """Parses "v at i", "v at i-j" and "v and w alternating over i-j"."""
    runs = []
    for raw in _plain(text or "").split(";"):
        item = " ".join(raw.split())
        if not item:
            continue
        m = _ALTERNATING.match(item)
        if m:
            runs.append(Run(int(m.group(3)), int(m.group(4)), (int(m.group(1)), int(m.group(2)))))
            continue
        m = _AT.match(item)
        if not m:
            raise ValueError(f"not a value run: {item!r}")
        start = int(m.group(2))
        end = int(m.group(3)) if m.group(3) else start
        if end < start:
            raise ValueError(f"run ends before it starts: {item!r}")
        runs.append(Run(start, end, (int(m.group(1)),)))
    return runs


def parse_pins(text: str) -> List[Tuple[int, int]]:
    """The same notation, as (position, value) for every sample it names."""
    return [pin for run in parse_value_runs(text) for pin in run.pins()]


_RUN = re.compile(r"^(-?\d+)(?:\.\.(-?\d+)(?:/(\d+))?)?(?:\*(\d+))?$")


def parse_runs(text: str) -> List[int]:
    """Parses a whole array given as comma-separated runs."""
    samples = []
    for raw in _plain(text).split(","):
        item = "".join(raw.split())
        m = _RUN.match(item)
        if not m:
            raise ValueError(f"not a run: {item!r}")
        first = int(m.group(1))
        last = int(m.group(2)) if m.group(2) is not None else first
        step = int(m.group(3) or 1)
        repeat = int(m.group(4) or 1)
        direction = 1 if last >= first else -1
        for value in range(first, last + direction, direction * step):
            samples.extend([value] * repeat)
        if (last - first) % step:
            raise ValueError(f"run does not land on its end: {item!r}")
    return samples
