"""The crisp set: the strong profile ("crisp").

Its primitives are the fallback primitives through a gain that steps down part-way: sample i of an
N-sample array is multiplied by 1.5 while i <= 0.55 N and by 1.175 after, rounded half away from
zero and held within -127..127. A few samples sit one step off that rule where the rule alone
misses a stated peak, flat or jump; each such adjustment is listed with the shape. The effects
reuse three velkdef shapes (arrays of their own) and add three.
"""

from fractions import Fraction

import fallback
import velkdef
from waveform_generator.shapes import Composite, DerivedShape, GainRule, LobeShape, zeros
from waveform_generator.sets import WaveformSet

gain = GainRule(
    "crisp gain (1.5x while i <= 0.55 N, 1.175x after)",
    lambda i, n: Fraction(3, 2) if 100 * i <= 55 * n else Fraction(47, 40))

loud_short_click_burst = DerivedShape(
    "loud short click burst", fallback.short_click_burst, gain,
    "+127 at 34 (0-72, flat 30); zero 73; -127 at 83 (74-115, flat 23); "
    "+127 at 131 (116-155, flat 11); -95 at 170 (156-207)",
    # The gain steps down at 115, so the last two lobes are only about 1.17x the fallback's.
    first=2, last=-16)

loud_click_burst = DerivedShape(
    "loud click burst", fallback.click_burst, gain,
    "+127 at 34 (0-72, flat 30); zero 73; -127 at 83 (74-115, flat 23); "
    "+127 at 126 (116-155, flat 21); -122 at 170 (156-391)",
    # Its gain steps down only at 216.
    values="-18 at 215; -13 at 216", last=-2,
    starts_with=(loud_short_click_burst, 115))

loud_chirp = DerivedShape(
    "loud chirp", fallback.chirp, gain,
    "zero 0; +98 at 9 (1-18); zero 19; -98 at 28 (20-37); zero 38; +100 at 48 (39-58); zero 59; "
    "-100 at 69 (60-79); zero 80; +77 at 92 (81-104); zero 105; -77 at 117 (106-129); "
    "zeros 130-135",
    values="-65 at 74; -40 at 75",
    # The rule gives 99 and 76 at the peaks of 66 and 65.
    adjust={48: +1, 69: -1, 92: +1, 117: -1})

loud_double_push = DerivedShape(
    "loud double push", fallback.double_push, gain,
    "zero 0; +127 at 14 (1-29); zero 30; +121 at 41 (31-50); zeros 51-64; +27 at 69 (65-73); "
    "zero 74; -27 at 79 (75-83); zero 84; +18 at 89 (85-93); zero 94; -18 at 99 (95-103); "
    "zeros 104-111",
    # The rule gives 126 at 14 (84) and 120 at 41 (80).
    adjust={14: +1, 41: +1})

loud_slow_swell = DerivedShape(
    "loud slow swell", fallback.slow_swell, gain,
    "zeros 0-3; +127 at 174 (4-395, flat 114); zeros 396-399",
    # Held at 127 over 174-288 but for 221, where the gain steps down.
    holds="127 at 174-220; 126 at 221; 127 at 222-288",
    # It rises from 2 at 4 and falls to 1 at 395.
    values="2 at 4; 1 at 395",
    irregular=[4],
    # The rule gives 126 at 174-175 (84).
    adjust={174: +1, 175: +1})

loud_falling_ramp = DerivedShape(
    "loud falling ramp", fallback.falling_ramp, gain,
    "+127 at 0 (0-49, flat 9); zero 50; -127 at 92 (51-149, flat 5); zeros 150-175",
    # Held at -127 over 92-96; where the gain steps down it jumps back to -111, dips again to
    # -118 at 100, and climbs back to 0.
    holds="127 at 0-8; -127 at 92-96", values="-111 at 97; -118 at 100",
    irregular=[51],
    # The rule gives 126 at 8 (84), -126 at 92 (-84) and -110 at 97 (-94).
    adjust={8: +1, 92: -1, 97: -1})

loud_low_bump = DerivedShape(
    "loud low bump", fallback.low_bump, gain,
    "zeros 0-4; +88 at 48 (5-94, flat 4); zeros 95-111",
    # The gain steps down at 62, from 69 to 51.
    values="69 at 61; 51 at 62",
    # The rule gives 87 at the peak of 58, and 52 at 62 (44).
    adjust={48: +1, 49: +1, 50: +1, 51: +1, 62: -1})

double_burst = LobeShape(
    "crisp double burst", 262,
    "+58 at 34 (0-57, flat 7); -58 at 75 (58-93); zero 94; +57 at 110 (95-128, flat 5); "
    "-57 at 141 (129-181, flat 5); zero 182; +7 at 201 (183-261, flat 10)")

crisp_double = Composite("crisp double", [double_burst, zeros(278), double_burst, zeros(1)])

pop_swing = LobeShape(
    "pop swing", 316,
    "+40 at 42 (0-64, flat 7); zero 65; -85 at 92 (66-115); +127 at 234 (116-315, flat 7)",
    # The last lobe has two humps, and its last twenty samples fall from 16 to 1 without
    # returning to zero.
    holds="124 at 144-148; 29 at 188-190; 127 at 234-240", values="16 at 296; 1 at 315",
    irregular=[116])

five_swells = LobeShape(
    "five swells", 666,
    "zeros 0-1; +35 at 55 (2-132, flat 24); zeros 133-134; -35 at 188 (135-265, flat 25); "
    "zeros 266-267; +35 at 321 (268-398, flat 25); zeros 399-400; "
    "-35 at 455 (401-532, flat 25); zeros 533-534; +35 at 588 (535-665, flat 25)")

swell_and_heavy_burst = Composite(
    "swell and heavy burst", [five_swells, zeros(412), velkdef.long_heavy_burst, zeros(31)])

SET = WaveformSet(
    "crisp",
    primitives=[fallback.silence, loud_short_click_burst, loud_click_burst, loud_chirp,
                loud_double_push, loud_slow_swell, loud_falling_ramp, loud_short_click_burst,
                loud_low_bump],
    effects=[velkdef.triple_bump, crisp_double, velkdef.long_click_burst, velkdef.long_ring,
             pop_swing, swell_and_heavy_burst])
