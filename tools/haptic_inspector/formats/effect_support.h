// Which alternative of a vibration-select plays: the first the device supports, as the
// platform picks it.
#pragma once

#include <stdint.h>

#include <functional>

#include "formats/vibration_xml.h"

namespace inspector {

using effect_supported = std::function<bool(const vibration_effect&)>;

// The first alternative supported, or null when none is.
const vibration_effect* select_effect(const vibration& effect, const effect_supported& supported);

// The library numbers an effect plays through: its predefined effect's, or each primitive's
// (0x8000 | value). Empty for waveforms and envelopes, which play without the library.
std::vector<uint32_t> library_numbers(const vibration_effect& effect);

// Supported when the library serves every number it plays through. Waveforms and envelopes
// play on the actuator's own drive, which the library does not give: they count as supported
// only when said so.
effect_supported served_by(std::function<bool(uint32_t number)> serves,
                           bool waveforms_supported = false, bool envelopes_supported = false);

}  // namespace inspector
