/*
 * Works out what vibrations play at each felt setting, for one vibration that was asked for or for
 * the whole standard list. For each set shown it gathers the served records, wraps them in an
 * adapter that stands in for the HAL, and runs analyse_felt once for each vibration. A failed
 * analysis ends the command with no report; a refused vibration still gives one.
 */
#include <map>

#include "analysis/felt_report.h"
#include "analysis/records_adapter.h"
#include "commands/commands.h"

namespace inspector {

void analyse_feel(const options& opts, const loaded& in, command_report* report,
                  command_result* result) {
    felt_report felt;
    felt.request = {opts.felt_scaling, opts.felt_usage_default,
                    opts.actuator_model.value_or(actuator{}), opts.full_scale_g, opts.felt_bypass};
    // A page draws what one vibration plays at each setting; a grid of records it does not.
    felt.request.keep_played = opts.output == output_format::html && opts.vibration;
    felt.whole_set = !opts.vibration;
    felt.map = output_map_of(felt.request);
    // One vibration or the full list, so that the loop below is the same for both.
    const std::vector<felt_vibration> vibrations =
            opts.vibration ? std::vector<felt_vibration>{*opts.vibration} : set_vibrations();
    bool refused = false;
    for (const served_set& set : in.served.shown) {
        std::map<uint32_t, effect_stream> records;
        for (const record& rec : set.records) {
            if (rec.served) records[rec.number] = rec.stream();
        }
        // Added after the set's own records, so an asked record replaces a listed one with the
        // same number.
        for (const record& rec : in.served.asked) {
            if (rec.served) records[rec.number] = rec.stream();
        }
        const records_adapter hal(records);
        // With --all the heading carries the name each set was asked by, as there is no single
        // profile to show.
        felt_set shown{{in.served.library,
                        opts.all ? std::optional<std::string>(set.asked) : opts.profile,
                        {set.name, set.description}},
                       {}};
        for (const felt_vibration& vibration : vibrations) {
            felt_record played;
            if (!analyse_felt(felt.request, hal.adapter(), vibration, &played, &result->message)) {
                result->status = exit_usage;
                return;
            }
            for (const felt_setting& row : played.settings) {
                // Only a setting that plays can count as refused; one that is silent has no answer
                // from the HAL to judge.
                refused = refused || (row.plays && row.status != haptic_hal::hal_status::ok);
            }
            shown.records.push_back(std::move(played));
        }
        felt.sets.push_back(std::move(shown));
    }
    // A vibration asked for that the HAL cannot play is the library's lack, as in compose.
    if (opts.vibration && refused) result->status = exit_no_record;
    // The report is handed over even after a refusal, and with no message set here.
    report->kind = std::move(felt);
}

}  // namespace inspector
