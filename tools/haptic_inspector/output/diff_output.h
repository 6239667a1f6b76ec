// A diff as the inspector writes it, from its report: text (the header, a block per changed
// record, the count) and JSON.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "analysis/report.h"

namespace inspector {

// "A: PATH", "B: PATH", the set lines, the model, then each changed record.
std::string diff_text(const diff_report& report, int columns);

// The last line: "3 of 75 records differ".
std::string diff_count_text(const diff_report& report);

// {"a": SIDE, "b": SIDE, "profile", "all", "actuator" (the model, with one), "records":
// [CHANGE, ...], "compared", "differ"}; docs/inspector.md gives SIDE and CHANGE.
nlohmann::ordered_json diff_json(const diff_report& report);

// "1 record", "2 records".
std::string plural(size_t count, const char* one, const char* many);

}  // namespace inspector
