"""The fallback set: what any unrecognised profile value gets.

Its primitives are the base shapes of the crisp set (1.5x, stepping down to 1.175x after 55% of
each array) and of the gentle set (0.62x). Their interior values are chosen so that those gains,
with at most a few listed one-step adjustments, land on the derived sets' peaks, flats and
first-peak positions; every `shaping` pin below says which derived feature it serves.
"""

from waveform_generator.shapes import Composite, ExactShape, Excerpt, LobeShape, zeros
from waveform_generator.sets import WaveformSet, same_array

silence = ExactShape("silence", "0*9")

click_burst = LobeShape(
    "click burst", 392,
    "+126 at 48 (0-72); zero 73; -121 at 94 (74-115); +118 at 136 (116-155); "
    "-81 at 170 (156-391)",
    first=1,
    # The last lobe's slow decay.
    holds="-14 at 207-208; -10 at 221-226; -5 at 274-290; -3 at 314-347; -2 at 348-391",
    shaping=(
        # >= 85 exactly over 34-63 (crisp: 30 samples at 127 from 34); 125-126 exactly over
        # 47-51 (gentle: 5 samples at 78 from 47).
        "85 at 34; 125 at 47; 126 at 48-50; 125 at 51; 85 at 63; "
        # <= -85 exactly over 83-105 (crisp: 23 samples at -127 from 83).
        "-85 at 83; -85 at 105; "
        # >= 85 over 126-146 (long crisp burst: 21 at 127), >= 108 over 131-141 (short crisp
        # burst, whose gain steps down at 115: 11 at 127), 117-118 over 135-137 (gentle: 73 from
        # 135).
        "85 at 126; 108 at 131; 117 at 135; 118 at 136; 117 at 137; 108 at 141; 85 at 146; "
        # -80 and -81 only at 170-171 (gentle: -50 from 170).
        "-79 at 169; -81 at 170; -80 at 171; "
        # The long crisp burst's gain steps down at 216: -18 then -13.
        "-12 at 215; -11 at 216"))

short_click_burst = Excerpt(
    "short click burst", click_burst, 208,
    "+126 at 48 (0-72); zero 73; -121 at 94 (74-115); +118 at 136 (116-155); "
    "-81 at 170 (156-207)",
    first=1, last=-14)

chirp = LobeShape(
    "chirp", 136,
    "zero 0; +65 at 9 (1-18); zero 19; -65 at 28 (20-37); zero 38; +66 at 48 (39-58); zero 59; "
    "-66 at 69 (60-79); zero 80; +65 at 92 (81-104); zero 105; -65 at 117 (106-129); "
    "zeros 130-135",
    shaping=(
        # A single sample at each peak, its neighbours at 63: 0.62x reaches 40 at the peak
        # only (the even chirp peaks at the same samples).
        "63 at 8; 63 at 10; -63 at 27; -63 at 29; 63 at 47; 63 at 49; -63 at 68; -63 at 70; "
        "63 at 91; 63 at 93; -63 at 116; -63 at 118; "
        # The crisp gain steps down at 75: -65 then -40.
        "-43 at 74; -34 at 75"))

double_push = LobeShape(
    "double push", 112,
    "zero 0; +85 at 15 (1-29); zero 30; +80 at 41 (31-50); zeros 51-64; +23 at 69 (65-73); "
    "zero 74; -23 at 79 (75-83); zero 84; +15 at 89 (85-93); zero 94; -15 at 99 (95-103); "
    "zeros 104-111",
    shaping=(
        # Crisp: 127 from 14 (84 plus one step); gentle: 52 from 14, no more than three.
        "84 at 14; 85 at 15; 83 at 16; "
        # Gentle: the pushes merge, dipping to 1 at 29-30.
        "2 at 29; "
        # Crisp: 121 at 41 (80 plus one step); gentle: 49 over 41-42 only.
        "78 at 40; 80 at 41; 79 at 42; 78 at 43; "
        # Gentle: the small cycles' peaks (14, 14, 9, 9) first at 69, 79, 88, 98.
        "21 at 68; 21 at 70; -21 at 78; -21 at 80; 14 at 88; 13 at 90; -14 at 98; -13 at 100"))

slow_swell = ExactShape("slow swell", "0*4, 1..4*3, 5..124*2, 125*16, 124..1, 0*4")

falling_ramp = ExactShape("falling ramp", "100..-100/2, -98..0/2, 0*25")

low_bump = LobeShape(
    "low bump", 112,
    "zeros 0-4; +58 at 48 (5-94, flat 4); zeros 95-111",
    shaping=(
        # Gentle: 0.62x of the outermost samples rounds to 1, one step from the zeros it needs.
        "1 at 5; 1 at 94; "
        # Crisp: the gain steps down at 62, from 69 to 51.
        "46 at 61; 44 at 62"))

heavy_burst = LobeShape(
    "heavy burst", 439,
    "+42 at 49 (0-84, flat 8); zero 85; -125 at 122 (86-156); zero 157; +126 at 184 (158-208); "
    "zero 209; -86 at 230 (210-263); +58 at 288 (264-323, flat 5); zero 324; "
    "-27 at 351 (325-393, flat 8); zeros 394-397; +6 at 410 (398-438)",
    first=1, last=1)

double_heavy_burst = Composite("double heavy burst", [heavy_burst, zeros(1770), heavy_burst])

SET = WaveformSet(
    "fallback",
    primitives=[silence, short_click_burst, click_burst, chirp, double_push, slow_swell,
                falling_ramp, short_click_burst, low_bump],
    effects=[short_click_burst, double_heavy_burst, same_array("effects", 0), click_burst,
             same_array("effects", 3), heavy_burst])
