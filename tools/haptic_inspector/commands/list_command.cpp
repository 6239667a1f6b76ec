#include <stdio.h>

#include "analysis/analyse.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/json_output.h"
#include "output/record_text.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

int run_list(const options& opts) {
    library_sets served;
    std::string error;
    if (!serve({*opts.library, opts.profile, false, {}, opts.timeout_seconds}, &served, &error)) {
        return fail(exit_library, error);
    }
    fputs(library_output_note(served.library_output).c_str(), stderr);
    library_report report;
    if (!analyse_sets(served.library, served.shown, opts.profile, false, served.every_set,
                      {false, false, opts.actuator_model}, &report, &error)) {
        return fail(exit_usage, error);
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
    const int columns = terminal_columns();
    fputs(header_text(header_lines(report.header()), columns, header_layout::facts).c_str(),
          stdout);
    fputs((opts.actuator_model ? actuator_table(set, columns) : record_table(set, columns)).c_str(),
          stdout);
    return exit_ok;
}

}  // namespace inspector
