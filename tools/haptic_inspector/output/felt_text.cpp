/*
 * Lays out the report as fixed-width text for a terminal. felt_text goes set by set: header lines,
 * column headings, then for each record a row per setting with its notes, the record's own notes
 * and, for a composition of several primitives, the table and calls from timing_text. The column
 * widths are shared between headings, rows and note indents, so they have to change together. The
 * note and wording functions outside the unnamed namespaces can be used by other writers;
 * felt_json takes its notes from here.
 */
#include "output/felt_text.h"

#include <stdio.h>

#include <algorithm>

#include "analysis/skin_threshold.h"
#include "output/report_header.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

using haptic_hal::hal_status;

// The pattern must hold exactly one floating-point conversion, which is why longer phrases below
// are joined from several calls. Text beyond 63 characters is cut off, not overrun.
std::string format(const char* pattern, double value) {
    char text[64];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

// Text already as wide as the column comes back unchanged, with no space after it, so a column
// must be wider than its longest entry.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string right(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Also the note indents: a setting's notes start at 19 + 8 = 27, under "sent", and a record's at
// 19, under "setting".
constexpr size_t record_width = 19, setting_width = 8, sent_width = 9;

// One column can't hold several scales, so "below" points to the table timing_text prints under
// the record. A lone primitive shows its scale here and gets no table.
std::string sent_text(const felt_record& record, const felt_setting& row) {
    if (row.strength) return strength_name(*row.strength);
    if (row.scales.size() == 1 && record.vibration.primitives.size() == 1) {
        return felt_scale_text(row.scales[0]);
    }
    return "below";
}

std::string row_text(const felt_record& record, const felt_setting& row, bool first) {
    // A label too long for its column stands on a line of its own.
    const std::string& label = record.vibration.label;
    // Strictly less, so that at least one space follows: 18 characters fit, 19 go on their own
    // line.
    const bool fits = label.size() < record_width;
    std::string line = first && !fits ? label + "\n" : "";
    line += padded(first && fits ? label : "", record_width) +
            padded(intensity_name(row.user), setting_width);
    // A row can end early in two ways, muted here or refused after the sent column; neither has
    // figures to show.
    if (!row.plays) return line + "muted\n";
    line += padded(sent_text(record, row), sent_width);
    if (row.status != hal_status::ok)
        return line + "the HAL refuses it: " + felt_refusal_text(row.status) + "\n";
    const felt_figures& f = row.figures;
    // Widths 4, 9, 8, 7 and 6 match the heading "peak  accel g  change  SL dB    Hz" in felt_text,
    // whose words end at the same columns. A "-" marks a figure that has no value.
    line += right(std::to_string(f.peak_samples), 4) + right(format("%.3f", f.peak_g), 9) +
            right(row.change_db ? format("%+.1f", *row.change_db) : "-", 8) +
            right(f.sensation_level_db ? format("%.1f", *f.sensation_level_db) : "-", 7) +
            right(f.at_hz ? format("%.0f", *f.at_hz) : "-", 6);
    return line + "\n";
}

// Each note under its row, wrapped to the terminal under its first word.
std::string note_lines(const std::vector<std::string>& notes, size_t indent, int columns) {
    const std::string label = "note: ";
    // Computed as int, so a narrow terminal gives a small or negative number instead of a huge
    // size_t. At 80 columns and indent 27 the text gets 80 - 33 = 47; at 40 columns 7 is raised to
    // 20, and lines may then pass the edge.
    const size_t width = std::max<int>(columns - static_cast<int>(indent + label.size()), 20);
    std::string text;
    for (const std::string& note : notes) {
        const std::vector<std::string> lines = wrap(note, width);
        for (size_t l = 0; l < lines.size(); ++l) {
            text += std::string(indent, ' ') + (l == 0 ? label : std::string(label.size(), ' ')) +
                    lines[l] + "\n";
        }
    }
    return text;
}

std::string ordinal(size_t n) {
    // The n % 100 tests keep the teens on "th": 1st, 11th, 21st, 112th.
    const char* suffix = n % 10 == 1 && n % 100 != 11   ? "st"
                         : n % 10 == 2 && n % 100 != 12 ? "nd"
                         : n % 10 == 3 && n % 100 != 13 ? "rd"
                                                        : "th";
    return std::to_string(n) + suffix;
}

}  // namespace

std::string felt_scale_text(double value) {
    // The decimal point stops the loop, so zeros of the whole part survive: 0.5000 becomes 0.5,
    // and 10.0000 becomes "10." and then "10". Four decimals means a value such as 0.00001 reads
    // as 0.
    std::string text = format("%.4f", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Meant for a refused status: ok would read as "illegal argument", so both callers here test for
// ok first.
const char* felt_refusal_text(haptic_hal::hal_status s) {
    return s == hal_status::unsupported_operation ? "unsupported" : "illegal argument";
}

std::string delay_text(const timed_primitive& p) {
    // Only a zero pause is blank. A zero start offset still says something about timing and prints
    // as "@0 ms"; a pause of 30 prints as "30 ms", an offset of 250 as "@250 ms".
    if (p.delay_ms == 0 && p.type == delay_type::pause) return "-";
    return (p.type == delay_type::relative_start_offset ? "@" : "") + std::to_string(p.delay_ms) +
           " ms";
}

namespace {

// Needs record.timing to be set, and record.settings in the order of every_intensity, since one
// index serves both.
std::string timing_text(const felt_record& record) {
    const felt_timing& t = *record.timing;
    const felt_vibration& v = record.vibration;
    std::string text =
            "\nsent, each primitive's scale (delays as written, pauses as the HAL gets them):\n";
    text += "  " + padded("primitive", 20) + right("delay", 8) + right("pause", 8);
    // Starts at 1, here and in the rows below, so the first intensity has no column; the two loops
    // must agree or the scales shift under the wrong heading.
    for (size_t s = 1; s < every_intensity.size(); ++s) {
        text += right(intensity_name(every_intensity[s]), 8);
    }
    text += "\n";
    for (size_t k = 0; k < t.entries.size(); ++k) {
        text += "  " + padded(v.primitive_texts[t.kept[k]], 20) +
                right(delay_text(v.primitives[t.kept[k]]), 8) +
                right(std::to_string(t.entries[k].delay_ms) + " ms", 8);
        for (size_t s = 1; s < every_intensity.size(); ++s) {
            const felt_setting& row = record.settings[s];
            // The bound on k matters as well as plays: a setting with fewer scales than entries
            // shows "-" instead of reading past its end.
            text += right(row.plays && k < row.scales.size() ? felt_scale_text(row.scales[k]) : "-",
                          8);
        }
        text += "\n";
    }
    for (size_t d : t.dropped) {
        size_t before = 0;  // the last primitive kept before it, which it would overlap
        // Takes the last match, so it relies on kept being in ascending order. With kept {0, 1, 3}
        // and d = 2, before ends as 1 and the line calls the dropped one "the 3rd".
        for (size_t k : t.kept) {
            if (k < d) before = k;
        }
        text += "dropped: " + v.primitive_texts[d] + " (the " + ordinal(d + 1) +
                ": it would start before " + v.primitive_texts[before] + " ends)\n";
    }
    text += std::to_string(t.calls.size()) +
            (t.calls.size() == 1 ? " compose call" : " compose calls") + " of at most " +
            std::to_string(t.call_size) + " primitives, one after another:\n";
    for (size_t c = 0; c < t.calls.size(); ++c) {
        const felt_call& call = t.calls[c];
        // Shown from 1 and inclusive: first_entry 4 with 3 entries prints "primitives 5-7". These
        // count the rows of the table above, after drops, not the primitives as written.
        text += "  call " + std::to_string(c + 1) + ": primitives " +
                std::to_string(call.first_entry + 1) + "-" +
                std::to_string(call.first_entry + call.entries) + ", from " +
                std::to_string(call.starts_ms) + " ms, " +
                (call.status == hal_status::ok
                         ? "complete after " + std::to_string(call.complete_after_ms) + " ms"
                         : std::string("refused: ") + felt_refusal_text(call.status)) +
                "\n";
    }
    return text;
}

}  // namespace

// The conditions are independent, so one setting can collect several notes, in this fixed order.
std::vector<std::string> setting_notes(const felt_setting& setting) {
    std::vector<std::string> notes;
    if (setting.plays_as) {
        notes.push_back(std::string("plays as ") + intensity_name(*setting.plays_as) +
                        ": no headroom");
    }
    if (setting.small_step) notes.push_back(format("steps under %.1f dB", noticeable_step_db));
    if (setting.below_usable) {
        notes.push_back(format("below %.0f dB SL", usable_sensation_level_db));
    }
    if (setting.bypassed) notes.push_back("bypasses the setting: plays unscaled");
    return notes;
}

std::vector<std::string> record_notes(const felt_record& record) {
    std::vector<std::string> notes;
    const felt_vibration& v = record.vibration;
    for (const felt_pulse& pulse : record.long_pulses) {
        // Dereferenced only inside the loop: a record with long pulses must have a reference, one
        // without them may leave it unset.
        const felt_setting& reference = record.settings[*record.reference];
        // In a composition of several, the primitive is named, and which of them it is.
        const std::string which = pulse.primitive && v.primitives.size() > 1
                                          ? ": " + v.primitive_texts[*pulse.primitive] + ", the " +
                                                    ordinal(*pulse.primitive + 1)
                                          : "";
        notes.push_back(format("a pulse over %.0f ms", crisp_pulse_ms) + which +
                        format(" (%.1f ms at ", pulse.pulse_ms) + intensity_name(reference.user) +
                        ")");
    }
    return notes;
}

std::string scaling_text(const intensity_scaling& scaling) {
    std::string text;
    switch (scaling.kind) {
        case scaling_kind::older:
            text = "older";
            break;
        case scaling_kind::newer:
            text = "newer, gain " +
                   felt_scale_text(scaling.gain > 1 ? scaling.gain : default_scaling_gain);
            // The negation of the test above, so the remark appears exactly when the default
            // replaced the given gain.
            if (!(scaling.gain > 1))
                text += " (" + felt_scale_text(scaling.gain) + " given: at or below 1 it is 1.4)";
            break;
        case scaling_kind::device_factors:
            text = "factors " + felt_scale_text(scaling.device_factors[0]) + ", " +
                   felt_scale_text(scaling.device_factors[1]) + ", " +
                   felt_scale_text(scaling.device_factors[2]) + " (LOW, MEDIUM, HIGH)";
            break;
    }
    if (scaling.adaptive_factor != 1)
        text += "; adaptive factor " + felt_scale_text(scaling.adaptive_factor);
    return text;
}

// request.g() supplies the figure in both cases; the suffix tells the reader that it was not given
// and how to set it.
std::string felt_actuator_text(const felt_request& request) {
    return "f0 " + exact_text(request.model.f0_hz) + " Hz, Q " + exact_text(request.model.q) +
           ", " + exact_text(request.g()) + " g at full scale" +
           (request.full_scale_g ? "" : " (a default: --actuator g=G)");
}

std::string felt_map_text(const felt_map& map) {
    std::string text;
    for (const frequency_range& r : map.usable) {
        // A range whose ends are equal prints as one frequency: 150 to 150 gives "150 Hz", 120 to
        // 260 gives "120-260 Hz". Ranges are joined by commas.
        text += (text.empty() ? "" : ", ") + format("%.0f", r.low_hz) +
                (r.high_hz > r.low_hz ? format("-%.0f", r.high_hz) : "") + " Hz";
    }
    if (text.empty()) text = "none";
    text += format(" (%.0f dB SL or more at full scale", usable_sensation_level_db) +
            format(", from %.0f", felt_map_low_hz) + format(" to %.0f Hz)", felt_map_high_hz);
    if (map.strongest) {
        text += format("; felt most at %.0f Hz", map.strongest->hz) +
                format(", %.1f dB SL", map.strongest->sensation_level_db);
    }
    return text;
}

std::string felt_text(const felt_report& report, int columns) {
    std::string text;
    for (size_t s = 0; s < report.sets.size(); ++s) {
        const felt_set& set = report.sets[s];
        // The request's scaling and actuator lines are repeated under every set, so each block can
        // be read on its own.
        std::vector<header_line> lines = header_lines(set.header);
        lines.push_back(
                {"scaling",
                 scaling_text(report.request.scaling) + "; usage default " +
                         intensity_name(report.request.usage_default) +
                         (report.request.bypass ? "; bypasses the setting (OFF unscaled)" : "")});
        lines.push_back({"actuator", felt_actuator_text(report.request)});
        lines.push_back({"usable", felt_map_text(report.map)});
        if (s > 0) text += "\n";
        text += header_text(lines, columns, header_layout::facts) + "\n";
        text += padded("record", record_width) + padded("setting", setting_width) +
                padded("sent", sent_width) + "peak  accel g  change  SL dB    Hz\n";
        for (const felt_record& record : set.records) {
            for (size_t r = 0; r < record.settings.size(); ++r) {
                // The record's label goes on its first setting's row alone; the rows after it
                // leave that column blank.
                text += row_text(record, record.settings[r], r == 0);
                text += note_lines(setting_notes(record.settings[r]), record_width + setting_width,
                                   columns);
            }
            text += note_lines(record_notes(record), record_width, columns);
            // The size test comes on top of timing being set: a single primitive already has its
            // scale in the "sent" column.
            if (record.timing && record.vibration.primitives.size() > 1) {
                text += timing_text(record);
            }
        }
    }
    return text;
}

}  // namespace inspector
