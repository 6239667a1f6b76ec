#include "output/composition_report.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "analysis/records.h"
#include "analysis/samples.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

double ms_at(const composition& rendered, size_t sample) {
    return sample * 1000.0 / rendered.rate_hz;
}

std::string ms_text(double ms) {
    char text[32];
    snprintf(text, sizeof(text), "%.2f", ms);
    return text;
}

int peak_of(const composition& rendered, const composition_segment& segment) {
    int peak = 0;
    for (size_t i = segment.first; i < segment.first + segment.count; ++i) {
        peak = std::max(peak, abs(static_cast<int>(rendered.samples[i])));
    }
    return peak;
}

}  // namespace

std::string segment_text(const composition_segment& segment,
                         const std::vector<composition_part>& parts) {
    const composition_part& part = parts[segment.part];
    if (segment.delay) return "delay " + std::to_string(part.delay_ms) + " ms";
    return platform_name(part.number) + " (" + format_number(part.number) + ") at " +
           scale_text(part);
}

std::string composition_table(const composition& rendered,
                              const std::vector<composition_part>& parts, int columns) {
    const std::vector<table_column> layout = {{"start ms", true, false},
                                              {"end ms", true, false},
                                              {"samples", true, false},
                                              {"peak", true, false},
                                              {"plays", false, false}};
    std::vector<std::vector<std::string>> rows;
    for (const composition_segment& segment : rendered.segments) {
        rows.push_back({ms_text(ms_at(rendered, segment.first)),
                        ms_text(ms_at(rendered, segment.first + segment.count)),
                        std::to_string(segment.count),
                        segment.delay ? "" : std::to_string(peak_of(rendered, segment)),
                        segment_text(segment, parts)});
    }
    const effect_stream whole = rendered.stream();
    return render_table(layout, rows, columns) +
           fact_line("total",
                     ms_text(duration_ms(whole)) + " ms, " +
                             std::to_string(rendered.samples.size()) + " samples at " +
                             std::to_string(rendered.rate_hz) + " Hz",
                     columns) +
           fact_line("peak", std::to_string(peak_magnitude(whole)), columns);
}

nlohmann::ordered_json composition_json(const composition& rendered,
                                        const std::vector<composition_part>& parts) {
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    for (const composition_segment& segment : rendered.segments) {
        const composition_part& part = parts[segment.part];
        nlohmann::ordered_json item = {{"kind", segment.delay ? "delay" : "primitive"},
                                       {"part", segment.part}};
        if (segment.delay) {
            item["delay_ms"] = part.delay_ms;
        } else {
            item["number"] = part.number;
            item["number_text"] = format_number(part.number);
            item["name"] = platform_name(part.number);
            item["scale"] = part.scale();
        }
        item["first_sample"] = segment.first;
        item["sample_count"] = segment.count;
        item["start_ms"] = ms_at(rendered, segment.first);
        item["end_ms"] = ms_at(rendered, segment.first + segment.count);
        item["peak"] = peak_of(rendered, segment);
        segments.push_back(item);
    }
    const effect_stream whole = rendered.stream();
    return {{"sequence", sequence_text(parts)},
            {"rate_hz", rendered.rate_hz},
            {"sample_count", rendered.samples.size()},
            {"duration_ms", duration_ms(whole)},
            {"peak", peak_magnitude(whole)},
            {"segments", segments},
            {"samples", std::vector<int>(rendered.samples.begin(), rendered.samples.end())}};
}

}  // namespace inspector
