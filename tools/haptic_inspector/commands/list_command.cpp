/*
 * Analyses the sets shown and hands them over as a listing; a failed analysis leaves the report
 * empty.
 */
#include "analysis/analyse.h"
#include "commands/commands.h"

namespace inspector {

void analyse_list(const options& opts, const loaded& in, command_report* report,
                  command_result* result) {
    const library_sets& served = in.served;
    set_listing listing;
    // Only the HTML page draws cards, so the first two analysis options stay off for other
    // formats.
    const bool cards = opts.output == output_format::html;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {cards, cards, opts.actuator_model}, &listing.report, &result->message)) {
        result->status = exit_usage;
        return;
    }
    report->kind = std::move(listing);
}

}  // namespace inspector
