"""The velksoft set: long, slow waveforms of low amplitude ("velksoft", "velkgentle").

Every shape but the slow sway stays below half of full scale. Only the silence and the
ring-down are the velkdef set's; every record has an array of its own.
"""

import velkdef
from waveform_generator.shapes import LobeShape
from waveform_generator.sets import WaveformSet

soft_wave = LobeShape(
    "soft wave", 723,
    "zeros 0-16; +17 at 63 (17-117, flat 19); zeros 118-120; -42 at 163 (121-228, flat 22); "
    "zeros 229-232; +22 at 274 (233-335, flat 14); zeros 336-341; "
    "-29 at 422 (342-499, flat 14); zeros 500-503; +16 at 528 (504-601, flat 14); zeros 602-722")

soft_swing = LobeShape(
    "soft swing", 803,
    "zeros 0-21; +22 at 118 (22-171, flat 22); zeros 172-179; -42 at 256 (180-323, flat 17); "
    "zeros 324-329; +53 at 403 (330-521, flat 14); zeros 522-532; -11 at 554 (533-659, flat 23); "
    "zeros 660-802",
    # After its flat peak the last lobe decays with a ripple, then fades to -1.
    holds="-11 at 554-576; -9 and -8 alternating over 577-602", values="-1 at 659",
    irregular=[533])

soft_spin = LobeShape(
    "soft spin", 2623,
    "zeros 0-17; +23 at 79 (18-141, flat 35); zeros 142-145; -54 at 205 (146-274, flat 15); "
    # Twenty alternating lobes of 27 to 31; the samples between listed lobes are zeros.
    "+31 at 321 (279-377, flat 13); -30 at 427 (384-479, flat 12); "
    "+30 at 526 (485-582, flat 18); -30 at 634 (588-683, flat 5); "
    "+30 at 733 (689-784, flat 11); -30 at 832 (790-886, flat 17); "
    "+27 at 931 (892-989, flat 19); -30 at 1037 (995-1092, flat 11); "
    "+28 at 1138 (1097-1192, flat 12); -30 at 1236 (1197-1298, flat 20); "
    "+31 at 1342 (1304-1398, flat 12); -30 at 1449 (1404-1499, flat 6); "
    "+30 at 1548 (1506-1601, flat 11); -31 at 1654 (1608-1702); "
    "+28 at 1753 (1709-1805, flat 14); -30 at 1855 (1811-1907, flat 12); "
    "+28 at 1955 (1913-2007, flat 14); -31 at 2060 (2013-2111, flat 7); "
    "+28 at 2158 (2117-2212, flat 15); -30 at 2257 (2217-2317, flat 20); zeros 2318-2323; "
    "+42 at 2391 (2324-2475, flat 11); zeros 2476-2481; -21 at 2524 (2482-2608, flat 5); "
    "zeros 2609-2622",
    gaps_are_zeros=True)

slow_sway = LobeShape(
    "slow sway", 680,
    "+76 at 143 (0-202); zero 203; -98 at 274 (204-327, flat 7); +84 at 404 (328-462, flat 9); "
    "zero 463; -71 at 540 (464-679, flat 9)",
    # It starts and ends just off the zero line.
    first=1, last=-1)

whisper = LobeShape(
    "whisper", 464,
    "zeros 0-28; +1 at 29 (29-53, flat 25); zeros 54-89; -3 at 101 (90-123, flat 6); "
    "zeros 124-147; +6 at 166 (148-192, flat 7); zeros 193-209; -6 at 229 (210-256, flat 11); "
    "zeros 257-270; +2 at 275 (271-294, flat 16); zeros 295-315; -4 at 335 (316-363, flat 19); "
    "zeros 364-463")

soft_double = LobeShape(
    "soft double", 2527,
    "zeros 0-364; +24 at 393 (365-436, flat 6); zeros 437-438; -52 at 462 (439-497); "
    "zeros 498-499; +57 at 527 (500-557); zero 558; -30 at 576 (559-594, flat 4); "
    "zeros 595-596; +57 at 638 (597-671, flat 7); zeros 672-1860; "
    "+30 at 1976 (1861-2053, flat 20); zeros 2054-2057; -35 at 2128 (2058-2208, flat 13); "
    "zeros 2209-2212; +32 at 2283 (2213-2479, flat 17); zeros 2480-2526")

SET = WaveformSet(
    "velksoft",
    primitives=[velkdef.silence, soft_wave, soft_swing, soft_spin, slow_sway, slow_sway, whisper,
                whisper, velkdef.ring_down],
    effects=[soft_wave, soft_double, soft_wave, soft_swing, whisper, slow_sway])
