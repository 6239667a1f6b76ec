// AHAP, the JSON pattern files iOS plays, checked against the rules Core Haptics reads them by:
// faults refuse the pattern; notes say where a missing key takes its default or a value is
// clamped.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "formats/finding.h"

namespace inspector {

constexpr size_t max_ahap_bytes = 1 << 20;
// The longest continuous event Core Haptics plays.
constexpr double max_continuous_seconds = 30;

std::vector<finding> check_ahap(const std::string& text, size_t max_bytes = max_ahap_bytes);

}  // namespace inspector
