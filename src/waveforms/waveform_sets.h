// The five constant waveform sets a haptic profile can select. The arrays that one set shares
// with another are declared in shared_arrays.h, and the counts of records come with their
// names from record_names.h; both are generated (tools/generate_waveforms.py).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "effect_stream.h"
#include "record_names.h"

namespace haptic {

struct waveform_set {
    effect_stream primitives[primitive_count];
    effect_stream effects[effect_count];
};

extern const waveform_set fallback_set;
extern const waveform_set velkdef_set;
extern const waveform_set velksoft_set;
extern const waveform_set crisp_set;
extern const waveform_set gentle_set;

}  // namespace haptic
