// The five constant waveform sets a haptic profile can select.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "effect_stream.h"

namespace haptic {

constexpr size_t primitive_count = 9;  // ids 0..8: no-op, click, thud, ..., low tick
constexpr size_t effect_count = 6;     // ids 0..5: click, double click, ..., heavy click

struct waveform_set {
    effect_stream primitives[primitive_count];
    effect_stream effects[effect_count];
};

extern const waveform_set fallback_set;
extern const waveform_set velkdef_set;
extern const waveform_set velksoft_set;
extern const waveform_set crisp_set;
extern const waveform_set gentle_set;

// The crisp set's heavy click, which the gentle set serves through the same pointer.
extern const int8_t crisp_swell_and_heavy_burst[1549];

}  // namespace haptic
