#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/check_report.h"
#include "output/json_output.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

using json = nlohmann::ordered_json;

// One line of a fault: what broke the rule, for which number, under which profiles.
std::string fault_text(const check_report& report, const check_fault& fault) {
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
    return who + ": " + fault.what + ", " + profiles_text(report, fault.groups);
}

size_t faults_against(const check_report& report, size_t rule) {
    size_t count = 0;
    for (const check_fault& fault : report.faults) count += fault.rule == rule;
    return count;
}

size_t calls_asked(const check_report& report) {
    size_t count = 0;
    for (const ask_group& group : report.calls.plan) count += group.numbers.size();
    return count;
}

std::string plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string ms_text(const std::optional<double>& ms) {
    if (!ms) return "-";
    char text[32];
    snprintf(text, sizeof(text), "%.2f", *ms);
    return text;
}

// Text wrapped to columns, its first line after lead and the rest under hang blanks.
void print_wrapped(const std::string& lead, size_t hang, const std::string& text, int columns) {
    const size_t margin = std::max(lead.size(), hang);
    const size_t width = static_cast<size_t>(columns) > margin + 20 ? columns - margin : 20;
    const std::vector<std::string> lines = wrap(text, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        printf("%s%s\n", i == 0 ? lead.c_str() : std::string(hang, ' ').c_str(), lines[i].c_str());
    }
}

std::string set_counts(const std::vector<std::optional<uint32_t>>& by_set) {
    std::string text;
    for (size_t s = 0; s < set_names.size(); ++s) {
        text += (s == 0 ? "" : ", ") + set_names[s] + " " +
                (by_set[s] ? std::to_string(*by_set[s]) : "-");
    }
    return text;
}

std::string edge_text(const check_report& report, const edge_note& edge) {
    char figures[96];
    snprintf(figures, sizeof(figures), ": ends at %+d, mean %+.2f, %zu at +-127", edge.last,
             edge.mean, edge.full_scale);
    const std::optional<std::string>& profile = report.calls.plan[edge.group].profile;
    const bool is_set =
            profile && std::find(set_names.begin(), set_names.end(), *profile) != set_names.end();
    const std::string where = is_set ? *profile : "profile " + profile_label(profile);
    return where + " " + number_text(edge.number) + figures;
}

void print_text(const check_report& report) {
    const int columns = terminal_columns();
    const check_calls& calls = report.calls;
    fputs(fact_line("library", report.library, columns).c_str(), stdout);
    std::string asked =
            plural(calls.plan.empty() ? 0 : calls.plan[0].numbers.size() / report.passes, "number",
                   "numbers") +
            " under " + plural(calls.plan.size(), "profile", "profiles") + ", " +
            std::to_string(report.passes) +
            " times each: " + plural(calls_asked(report), "call", "calls") + ", in " +
            plural(calls.runs, "run", "runs") + " of the loader";
    if (calls.not_made != 0) {
        asked += "; " + plural(calls.not_made, "call was", "calls were") +
                 " not made after calls that ended the loader";
    }
    fputs(fact_line("asked", asked, columns).c_str(), stdout);

    printf("\nrules:\n");
    for (size_t r = 0; r < check_rules().size(); ++r) {
        const check_rule& rule = check_rules()[r];
        char lead[32];
        snprintf(lead, sizeof(lead), "  %-5s %-8s", faults_against(report, r) == 0 ? "ok" : "FAIL",
                 rule.id);
        print_wrapped(lead, 16, rule.text, columns);
    }
    if (!report.faults.empty()) {
        printf("\nfaults:\n");
        for (const check_fault& fault : report.faults) {
            print_wrapped("  " + std::string(check_rules()[fault.rule].id) + ": ", 4,
                          fault_text(report, fault), columns);
        }
    }

    printf("\n");
    print_wrapped("", 0,
                  "primitive durations in ms (a HAL reports the longest: the platform asks once "
                  "and caches it):",
                  columns);
    std::vector<table_column> layout = {{"number", false, false}, {"name", false, false}};
    for (const std::string& name : set_names) layout.push_back({name, true, false});
    layout.push_back({"longest", true, false});
    std::vector<std::vector<std::string>> rows;
    for (const duration_note& d : report.durations) {
        std::vector<std::string> row = {format_number(d.number), platform_name(d.number)};
        for (const std::optional<double>& ms : d.by_set) row.push_back(ms_text(ms));
        row.push_back(ms_text(d.longest));
        rows.push_back(row);
    }
    const std::string table = render_table(layout, rows, columns - 2);
    for (size_t at = 0; at < table.size();) {
        const size_t end = table.find('\n', at);
        printf("  %s\n", table.substr(at, end - at).c_str());
        at = end == std::string::npos ? table.size() : end + 1;
    }

    if (!report.lengths.empty()) {
        printf("\n");
        print_wrapped("", 0, "lengths that change with the profile, in samples:", columns);
        for (const length_note& l : report.lengths) {
            print_wrapped("  ", 4,
                          number_text(l.number) + ": " + std::to_string(l.fewest) + " to " +
                                  std::to_string(l.most) + "; " + set_counts(l.by_set),
                          columns);
        }
    }
    if (!report.edges.empty()) {
        printf("\n");
        print_wrapped("", 0,
                      "records that do not end at zero (last sample, mean, samples at full scale):",
                      columns);
        for (const edge_note& e : report.edges)
            print_wrapped("  ", 4, edge_text(report, e), columns);
    }

    printf("\n");
    if (report.faults.empty()) {
        printf("passed: the library keeps what a vibrator HAL relies on\n");
    } else {
        size_t broken = 0;
        for (size_t r = 0; r < check_rules().size(); ++r) broken += faults_against(report, r) != 0;
        printf("failed: %s against %s\n", plural(report.faults.size(), "fault", "faults").c_str(),
               plural(broken, "rule", "rules").c_str());
    }
}

json profile_json(const std::optional<std::string>& profile) {
    return profile ? json(*profile) : json(nullptr);
}

json number_fields(uint32_t number) {
    return {{"number", number},
            {"number_text", format_number(number)},
            {"name", platform_name(number)}};
}

template <typename T>
json by_set_json(const std::vector<std::optional<T>>& values) {
    json out = json::object();
    for (size_t s = 0; s < set_names.size(); ++s) {
        out[set_names[s]] = values[s] ? json(*values[s]) : json(nullptr);
    }
    return out;
}

void print_json(const check_report& report) {
    const check_calls& calls = report.calls;
    json profiles = json::array();
    for (const ask_group& group : calls.plan) profiles.push_back(profile_json(group.profile));
    std::vector<uint32_t> numbers;
    if (!calls.plan.empty()) {
        numbers.assign(calls.plan[0].numbers.begin(),
                       calls.plan[0].numbers.begin() +
                               static_cast<long>(calls.plan[0].numbers.size() / report.passes));
    }
    json rules = json::array();
    for (size_t r = 0; r < check_rules().size(); ++r) {
        rules.push_back({{"id", check_rules()[r].id},
                         {"text", check_rules()[r].text},
                         {"passed", faults_against(report, r) == 0},
                         {"faults", faults_against(report, r)}});
    }
    json faults = json::array();
    for (const check_fault& fault : report.faults) {
        json item = {{"rule", check_rules()[fault.rule].id}, {"numbers", fault.numbers}};
        json under = json::array();
        for (size_t g : fault.groups) under.push_back(profile_json(calls.plan[g].profile));
        item["what"] = fault.what;
        item["profiles"] = under;
        item["message"] = fault_text(report, fault);
        faults.push_back(item);
    }
    json durations = json::array();
    for (const duration_note& d : report.durations) {
        json item = number_fields(d.number);
        item["ms"] = by_set_json(d.by_set);
        item["longest_ms"] = d.longest ? json(*d.longest) : json(nullptr);
        item["longest_profile"] =
                d.longest_group ? profile_json(calls.plan[*d.longest_group].profile) : nullptr;
        durations.push_back(item);
    }
    json lengths = json::array();
    for (const length_note& l : report.lengths) {
        json item = number_fields(l.number);
        item["fewest"] = l.fewest;
        item["most"] = l.most;
        item["sample_counts"] = by_set_json(l.by_set);
        lengths.push_back(item);
    }
    json edges = json::array();
    for (const edge_note& e : report.edges) {
        json item = number_fields(e.number);
        item["profile"] = profile_json(calls.plan[e.group].profile);
        item["last"] = e.last;
        item["mean"] = e.mean;
        item["full_scale"] = e.full_scale;
        edges.push_back(item);
    }
    const json document = {
            {"library", report.library},
            {"passed", report.faults.empty()},
            {"asked",
             {{"profiles", profiles},
              {"numbers", numbers},
              {"passes", report.passes},
              {"calls", calls_asked(report)},
              {"not_made", calls.not_made},
              {"loader_runs", calls.runs}}},
            {"rules", rules},
            {"faults", faults},
            {"notes",
             {{"durations", durations},
              {"length_changes", lengths},
              {"not_ending_at_zero", edges}}},
    };
    fputs(json_text(document).c_str(), stdout);
}

}  // namespace

int run_check(const options& opts) {
    const std::string library = opts.operands.empty() ? *opts.library : opts.operands[0];
    check_report report;
    std::string error;
    if (!check_library(library, opts.timeout_seconds, &report, &error)) {
        return fail(exit_library, error);
    }
    if (opts.format && *opts.format == "json") {
        print_json(report);
    } else {
        print_text(report);
    }
    return report.faults.empty() ? exit_ok : exit_faults;
}

}  // namespace inspector
