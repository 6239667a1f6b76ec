#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "analysis/records.h"
#include "analysis/samples.h"
#include "analysis/sharing.h"
#include "analysis/spectrum.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "commands/prediction_trace.h"
#include "loading/served_sets.h"
#include "output/acceleration_text_plot.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

// Bars span this many dB below the strongest band.
constexpr double spectrum_range_db = 60;

std::string spectrum_text(const spectrum& freq, int columns) {
    std::string text;
    for (const band& b : freq.bands) {
        char label[48], level[16];
        snprintf(label, sizeof(label), "  %5.0f-%5.0f Hz  ", b.from_hz, b.to_hz);
        snprintf(level, sizeof(level), "  %4ld dB", lround(b.level_db));
        const int room = std::max(columns - static_cast<int>(strlen(label) + strlen(level)), 10);
        const double share = std::max(0.0, 1 + b.level_db / spectrum_range_db);
        const int bar = static_cast<int>(lround(share * room));
        text += label + std::string(bar, '#') + std::string(room - bar, ' ') + level + "\n";
    }
    return text;
}

std::string heading(const std::string& text, int columns) {
    std::string out;
    for (const std::string& line : wrap(text, columns)) out += line + "\n";
    return out;
}

// ", read as 0x8003" where the library answered number with the record it lists under
// another number (bits above the primitive's 15 are not read); else nothing.
std::string read_as(const served_set& set, const record& listed_as, uint32_t number) {
    if (listed_as.number == number) return "";
    for (const record& rec : set.records) {
        if (rec.number == listed_as.number && rec.served && rec.address == listed_as.address) {
            return ", read as " + format_number(listed_as.number);
        }
    }
    return "";
}

}  // namespace

int run_show(const options& opts) {
    const uint32_t number = *opts.number;
    const std::string& number_text = opts.operands[0];  // echoed in messages as written
    // The record is asked for under the profile before the sets are.
    library_sets served;
    std::string error;
    if (!serve({*opts.library, opts.profile, false, {number}, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    const served_set& set = served.shown[0];
    const std::vector<const served_set*> others = other_sets(set, served.every_set);
    record listed_as = served.asked[0];
    const bool json = opts.format && *opts.format == "json";
    const nlohmann::ordered_json head = {{"library", served.library},
                                         {"profile", profile_json(opts.profile)},
                                         {"set", set_json(set)}};
    if (!listed_as.served) {
        // JSON readers get list's object for a number without a record; the status says it too.
        if (json) {
            nlohmann::ordered_json out = head;
            out.update(record_json(listed_as, set, others, list_parts));
            fputs(json_text(out).c_str(), stdout);
        }
        const std::string canonical = format_number(number);
        return fail(exit_no_record,
                    "no record for " + number_text +
                            (canonical != number_text ? " (" + canonical + ")" : "") +
                            " in the set " + set.description);
    }
    // 0x18003 answers as 0x8003 does: compare under the number the set lists it by.
    listed_as.number = is_primitive(number) ? primitive_flag | family_id(number) : number;
    const effect_stream view = listed_as.stream();
    const effect_stream* stream = &view;
    std::optional<actuator_prediction> prediction;
    if (opts.actuator_model) {
        if (!check_actuator_rate(*opts.actuator_model, stream->rate_hz, &error)) {
            return fail(exit_usage, error);
        }
        prediction = predict_actuator(*opts.actuator_model, *stream);
    }

    if (json) {
        nlohmann::ordered_json out = head;
        out.update(record_json(listed_as, set, others, {true, !opts.no_lobes, !opts.no_spectrum}));
        out["number"] = number;
        out["number_text"] = format_number(number);
        if (prediction) out["actuator"] = actuator_json(*opts.actuator_model, prediction->figures);
        fputs(json_text(out).c_str(), stdout);
        return exit_ok;
    }

    const int columns = terminal_columns();
    const sharing shares = sharing_of(listed_as, set, others);
    const spectrum freq = spectrum_of(*stream);
    char text[64];
    std::string facts;
    auto fact = [&](const char* label, const std::string& value) {
        facts += fact_line(label, value, columns);
    };
    fact("number", format_number(number) + read_as(set, listed_as, number));
    fact("family", family_name(number));
    fact("name", platform_name(number));
    fact("record id", std::to_string(stream->id));
    fact("set", set.description);
    fact("samples", std::to_string(stream->sample_count));
    fact("rate", std::to_string(stream->rate_hz) + " Hz");
    snprintf(text, sizeof(text), "%.2f ms", duration_ms(*stream));
    fact("duration", text);
    fact("peak", std::to_string(peak_magnitude(*stream)));
    snprintf(text, sizeof(text), "%.1f", rms(*stream));
    fact("rms", text);
    fact("dominant", freq.dominant_hz ? dominant_text(*stream) + " Hz"
                     : freq.unaffordable_points != 0
                             ? "- (no memory for a transform of " +
                                       std::to_string(freq.unaffordable_points) + " points)"
                             : "- (no varying samples)");
    fact("same array", references_text(shares.same_array));
    fact("same samples", references_text(shares.same_samples));
    if (prediction) facts += actuator_facts(*opts.actuator_model, prediction->figures, columns);
    fputs(facts.c_str(), stdout);
    if (!opts.no_plot) {
        const bool own_peak = opts.scale == "peak";
        printf("\n%s", (prediction ? plot_drive_and_acceleration(*stream, trace_of(*prediction),
                                                                 columns, own_peak)
                                   : plot_in_text(*stream, columns, own_peak))
                               .c_str());
    }
    if (!opts.no_spectrum && !freq.bands.empty()) {
        printf("\n%s%s",
               heading("spectrum: each band's strongest bin, in dB below the strongest:", columns)
                       .c_str(),
               spectrum_text(freq, columns).c_str());
    }
    if (!opts.no_lobes) {
        printf("\n%s",
               heading("lobes: peak at its first position (range, samples that hold the peak):",
                       columns)
                       .c_str());
        for (const lobe& l : lobes_of(*stream)) printf("  %s\n", describe(l).c_str());
    }
    return exit_ok;
}

}  // namespace inspector
