/*
 * Turns a composition report into the text that compose prints or into a JSON document. Both go
 * through the report's segments, each of which refers to its part by index, so a segment only
 * makes sense together with the parts of its own composition. The text is built whole and
 * returned, with the plot last. The JSON is written to a stream instead: the document's fields are
 * gathered first and write_json gets the samples as a separate stream.
 */
#include "output/composition_report.h"

#include "model/records.h"
#include "output/acceleration_text_plot.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/record_text.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

double ms_at(const composition& rendered, size_t sample) {
    // The 1000.0 makes this a floating-point division, so fractions of a ms are kept: sample 36 at
    // 24000 Hz is at 1.5 ms. The rate must not be zero.
    return sample * 1000.0 / rendered.rate_hz;
}

// One row per segment: start and end in ms, samples, peak, RMS and what plays; then the
// whole's figures.
std::string composition_table(const composition_report& report, int columns) {
    const composition& rendered = report.rendered;
    const std::vector<table_column> layout = {{"start ms", true, false}, {"end ms", true, false},
                                              {"samples", true, false},  {"peak", true, false},
                                              {"rms", true, false},      {"plays", false, false}};
    std::vector<std::vector<std::string>> rows;
    for (const segment_report& s : report.segments) {
        const composition_segment& segment = s.segment;
        // The end is the first sample after the segment, so a segment that follows directly starts
        // at the time its neighbour ends.
        rows.push_back({ms_text(ms_at(rendered, segment.first)),
                        ms_text(ms_at(rendered, segment.first + segment.count)),
                        std::to_string(segment.count),
                        segment.delay ? "" : std::to_string(s.figures.peak),
                        segment.delay ? "" : rms_text(s.figures.rms),
                        segment_text(segment, report.parts)});
    }
    // The totals come from the report's own figures and are not added up from the rows.
    const sample_figures& whole = report.figures;
    return render_table(layout, rows, columns) +
           fact_line("total",
                     ms_text(whole.duration_ms) + " ms, " + std::to_string(whole.sample_count) +
                             " samples at " + std::to_string(whole.rate_hz) + " Hz",
                     columns) +
           fact_line("peak", std::to_string(whole.peak), columns) +
           fact_line("rms", rms_text(whole.rms), columns);
}

}  // namespace

namespace {

std::string joined_list(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
    return text;
}

}  // namespace

std::string segment_text(const composition_segment& segment,
                         const std::vector<composition_part>& parts) {
    // The index is not checked, so parts must be the list the segment was rendered from. The
    // length of a delay is the one asked for in ms, not one worked back from samples.
    const composition_part& part = parts[segment.part];
    if (segment.delay) return "delay " + std::to_string(part.delay_ms) + " ms";
    return platform_name(part.number) + " (" + format_number(part.number) + ") at " +
           scale_text(part);
}

std::string composition_text(const composition_report& report, bool no_plot, int columns) {
    std::vector<header_line> lines = header_lines(report.header);
    if (report.file) lines.push_back({"file", *report.file});
    lines.push_back({"sequence", sequence_text(report.parts)});
    // The text mentions dropped items only when there are some; the JSON differs in this.
    if (!report.dropped.empty()) lines.push_back({"dropped", joined_list(report.dropped)});
    std::string text = header_text(lines, columns, header_layout::facts) + "\n" +
                       composition_table(report, columns);
    if (report.actuator) text += "\n" + actuator_facts(*report.actuator, columns);
    // With an actuator the plot shows drive and predicted acceleration together; without one, the
    // drive alone.
    if (!no_plot) {
        const effect_stream stream = report.rendered.stream();
        text += "\n" + (report.actuator
                                ? plot_drive_and_acceleration(stream, report.actuator->prediction,
                                                              columns, false)
                                : plot_in_text(stream, columns, false));
    }
    return text;
}

void write_composition_json(FILE* out, const composition_report& report) {
    const composition& rendered = report.rendered;
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    for (const segment_report& s : report.segments) {
        const composition_segment& segment = s.segment;
        const composition_part& part = report.parts[segment.part];
        nlohmann::ordered_json item = {{"kind", segment.delay ? "delay" : "primitive"},
                                       {"part", segment.part}};
        // The keys depend on the kind: a delay has delay_ms, a primitive has number, number_text,
        // name and scale. A reader of the document has to look at "kind" first.
        if (segment.delay) {
            item["delay_ms"] = part.delay_ms;
        } else {
            item["number"] = part.number;
            item["number_text"] = format_number(part.number);
            item["name"] = platform_name(part.number);
            item["scale"] = part.scale();
        }
        item["first_sample"] = segment.first;
        item["start_ms"] = ms_at(rendered, segment.first);
        item["end_ms"] = ms_at(rendered, segment.first + segment.count);
        // update merges the figures into the item and would replace a key of the same name, so the
        // names set above must stay distinct from those of figures_json.
        item.update(figures_json(s.figures));
        segments.push_back(item);
    }
    nlohmann::ordered_json document = header_json(report.header);
    if (report.file) document["file"] = *report.file;
    document["sequence"] = sequence_text(report.parts);
    // For a composition read from a file the list is written even when empty, which tells "nothing
    // was dropped" from a composition that had no file.
    if (report.file) document["dropped"] = report.dropped;
    nlohmann::ordered_json whole = figures_json(report.figures);
    whole.erase("dominant_hz");  // not worked out for a whole composition
    document.update(whole);
    document["segments"] = segments;
    if (report.actuator) document["actuator"] = actuator_json(*report.actuator);
    // ordered_json keeps the order of insertion, so setting this key last puts the samples at the
    // end, after the short fields.
    document["samples"] = nullptr;  // where write_json puts them
    write_json(out, document, rendered.stream());
}

}  // namespace inspector
