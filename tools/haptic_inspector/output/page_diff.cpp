/*
 * Builds the page from a comparison already made. After the header, one walk over the records of
 * both sides puts each into a changed card or an unchanged card, or leaves it out. The walk
 * follows a's sets and takes b's record at the same set and record index, so b must hold at least
 * the same layout. A cursor into report.changes moves along with it, and the finished sections
 * join the page at the end.
 */
#include "output/page_diff.h"

#include "model/records.h"
#include "output/actuator_report.h"
#include "output/diff_output.h"
#include "output/page_cards.h"

namespace inspector {

namespace {

// No references give "-", so that a side sharing with nobody still shows a value in its cell; "x"
// and "y" give "x,y".
std::string list_text(const std::vector<std::string>& refs) {
    std::string text;
    for (const std::string& r : refs) text += (text.empty() ? "" : ",") + r;
    return text.empty() ? "-" : text;
}

}  // namespace

page diff_page(const diff_report& report, const diff_side& a, const diff_side& b,
               const std::optional<std::string>& label_a, const std::optional<std::string>& label_b,
               const page_files& files) {
    page doc;
    doc.header.title = "haptic_inspector diff";
    const diff_side_report* sides[2] = {&report.a, &report.b};
    const std::optional<std::string>* labels[2] = {&label_a, &label_b};
    for (int i = 0; i < 2; ++i) {
        std::string label = labels[i]->value_or("");
        if (sides[i]->snapshot_of) {
            // The comma appears only after a label: "HEAD~1" becomes "HEAD~1, a snapshot of ...",
            // while an empty label starts straight with "a snapshot of".
            label += (label.empty() ? "" : ", ") + std::string("a snapshot of ") +
                     *sides[i]->snapshot_of;
        }
        doc.header.libraries.push_back(
                library_of(files.libraries.at(i), i == 0 ? "A" : "B", label));
    }
    if (!report.all && !report.a.sets.empty() && !report.b.sets.empty()) {
        const std::string& da = report.a.sets[0].description;
        const std::string& db = report.b.sets[0].description;
        if (da == db) {
            doc.header.facts.push_back({"set", da});
        } else {
            doc.header.facts.push_back({"set A", da});
            doc.header.facts.push_back({"set B", db});
        }
    }
    if (report.model) {
        doc.header.facts.push_back({"actuator", actuator_text(*report.model) + ", predicted"});
    }
    doc.header.made = made_text(files.inspector);
    doc.legend = diff_legend(report.model.has_value());

    page_section changed{"changed", "Changed records", {}, {}, {}, ""};
    page_section unchanged{"unchanged", "Unchanged records", {}, {}, {}, ""};
    page_table sharing;
    sharing.caption = "Sharing that changed: the other records that return the same array";
    sharing.head = {"record", "A", "B"};
    size_t next = 0;  // the next change, in the sides' order
    for (size_t s = 0; s < a.sets.size(); ++s) {
        for (size_t i = 0; i < a.sets[s].records.size(); ++i) {
            const record& ra = a.sets[s].records[i];
            const record& rb = b.sets[s].records[i];
            // Relies on report.changes being ordered by set index, then record index. With changes
            // at (0, 2) and (1, 0), next stays 0 until record 2 of set 0, then waits at 1 for set
            // 1. An entry out of order would hold the cursor, and the changes after it would be
            // drawn as unchanged.
            if (next < report.changes.size() && report.changes[next].diff.set_index == s &&
                report.changes[next].diff.record_index == i) {
                const record_change& change = report.changes[next++];
                changed.cards.push_back(diff_card(change, ra, rb));
                const record_diff& d = change.diff;
                if (d.shared_a != d.shared_b) {
                    sharing.rows.push_back(
                            {d.set + " " + format_number(d.number) + " " + platform_name(d.number),
                             list_text(d.shared_a), list_text(d.shared_b)});
                }
                continue;
            }
            // What reaches this line has no change entry; a record that neither side serves gets
            // no card at all.
            if (!ra.served && !rb.served) continue;
            unchanged.cards.push_back(unchanged_card(ra, a.sets[s].asked));
        }
    }
    const std::string count = diff_count_text(report);
    // The last character of the count text gives way to a period, so this depends on how
    // diff_count_text ends its text.
    changed.paragraphs.push_back(count.substr(0, count.size() - 1) + ".");
    if (!sharing.rows.empty()) changed.tables.push_back(sharing);
    // Counted here because the section is moved into the page below.
    unchanged.folded_summary =
            "Show the " + std::to_string(unchanged.cards.size()) + " unchanged records";
    doc.sections.push_back(std::move(changed));
    if (!unchanged.cards.empty()) doc.sections.push_back(std::move(unchanged));
    return doc;
}

}  // namespace inspector
