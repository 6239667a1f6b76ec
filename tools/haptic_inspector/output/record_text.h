// Records as text, from the report: list's table, with the sample figures or the actuator's,
// and show's facts.
#pragma once

#include <string>

#include "analysis/report.h"

namespace inspector {

// The figures as list and show write them: "16.38" ms, RMS "55.4", dominant "170" or "-".
// How far below its strongest band a spectrum's bars reach, in text and on the page.
constexpr double spectrum_range_db = 60;

std::string ms_text(double ms);
std::string rms_text(double rms);
std::string dominant_text(const sample_figures& figures);

// list's table: number, name, samples, ms, peak, rms, Hz, shares, equals.
std::string record_table(const set_report& set, int columns);

// With predictions: number, name, ms, peak, then each actuator figure, under a line that names
// the model and its band.
std::string actuator_table(const set_report& set, int columns);

// What show writes beyond the facts.
struct shown_parts {
    bool plot = true;
    bool own_peak = false;  // the plot on the record's own peak's scale
    bool spectrum = true;
    bool lobes = true;
};

// show's text: the header, the record's facts (with a prediction, the actuator's), its plot,
// its spectrum and its lobes.
std::string record_text(const report_header& header, const record_report& report,
                        const shown_parts& parts, int columns);

}  // namespace inspector
