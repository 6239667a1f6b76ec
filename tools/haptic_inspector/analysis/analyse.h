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

// The figures of stream; the spectrum's bands go to bands when asked. Without the spectrum
// (a whole composition, whose transform would take memory in proportion to its length),
// no dominant frequency.
sample_figures figures_of(const effect_stream& stream, std::vector<band>* bands = nullptr,
                          bool spectrum = true);

// The relative change from a to b in percent; none when a is 0 and b is not.
std::optional<double> percent_change(double a, double b);

// The sets as shown, asked under profile (none: unset), or with all each under its own name,
// with sharing looked for in every_set. False, with the reason, when the actuator model
// cannot run at a record's rate.
bool analyse_sets(const std::string& library, const std::vector<served_set>& shown,
                  const std::optional<std::string>& profile, bool all,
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

// A rendered composition: the whole's figures (no spectrum), each segment's, and with a
// model the prediction for the whole.
bool analyse_composition(const report_header& header, std::vector<composition_part> parts,
                         composition rendered, const std::optional<actuator>& model,
                         composition_report* report, std::string* error);

// Compares a and b (the same sets and numbers in the same order), record by record; the
// report's a and b keep their library, snapshot_of and sets as given. False, with the reason,
// when the actuator model cannot run at a record's rate.
bool analyse_diff(const diff_side& a, const diff_side& b, const std::optional<actuator>& model,
                  diff_report* report, std::string* error);

}  // namespace inspector
