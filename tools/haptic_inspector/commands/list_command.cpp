#include <stdio.h>

#include "analysis/analyse.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/file_identity.h"
#include "loading/profile_sets.h"
#include "loading/serve.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/record_text.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// The review page: one card per record of each set shown.
void print_list_page(const options& opts, const library_report& report) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string rows_error;
    if (!profile_sets(report.library, opts.timeout_seconds, &rows, &rows_error)) rows.clear();
    std::vector<page_fact> facts;
    if (!opts.all) facts.push_back({"set", report.sets[0].description, "set"});
    const set_report& first = report.sets[0];
    if (opts.actuator_model && !first.records.empty() && first.records[0].actuator) {
        facts.push_back({"actuator", actuator_text(*opts.actuator_model) +
                                             ", predicted; band energy within " +
                                             band_text(first.records[0].actuator->band)});
    }
    page doc;
    const std::string shown = opts.all ? "every set" : first.name.empty() ? "unnamed" : first.name;
    doc.header = one_library_header("haptic_inspector list: " + shown,
                                    read_page_files({report.library}), facts, rows, rows_error);
    doc.legend = record_legend(opts.actuator_model.has_value());
    for (const set_report& set : report.sets) {
        const std::string label = !set.asked.empty() ? set.asked
                                  : set.name.empty() ? "unnamed"
                                                     : set.name;
        page_section section{label, "Set " + label, {}, {}, {}, ""};
        if (opts.all) section.paragraphs.push_back(set.description);
        for (const record_report& r : set.records) {
            section.cards.push_back(record_card(r, label, label));
        }
        doc.sections.push_back(std::move(section));
    }
    print_page(doc);
}

}  // namespace

int run_list(const options& opts) {
    const bool html = opts.format && *opts.format == "html";

    // One JSON document holds one set; export --format json --all writes every set's.
    if (opts.all && opts.format && *opts.format == "json") {
        return fail(exit_usage,
                    "list --all --format json: one document holds one set; use "
                    "export --format json --all --out DIR for every set");
    }
    library_sets served;
    std::string error;
    if (!serve({*opts.library, opts.profile, opts.all, {}, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    fputs(library_output_note(served.library_output).c_str(), stderr);
    library_report report;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {html, false, opts.actuator_model}, &report, &error)) {
        return fail(exit_usage, error);
    }
    if (html) {
        print_list_page(opts, report);
        return exit_ok;
    }
    const set_report& set = report.sets[0];

    if (opts.format && *opts.format == "json") {
        nlohmann::ordered_json document = header_json(report.header());
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (const record_report& r : set.records) {
            records.push_back(record_json(r, set.name, list_parts));
        }
        document["records"] = records;
        fputs(json_text(document).c_str(), stdout);
        return exit_ok;
    }
    // With --all, each set's header and table in turn, a blank line between them.
    const int columns = terminal_columns();
    for (size_t s = 0; s < report.sets.size(); ++s) {
        if (s != 0) fputs("\n", stdout);
        fputs(header_text(header_lines(report.header(s)), columns, header_layout::facts).c_str(),
              stdout);
        const set_report& shown = report.sets[s];
        fputs((opts.actuator_model ? actuator_table(shown, columns) : record_table(shown, columns))
                      .c_str(),
              stdout);
    }
    return exit_ok;
}

}  // namespace inspector
