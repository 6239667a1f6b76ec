// The inspector's JSON documents, built with nlohmann::ordered_json from the report; the
// header's fields come from output/report_header.h. docs/inspector.md has their schema.
#pragma once

#include <stdio.h>

#include <string>

#include <nlohmann/json.hpp>

#include "analysis/report.h"

namespace inspector {

// What a record's object holds beyond list's fields.
struct record_parts {
    bool samples = false;
    bool lobes = false;
    bool spectrum = false;
};
constexpr record_parts list_parts = {};
constexpr record_parts every_part = {true, true, true};

// One record of the set named set_name, as list gives it, with the parts asked for, as show
// and export give them. A number without a record gets list's six fields, "served": false
// among them. With a prediction, "actuator" too.
nlohmann::ordered_json record_json(const record_report& report, const std::string& set_name,
                                   const record_parts& parts);

// The figures every document gives a run of samples: "sample_count", "rate_hz",
// "duration_ms", "peak", "rms", "dominant_hz".
nlohmann::ordered_json figures_json(const sample_figures& figures);

// The text to write: indented, but a "samples" array of the top level on one line, and
// ending in a newline.
std::string json_text(const nlohmann::ordered_json& document);

// The text json_text gives document with samples as its top-level "samples" array, written to
// out in pieces: document holds null there, so that the samples of a long composition are
// never held as JSON values or as one text.
void write_json(FILE* out, const nlohmann::ordered_json& document, const effect_stream& samples);

}  // namespace inspector
