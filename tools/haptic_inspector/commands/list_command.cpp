#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/records.h"
#include "analysis/samples.h"
#include "analysis/sharing.h"
#include "analysis/spectrum.h"
#include "command_line/exit_codes.h"
#include "command_line/printable.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/actuator_report.h"
#include "loading/profile_sets.h"
#include "output/json_output.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

// One table row per record: its number and name, then cells for a served record, or "no
// record".
template <typename Cells>
std::vector<std::vector<std::string>> record_rows(const served_set& set, Cells cells) {
    std::vector<std::vector<std::string>> rows;
    for (const record& rec : set.records) {
        std::vector<std::string> row = {format_number(rec.number), platform_name(rec.number)};
        if (!rec.served) {
            row.push_back("no record");
        } else {
            for (std::string& cell : cells(rec, rec.stream())) row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ms_text(const effect_stream& stream) {
    char ms[32];
    snprintf(ms, sizeof(ms), "%.2f", duration_ms(stream));
    return ms;
}

// With --actuator, the actuator's figures take the place of the sample figures, so that the
// table still fits 80 columns: number, name, duration and peak, then the prediction's.
std::string actuator_table(const served_set& set, const actuator& model, int columns) {
    std::vector<table_column> layout = {{"number", false, false},
                                        {"name", false, false},
                                        {"ms", true, false},
                                        {"peak", true, false}};
    for (const std::string& header : actuator_headers) layout.push_back({header, true, false});
    const auto rows = record_rows(set, [&](const record&, const effect_stream& stream) {
        std::vector<std::string> cells = {ms_text(stream), std::to_string(peak_magnitude(stream))};
        for (const std::string& cell : figure_cells(predict_actuator(model, stream).figures)) {
            cells.push_back(cell);
        }
        return cells;
    });
    return fact_line("actuator",
                     actuator_text(model) + ", predicted; band energy within " + band_text(model),
                     columns) +
           render_table(layout, rows, columns);
}

// Every served record's rate must let the model run.
bool check_rates(const served_set& set, const actuator& model, std::string* error) {
    for (const record& rec : set.records) {
        if (rec.served && !check_actuator_rate(model, rec.rate_hz, error)) return false;
    }
    return true;
}

// The review page: one card per record of each set shown.
void print_list_page(const options& opts, const library_sets& served) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string rows_error;
    if (!profile_sets(served.library, opts.timeout_seconds, &rows, &rows_error)) {
        rows.clear();
    }
    std::vector<page_fact> facts;
    if (!opts.all) facts.push_back({"set", served.shown[0].description, "set"});
    if (opts.actuator_model) {
        facts.push_back({"actuator", actuator_text(*opts.actuator_model) +
                                             ", predicted; band energy within " +
                                             band_text(*opts.actuator_model)});
    }
    page doc;
    doc.header = one_library_header(
            "haptic_inspector list: " +
                    (opts.all ? std::string("every set") : served.shown[0].file_prefix()),
            served.library, facts, rows, rows_error);
    doc.legend = record_legend(opts.actuator_model.has_value());
    for (const served_set& set : served.shown) {
        const std::vector<const served_set*> others = other_sets(set, served.every_set);
        const std::string label = set.asked.empty() ? set.file_prefix() : set.asked;
        page_section section{label, "Set " + label, {}, {}, {}, ""};
        if (opts.all) section.paragraphs.push_back(set.description);
        for (const record& rec : set.records) {
            section.cards.push_back(record_card(rec, set, others, opts.actuator_model, label));
        }
        doc.sections.push_back(std::move(section));
    }
    print_page(doc);
}

}  // namespace

int run_list(const options& opts) {
    const bool html = opts.format && *opts.format == "html";
    if (opts.all && !html) {
        return fail(exit_usage, "list --all makes a page (--format html); for text or JSON of "
                                "every set, use export --all or list --profile NAME");
    }
    library_sets served;
    std::string error;
    if (!serve({*opts.library, opts.profile, opts.all, {}, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    if (html) {
        const std::optional<actuator>& model = opts.actuator_model;
        for (const served_set& shown : served.shown) {
            if (model && !check_rates(shown, *model, &error)) return fail(exit_usage, error);
        }
        print_list_page(opts, served);
        return exit_ok;
    }
    const served_set& set = served.shown[0];
    const std::vector<const served_set*> others = other_sets(set, served.every_set);
    const std::optional<actuator>& model = opts.actuator_model;
    if (model && !check_rates(set, *model, &error)) return fail(exit_usage, error);

    if (opts.format && *opts.format == "json") {
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (const record& rec : set.records) {
            records.push_back(record_json(rec, set, others, list_parts));
            if (model && rec.served) {
                records.back()["actuator"] =
                        actuator_json(*model, predict_actuator(*model, rec.stream()).figures);
            }
        }
        fputs(json_text({{"library", served.library},
                         {"profile", profile_json(opts.profile)},
                         {"set", set_json(set)},
                         {"records", records}})
                      .c_str(),
              stdout);
        return exit_ok;
    }

    const int columns = terminal_columns();
    fputs(fact_line("set", set.description, columns).c_str(), stdout);
    fputs(fact_line("library", printable(served.library), columns).c_str(), stdout);
    if (model) {
        fputs(actuator_table(set, *model, columns).c_str(), stdout);
        return exit_ok;
    }
    // The family shows in the number: primitives are written 0x8000 and up. "shares": other
    // records that return this very array; "equals": others whose array holds equal samples.
    const std::vector<table_column> layout = {
            {"number", false, false}, {"name", false, false},  {"samples", true, false},
            {"ms", true, false},      {"peak", true, false},   {"rms", true, false},
            {"Hz", true, false},      {"shares", false, true}, {"equals", false, true},
    };
    const auto rows = record_rows(set, [&](const record& rec, const effect_stream& stream) {
        char figure[32];
        snprintf(figure, sizeof(figure), "%.1f", rms(stream));
        const sharing shares = sharing_of(rec, set, others);
        return std::vector<std::string>{std::to_string(stream.sample_count),
                                        ms_text(stream),
                                        std::to_string(peak_magnitude(stream)),
                                        figure,
                                        dominant_text(stream),
                                        references_text(shares.same_array),
                                        references_text(shares.same_samples)};
    });
    fputs(render_table(layout, rows, columns).c_str(), stdout);
    return exit_ok;
}

}  // namespace inspector
