// The one analysis step after loading: what was served becomes a report (analysis/report.h),
// each figure worked out once per record per run, before anything is printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/report.h"

namespace inspector {

// How many values a prediction's trace keeps at most: enough for any image or terminal.
constexpr size_t trace_values = 1 << 16;

// The sets as shown, each asked under profiles[i] (none: unset), with sharing looked for in
// every_set. False, with the reason, when the actuator model cannot run at a record's rate.
bool analyse_sets(const std::string& library, const std::vector<served_set>& shown,
                  const std::vector<std::optional<std::string>>& profiles,
                  const std::vector<served_set>& every_set, const analysis_request& request,
                  library_report* report, std::string* error);

// One record of set, asked as number (which may be one the set lists under another number,
// as 0x18003 answers as 0x8003).
bool analyse_record(const record& rec, uint32_t number, const served_set& set,
                    const std::vector<const served_set*>& others, const analysis_request& request,
                    record_report* report, std::string* error);

// The model's prediction for a drive, its trace bounded by trace_values.
bool analyse_actuator(const actuator& model, const effect_stream& drive, actuator_report* report,
                      std::string* error);

}  // namespace inspector
