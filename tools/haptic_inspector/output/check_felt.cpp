/*
 * Writes the felt notes of a check, grouped by kind, as wrapped text or as JSON. Both forms walk
 * kinds(), which ties each kind to its JSON key, heading and unit, so they agree on the groups and
 * their order. The text joins the sets of one record on a line, while the JSON keeps one item per
 * note. The model's f0, Q and full-scale g must be set together, as both forms read all three.
 */
#include "output/check_felt.h"

#include <stdio.h>

#include <map>

#include "analysis/actuator_model.h"
#include "analysis/felt_report.h"
#include "analysis/skin_threshold.h"
#include "model/records.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

std::string figure(double value) {
    char text[32];
    snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

struct kind_words {
    felt_lint kind;
    const char* id;
    std::string heading;
    const char* unit;
};

// Built on each call because the headings take their limits from the analysis constants, so the
// wording follows the limits in use.
std::vector<kind_words> kinds() {
    return {{felt_lint::long_ring, "ring_outlasts_record",
             "records whose ring outlasts them by more than their own length (ms of ring after "
             "the record):",
             " ms"},
            {felt_lint::long_pulse, "pulse_over_20_ms",
             "records felt as a pulse over " + figure(crisp_pulse_ms) + " ms at MEDIUM, a buzz:",
             " ms"},
            {felt_lint::below_usable_at_low, "below_10_db_sl_at_low",
             "records below " + figure(usable_sensation_level_db) + " dB SL at LOW (dB SL):",
             " dB"}};
}

std::string lines_of(const std::string& lead, size_t hang, const std::string& text, int columns) {
    // At 80 columns and a hang of 6 the text gets 74. It never gets less than 20, so a very narrow
    // terminal sees lines longer than it is wide.
    const size_t width = static_cast<size_t>(columns) > hang + 20 ? columns - hang : 20;
    std::string out;
    const std::vector<std::string> lines = wrap(text, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The lead stands in for the indent on the first line, so it should be as wide as hang;
        // the heading's lead is empty because its hang is 0.
        out += (i == 0 ? lead : std::string(hang, ' ')) + lines[i] + "\n";
    }
    return out;
}

}  // namespace

std::string felt_notes_text(const check_report& report, int columns) {
    // Has to come first: the lines below read the optional model values without asking.
    if (!report.felt_g) return "";
    std::string text =
            "\n" + lines_of("", 0,
                            "what is felt, on f0 " + exact_text(*report.felt_f0_hz) + " Hz, Q " +
                                    exact_text(*report.felt_q) + " and " +
                                    exact_text(*report.felt_g) + " g at full scale" +
                                    (report.felt_g_given ? "" : " (a default: --actuator g=G)") +
                                    ", the newer scaling, MEDIUM the usage's default:",
                            columns);
    bool any = false;
    for (const kind_words& k : kinds()) {
        std::map<uint32_t, std::string> by_record;  // in number order: primitives first
        for (const felt_note& n : report.felt) {
            if (n.kind != k.kind) continue;
            // The first note of a record creates its empty line; later sets are added after a
            // comma, as in "crisp 23.4, gentle 25.0".
            std::string& line = by_record[n.number];
            line += (line.empty() ? "" : ", ") + report.sets[n.set] + " " + figure(n.value);
        }
        if (by_record.empty()) continue;
        any = true;
        text += lines_of("  ", 2, k.heading, columns);
        // Walking the map itself would put effects 0 to 5 before the primitives at 0x8000, so the
        // order comes from record_numbers().
        for (uint32_t number : record_numbers()) {
            const auto found = by_record.find(number);
            if (found == by_record.end()) continue;
            text += lines_of("    ", 6, number_text(number) + ": " + found->second, columns);
        }
    }
    // Printed once for all kinds, so that a check without notes differs from one that had no
    // model.
    if (!any) text += "  none\n";
    return text;
}

nlohmann::ordered_json felt_notes_json(const check_report& report) {
    using json = nlohmann::ordered_json;
    // The caller must have seen that felt_g is set, as check_json() does; there is no empty form
    // here.
    json out = {{"f0_hz", *report.felt_f0_hz},
                {"q", *report.felt_q},
                {"full_scale_g", *report.felt_g},
                {"g_given", report.felt_g_given}};
    for (const kind_words& k : kinds()) {
        // A kind without notes still gets its key, with an empty array.
        json items = json::array();
        for (const felt_note& n : report.felt) {
            if (n.kind != k.kind) continue;
            items.push_back({{"number", n.number},
                             {"number_text", format_number(n.number)},
                             {"name", platform_name(n.number)},
                             {"set", report.sets[n.set]},
                             {"value", n.value}});
        }
        out[k.id] = items;
    }
    return out;
}

}  // namespace inspector
