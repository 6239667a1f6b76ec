// What feel is asked to play: an effect by its number, or primitives in compose's syntax, where
// a delay written @NUMBERms is a start offset from the previous primitive's start rather than
// a pause after its end.
#pragma once

#include <string>
#include <vector>

#include "analysis/composition.h"
#include "analysis/felt_report.h"

namespace inspector {

// False, with the reason quoting the part, for what compose refuses, an '@' before anything
// but a delay, and an effect number the HAL has no effect for.
bool parse_vibration(const std::vector<std::string>& words, const composition_limits& limits,
                     felt_vibration* vibration, std::string* error);

// The library numbers the vibration plays.
std::vector<uint32_t> vibration_numbers(const felt_vibration& vibration);

}  // namespace inspector
