#include <stdio.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analyse.h"
#include "analysis/record_diff.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/file_identity.h"
#include "loading/loader_run.h"
#include "loading/serve.h"
#include "loading/snapshot.h"
#include "model/printable.h"
#include "model/records.h"
#include "model/set_name_list.h"
#include "output/diff_output.h"
#include "output/diff_plot.h"
#include "output/json_output.h"
#include "output/page_diff.h"
#include "output/page_file.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// Whether a and b hold the same sets and numbers, so records can be paired by position.
bool same_layout(const diff_side& a, const diff_side& b) {
    if (a.sets.size() != b.sets.size()) return false;
    for (size_t s = 0; s < a.sets.size(); ++s) {
        if (a.sets[s].asked != b.sets[s].asked && a.sets.size() > 1) return false;
        if (a.sets[s].records.size() != b.sets[s].records.size()) return false;
        for (size_t i = 0; i < a.sets[s].records.size(); ++i) {
            if (a.sets[s].records[i].number != b.sets[s].records[i].number) return false;
        }
    }
    return true;
}

// Loads one side, a library or a snapshot: the sets compared, each labelled as diff prints it,
// and the header line's text.
bool load_side(const std::string& path, operand_kind kind, const options& opts, diff_side* side,
               diff_side_report* heading, std::string* error) {
    side->path = path;
    heading->library = path;
    if (kind == operand_kind::snapshot) {
        snapshot snap;
        if (!read_snapshot(path, &snap, error)) return false;
        heading->snapshot_of = snap.library;
        side->path = path + " (a snapshot)";  // for the plot's legend
        for (const served_set& set : snap.sets) {
            if (opts.all || set.asked == *opts.profile) side->sets.push_back(set);
        }
    } else {
        library_sets served;
        if (!serve({path, opts.profile, opts.all, {}, opts.timeout_seconds}, &served, error))
            return false;
        fputs(library_output_note(served.library_output).c_str(), stderr);
        side->sets = served.shown;
    }
    if (!opts.all) side->sets[0].asked = side->sets[0].file_prefix();
    for (const served_set& set : side->sets) heading->sets.push_back({set.name, set.description});
    return true;
}

// A usage error in the operands, found from what they hold before anything is loaded: a JSON
// file that is no snapshot, or a set a snapshot cannot tell.
std::optional<std::string> operand_refusal(const options& opts, const operand_kind kinds[2]) {
    for (int i = 0; i < 2; ++i) {
        if (kinds[i] == operand_kind::json_file) return json_file_refusal(opts.operands[i]);
    }
    for (int i = 0; i < 2; ++i) {
        if (kinds[i] != operand_kind::snapshot || opts.all) continue;
        // A folder that is no snapshot (an empty one) is named as what it is first.
        snapshot snap;
        std::string not_a_snapshot;
        if (!read_snapshot(opts.operands[i], &snap, &not_a_snapshot)) return not_a_snapshot;
        if (opts.profile &&
            std::find(set_names.begin(), set_names.end(), *opts.profile) != set_names.end()) {
            continue;
        }
        // The profile rules are the library's: an export keeps each set under its own name.
        std::string names;
        for (size_t n = 0; n < set_names.size(); ++n) {
            names += (n == 0 ? "" : n + 1 == set_names.size() ? " or " : ", ") + set_names[n];
        }
        return opts.operands[i] + " is a snapshot, which holds each set under its own name but " +
               "not which set " +
               (opts.profile ? "the profile " + quoted(*opts.profile) : "the unset profile") +
               " selects: compare with --all, or --profile and a set's name (" + names + ")";
    }
    return std::nullopt;
}

}  // namespace

int run_diff(const options& opts) {
    const bool html = opts.format && *opts.format == "html";
    if (html && opts.image) {
        return fail(exit_usage, "diff --format html draws its own plots: leave out --image");
    }
    const operand_kind kinds[2] = {kind_of_operand(opts.operands[0]),
                                   kind_of_operand(opts.operands[1])};
    if (std::optional<std::string> refusal = operand_refusal(opts, kinds)) {
        return fail(exit_usage, *refusal);
    }
    diff_side sides[2];
    diff_report report;
    diff_side_report* headings[2] = {&report.a, &report.b};
    std::string error;
    // Snapshots are read first: a bad one is a usage error, found before a library is loaded.
    for (const bool snapshots : {true, false}) {
        for (int i = 0; i < 2; ++i) {
            if ((kinds[i] == operand_kind::snapshot) == snapshots &&
                !load_side(opts.operands[i], kinds[i], opts, &sides[i], headings[i], &error)) {
                return fail(snapshots ? exit_usage : exit_library, error);
            }
        }
    }
    if (!same_layout(sides[0], sides[1])) {
        return fail(exit_library, "the two libraries answered different sets");
    }
    report.a.label = opts.label_a;
    report.b.label = opts.label_b;
    report.profile = opts.all ? std::nullopt : opts.profile;
    report.all = opts.all;
    if (!analyse_diff(sides[0], sides[1], opts.actuator_model, &report, &error)) {
        return fail(exit_usage, error);
    }
    if (html) {
        print_page(diff_page(report, sides[0], sides[1], opts.label_a, opts.label_b,
                             read_page_files({report.a.library, report.b.library})));
        return report.changes.empty() ? exit_ok : exit_differ;
    }
    const bool json = opts.format && *opts.format == "json";
    if (json) {
        fputs(json_text(diff_json(report)).c_str(), stdout);
    } else {
        fputs(diff_text(report, terminal_columns()).c_str(), stdout);
    }
    const size_t changed = report.changes.size();
    if (opts.image) {
        std::vector<record_diff> changes;
        for (const record_change& c : report.changes) changes.push_back(c.diff);
        if (!write_diff_plot(*opts.image, sides[0], sides[1], changes, &error,
                             opts.actuator_model.has_value())) {
            return fail(exit_output, error);
        }
    }
    if (!json) {
        printf("\n");
        if (opts.image) {
            printf("wrote %s (%d x %d, %s)\n", printable(*opts.image).c_str(), diff_plot_width,
                   diff_plot_height(changed, opts.actuator_model.has_value()),
                   plural(changed, "record", "records").c_str());
        }
        fputs(diff_count_text(report).c_str(), stdout);
    } else if (opts.image) {
        // With JSON on standard output, the line goes to standard error to keep the JSON whole.
        fprintf(stderr, "wrote %s (%d x %d, %s)\n", printable(*opts.image).c_str(), diff_plot_width,
                diff_plot_height(changed, opts.actuator_model.has_value()),
                plural(changed, "record", "records").c_str());
    }
    return changed == 0 ? exit_ok : exit_differ;
}

}  // namespace inspector
