// The actuator model's figures as the inspector writes them. One table names each figure
// once: its column header, its label, its JSON key, its unit and its format; the tables,
// the facts, the JSON and diff's lines all read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/report.h"

namespace inspector {

struct actuator_figure {
    const char* header;    // list's column, diff's line: "rise ms"
    const char* label;     // show's and compose's fact: "rise"
    const char* json_key;  // "rise_ms"
    const char* unit;      // written after the number in a fact: " ms", "%", ""
    const char* format;    // printf format of the number: "%.2f"
    double scale;          // 100 for a share written in percent
    std::optional<double> (*value)(const actuator_figures&);
    const char* meaning;                              // what the fact says after the value
    std::optional<double> actuator_changes::*change;  // its change in a diff, in percent
};

// peak, rise, ring-down, residual share, band energy share.
extern const std::vector<actuator_figure> actuator_figure_table;

// The figure as a table cell, with the percent sign of a share: "0.624", "3.13", "35.2%";
// "-" for a figure there is none of.
std::string figure_cell(const actuator_figure& figure, const actuator_figures& figures);

// The unit the predicted acceleration is read in, as the peak figure names it: "1 = a
// full-scale sine at f0, settled". The commands that draw it take no g=G, so it is never g.
std::string acceleration_unit();

// "f0 150 Hz, Q 11": the values as given, to the last digit.
std::string actuator_text(const actuator& model);

// The band the band energy is counted in, "143-157 Hz", with the digits that tell its ends
// apart ("0.95-1.05 Hz").
std::string band_text(const actuator_band& band);

// The figures as fact lines, under a first line that names the model.
std::string actuator_facts(const actuator_report& report, int columns);

// {"f0_hz", "q", then each figure's key}, null for a figure there is none of.
nlohmann::ordered_json actuator_json(const actuator_report& report);
// Each figure's key alone.
nlohmann::ordered_json actuator_figures_json(const actuator_figures& figures);
// Each figure's key with its change, null for none.
nlohmann::ordered_json actuator_changes_json(const actuator_changes& changes);

}  // namespace inspector
