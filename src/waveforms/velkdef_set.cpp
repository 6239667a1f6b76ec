// STUB: replaced by the generator
#include "waveform_sets.h"
namespace haptic {
namespace {
const int8_t p0[10] = {};
const int8_t p1[393] = {};
const int8_t p2[144] = {};
const int8_t p3[1237] = {};
const int8_t p4[440] = {};
const int8_t p5[440] = {};
const int8_t p6[190] = {};
const int8_t p7[190] = {};
const int8_t p8[281] = {};
const int8_t e0[393] = {};
const int8_t e1[2527] = {};
const int8_t e2[393] = {};
const int8_t e3[144] = {};
const int8_t e4[190] = {};
const int8_t e5[440] = {};
}  // namespace
// The velkdef and velkcrisp profiles both select this set, so a change here reaches both. A const
// at namespace scope has external linkage only if it was declared extern first; without the
// declaration in waveform_sets.h, profile_table.cpp could not link to it.
const waveform_set velkdef_set = {
  {{0, 10, 24000, p0}, {1, 393, 24000, p1}, {2, 144, 24000, p2}, {3, 1237, 24000, p3}, {4, 440, 24000, p4}, {5, 440, 24000, p5}, {6, 190, 24000, p6}, {7, 190, 24000, p7}, {8, 281, 24000, p8}},
  {{0, 393, 24000, e0}, {1, 2527, 24000, e1}, {2, 393, 24000, e2}, {3, 144, 24000, e3}, {4, 190, 24000, e4}, {5, 440, 24000, e5}},
};
}  // namespace haptic
