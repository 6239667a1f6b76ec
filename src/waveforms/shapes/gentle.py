"""The gentle set: the soft profile ("gentle").

Its primitives are the fallback primitives at 0.62x, rounded half away from zero; a few samples
sit one step off that rule where the rule alone misses a stated peak, flat or zero, each listed
with its shape. Its heavy click is the crisp set's array itself.
"""

from fractions import Fraction

import fallback
from waveform_generator.shapes import DerivedShape, GainRule, LobeShape
from waveform_generator.sets import WaveformSet, same_array

gain = GainRule("gentle gain (0.62x)", lambda i, n: Fraction(31, 50))

soft_short_click_burst = DerivedShape(
    "soft short click burst", fallback.short_click_burst, gain,
    "+78 at 47 (0-72, flat 5); zero 73; -75 at 94 (74-115); +73 at 135 (116-155); "
    "-50 at 170 (156-207)",
    first=1, last=-9)

soft_click_burst = DerivedShape(
    "soft click burst", fallback.click_burst, gain,
    "+78 at 47 (0-72, flat 5); zero 73; -75 at 94 (74-115); +73 at 135 (116-155); "
    "-50 at 170 (156-391)",
    last=-1, starts_with=(soft_short_click_burst, 208))

even_chirp = DerivedShape(
    "even chirp", fallback.chirp, gain,
    "+40 at 9 (0-18); zero 19; -40 at 28 (20-37); zero 38; +40 at 48 (39-58); zero 59; "
    "-40 at 69 (60-79); zero 80; +40 at 92 (81-104); zero 105; -40 at 117 (106-129); "
    "zeros 130-135",
    first=1,
    # Unlike the fallback chirp it starts at 1; the rule gives 41 at the peaks of 66.
    adjust={0: +1, 48: -1, 69: +1})

merged_push = DerivedShape(
    "merged push", fallback.double_push, gain,
    "zero 0; +52 at 14 (1-51); zeros 52-63; +14 at 69 (64-73); zero 74; -14 at 79 (75-83); "
    "zero 84; +9 at 88 (85-93); zero 94; -9 at 98 (95-104); zeros 105-111",
    # The two pushes run into one lobe, dipping to 1 between them; the second peaks at 49.
    holds="1 at 29-30; 49 at 41-42",
    irregular=[1],
    # 53 at 15 (85) and 50 at 41 (80) by the rule; the fallback's zeros at 30, 51, 64 and 104
    # become the one-step ends of the widened lobes.
    adjust={15: -1, 30: +1, 41: -1, 51: +1, 64: +1, 104: -1})

soft_slow_swell = DerivedShape(
    "soft slow swell", fallback.slow_swell, gain,
    "zeros 0-4; +78 at 257 (5-395, flat 14); zeros 396-399",
    # The rule gives 1 at 4 and 78 over all sixteen samples of 125 (256-271).
    adjust={4: -1, 256: -1, 271: -1})

soft_falling_ramp = DerivedShape(
    "soft falling ramp", fallback.falling_ramp, gain,
    "+62 at 0 (0-49); zero 50; -61 at 99 (51-149); zeros 150-175",
    # The rule gives -62 at the minimum of -100.
    adjust={100: +1})

soft_low_bump = DerivedShape(
    "soft low bump", fallback.low_bump, gain,
    "zeros 0-5; +36 at 48 (6-93, flat 4); zeros 94-111",
    # The fallback's outermost samples of 1 become zeros.
    adjust={5: -1, 94: -1})

single_cycle = LobeShape(
    "single cycle", 35,
    "zero 0; +30 at 8 (1-16); zero 17; -30 at 25 (18-33); zero 34")

faint_swing = LobeShape(
    "faint swing", 803,
    "zeros 0-13; +18 at 118 (14-173, flat 22); zeros 174-177; -35 at 256 (178-325, flat 17); "
    "zeros 326-327; +44 at 403 (328-523, flat 14); zeros 524-529; -9 at 554 (530-665, flat 23); "
    # A trail of -1.
    "zero 666; -1 at 667 (667-668); zeros 669-680; -1 at 681 (681-740, flat 60); zero 741; "
    "-1 at 742 (742-763, flat 22); zeros 764-802")

faint_wave = LobeShape(
    "faint wave", 723,
    "zeros 0-10; +15 at 63 (11-117, flat 19); zeros 118-119; -35 at 163 (120-229, flat 22); "
    "zeros 230-231; +18 at 274 (232-337, flat 14); zeros 338-340; "
    "-24 at 422 (341-499, flat 14); zeros 500-502; +14 at 528 (503-606, flat 14); "
    "zeros 607-620; -1 at 621 (621-632, flat 12); zeros 633-722")

faint_spin = LobeShape(
    "faint spin", 2623,
    "zeros 0-10; +20 at 84 (11-142, flat 26); zeros 143-145; -45 at 205 (146-275, flat 15); "
    "zero 276; "
    # Twenty alternating lobes of 23 to 26; the samples between listed lobes are zeros.
    "+26 at 321 (277-379, flat 13); -25 at 427 (382-480, flat 12); "
    "+25 at 526 (483-583, flat 18); -25 at 634 (587-684, flat 5); "
    "+25 at 733 (688-786, flat 11); -25 at 832 (789-887, flat 17); "
    "+23 at 931 (891-991, flat 19); -25 at 1037 (994-1093, flat 11); "
    "+24 at 1138 (1096-1193, flat 12); -25 at 1236 (1196-1299, flat 20); "
    "+26 at 1342 (1303-1399, flat 12); -25 at 1449 (1403-1501, flat 6); "
    "+25 at 1548 (1504-1603, flat 11); -26 at 1654 (1606-1704); "
    "+24 at 1753 (1707-1806, flat 14); -25 at 1855 (1810-1908, flat 12); "
    "+24 at 1955 (1912-2009, flat 14); -26 at 2060 (2012-2113, flat 7); "
    "+24 at 2158 (2116-2213, flat 15); -25 at 2257 (2216-2318, flat 20); zeros 2319-2321; "
    "+35 at 2391 (2322-2477, flat 11); zeros 2478-2479; -18 at 2524 (2480-2615, flat 5); "
    "zeros 2616-2622",
    gaps_are_zeros=True)

flutter = LobeShape(
    "flutter", 492,
    "zeros 0-9; +15 at 38 (10-82, flat 6); zeros 83-84; -27 at 104 (85-142, flat 7); "
    "zeros 143-144; +33 at 169 (145-203, flat 8); zero 204; -34 at 235 (205-267, flat 7); "
    "zero 268; +18 at 285 (269-303, flat 6); zeros 304-305; -35 at 349 (306-382, flat 5); "
    "zeros 383-491")

SET = WaveformSet(
    "gentle",
    primitives=[fallback.silence, soft_short_click_burst, soft_click_burst, even_chirp,
                merged_push, soft_slow_swell, soft_falling_ramp, soft_short_click_burst,
                soft_low_bump],
    effects=[single_cycle, faint_swing, faint_wave, faint_spin, flutter,
             same_array("effects", 5, "crisp")])
