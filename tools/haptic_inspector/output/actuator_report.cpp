/*
 * Turns the actuator model's figures into table cells, fact lines and JSON by walking one table,
 * so a figure added there reaches all of them in the table's order. Text applies a row's scale and
 * format, while JSON takes the bare number: a share of 0.352 is 35.2% in text and 0.352 in JSON. A
 * figure without a value becomes a dash or some words in text, and null in JSON.
 */
#include "output/actuator_report.h"

#include <stdio.h>

#include <algorithm>

#include "output/fixed_decimals.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

std::string format(const char* pattern, double value) {
    char text[64];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

}  // namespace

// Order matters: acceleration_unit() reads the first row, which must stay the peak.
// actuator_facts() picks out rows by their JSON key, so a renamed key must be changed there too.
const std::vector<actuator_figure> actuator_figure_table = {
        {"accel", "accel peak", "peak", "", "%.3f", 1,
         [](const actuator_figures& f) { return std::optional<double>(f.peak); },
         "(1 = a full-scale sine at f0, settled)", &actuator_changes::peak},
        {"rise ms", "rise", "rise_ms", " ms", "%.2f", 1,
         [](const actuator_figures& f) { return f.rise_ms; }, "to 90% of the peak",
         &actuator_changes::rise_ms},
        {"ring ms", "ring-down", "ring_down_ms", " ms", "%.2f", 1,
         [](const actuator_figures& f) { return f.ring_down_ms; }, "to stay below 10%",
         &actuator_changes::ring_down_ms},
        {"residual", "residual", "residual_fraction", "%", "%.1f", 100,
         [](const actuator_figures& f) { return f.residual_fraction; },
         "of the energy after the drive", &actuator_changes::residual_fraction},
        {"band", "band energy", "band_energy_fraction", "%", "%.1f", 100,
         [](const actuator_figures& f) { return f.band_energy_fraction; }, "of the drive's within",
         &actuator_changes::band_energy_fraction},
};

std::string acceleration_unit() {
    std::string text = actuator_figure_table[0].meaning;
    // Drops the parentheses that the fact line needs and a caption does not.
    return text.size() > 2 && text.front() == '(' ? text.substr(1, text.size() - 2) : text;
}

std::string figure_cell(const actuator_figure& figure, const actuator_figures& figures) {
    const std::optional<double> value = figure.value(figures);
    if (!value) return "-";
    const std::string unit = figure.unit;
    // Only the percent sign is added, as the column headers already carry "ms".
    return format(figure.format, *value * figure.scale) + (unit == "%" ? unit : "");
}

std::string actuator_text(const actuator& model) {
    return "f0 " + exact_text(model.f0_hz) + " Hz, Q " + exact_text(model.q);
}

std::string band_text(const actuator_band& band) {
    // The fewest decimals that tell the two ends apart, as many as a double holds at most.
    int decimals = 0;
    // Ends of 0.954 and 1.046 both read 1, then 1.0, and part at two decimals as 0.95 and 1.05.
    // Equal ends leave the loop at once, since no number of decimals would part them.
    while (decimals < 17 && band.low_hz != band.high_hz &&
           fixed_decimals(band.low_hz, decimals) == fixed_decimals(band.high_hz, decimals)) {
        ++decimals;
    }
    const std::string low = fixed_decimals(band.low_hz, decimals),
                      high = fixed_decimals(band.high_hz, decimals);
    if (low != high) return low + "-" + high + " Hz";
    // Ends below what 17 decimals show (f0=1e-300), or too close for a double to hold apart
    // (q=1e300): each in the fewest digits that read back as itself, so the text never shows a
    // band of zeros or one end twice.
    if (band.low_hz == band.high_hz) {
        return exact_text(band.low_hz) + " Hz (its ends too close to tell apart)";
    }
    return exact_text(band.low_hz) + "-" + exact_text(band.high_hz) + " Hz";
}

std::string actuator_facts(const actuator_report& report, int columns) {
    const actuator_figures& figures = report.figures();
    // How long the model was followed, for the figures that have no value because the ring had not
    // died down by then.
    const std::string cap = format("%.3g s", report.followed_seconds);
    std::string text = fact_line("actuator", actuator_text(report.model) + ", predicted", columns);
    for (const actuator_figure& figure : actuator_figure_table) {
        const std::optional<double> value = figure.value(figures);
        const std::string key = figure.json_key;
        std::string said = "-";
        if (value) {
            said = format(figure.format, *value * figure.scale) + figure.unit + " " +
                   figure.meaning;
            // The table's text for this figure stops at "within"; the band depends on the model
            // and is added here.
            if (key == "band_energy_fraction") said += " " + band_text(report.band);
        } else if (figures.peak > 0 && key == "ring_down_ms") {
            said = "over the " + cap + " followed";
        } else if (figures.peak > 0 && key == "residual_fraction") {
            said = "- (the ring outlasts the " + cap + " followed)";
        }
        text += fact_line(figure.label, said, columns);
    }
    return text;
}

nlohmann::ordered_json actuator_figures_json(const actuator_figures& figures) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const actuator_figure& figure : actuator_figure_table) {
        const std::optional<double> value = figure.value(figures);
        // The key is written even without a value, so a reader finds the same keys in every
        // report.
        out[figure.json_key] = value ? nlohmann::ordered_json(*value) : nullptr;
    }
    return out;
}

nlohmann::ordered_json actuator_changes_json(const actuator_changes& changes) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const actuator_figure& figure : actuator_figure_table) {
        // The row holds a pointer to a member of actuator_changes, which picks this figure's
        // change out of the struct.
        const std::optional<double>& value = changes.*figure.change;
        out[figure.json_key] = value ? nlohmann::ordered_json(*value) : nullptr;
    }
    return out;
}

nlohmann::ordered_json actuator_json(const actuator_report& report) {
    nlohmann::ordered_json out = {{"f0_hz", report.model.f0_hz}, {"q", report.model.q}};
    // The figures' keys are new to the object, so they follow f0_hz and q in table order.
    out.update(actuator_figures_json(report.figures()));
    return out;
}

}  // namespace inspector
