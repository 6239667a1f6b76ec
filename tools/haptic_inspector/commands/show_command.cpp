/*
 * Analyses the single record whose number was asked for and hands it over with a heading that
 * names its set. It relies on one number having been loaded, so that the first asked record is the
 * one wanted. A record the set does not serve still gives a report, but with a status and a
 * message.
 */
#include "analysis/analyse.h"
#include "commands/commands.h"
#include "model/records.h"

namespace inspector {

void analyse_show(const options& opts, const loaded& in, command_report* report,
                  command_result* result) {
    const uint32_t number = *opts.number;
    const served_set& set = in.served.shown[0];
    record_showing showing;
    showing.header = {in.served.library, opts.profile, {set.name, set.description}};
    if (!analyse_record(in.served.asked[0], number, set, other_sets(set, in.served.every_set),
                        {!opts.no_lobes, !opts.no_spectrum, opts.actuator_model}, &showing.report,
                        &result->message)) {
        result->status = exit_usage;
        return;
    }
    // The report is kept in this case, so run_command renders it before it passes on the message.
    if (!showing.report.rec.served) {
        const std::string& number_text = opts.operands[0];  // echoed as written
        // The canonical form follows in brackets only when the user wrote the number another way.
        const std::string canonical = format_number(number);
        result->status = exit_no_record;
        result->message = "no record for " + number_text +
                          (canonical != number_text ? " (" + canonical + ")" : "") +
                          " in the set " + set.description;
    }
    report->kind = std::move(showing);
}

}  // namespace inspector
