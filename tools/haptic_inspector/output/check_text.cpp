/*
 * Lays a finished check report out as text: header, a verdict for each rule, faults, primitive
 * durations, notes on lengths and edges, and a one-line summary. check_text puts the sections in
 * order and only reads the report; the smaller functions return strings for it to join, and prose
 * is fitted to the width by wrapped. The report names rules and profiles by index, into
 * check_rules() and report.profiles, and these are turned into words here without a range check,
 * so the indices must be valid. Faults, lengths and edges get a section only when there are some,
 * while the durations' heading and table are always written.
 */
#include "output/check_text.h"

#include <stdio.h>

#include <algorithm>

#include "analysis/check_rules.h"
#include "model/printable.h"
#include "model/records.h"
#include "output/check_felt.h"
#include "output/report_header.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

// The rule ids' column and where a rule's text starts under it.
constexpr size_t id_width = 8;

std::string plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string profile_label(const std::optional<std::string>& profile) {
    return profile ? quoted(*profile) : "unset";
}

// "with the profile unset", "under profile \"crisp\"", "under every profile asked",
// "under 2 profiles: unset, \"crisp\"".
std::string profiles_text(const check_report& report, const std::vector<size_t>& profiles) {
    // A single profile is tested for first, so a report that asked only one names it instead of
    // saying "every". The next test compares counts alone, which holds as long as the list has
    // each profile once.
    if (profiles.size() == 1) return profile_text(report.profiles[profiles[0]]);
    if (profiles.size() == report.profiles.size()) return "under every profile asked";
    std::string text = "under " + std::to_string(profiles.size()) + " profiles: ";
    for (size_t i = 0; i < profiles.size(); ++i) {
        text += (i == 0 ? "" : ", ") + profile_label(report.profiles[profiles[i]]);
    }
    return text;
}

// Text wrapped to columns, its first line after lead and the rest under hang blanks.
std::string wrapped(const std::string& lead, size_t hang, const std::string& text, int columns) {
    const size_t margin = std::max(lead.size(), hang);
    // At least 20 columns are kept for the text, even if lines then run past the width asked. With
    // 80 columns and a margin of 12 the text gets 68; with 30 columns it still gets 20 and lines
    // reach column 32.
    const size_t width = static_cast<size_t>(columns) > margin + 20 ? columns - margin : 20;
    std::string out;
    const std::vector<std::string> lines = wrap(text, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        out += (i == 0 ? lead : std::string(hang, ' ')) + lines[i] + "\n";
    }
    return out;
}

std::string ms_text(const std::optional<double>& ms) {
    // A dash marks a duration that is not known, which keeps it apart from one of "0.00".
    if (!ms) return "-";
    char text[32];
    snprintf(text, sizeof(text), "%.2f", *ms);
    return text;
}

std::string set_counts(const check_report& report,
                       const std::vector<std::optional<uint32_t>>& by_set) {
    std::string text;
    // by_set is read with the index of report.sets, so it needs an entry for each set in the same
    // order. Sets a and b with 480 and no value give "a 480, b -".
    for (size_t s = 0; s < report.sets.size(); ++s) {
        text += (s == 0 ? "" : ", ") + report.sets[s] + " " +
                (by_set[s] ? std::to_string(*by_set[s]) : "-");
    }
    return text;
}

std::string edge_text(const check_report& report, const edge_note& edge) {
    char figures[128];
    // The + flag writes the sign of positive figures too, so the direction of the offset is plain:
    // ": ends at +12, mean -0.35, 3 at +-127".
    snprintf(figures, sizeof(figures), ": ends at %+d, mean %+.2f, %zu at +-127", edge.last,
             edge.mean, edge.full_scale);
    std::string text = figures;
    // Samples at -128 lie one step beyond the +-127 counted before, so they have a count of their
    // own, shown only when there are some.
    if (edge.at_minus_128 != 0) text += ", " + std::to_string(edge.at_minus_128) + " at -128";
    const std::optional<std::string>& profile = report.profiles[edge.profile];
    // A profile whose value is a set's name is written as that bare name; another value is written
    // as profile "crisp", and no value as profile unset.
    const bool is_set = profile && std::find(report.sets.begin(), report.sets.end(), *profile) !=
                                           report.sets.end();
    const std::string where = is_set ? *profile : "profile " + profile_label(profile);
    return where + " " + number_text(edge.number) + text;
}

// The library, as every command's header gives it, and what was asked.
std::string check_header(const check_report& report, int columns) {
    std::string asked = plural(report.numbers.size(), "number", "numbers") + " under " +
                        plural(report.profiles.size(), "profile", "profiles") + ", " +
                        std::to_string(report.passes) +
                        " times each: " + plural(report.calls, "call", "calls") + ", in " +
                        plural(report.loader_runs, "run", "runs") + " of the loader";
    // Calls that were not made are told in the header, so that the count of calls is not read as
    // the full number asked.
    if (report.not_made != 0) {
        asked += "; " + plural(report.not_made, "call was", "calls were") +
                 " not made after calls that ended the loader";
    }
    return header_text({{"library", report.library}}, columns, header_layout::facts) +
           fact_line("asked", asked, columns);
}

// A rule's text, with how much of it was checked when not all of it was.
std::string rule_line_text(const rule_result& result) {
    std::string text = check_rules()[result.rule].text;
    // A verdict may rest on fewer calls than were asked; the reader then sees, for example,
    // "(checked on 40 of 50 calls)" after the rule.
    if (result.calls_checked < result.calls_asked) {
        text += " (checked on " + std::to_string(result.calls_checked) + " of " +
                plural(result.calls_asked, "call", "calls") + ")";
    }
    return text;
}

}  // namespace

std::string summary_text(const check_report& report) {
    if (report.passed()) return "passed: the library keeps what a vibrator HAL relies on";
    // Without a pass there are two endings. Faults give "failed: 2 faults against 1 rule", with ";
    // 3 rules not checked" added if need be; no broken rule but some unchecked gives "not passed:
    // 3 rules not checked", so an incomplete check does not read as a pass.
    size_t broken = 0, unchecked = 0;
    for (const rule_result& r : report.rules) {
        broken += r.verdict == check_verdict::failed;
        unchecked += r.verdict == check_verdict::not_checked;
    }
    std::string text = broken != 0 ? "failed: " + plural(report.faults.size(), "fault", "faults") +
                                             " against " + plural(broken, "rule", "rules")
                                   : "not passed";
    if (unchecked != 0) {
        text += std::string(broken != 0 ? "; " : ": ") + plural(unchecked, "rule", "rules") +
                " not checked";
    }
    return text;
}

const char* verdict_text(check_verdict verdict) {
    // There is no default case, so a compiler can warn when a verdict is added and not handled.
    // not_checked leaves the switch for the last return, which also gives the function a value on
    // each path.
    switch (verdict) {
        case check_verdict::ok:
            return "ok";
        case check_verdict::failed:
            return "FAIL";
        case check_verdict::not_checked:
            break;
    }
    return "not checked";
}

std::string check_rules_text(int columns) {
    std::string text;
    for (const check_rule& rule : check_rules()) {
        std::string lead = "  " + std::string(rule.id);
        // The resize pads the id to its column and would cut one longer than id_width. "calls"
        // becomes two blanks, the word and three blanks, so rule texts start after 10 characters.
        lead.resize(2 + id_width, ' ');
        text += wrapped(lead, lead.size(), rule.text, columns);
    }
    return text;
}

std::string profile_text(const std::optional<std::string>& profile) {
    return profile ? "under profile " + quoted(*profile) : "with the profile unset";
}

std::string fault_text(const check_report& report, const check_fault& fault) {
    // The subject is the library when no number is at fault, one number with its name, or a
    // counted list of bare numbers, which stays short without the names.
    std::string who = "the library";
    if (fault.numbers.size() == 1) who = number_text(fault.numbers[0]);
    if (fault.numbers.size() > 1) {
        who.clear();
        for (uint32_t number : fault.numbers) {
            who += (who.empty() ? "" : ", ") + format_number(number);
        }
        who = std::to_string(fault.numbers.size()) + " numbers (" + who + ")";
    }
    // Output while loading is no profile's.
    if (fault.numbers.empty()) return who + ": " + fault.what;
    return who + ": " + fault.what + ", " + profiles_text(report, fault.profiles);
}

std::string check_text(const check_report& report, int columns) {
    std::string text = check_header(report, columns);

    text += "\nrules:\n";
    // The verdicts' column is as wide as the widest verdict shown.
    size_t verdict_width = 4;
    for (const rule_result& r : report.rules) {
        verdict_width = std::max(verdict_width, std::string(verdict_text(r.verdict)).size());
    }
    for (const rule_result& r : report.rules) {
        std::string lead = "  " + std::string(verdict_text(r.verdict));
        // The lead is padded in two steps: two blanks, the verdict and two more, then the id in
        // its own column. With a verdict width of 4 the ids start after 8 characters and the texts
        // after 16, and wrapped lines hang under the text.
        lead.resize(4 + verdict_width, ' ');
        lead += check_rules()[r.rule].id;
        lead.resize(4 + verdict_width + id_width, ' ');
        text += wrapped(lead, lead.size(), rule_line_text(r), columns);
    }
    if (!report.faults.empty()) {
        text += "\nfaults:\n";
        for (const check_fault& fault : report.faults) {
            text += wrapped("  " + std::string(check_rules()[fault.rule].id) + ": ", 4,
                            fault_text(report, fault), columns);
        }
    }

    // The headings wrap to the width, as the rest does; only the table's fixed columns may not.
    text += "\n" + wrapped("", 0,
                           "primitive durations in ms (a HAL reports the longest: the platform "
                           "asks once and caches it):",
                           columns);
    std::vector<table_column> layout = {{"number", false, false}, {"name", false, false}};
    // The sets' columns stand between the name and the longest. The rows below are filled in the
    // same order, so by_set must hold one entry for each set or the cells shift against the
    // headings.
    for (const std::string& name : report.sets) layout.push_back({name, true, false});
    layout.push_back({"longest", true, false});
    std::vector<std::vector<std::string>> rows;
    for (const duration_note& d : report.durations) {
        std::vector<std::string> row = {format_number(d.number), platform_name(d.number)};
        for (const std::optional<double>& ms : d.by_set) row.push_back(ms_text(ms));
        row.push_back(ms_text(d.longest));
        rows.push_back(row);
    }
    // Two columns are held back here for the two blanks put before each table line below.
    const std::string table = render_table(layout, rows, columns - 2);
    for (size_t at = 0; at < table.size();) {
        // If the last line has no newline, end is npos and substr simply takes the rest. If it has
        // one, at reaches the table's size and no blank line is added.
        const size_t end = table.find('\n', at);
        text += "  " + table.substr(at, end - at) + "\n";
        at = end == std::string::npos ? table.size() : end + 1;
    }

    if (!report.lengths.empty()) {
        text += "\n" + wrapped("", 0, "lengths that change with the profile, in samples:", columns);
        for (const length_note& l : report.lengths) {
            text += wrapped("  ", 4,
                            number_text(l.number) + ": " + std::to_string(l.fewest) + " to " +
                                    std::to_string(l.most) + "; " + set_counts(report, l.by_set),
                            columns);
        }
    }
    if (!report.edges.empty()) {
        text += "\n" + wrapped("", 0,
                               "records that do not end at zero (last sample, mean, samples at "
                               "full scale):",
                               columns);
        for (const edge_note& e : report.edges) {
            text += wrapped("  ", 4, edge_text(report, e), columns);
        }
    }
    // The summary stays after all notes, so that the verdict is the last line of the output.
    text += felt_notes_text(report, columns);
    return text + "\n" + summary_text(report) + "\n";
}

}  // namespace inspector
