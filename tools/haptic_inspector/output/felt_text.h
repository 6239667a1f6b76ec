// What feel prints: per set the header, then per vibration one row per setting and its notes,
// and a composition's timing as the HAL gets it. The notes' words are here, for JSON too.
#pragma once

#include <string>
#include <vector>

#include "analysis/felt_report.h"

namespace inspector {

// "plays as MEDIUM: no headroom", "steps under 2.2 dB", "below 10 dB SL", and OFF's
// "bypasses the setting: plays unscaled".
std::vector<std::string> setting_notes(const felt_setting& setting);
// "a pulse over 20 ms (31.2 ms at MEDIUM)", naming the primitive in a composition.
std::vector<std::string> record_notes(const felt_record& record);

// A scale as sent, to the four decimals that tell the settings apart: 0.7143, 1.
std::string felt_scale_text(double value);
// Why the HAL refuses: "unsupported", "illegal argument".
const char* felt_refusal_text(haptic_hal::hal_status s);

// A delay as written: "50 ms" (a pause), "@10 ms" (a start offset), "-" for none.
std::string delay_text(const timed_primitive& p);

// "newer, gain 1.4", "older", "factors 0.5, 1, 1.5"; the adaptive factor when not 1.
std::string scaling_text(const intensity_scaling& scaling);
// "f0 150 Hz, Q 11, 1 g at full scale (a default: --actuator g=G)".
std::string felt_actuator_text(const felt_request& request);

// Where the actuator's output map is felt: "52-478 Hz (10 dB SL or more at full scale, from 1
// to 1000 Hz); felt most at 150 Hz, 23.5 dB SL".
std::string felt_map_text(const felt_map& map);

std::string felt_text(const felt_report& report, int columns);

}  // namespace inspector
