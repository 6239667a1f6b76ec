#include "output/actuator_report.h"

#include <stdio.h>

#include <algorithm>

#include "output/text_layout.h"

namespace inspector {

namespace {

std::string format(const char* pattern, double value) {
    char text[48];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

std::string or_dash(const std::optional<double>& value, const char* pattern) {
    return value ? format(pattern, *value) : "-";
}

nlohmann::ordered_json or_null(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

const std::vector<std::string> actuator_headers = {"accel", "rise ms", "ring ms", "residual",
                                                   "band"};

std::string actuator_text(const actuator& model) {
    return format("f0 %g Hz", model.f0_hz) + format(", Q %g", model.q);
}

std::string band_text(const actuator& model) {
    const double low = std::max(0.0, model.f0_hz * (1 - 1 / (2 * model.q)));
    const double high = model.f0_hz * (1 + 1 / (2 * model.q));
    return format("%.0f", low) + format("-%.0f Hz", high);
}

std::vector<std::string> figure_cells(const actuator_figures& figures) {
    return {format("%.3f", figures.peak), or_dash(figures.rise_ms, "%.2f"),
            or_dash(figures.ring_down_ms, "%.2f"),
            figures.residual_fraction ? format("%.1f%%", *figures.residual_fraction * 100) : "-",
            figures.band_energy_fraction ? format("%.1f%%", *figures.band_energy_fraction * 100)
                                         : "-"};
}

std::string actuator_facts(const actuator& model, const actuator_figures& figures, int columns) {
    const std::vector<std::string> cells = figure_cells(figures);
    const std::string cap = format("%g s", tail_cap_seconds);
    std::string text = fact_line("actuator", actuator_text(model) + ", predicted", columns);
    text += fact_line("accel peak", cells[0] + " (1 = a full-scale sine at f0, settled)", columns);
    text += fact_line("rise", figures.rise_ms ? cells[1] + " ms to 90% of the peak" : "-", columns);
    text += fact_line("ring-down",
                      figures.ring_down_ms ? cells[2] + " ms to stay below 10%"
                      : figures.peak > 0   ? "over the " + cap + " followed"
                                           : "-",
                      columns);
    text += fact_line("residual",
                      figures.residual_fraction ? cells[3] + " of the energy after the drive"
                      : figures.peak > 0        ? "- (the ring outlasts the " + cap + " followed)"
                                                : "-",
                      columns);
    text += fact_line("band energy",
                      figures.band_energy_fraction
                              ? cells[4] + " of the drive's within " + band_text(model)
                              : "-",
                      columns);
    return text;
}

nlohmann::ordered_json actuator_json(const actuator& model, const actuator_figures& figures) {
    return {{"f0_hz", model.f0_hz},
            {"q", model.q},
            {"peak", figures.peak},
            {"rise_ms", or_null(figures.rise_ms)},
            {"ring_down_ms", or_null(figures.ring_down_ms)},
            {"residual_fraction", or_null(figures.residual_fraction)},
            {"band_energy_fraction", or_null(figures.band_energy_fraction)}};
}

}  // namespace inspector
