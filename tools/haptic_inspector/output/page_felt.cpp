/*
 * Turns a finished report into a page with one section per set. Each record adds a table of its
 * settings, then timing tables if it is a composition of several primitives, and a card for each
 * setting that has samples to draw. The same order of tests runs through the tables and the cards:
 * a setting that does not play is muted whatever its status, and only one that plays with status
 * ok has figures to show. The tables also count on each record's settings standing in the order of
 * every_intensity, since columns are matched by position.
 */
#include "output/page_felt.h"


#include <algorithm>

#include "output/felt_text.h"
#include "output/fixed_decimals.h"
#include "output/page_cards.h"
#include "output/page_file.h"

namespace inspector {

namespace {

using haptic_hal::hal_status;

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// Up to this many scales are listed in a row; more are left to the timing's table.
constexpr size_t scales_in_a_row = 4;

// A strength wins over scales. Four scales are still written out, as "a, b, c, d"; a fifth makes
// the cell point to the timing table, where each primitive has its own row.
std::string sent_cell(const felt_setting& row) {
    if (row.strength) return strength_name(*row.strength);
    if (row.scales.size() > scales_in_a_row) return "each primitive's, below";
    std::vector<std::string> scales;
    for (float scale : row.scales) scales.push_back(felt_scale_text(scale));
    return joined(scales, ", ");
}

std::string refused_text(const felt_setting& row) {
    return std::string("the HAL refuses it: ") + felt_refusal_text(row.status);
}

// One row per setting, its figures as the text prints them.
page_table settings_table(const felt_record& record) {
    page_table table;
    table.heading = record.vibration.label;
    table.caption = "By setting";
    for (const std::string& note : record_notes(record)) table.notes.push_back("note: " + note);
    table.head = {"setting", "sent", "peak", "accel g", "change dB", "SL dB", "Hz", "notes"};
    table.numeric = {false, false, true, true, true, true, true, false};
    for (const felt_setting& row : record.settings) {
        // Each branch below must add exactly seven cells after this one, to fill the eight columns
        // of head and numeric. A new column needs a cell in all three, blanks included.
        std::vector<std::string> cells = {intensity_name(row.user)};
        if (!row.plays) {
            // Tested before the status, so a muted setting is never reported as refused.
            cells.insert(cells.end(), {"muted", "", "", "", "", "", ""});
        } else if (row.status != hal_status::ok) {
            cells.insert(cells.end(), {sent_cell(row), "", "", "", "", "", refused_text(row)});
        } else {
            const felt_figures& f = row.figures;
            cells.insert(
                    cells.end(),
                    {sent_cell(row), std::to_string(f.peak_samples), fixed_decimals(f.peak_g, 3),
                     row.change_db ? fixed_decimals(*row.change_db, 1) : "-",
                     f.sensation_level_db ? fixed_decimals(*f.sensation_level_db, 1) : "-",
                     f.at_hz ? fixed_decimals(*f.at_hz, 0) : "-",
                     joined(setting_notes(row), "; ")});
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string grid_cell(const felt_setting& row) {
    if (!row.plays) return "muted";
    if (row.status != hal_status::ok) return refused_text(row);
    const felt_figures& f = row.figures;
    return fixed_decimals(f.peak_g, 3) + " g, " +
           (f.sensation_level_db ? fixed_decimals(*f.sensation_level_db, 1) : "-") + " dB SL";
}

page_table grid_table(const felt_set& set) {
    page_table table;
    table.caption = "Every record by setting: the peak acceleration and the sensation level";
    table.head = {"record"};
    for (intensity i : every_intensity) table.head.push_back(intensity_name(i));
    for (const felt_record& record : set.records) {
        std::vector<std::string> cells = {record.vibration.label};
        // Cells go in by position, so record.settings needs one entry for each of every_intensity,
        // in that order, or figures land under the wrong heading.
        for (const felt_setting& row : record.settings) cells.push_back(grid_cell(row));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// A composition's timing as the HAL sees it: the delays as written and the pauses it gets,
// the primitives dropped, and the compose calls.
std::vector<page_table> timing_tables(const felt_record& record) {
    // Requires record.timing to be set; felt_page checks it before the call.
    const felt_timing& t = *record.timing;
    const felt_vibration& v = record.vibration;
    std::vector<page_table> tables(1);
    // A reference into the vector: the push_back calls further down may move its elements, so this
    // table must be complete before the first of them.
    page_table& sent = tables[0];
    sent.caption = "Each primitive as sent";
    sent.head = {"primitive", "delay as written", "pause the HAL gets"};
    // Starts at 1, so the first of every_intensity has no column here; the loop that fills the
    // rows must start at the same place.
    for (size_t s = 1; s < every_intensity.size(); ++s) {
        sent.head.push_back(intensity_name(every_intensity[s]));
    }
    sent.numeric.assign(sent.head.size(), true);
    sent.numeric[0] = false;
    for (size_t k = 0; k < t.entries.size(); ++k) {
        // Entries number only the kept primitives, and kept leads back to the position as written.
        // With kept 0 and 2, entry 1 is primitive 2, so its text and delay come from index 2,
        // while its pause and scale use index 1.
        const timed_primitive& written = v.primitives[t.kept[k]];
        std::vector<std::string> cells = {v.primitive_texts[t.kept[k]],
                                          written.type == delay_type::relative_start_offset
                                                  ? delay_text(written) + " from the start before"
                                                  : delay_text(written),
                                          std::to_string(t.entries[k].delay_ms) + " ms"};
        for (size_t s = 1; s < every_intensity.size(); ++s) {
            const felt_setting& row = record.settings[s];
            // A muted setting, or one with fewer scales than entries, shows "-"; the size test
            // also keeps the index within scales.
            cells.push_back(row.plays && k < row.scales.size() ? felt_scale_text(row.scales[k])
                                                               : "-");
        }
        sent.rows.push_back(std::move(cells));
    }
    if (!t.dropped.empty()) {
        page_table dropped;
        dropped.caption = "Dropped: each would start before the one kept before it ends";
        dropped.head = {"primitive", "position", "would overlap"};
        dropped.numeric = {false, true, false};
        for (size_t d : t.dropped) {
            // Finds the last kept primitive written before the dropped one, given that kept is in
            // ascending order: with kept 0, 2 and 4, dropped 3 ends at 2. If none comes earlier,
            // it stays at the first primitive.
            size_t before = 0;
            for (size_t k : t.kept) {
                if (k < d) before = k;
            }
            dropped.rows.push_back(
                    {v.primitive_texts[d], std::to_string(d + 1), v.primitive_texts[before]});
        }
        tables.push_back(std::move(dropped));
    }
    page_table calls;
    calls.caption = "Compose calls of at most " + std::to_string(t.call_size) +
                    " primitives, one after another";
    calls.head = {"call", "primitives", "from ms", "complete after ms"};
    calls.numeric = {false, false, true, true};
    for (size_t c = 0; c < t.calls.size(); ++c) {
        const felt_call& call = t.calls[c];
        // Shown as an inclusive range counted from 1: first_entry 4 with 3 entries gives "5-7".
        // These numbers count kept entries, so after a drop they differ from the positions as
        // written.
        calls.rows.push_back({std::to_string(c + 1),
                              std::to_string(call.first_entry + 1) + "-" +
                                      std::to_string(call.first_entry + call.entries),
                              std::to_string(call.starts_ms),
                              call.status == hal_status::ok
                                      ? std::to_string(call.complete_after_ms)
                                      : std::string("refused: ") + felt_refusal_text(call.status)});
    }
    tables.push_back(std::move(calls));
    return tables;
}

// What each setting plays, drawn on one acceleration scale, the loudest's, so the settings
// compare by eye.
std::vector<page_card> played_cards(const felt_record& record, const std::string& anchor) {
    // Stays 0 when no setting has a prediction, and played_card then falls back to a scale of its
    // own.
    double loudest = 0;
    for (const felt_setting& row : record.settings) {
        if (row.prediction) loudest = std::max(loudest, row.prediction->figures.peak);
    }
    std::vector<page_card> cards;
    for (const felt_setting& row : record.settings) {
        if (!row.plays || row.status != hal_status::ok || row.samples.empty()) continue;
        // The stream points at the row's samples and holds no copy, so the report has to outlive
        // its use.
        const effect_stream stream{0, static_cast<uint32_t>(row.samples.size()), row.rate_hz,
                                   row.samples.data()};
        cards.push_back(played_card(anchor + "-" + intensity_name(row.user),
                                    std::string(intensity_name(row.user)) + ": what the HAL plays",
                                    record.vibration.label, stream,
                                    row.prediction ? &*row.prediction : nullptr, loudest));
    }
    return cards;
}

// A set without a name takes its place counted from 1, so index 1 gives "set-2". Cards append the
// record's number and the intensity's name to this, which keeps the settings of one record apart.
std::string set_anchor(const felt_set& set, size_t index) {
    const std::string& name = set.header.set.name;
    return "set-" + (name.empty() ? std::to_string(index + 1) : name);
}

}  // namespace

page felt_page(const felt_report& report, const page_context& context) {
    const felt_request& request = report.request;
    std::vector<page_fact> facts;
    if (report.sets.size() == 1) facts.push_back({"set", report.sets[0].header.set.description});
    facts.push_back({"scaling", scaling_text(request.scaling)});
    facts.push_back({"usage default", intensity_name(request.usage_default)});
    facts.push_back({"actuator", felt_actuator_text(request)});
    facts.push_back({"usable", felt_map_text(report.map)});
    if (request.bypass)
        facts.push_back({"bypass", "the vibration bypasses the setting: OFF plays it unscaled"});
    // The first record's label stands for the page only when the report is not of a whole set and
    // that record exists; the tests run in this order so that neither index is taken on an empty
    // list.
    const std::string what =
            report.whole_set || report.sets.empty() || report.sets[0].records.empty()
                    ? "every record"
                    : report.sets[0].records[0].vibration.label;
    page doc;
    doc.header = one_library_header("haptic_inspector feel: " + what, context.files, facts,
                                    context.profile_rows, context.profile_rows_error);
    bool drawn = false;
    for (size_t s = 0; s < report.sets.size(); ++s) {
        const felt_set& set = report.sets[s];
        page_section section;
        section.anchor = set_anchor(set, s);
        section.heading = "Set " + set.header.set.description;
        section.paragraphs.push_back(
                "Per setting: what the platform sends, the peak sample the HAL plays, the "
                "actuator's predicted peak acceleration, its change from the usage's default "
                "setting, and the sensation level, dB above the skin's threshold at the "
                "frequency of the strongest acceleration.");
        if (report.whole_set) section.tables.push_back(grid_table(set));
        for (size_t r = 0; r < set.records.size(); ++r) {
            const felt_record& record = set.records[r];
            section.tables.push_back(settings_table(record));
            // The first test guards the dereference in timing_tables; the second leaves a single
            // primitive without timing tables.
            if (record.timing && record.vibration.primitives.size() > 1) {
                for (page_table& table : timing_tables(record)) {
                    section.tables.push_back(std::move(table));
                }
            }
            for (page_card& card :
                 played_cards(record, section.anchor + "-" + std::to_string(r + 1))) {
                section.cards.push_back(std::move(card));
                drawn = true;
            }
        }
        // Added after the records are done, because only then is it known whether any setting gave
        // a card to explain.
        if (!section.cards.empty()) {
            section.paragraphs.push_back(
                    "Under each setting's samples, the acceleration they drive, in g, on the "
                    "scale of the loudest setting's peak, so that the settings compare by eye.");
        }
        doc.sections.push_back(std::move(section));
    }
    // Without a card in any set there are no marks to explain, and the legend stays empty.
    if (drawn) {
        doc.legend = record_legend(true);
        for (page_fact& entry : doc.legend) {
            // Matched by the key that record_legend gives the entry: the general wording is
            // replaced because the cards here share one scale per record. If that key changes, the
            // loop finds nothing and the general text stays.
            if (entry.key == "accel") {
                entry.value = "predicted acceleration in g, on the scale of the loudest setting";
            }
        }
    }
    return doc;
}

}  // namespace inspector
