#include <stdio.h>

#include "analysis/analyse.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/file_identity.h"
#include "loading/profile_sets.h"
#include "loading/serve.h"
#include "model/records.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/record_text.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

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
    fputs(library_output_note(served.library_output).c_str(), stderr);
    const served_set& set = served.shown[0];
    const bool json = opts.format && *opts.format == "json";
    const report_header header = {served.library, opts.profile, {set.name, set.description}};
    record_report report;
    if (!analyse_record(served.asked[0], number, set, other_sets(set, served.every_set),
                        {!opts.no_lobes, !opts.no_spectrum, opts.actuator_model}, &report,
                        &error)) {
        return fail(exit_usage, error);
    }
    if (!report.rec.served) {
        // JSON readers get list's object for a number without a record; the status says it too.
        if (json) {
            nlohmann::ordered_json out = header_json(header);
            out.update(record_json(report, set.name, list_parts));
            fputs(json_text(out).c_str(), stdout);
        }
        const std::string canonical = format_number(number);
        return fail(exit_no_record,
                    "no record for " + number_text +
                            (canonical != number_text ? " (" + canonical + ")" : "") +
                            " in the set " + set.description);
    }
    if (opts.format && *opts.format == "html") {
        std::vector<std::pair<std::string, std::string>> rows;
        std::string rows_error;
        if (!profile_sets(served.library, opts.timeout_seconds, &rows, &rows_error)) rows.clear();
        std::vector<page_fact> facts = {{"set", set.description, "set"}};
        if (report.actuator) {
            facts.push_back({"actuator", actuator_text(report.actuator->model) +
                                                 ", predicted; band energy within " +
                                                 band_text(report.actuator->band)});
        }
        const std::string name = set.name.empty() ? "unnamed" : set.name;
        page doc;
        doc.header = one_library_header("haptic_inspector show " + format_number(number) + " " +
                                                platform_name(number) + ": " + name,
                                        read_page_files({served.library}), facts, rows, rows_error);
        doc.legend = record_legend(report.actuator.has_value());
        page_section section{"record", "Record", {}, {}, {}, ""};
        section.cards.push_back(record_card(report, name, name));
        doc.sections.push_back(std::move(section));
        print_page(doc);
        return exit_ok;
    }
    if (json) {
        nlohmann::ordered_json out = header_json(header);
        out.update(record_json(report, set.name, {true, !opts.no_lobes, !opts.no_spectrum}));
        out["number"] = number;
        out["number_text"] = format_number(number);
        fputs(json_text(out).c_str(), stdout);
        return exit_ok;
    }
    fputs(record_text(header, report,
                      {!opts.no_plot, opts.scale == "peak", !opts.no_spectrum, !opts.no_lobes},
                      terminal_columns())
                  .c_str(),
          stdout);
    return exit_ok;
}

}  // namespace inspector
