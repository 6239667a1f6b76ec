#include <stdio.h>

#include <map>

#include "analysis/felt_report.h"
#include "analysis/felt_sequence.h"
#include "analysis/records_adapter.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/serve.h"
#include "output/felt_json.h"
#include "output/felt_text.h"
#include "output/json_output.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

int run_feel(const options& opts) {
    // The vibration is read before the library is loaded.
    std::optional<felt_vibration> asked;
    std::string error;
    if (!opts.operands.empty()) {
        if (opts.all) {
            return fail(exit_usage,
                        "feel --all plays every record of every set: leave out "
                        "the VIBRATION, or --all");
        }
        asked.emplace();
        if (!parse_vibration(opts.operands, opts.limits, &*asked, &error)) {
            return fail(exit_usage, error);
        }
    }
    library_sets served;
    if (!serve({*opts.library, opts.profile, opts.all,
                asked ? vibration_numbers(*asked) : std::vector<uint32_t>{}, opts.timeout_seconds},
               &served, &error)) {
        return fail(exit_library, error);
    }
    fputs(library_output_note(served.library_output).c_str(), stderr);

    felt_report report;
    report.request = {opts.felt_scaling, opts.felt_usage_default,
                      opts.actuator_model.value_or(actuator{}), opts.full_scale_g};
    const std::vector<felt_vibration> vibrations =
            asked ? std::vector<felt_vibration>{*asked} : set_vibrations();
    bool refused = false;
    for (const served_set& set : served.shown) {
        std::map<uint32_t, effect_stream> records;
        for (const record& rec : set.records) {
            if (rec.served) records[rec.number] = rec.stream();
        }
        for (const record& rec : served.asked) {
            if (rec.served) records[rec.number] = rec.stream();
        }
        const records_adapter hal(records);
        felt_set shown{{served.library,
                        opts.all ? std::optional<std::string>(set.asked) : opts.profile,
                        {set.name, set.description}},
                       {}};
        for (const felt_vibration& vibration : vibrations) {
            felt_record result;
            if (!analyse_felt(report.request, hal.adapter(), vibration, &result, &error)) {
                return fail(exit_usage, error);
            }
            for (const felt_setting& row : result.settings) {
                refused = refused || (row.plays && row.status != haptic_hal::hal_status::ok);
            }
            shown.records.push_back(std::move(result));
        }
        report.sets.push_back(std::move(shown));
    }
    if (opts.format && *opts.format == "json") {
        fputs(json_text(felt_json(report)).c_str(), stdout);
    } else {
        fputs(felt_text(report, terminal_columns()).c_str(), stdout);
    }
    // A vibration asked for that the HAL cannot play is the library's lack, as in compose.
    return asked && refused ? exit_no_record : exit_ok;
}

}  // namespace inspector
