"""The velkdef set: what a device whose profile was never set gets ("velkcrisp" is the default).

Its click-like waveforms are the fallback's click burst and heavy burst, one sample longer; the
rest are its own. Every record has an array of its own, also where two rows name one shape.
"""

import fallback
from waveform_generator.shapes import Composite, ExactShape, LobeShape
from waveform_generator.sets import WaveformSet

silence = ExactShape("silence", "0*10")

long_click_burst = Composite("long click burst", [fallback.click_burst, [-1]])

long_heavy_burst = Composite("long heavy burst", [fallback.heavy_burst, [1]])

triple_bump = LobeShape(
    "triple bump", 144,
    "zeros 0-2; +74 at 35 (3-62, flat 4); zero 63; -43 at 80 (64-95, flat 4); "
    "+71 at 115 (96-142); zero 143")

long_ring = LobeShape(
    "long ring", 1237,
    "zeros 0-23; +34 at 105 (24-147, flat 8); zero 148; -70 at 197 (149-253, flat 6); zero 254; "
    "+22 at 278 (255-311, flat 8); zeros 312-313; "
    # Seven alternating lobes of 33 or 34.
    "-34 at 352 (314-397, flat 9); zeros 398-399; +33 at 435 (400-481, flat 11); zeros 482-483; "
    "-33 at 523 (484-564); zeros 565-566; +34 at 607 (567-649); zeros 650-651; "
    "-33 at 688 (652-733, flat 10); zeros 734-735; +33 at 771 (736-817, flat 12); "
    "zeros 818-819; -34 at 858 (820-903, flat 7); zeros 904-905; "
    # One long push.
    "+76 at 1054 (906-1214, flat 7); zeros 1215-1236",
    # The push climbs to a shoulder, sags, and only then rises to its peak.
    holds="33 at 946-953; 27 at 980-983",
    irregular=[906])

soft_tick = LobeShape(
    "soft tick", 190,
    "zeros 0-13; -11 at 39 (14-56, flat 7); zeros 57-58; +27 at 78 (59-97); zero 98; "
    "-21 at 112 (99-133); zeros 134-135; +14 at 148 (136-179, flat 9); zeros 180-189")

ring_down = LobeShape(
    "ring-down", 281,
    "+8 at 20 (0-39, flat 11); zero 40; -37 at 64 (41-82); +61 at 102 (83-121); "
    "-57 at 140 (122-161); zero 162; +31 at 177 (163-205, flat 7); zero 206; "
    "-10 at 220 (207-253, flat 11); zeros 254-258; +1 at 259 (259-279, flat 21); zero 280",
    first=1)

click_and_echo = LobeShape(
    "click and echo", 2527,
    "zeros 0-359; +126 at 398 (360-416); zero 417; -113 at 433 (418-447); +115 at 464 (448-490); "
    "zero 491; -3 at 497 (492-504); zeros 505-1905; "
    # The faint echo.
    "+8 at 1988 (1906-2033, flat 12); zeros 2034-2040; -10 at 2090 (2041-2136, flat 23); "
    "zeros 2137-2141; +7 at 2214 (2142-2259, flat 19); zeros 2260-2268; "
    "-7 at 2327 (2269-2425, flat 14); zeros 2426-2526",
    # The echo's third lobe rises to 6, sags to 4, then holds its peak of 7.
    holds="6 at 2162-2170; 4 at 2184-2197; 7 at 2214-2232",
    irregular=[2142])

SET = WaveformSet(
    "velkdef",
    primitives=[silence, long_click_burst, triple_bump, long_ring, long_heavy_burst,
                long_heavy_burst, soft_tick, soft_tick, ring_down],
    effects=[long_click_burst, click_and_echo, long_click_burst, triple_bump, soft_tick,
             long_heavy_burst])
