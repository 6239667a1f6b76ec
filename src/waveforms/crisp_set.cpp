// STUB: replaced by the generator
#include "waveform_sets.h"
namespace haptic {
namespace {
const int8_t p0[9] = {};
const int8_t p1[208] = {};
const int8_t p2[392] = {};
const int8_t p3[136] = {};
const int8_t p4[112] = {};
const int8_t p5[400] = {};
const int8_t p6[176] = {};
const int8_t p7[208] = {};
const int8_t p8[112] = {};
const int8_t e0[144] = {};
const int8_t e1[803] = {};
const int8_t e2[393] = {};
const int8_t e3[1237] = {};
const int8_t e4[316] = {};
}  // namespace
const int8_t crisp_swell_and_heavy_burst[1549] = {};
// The outer braces fill primitives first and effects second, by position. Each record's id equals
// its index, and its sample_count repeats the declared length of its array, so the two must change
// together: 1549 samples at 24000 Hz play for about 64.5 ms.
const waveform_set crisp_set = {
  {{0, 9, 24000, p0}, {1, 208, 24000, p1}, {2, 392, 24000, p2}, {3, 136, 24000, p3}, {4, 112, 24000, p4}, {5, 400, 24000, p5}, {6, 176, 24000, p6}, {7, 208, 24000, p7}, {8, 112, 24000, p8}},
  {{0, 144, 24000, e0}, {1, 803, 24000, e1}, {2, 393, 24000, e2}, {3, 1237, 24000, e3}, {4, 316, 24000, e4}, {5, 1549, 24000, crisp_swell_and_heavy_burst}},
};
}  // namespace haptic
