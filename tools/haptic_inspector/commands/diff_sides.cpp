// diff's loading: two libraries or snapshots, read and checked before the analysis.
#include <stdio.h>

#include <algorithm>
#include <optional>
#include <string>

#include "commands/driver.h"
#include "loading/serve.h"
#include "loading/snapshot.h"
#include "model/printable.h"
#include "model/set_name_list.h"
#include "output/report_header.h"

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
        const serve_request request{path, opts.profile, opts.all, {}, opts.timeout_seconds};
        if (!serve(request, &served, error)) return false;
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

int load_sides(const options& opts, loaded* in, std::string* error) {
    const operand_kind kinds[2] = {kind_of_operand(opts.operands[0]),
                                   kind_of_operand(opts.operands[1])};
    if (std::optional<std::string> refusal = operand_refusal(opts, kinds)) {
        *error = *refusal;
        return exit_usage;
    }
    // Snapshots are read first: a bad one is a usage error, found before a library is loaded.
    for (const bool snapshots : {true, false}) {
        for (int i = 0; i < 2; ++i) {
            if ((kinds[i] == operand_kind::snapshot) == snapshots &&
                !load_side(opts.operands[i], kinds[i], opts, &in->sides[i], &in->headings[i],
                           error)) {
                return snapshots ? exit_usage : exit_library;
            }
        }
    }
    if (!same_layout(in->sides[0], in->sides[1])) {
        *error = "the two libraries answered different sets";
        return exit_library;
    }
    return exit_ok;
}

}  // namespace inspector
