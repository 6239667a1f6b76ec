// check's notes on what is felt, in text and JSON: one line per record and kind of note, the
// sets it holds in and the figure in each.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "analysis/check_report.h"

namespace inspector {

// Empty without an actuator.
std::string felt_notes_text(const check_report& report, int columns);
nlohmann::ordered_json felt_notes_json(const check_report& report);

}  // namespace inspector
