/*
 * Turns finished reports into the text that list and show print, measuring nothing itself. Both
 * tables go the same way: a layout of columns, then record_rows with a lambda for the cells after
 * number and name, then render_table. record_text instead grows one string from top to bottom:
 * header, facts, then the plot, spectrum and lobes that the caller asked for, each opened by a
 * blank line. The small number formatters serve tables and facts alike, so a figure has the same
 * digits in both. The functions return strings and leave the writing to their caller.
 */
#include "output/record_text.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include <utility>
#include <vector>

#include "model/records.h"
#include "output/acceleration_text_plot.h"
#include "output/actuator_report.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

// One table row per record: its number and name, then cells for a served record, or "no
// record".
template <typename Cells>
std::vector<std::vector<std::string>> record_rows(const set_report& set, Cells cells) {
    std::vector<std::vector<std::string>> rows;
    for (const record_report& r : set.records) {
        std::vector<std::string> row = {format_number(r.rec.number), platform_name(r.rec.number)};
        if (!r.rec.served) {
            // This row has three cells whatever the layout, so the words fall in the third column:
            // samples in the sample table, ms in the actuator's.
            row.push_back("no record");
        } else {
            // cells is called for served records alone, so its lambda may count on a record being
            // there. The vector it returns lives until the loop ends, which is why its strings can
            // be moved out.
            for (std::string& cell : cells(r)) row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The pattern must take exactly one double, since snprintf cannot check it here. Text beyond 47
// characters is cut.
std::string decimals(const char* pattern, double value) {
    char text[48];
    snprintf(text, sizeof(text), pattern, value);
    return text;
}

// Writes one line per band: its range, a bar and its level. With 80 columns and the usual widths,
// the label takes 18 and the level 9, which leaves 53 for the bar; a band at -30 dB has a share of
// 0.5 and gets 27 marks and 26 spaces.
std::string spectrum_text(const std::vector<band>& bands, int columns) {
    std::string text;
    for (const band& b : bands) {
        char label[48], level[16];
        snprintf(label, sizeof(label), "  %5.0f-%5.0f Hz  ", b.from_hz, b.to_hz);
        snprintf(level, sizeof(level), "  %4ld dB", lround(b.level_db));
        // The bar keeps at least 10 columns, so on a very narrow terminal the line runs past the
        // width asked for rather than losing its bar.
        const int room = std::max(columns - static_cast<int>(strlen(label) + strlen(level)), 10);
        // Levels count down from the strongest band. The floor of 0 matters: at -72 dB the share
        // would be -0.2, and a negative count given to std::string turns into a huge length.
        const double share = std::max(0.0, 1 + b.level_db / spectrum_range_db);
        const int bar = static_cast<int>(lround(share * room));
        // The spaces fill what the bar leaves of the room, so the levels line up in one column.
        text += label + std::string(bar, '#') + std::string(room - bar, ' ') + level + "\n";
    }
    return text;
}

std::string heading(const std::string& text, int columns) {
    std::string out;
    for (const std::string& line : wrap(text, columns)) out += line + "\n";
    return out;
}

}  // namespace

std::string ms_text(double ms) {
    return decimals("%.2f", ms);
}

std::string rms_text(double rms) {
    return decimals("%.1f", rms);
}

// Gives the bare number, or "-" when no frequency was found; a caller that wants the unit has to
// add it, and only in the first case.
std::string dominant_text(const sample_figures& figures) {
    return figures.dominant_hz ? decimals("%.0f", *figures.dominant_hz) : "-";
}

// The layout and the lambda's cells must keep the same order: the lambda fills the last seven of
// the nine columns, after the number and name that record_rows puts first.
std::string record_table(const set_report& set, int columns) {
    // The family shows in the number: primitives are written 0x8000 and up. "shares": other
    // records that return this very array; "equals": others whose array holds equal samples.
    const std::vector<table_column> layout = {
            {"number", false, false}, {"name", false, false},  {"samples", true, false},
            {"ms", true, false},      {"peak", true, false},   {"rms", true, false},
            {"Hz", true, false},      {"shares", false, true}, {"equals", false, true},
    };
    const auto rows = record_rows(set, [&](const record_report& r) {
        const sample_figures& f = r.figures;
        return std::vector<std::string>{std::to_string(f.sample_count),
                                        ms_text(f.duration_ms),
                                        std::to_string(f.peak),
                                        rms_text(f.rms),
                                        dominant_text(f),
                                        references_text(r.shares.same_array),
                                        references_text(r.shares.same_samples)};
    });
    return render_table(layout, rows, columns);
}

std::string actuator_table(const set_report& set, int columns) {
    // The actuator's figures take the place of the sample figures, so that the table still
    // fits 80 columns: number, name, duration and peak, then the prediction's.
    std::vector<table_column> layout = {{"number", false, false},
                                        {"name", false, false},
                                        {"ms", true, false},
                                        {"peak", true, false}};
    // The headers here and the cells below both walk actuator_figure_table, so a figure added to
    // that table appears in both, in the same place.
    for (const actuator_figure& figure : actuator_figure_table) {
        layout.push_back({figure.header, true, false});
    }
    // The line above the table takes its model and band from the first record that has a
    // prediction. The pointer looks into set and is used only while set is there.
    const actuator_report* first = nullptr;
    for (const record_report& r : set.records) {
        if (r.actuator && first == nullptr) first = &*r.actuator;
    }
    const auto rows = record_rows(set, [&](const record_report& r) {
        std::vector<std::string> cells = {ms_text(r.figures.duration_ms),
                                          std::to_string(r.figures.peak)};
        for (const actuator_figure& figure : actuator_figure_table) {
            cells.push_back(figure_cell(figure, r.actuator->figures()));
        }
        return cells;
    });
    // Stays "-" when no record in the set has a prediction.
    std::string model_line = "-";
    if (first != nullptr) {
        model_line = actuator_text(first->model) + ", predicted; band energy within " +
                     band_text(first->band);
    }
    return fact_line("actuator", model_line, columns) + render_table(layout, rows, columns);
}

std::string record_text(const report_header& header, const record_report& report,
                        const shown_parts& parts, int columns) {
    const record& rec = report.rec;
    const sample_figures& f = report.figures;
    std::string text = header_text(header_lines(header), columns, header_layout::facts);
    // Appends to text at once, so the order of the calls below is the order of the lines printed.
    auto fact = [&](const char* label, const std::string& value) {
        text += fact_line(label, value, columns);
    };
    // ", read as 0x8003" where the library answered the number with the record it lists under
    // another (bits above the primitive's 15 are not read).
    fact("number", format_number(report.asked) +
                           (report.read_as ? ", read as " + format_number(rec.number) : ""));
    // Family and name follow the number that was asked for, while the record id and the figures
    // below belong to the record that answered.
    fact("family", family_name(report.asked));
    fact("name", platform_name(report.asked));
    fact("record id", std::to_string(rec.record_id));
    fact("samples", std::to_string(f.sample_count));
    fact("rate", std::to_string(f.rate_hz) + " Hz");
    fact("duration", ms_text(f.duration_ms) + " ms");
    fact("peak", std::to_string(f.peak));
    fact("rms", rms_text(f.rms));
    // The order of the tests tells two empty results apart: a transform too large for memory is
    // named with its points, and only otherwise is the lack of a frequency put down to samples
    // that do not vary.
    fact("dominant", f.dominant_hz ? dominant_text(f) + " Hz"
                     : f.unaffordable_points != 0
                             ? "- (no memory for a transform of " +
                                       std::to_string(f.unaffordable_points) + " points)"
                             : "- (no varying samples)");
    fact("same array", references_text(report.shares.same_array));
    fact("same samples", references_text(report.shares.same_samples));
    if (!report.shares.unasked.empty()) fact("not compared", report.shares.unasked);
    if (report.actuator) text += actuator_facts(*report.actuator, columns);
    const effect_stream stream = rec.stream();
    if (parts.plot) {
        text += "\n" + (report.actuator
                                ? plot_drive_and_acceleration(stream, report.actuator->prediction,
                                                              columns, parts.own_peak)
                                : plot_in_text(stream, columns, parts.own_peak));
    }
    // Without bands the heading is left out too, so no title stands over nothing.
    if (parts.spectrum && !report.bands.empty()) {
        text += "\n" +
                heading("spectrum: each band's strongest bin, in dB below the strongest:",
                        columns) +
                spectrum_text(report.bands, columns);
    }
    if (parts.lobes) {
        text += "\n" +
                heading("lobes: peak at its first position (range, samples that hold the peak):",
                        columns);
        for (const lobe& l : report.lobes) text += "  " + describe(l) + "\n";
    }
    return text;
}

}  // namespace inspector
