#include <stdio.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/record_diff.h"
#include "analysis/records.h"
#include "command_line/exit_codes.h"
#include "command_line/printable.h"
#include "commands/commands.h"
#include "loading/loader_run.h"
#include "loading/served_sets.h"
#include "loading/snapshot.h"
#include "output/actuator_report.h"
#include "output/diff_plot.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

constexpr char indent[] = "            ";  // where the values of a record's lines start

std::string figure(double value) {
    char text[32];
    snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

std::string change(const std::string& a, const std::string& b) {
    return a + " -> " + b;
}

std::string plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A lobe change on one line, or on two when it would not fit in columns.
void print_lobe(const lobe_change& c, bool first, int columns) {
    static const char* const labels[] = {"removed ", "added   ", "moved   ", "changed "};
    const std::string lead = std::string(first ? "  lobes:    " : indent) + labels[c.what];
    if (c.what == lobe_change::removed || c.what == lobe_change::added) {
        printf("%s%s\n", lead.c_str(), (c.what == lobe_change::removed ? c.a : c.b).c_str());
        return;
    }
    const std::string line = lead + change(c.a, c.b);
    if (static_cast<int>(line.size()) <= columns) {
        printf("%s\n", line.c_str());
        return;
    }
    printf("%s%s\n%*s-> %s\n", lead.c_str(), c.a.c_str(), static_cast<int>(lead.size()) - 3, "",
           c.b.c_str());
}

// value after label, wrapped to columns under its first character as list wraps its facts.
void print_wrapped(const std::string& label, const std::string& value, int columns) {
    const size_t width = std::max<int>(columns - static_cast<int>(label.size()), 10);
    const std::vector<std::string> lines = wrap(value, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        printf("%s%s\n", i == 0 ? label.c_str() : std::string(label.size(), ' ').c_str(),
               lines[i].c_str());
    }
}

// "A: 2,crisp:5", written and wrapped after a comma as list writes and wraps its lists.
void print_sharing(const char* side, const std::vector<std::string>& others, bool first,
                   int columns) {
    std::string list;
    for (const std::string& other : others) list += (list.empty() ? "" : ",") + other;
    print_wrapped(std::string(first ? "  shared:   " : indent) + side + ": ",
                  list.empty() ? "-" : list, columns);
}

void print_record(const record_diff& d, int columns) {
    const std::string head = d.set + " " + format_number(d.number) + " " + platform_name(d.number);
    if (!d.in_a || !d.in_b) {
        printf("%s: only in %s (%s)\n", head.c_str(), d.in_a ? "A" : "B",
               plural(d.in_a ? d.count_a : d.count_b, "sample", "samples").c_str());
        return;
    }
    printf("%s\n", head.c_str());
    std::string counts = change(std::to_string(d.count_a), std::to_string(d.count_b));
    if (d.count_a != d.count_b) {
        const long more = static_cast<long>(d.count_b) - static_cast<long>(d.count_a);
        counts += " (" + std::string(more > 0 ? "+" : "") + std::to_string(more) + ")";
    }
    printf("  samples:  %s\n", counts.c_str());
    if (d.differing == 0) {
        printf("  differ:   none\n");
    } else if (d.differing == 1) {
        printf("  differ:   1 sample, at %zu\n", d.first);
    } else {
        printf("  differ:   %s, first %zu, last %zu\n",
               plural(d.differing, "sample", "samples").c_str(), d.first, d.last);
    }
    if (d.largest != 0) {
        printf("  largest:  |delta| %d at %zu (%d -> %d)\n", d.largest, d.largest_at, d.largest_a,
               d.largest_b);
    }
    printf("  peak:     %s\n", change(std::to_string(d.peak_a), std::to_string(d.peak_b)).c_str());
    printf("  rms:      %s\n", change(figure(d.rms_a), figure(d.rms_b)).c_str());
    if (d.rate_a != d.rate_b) printf("  rate:     %u -> %u Hz\n", d.rate_a, d.rate_b);
    if (d.id_a != d.id_b) printf("  id:       %u -> %u\n", d.id_a, d.id_b);
    for (size_t i = 0; i < d.lobes.size(); ++i) print_lobe(d.lobes[i], i == 0, columns);
    if (d.shared_a != d.shared_b) {
        print_sharing("A", d.shared_a, true, columns);
        print_sharing("B", d.shared_b, false, columns);
    }
}

// The actuator's figures of a record in A and in B, each line "A -> B" as the others.
void print_actuator(const actuator& model, const record& a, const record& b) {
    const actuator_figures fa = predict_actuator(model, a.stream()).figures;
    const actuator_figures fb = predict_actuator(model, b.stream()).figures;
    for (const actuator_figure& figure : actuator_figure_table) {
        const std::string from = figure_cell(figure, fa), to = figure_cell(figure, fb);
        std::string label = std::string(figure.header) + ":";
        label.resize(10, ' ');
        if (from != to) printf("  %s%s\n", label.c_str(), change(from, to).c_str());
    }
}

// Every served record's rate must let the model run.
bool check_rates(const diff_side& side, const actuator& model, std::string* error) {
    for (const served_set& set : side.sets) {
        for (const record& rec : set.records) {
            if (rec.served && !check_actuator_rate(model, rec.rate_hz, error)) return false;
        }
    }
    return true;
}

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
               std::string* heading, std::string* error) {
    side->path = path;
    *heading = printable(path);
    if (kind == operand_kind::snapshot) {
        snapshot snap;
        if (!read_snapshot(path, &snap, error)) return false;
        *heading = printable(path) + " (a snapshot of " + printable(snap.library) + ")";
        side->path = path + " (a snapshot)";  // for the plot's legend
        for (const served_set& set : snap.sets) {
            if (opts.all || set.asked == *opts.profile) side->sets.push_back(set);
        }
    } else {
        library_sets served;
        if (!serve({path, opts.profile, opts.all, {}, opts.timeout_seconds}, &served, error))
            return false;
        side->sets = served.shown;
    }
    if (!opts.all) side->sets[0].asked = side->sets[0].file_prefix();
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
    const operand_kind kinds[2] = {kind_of_operand(opts.operands[0]),
                                   kind_of_operand(opts.operands[1])};
    if (std::optional<std::string> refusal = operand_refusal(opts, kinds)) {
        return fail(exit_usage, *refusal);
    }
    diff_side sides[2];
    std::string headings[2], error;
    // Snapshots are read first: a bad one is a usage error, found before a library is loaded.
    for (const bool snapshots : {true, false}) {
        for (int i = 0; i < 2; ++i) {
            if ((kinds[i] == operand_kind::snapshot) == snapshots &&
                !load_side(opts.operands[i], kinds[i], opts, &sides[i], &headings[i], &error)) {
                return fail(snapshots ? exit_usage : exit_library, error);
            }
        }
    }
    const diff_side& a = sides[0];
    const diff_side& b = sides[1];
    if (!same_layout(a, b)) return fail(exit_library, "the two libraries answered different sets");
    const std::optional<actuator>& model = opts.actuator_model;
    if (model && (!check_rates(a, *model, &error) || !check_rates(b, *model, &error))) {
        return fail(exit_usage, error);
    }

    printf("A: %s\nB: %s\n", headings[0].c_str(), headings[1].c_str());
    const int columns = terminal_columns();
    if (!opts.all) {
        const std::string& da = a.sets[0].description;
        const std::string& db = b.sets[0].description;
        if (da == db) {
            print_wrapped("set: ", da, columns);
        } else {
            print_wrapped("set A: ", da, columns);
            print_wrapped("set B: ", db, columns);
        }
    }
    if (model) printf("actuator: %s, predicted\n", actuator_text(*model).c_str());
    std::vector<record_diff> changes;
    size_t compared = 0;
    bool after_block = true;  // a blank line sets off each block, and a run of one-liners
    for (size_t s = 0; s < a.sets.size(); ++s) {
        for (size_t i = 0; i < a.sets[s].records.size(); ++i) {
            const record_diff d = compare_record(a, b, s, i);
            if (d.in_a || d.in_b) ++compared;
            if (!d.differs()) continue;
            const bool block = d.in_a && d.in_b;
            if (block || after_block) printf("\n");
            after_block = block;
            print_record(d, columns);
            if (model && block) {
                print_actuator(*model, a.sets[s].records[i], b.sets[s].records[i]);
            }
            changes.push_back(d);
        }
    }
    const actuator* drawn_model = model ? &*model : nullptr;
    if (opts.image && !write_diff_plot(*opts.image, a, b, changes, &error, drawn_model)) {
        return fail(exit_output, error);
    }
    printf("\n");
    if (opts.image) {
        printf("wrote %s (%d x %d, %s)\n", printable(*opts.image).c_str(), diff_plot_width,
               diff_plot_height(changes.size(), model.has_value()),
               plural(changes.size(), "record", "records").c_str());
    }
    printf("%zu of %s %s\n", changes.size(), plural(compared, "record", "records").c_str(),
           changes.size() == 1 ? "differs" : "differ");
    return changes.empty() ? exit_ok : exit_differ;
}

}  // namespace inspector
