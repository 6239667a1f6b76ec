// Profile names, the sets they select, and the pure lookup steps of a call.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "call_inputs.h"
#include "effect_stream.h"
#include "waveform_sets.h"

namespace haptic {

struct profile_row {
    std::string_view name;
    const waveform_set* set;
};

extern const profile_row profile_table[];
extern const size_t profile_table_size;

// The set a profile value selects: the row with exactly these bytes, else the fallback set.
const waveform_set& waveform_set_for_profile(std::string_view value);

// Reads the profile property and returns the set it selects. Never fails.
const waveform_set& select_waveform_set();

// First record of table[0..count) whose id is wanted_id, or null.
const effect_stream* find_in_table(const effect_stream* table, size_t count, uint32_t wanted_id);

// Splits number by bit 15 into family and id and searches that family's table of set.
const effect_stream* find_effect_stream(const waveform_set& set, uint32_t number);

}  // namespace haptic
