// A rendered composition as the inspector writes it: a table of its segments, and JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/composition.h"

namespace inspector {

// What a segment plays: "delay 50 ms", "click (0x8001) at 0.6".
std::string segment_text(const composition_segment& segment,
                         const std::vector<composition_part>& parts);

// One row per segment: start and end in ms, samples, peak and what plays; then the total.
std::string composition_table(const composition& rendered,
                              const std::vector<composition_part>& parts, int columns);

// {"sequence", "rate_hz", "sample_count", "duration_ms", "peak", "segments": [...],
//  "samples": [...]}
nlohmann::ordered_json composition_json(const composition& rendered,
                                        const std::vector<composition_part>& parts);

}  // namespace inspector
