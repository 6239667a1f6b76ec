"""Renders lobe descriptions into samples.

Each lobe is drawn as a monotone cubic (Fritsch-Carlson) through its anchors: the zero line just
outside both ends, its peak samples, and any samples a description holds or pins. Between two
anchors the samples stay strictly between the anchors' values where the values leave room, so a
lobe reaches its peak, or a held value, only at the samples meant to hold it and never steps back
on the way.
"""

import math
from typing import AbstractSet, Dict, List


def round_half_away(value: float) -> int:
    return int(math.floor(abs(value) + 0.5)) * (1 if value >= 0 else -1)


def _slopes(xs: List[int], ys: List[float]) -> List[float]:
    n = len(xs)
    h = [xs[k + 1] - xs[k] for k in range(n - 1)]
    d = [(ys[k + 1] - ys[k]) / h[k] for k in range(n - 1)]
    m = [0.0] * n
    # Leave the zero line about as steeply as a sine would.
    m[0] = 1.5 * d[0]
    m[-1] = 1.5 * d[-1]
    for k in range(1, n - 1):
        if d[k - 1] * d[k] <= 0:
            m[k] = 0.0
        else:
            w1, w2 = 2 * h[k] + h[k - 1], h[k] + 2 * h[k - 1]
            m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k])
    return m


def _hermite(x0, x1, y0, y1, m0, m1, x):
    h = x1 - x0
    t = (x - x0) / h
    t2, t3 = t * t, t * t * t
    return ((2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 +
            (t3 - t2) * h * m1)


def render_lobe(start: int, end: int, peak: int, anchors: Dict[int, int],
                exclusive: AbstractSet[int] = frozenset()) -> List[int]:
    """Magnitudes of samples start..end; anchors maps sample -> magnitude (peak samples included).

    The peak's value, and the value of each anchor in exclusive (a held run), is kept to the
    anchors that give it: where the next anchor is only one step away, the samples between take
    the other anchor's value.
    """
    points = dict(anchors)
    points[start - 1] = 0
    points[end + 1] = 0
    xs = sorted(points)
    ys = [float(points[x]) for x in xs]
    m = _slopes(xs, ys)
    out = []
    k = 0
    for x in range(start, end + 1):
        if x in points:
            out.append(points[x])
            continue
        while xs[k + 1] < x:
            k += 1
        a, b = points[xs[k]], points[xs[k + 1]]
        lo, hi = sorted((a, b))
        v = round_half_away(_hermite(xs[k], xs[k + 1], ys[k], ys[k + 1], m[k], m[k + 1], x))
        if hi - lo >= 2:
            v = min(max(v, lo + 1), hi - 1)
        elif hi - lo == 1:
            kept_a = xs[k] in exclusive or a == peak
            kept_b = xs[k + 1] in exclusive or b == peak
            v = b if kept_a and not kept_b else a if kept_b and not kept_a else min(max(v, lo), hi)
        else:
            v = lo
        out.append(max(v, 1))
    return out
