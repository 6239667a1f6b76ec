// The actuator model's figures as the inspector writes them: facts, table cells, JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/actuator_model.h"

namespace inspector {

// "f0 150 Hz, Q 11"
std::string actuator_text(const actuator& model);

// The band the band energy is counted in, "143-157 Hz".
std::string band_text(const actuator& model);

// Each figure as a table cell, in the order of actuator_headers: "0.624", "3.13", "41.21",
// "35.2%", "12.0%"; "-" for a figure there is none of.
extern const std::vector<std::string> actuator_headers;
std::vector<std::string> figure_cells(const actuator_figures& figures);

// The figures as fact lines, under a first line that names the model.
std::string actuator_facts(const actuator& model, const actuator_figures& figures, int columns);

// {"f0_hz", "q", "peak", "rise_ms", "ring_down_ms", "residual_fraction",
//  "band_energy_fraction"}, null for a figure there is none of.
nlohmann::ordered_json actuator_json(const actuator& model, const actuator_figures& figures);

}  // namespace inspector
