// A composition as the inspector writes it, from its report: the header, the sequence, a table
// of its segments with their figures, the whole's, the actuator's figures and the plot; and
// JSON.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "analysis/report.h"

namespace inspector {

// What a segment plays: "delay 50 ms", "click (0x8001) at 0.6".
std::string segment_text(const composition_segment& segment,
                         const std::vector<composition_part>& parts);

// The text compose prints; the plot unless no_plot.
std::string composition_text(const composition_report& report, bool no_plot, int columns);

// The JSON document to out: header_json's fields, then {"sequence", "rate_hz", "sample_count",
// "duration_ms", "peak", "rms", "segments": [...], "actuator" (with a model), "samples": [...]},
// the samples written as they are read, as a 600 s composition's would not fit in memory as JSON.
void write_composition_json(FILE* out, const composition_report& report);

}  // namespace inspector
