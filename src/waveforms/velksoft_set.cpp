// STUB: replaced by the generator
#include "waveform_sets.h"
namespace haptic {
namespace {
const int8_t p0[10] = {};
const int8_t p1[723] = {};
const int8_t p2[803] = {};
const int8_t p3[2623] = {};
const int8_t p4[680] = {};
const int8_t p5[680] = {};
const int8_t p6[464] = {};
const int8_t p7[464] = {};
const int8_t p8[281] = {};
const int8_t e0[723] = {};
const int8_t e1[2527] = {};
const int8_t e2[723] = {};
const int8_t e3[803] = {};
const int8_t e4[464] = {};
const int8_t e5[680] = {};
}  // namespace
// The velksoft and velkgentle profiles both select this set. Arrays of equal length, such as p1,
// e0 and e2 with 723 samples, are still separate objects. The longest, p3, holds 2623 samples,
// about 109.3 ms at 24000 Hz.
const waveform_set velksoft_set = {
  {{0, 10, 24000, p0}, {1, 723, 24000, p1}, {2, 803, 24000, p2}, {3, 2623, 24000, p3}, {4, 680, 24000, p4}, {5, 680, 24000, p5}, {6, 464, 24000, p6}, {7, 464, 24000, p7}, {8, 281, 24000, p8}},
  {{0, 723, 24000, e0}, {1, 2527, 24000, e1}, {2, 723, 24000, e2}, {3, 803, 24000, e3}, {4, 464, 24000, e4}, {5, 680, 24000, e5}},
};
}  // namespace haptic
