/*
 * Writes the differences between two libraries' records as text, as a count line and as JSON.
 * diff_text and diff_json go through the same list of changes, with change_text and change_json
 * handling one record each. A record found on one side only is finished early in both, because the
 * comparisons that follow need figures from A and B. Changes that touch only sharing stay in the
 * list but are counted apart, by one helper that the count line and the JSON both use.
 */
#include "output/diff_output.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "model/records.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/record_text.h"
#include "output/report_header.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

// Twelve blanks, the width of a label such as "  samples:  ", so that values without a label of
// their own line up with those above.
constexpr char indent[] = "            ";  // where the values of a record's lines start

std::string change(const std::string& a, const std::string& b) {
    return a + " -> " + b;
}

std::string line(const std::string& text) {
    return text + "\n";
}

// A lobe change on one line, or on two when it would not fit in columns.
std::string lobe_text(const lobe_change& c, bool first, int columns) {
    // Indexed by c.what, so the order must follow lobe_change's values, as must kinds in
    // change_json. The labels are padded to 8 characters each to keep the descriptions in one
    // column.
    static const char* const labels[] = {"removed ", "added   ", "moved   ", "changed "};
    const std::string lead = std::string(first ? "  lobes:    " : indent) + labels[c.what];
    // A removed lobe is described by A's text alone and an added one by B's, so there is no pair
    // to join with an arrow.
    if (c.what == lobe_change::removed || c.what == lobe_change::added) {
        return line(lead + (c.what == lobe_change::removed ? c.a : c.b));
    }
    const std::string whole = lead + change(c.a, c.b);
    if (static_cast<int>(whole.size()) <= columns) return line(whole);
    // The arrow takes the last 3 characters of the lead's width, so B's text starts right under
    // A's: a lead of 20 gives 17 blanks, "-> " and the text at column 20.
    return line(lead + c.a) + std::string(lead.size() - 3, ' ') + "-> " + c.b + "\n";
}

// "A: 2,crisp:5", written and wrapped after a comma as list writes and wraps its lists.
std::string sharing_text(const char* side, const std::vector<std::string>& others, bool first,
                         int columns) {
    std::string list;
    for (const std::string& other : others) list += (list.empty() ? "" : ",") + other;
    const std::string lead = std::string(first ? "  shared:   " : indent) + side;
    // The lead, with its label or blanks, goes in as the header line's name so that header_text
    // does the wrapping. A record that shares with no other gets a dash.
    return header_text({{lead, list.empty() ? "-" : list}}, columns, header_layout::compact);
}

// The actuator's figures of a record in A and in B, each line "A -> B" as the others.
std::string actuator_lines(const record_diff& d) {
    std::string text;
    for (const actuator_figure& figure : actuator_figure_table) {
        // Both predictions are read without a test, so the caller makes sure they are there. The
        // formatted cells are compared, not the raw figures, so a change too small to show gives
        // no line such as "150 -> 150".
        const std::string from = figure_cell(figure, d.prediction_a->figures);
        const std::string to = figure_cell(figure, d.prediction_b->figures);
        std::string label = std::string(figure.header) + ":";
        label.resize(10, ' ');
        if (from != to) text += line("  " + label + change(from, to));
    }
    return text;
}

std::string change_text(const record_change& c, int columns) {
    const record_diff& d = c.diff;
    const std::string head = d.set + " " + format_number(d.number) + " " + platform_name(d.number);
    // This return also guards the code below, which reads the figures of both sides through c.a
    // and c.b.
    if (!d.in_a || !d.in_b) {
        return line(head + ": only in " + (d.in_a ? "A" : "B") + " (" +
                    plural(d.in_a ? d.count_a : d.count_b, "sample", "samples") + ")");
    }
    std::string text = line(head);
    std::string counts = change(std::to_string(d.count_a), std::to_string(d.count_b));
    if (d.count_a != d.count_b) {
        // The counts are made signed before subtracting, as an unsigned difference would wrap when
        // B is shorter. 480 to 500 samples gives "(+20)" and 500 to 480 gives "(-20)", the minus
        // coming from to_string.
        const long more = static_cast<long>(d.count_b) - static_cast<long>(d.count_a);
        counts += " (" + std::string(more > 0 ? "+" : "") + std::to_string(more) + ")";
    }
    text += line("  samples:  " + counts);
    if (d.differing == 0) {
        text += line("  differ:   none");
    } else if (d.differing == 1) {
        text += line("  differ:   1 sample, at " + std::to_string(d.first));
    } else {
        text += line("  differ:   " + plural(d.differing, "sample", "samples") + ", first " +
                     std::to_string(d.first) + ", last " + std::to_string(d.last));
    }
    // With no largest difference there is no position or pair of values to show, so the line is
    // left out.
    if (d.largest != 0) {
        text += line("  largest:  |delta| " + std::to_string(d.largest) + " at " +
                     std::to_string(d.largest_at) + " (" + std::to_string(d.largest_a) + " -> " +
                     std::to_string(d.largest_b) + ")");
    }
    // Peak and RMS are written even when equal, while rate and id below appear only when they
    // differ.
    text += line("  peak:     " + change(std::to_string(c.a->peak), std::to_string(c.b->peak)));
    text += line("  rms:      " + change(rms_text(c.a->rms), rms_text(c.b->rms)));
    if (d.rate_a != d.rate_b) {
        text += line("  rate:     " + std::to_string(d.rate_a) + " -> " + std::to_string(d.rate_b) +
                     " Hz");
    }
    if (d.id_a != d.id_b) {
        text += line("  id:       " + std::to_string(d.id_a) + " -> " + std::to_string(d.id_b));
    }
    for (size_t i = 0; i < d.lobes.size(); ++i) text += lobe_text(d.lobes[i], i == 0, columns);
    // When the lists differ both sides are written, an unchanged one too, since the lists are only
    // compared as a whole. The label stands on A's line and B's is indented under it.
    if (d.shared_a != d.shared_b) {
        text += sharing_text("A", d.shared_a, true, columns);
        text += sharing_text("B", d.shared_b, false, columns);
    }
    if (d.prediction_a && d.prediction_b) text += actuator_lines(d);
    return text;
}

std::string side_heading(const diff_side_report& side) {
    return side.library + (side.snapshot_of ? " (a snapshot of " + *side.snapshot_of + ")" : "") +
           (side.label ? " (" + *side.label + ")" : "");
}

nlohmann::ordered_json or_null(const std::optional<double>& value) {
    // Both branches are made JSON values because the conditional operator needs one common type. A
    // missing figure becomes null, which keeps it apart from a change of 0 percent.
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json side_json(const diff_side_report& side, bool all) {
    nlohmann::ordered_json out = {
            {"library", side.library},
            {"snapshot_of", side.snapshot_of ? nlohmann::ordered_json(*side.snapshot_of) : nullptr},
            {"label", side.label ? nlohmann::ordered_json(*side.label) : nullptr}};
    // With all sets compared no single set describes the side, so the key is left out. Otherwise
    // sets must hold at least one entry.
    if (!all) out["set"] = set_heading_json(side.sets[0]);
    return out;
}

nlohmann::ordered_json changes_json(const record_change& c) {
    // percent is read without a test; change_json calls this only for a record that is on both
    // sides.
    const sample_changes& p = *c.percent;
    nlohmann::ordered_json out = {{"sample_count", or_null(p.sample_count)},
                                  {"duration_ms", or_null(p.duration_ms)},
                                  {"peak", or_null(p.peak)},
                                  {"rms", or_null(p.rms)},
                                  {"dominant_hz", or_null(p.dominant_hz)}};
    if (c.actuator_percent) out["actuator"] = actuator_changes_json(*c.actuator_percent);
    return out;
}

nlohmann::ordered_json side_figures_json(const std::optional<sample_figures>& figures,
                                         uint32_t record_id,
                                         const std::optional<actuator_prediction>& prediction) {
    // A side without the record becomes null, so "a" and "b" are there for each change.
    if (!figures) return nullptr;
    nlohmann::ordered_json out = {{"record_id", record_id}};
    out.update(figures_json(*figures));
    if (prediction) out["actuator"] = actuator_figures_json(prediction->figures);
    return out;
}

nlohmann::ordered_json change_json(const record_change& c) {
    static const char* const kinds[] = {"removed", "added", "moved", "changed"};
    const record_diff& d = c.diff;
    nlohmann::ordered_json out = {{"set", d.set},
                                  {"number", d.number},
                                  {"number_text", format_number(d.number)},
                                  {"name", platform_name(d.number)},
                                  {"in_a", d.in_a},
                                  {"in_b", d.in_b}};
    out["a"] = side_figures_json(c.a, d.id_a, d.prediction_a);
    out["b"] = side_figures_json(c.b, d.id_b, d.prediction_b);
    // A record on one side ends here, without change_percent, differing, lobes or the other keys
    // of a comparison. Readers should look at in_a and in_b before they use those.
    if (!d.in_a || !d.in_b) return out;
    out["change_percent"] = changes_json(c);
    out["differing"] = d.differing;
    nlohmann::ordered_json ranges = nlohmann::ordered_json::array();
    // Each range becomes a two-element array, as in [[10, 14], [30, 30]].
    for (const auto& [first, last] : d.ranges) ranges.push_back({first, last});
    out["ranges"] = ranges;
    out["largest"] = d.largest == 0 ? nlohmann::ordered_json(nullptr)
                                    : nlohmann::ordered_json{{"delta", d.largest},
                                                             {"at", d.largest_at},
                                                             {"a", d.largest_a},
                                                             {"b", d.largest_b}};
    nlohmann::ordered_json lobes = nlohmann::ordered_json::array();
    for (const lobe_change& l : d.lobes) {
        lobes.push_back(
                {{"change", kinds[l.what]},
                 {"a", l.a.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(l.a)},
                 {"b",
                  l.b.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(l.b)}});
    }
    out["lobes"] = lobes;
    out["shared_a"] = d.shared_a;
    out["shared_b"] = d.shared_b;
    out["only_sharing"] = d.only_sharing();
    return out;
}

size_t sharing_only_count(const diff_report& report) {
    return std::count_if(report.changes.begin(), report.changes.end(),
                         [](const record_change& c) { return c.diff.only_sharing(); });
}

}  // namespace

std::string plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string diff_text(const diff_report& report, int columns) {
    // The sides' lines stay whole: scripts name the sides by matching them.
    std::vector<header_line> lines = {{"A", side_heading(report.a), false},
                                      {"B", side_heading(report.b), false}};
    if (!report.all) {
        const std::string& da = report.a.sets[0].description;
        const std::string& db = report.b.sets[0].description;
        // Two sides with the same set description share one line; otherwise each is named, as when
        // two different sets are compared.
        if (da == db) {
            lines.push_back({"set", da});
        } else {
            lines.push_back({"set A", da});
            lines.push_back({"set B", db});
        }
    }
    if (report.model) lines.push_back({"actuator", actuator_text(*report.model) + ", predicted"});
    std::string text = header_text(lines, columns, header_layout::compact);
    bool after_block = true;  // a blank line sets off each block, and a run of one-liners
    for (const record_change& c : report.changes) {
        const bool block = c.diff.in_a && c.diff.in_b;
        // The flag starts true, so a blank line follows the header. For two one-sided records, a
        // block and another one-sided record, blank lines come before the first, third and fourth;
        // the first two stay together.
        if (block || after_block) text += "\n";
        after_block = block;
        text += change_text(c, columns);
    }
    return text;
}

std::string diff_count_text(const diff_report& report) {
    const size_t sharing = sharing_only_count(report);
    // The sharing-only changes were counted in the same list, so this cannot go below zero. With 5
    // changes, 2 of them only in sharing, out of 40 compared, the line reads "3 of 40 records
    // differ in their samples; 2 only in sharing".
    const size_t differ = report.changes.size() - sharing;
    std::string text = std::to_string(differ) + " of " +
                       plural(report.compared, "record", "records") +
                       (differ == 1 ? " differs" : " differ");
    // A record on another array with the same samples is no change the user feels.
    if (sharing != 0) {
        text += std::string(differ == 1 ? " in its samples" : " in their samples") + "; " +
                std::to_string(sharing) + " only in sharing";
    }
    return text + "\n";
}

nlohmann::ordered_json diff_json(const diff_report& report) {
    nlohmann::ordered_json out = {{"a", side_json(report.a, report.all)},
                                  {"b", side_json(report.b, report.all)},
                                  {"profile", profile_json(report.profile)},
                                  {"all", report.all}};
    // The key exists only when a model was given, so a reader has to test for it and not for null.
    if (report.model) {
        out["actuator"] = {{"f0_hz", report.model->f0_hz}, {"q", report.model->q}};
    }
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const record_change& c : report.changes) records.push_back(change_json(c));
    out["records"] = records;
    out["compared"] = report.compared;
    const size_t sharing = sharing_only_count(report);
    // The two counts add up to the length of "records", so a reader can tell real changes in the
    // samples from records that only moved to another array.
    out["differ"] = report.changes.size() - sharing;
    out["differ_only_in_sharing"] = sharing;
    return out;
}

}  // namespace inspector
