/*
 * Compares the two sides that load_sides has loaded and checked for matching layout, and ends with
 * a status that tells whether they differ.
 */
#include "analysis/analyse.h"
#include "commands/commands.h"

namespace inspector {

void analyse_diff(const options& opts, const loaded& in, command_report* report,
                  command_result* result) {
    diff_showing showing{{}, in.sides[0], in.sides[1]};
    // A reference into showing, so what is filled in here moves with it into the report below.
    diff_report& diff = showing.report;
    diff.a = in.headings[0];
    diff.b = in.headings[1];
    diff.a.label = opts.label_a;
    diff.b.label = opts.label_b;
    diff.profile = opts.all ? std::nullopt : opts.profile;
    diff.all = opts.all;
    if (!analyse_diff(showing.a, showing.b, opts.actuator_model, &diff, &result->message)) {
        result->status = exit_usage;
        return;
    }
    // No message goes with exit_differ: run_command renders the report and returns the status as
    // it is.
    result->status = diff.changes.empty() ? exit_ok : exit_differ;
    report->kind = std::move(showing);
}

}  // namespace inspector
