/*
 * Builds the JSON form of a check report: what was asked, the verdict on each rule, the faults,
 * and the notes that break no rule. The report refers to its sets, profiles and rules by index,
 * and these are resolved to names and values here, so the output can be read without the report.
 * Each list is built first and the document is put together at the end, with its keys in the order
 * they are inserted.
 */
#include "output/check_json.h"

#include "analysis/check_rules.h"
#include "model/records.h"
#include "output/check_felt.h"
#include "output/check_text.h"
#include "output/json_output.h"
#include "output/report_header.h"

namespace inspector {

namespace {

using json = nlohmann::ordered_json;

json number_fields(uint32_t number) {
    // The notes on durations, lengths and edges start from these fields and add their own, so each
    // item opens with the record it is about.
    return {{"number", number},
            {"number_text", format_number(number)},
            {"name", platform_name(number)}};
}

template <typename T>
json by_set_json(const check_report& report, const std::vector<std::optional<T>>& values) {
    json out = json::object();
    for (size_t s = 0; s < report.sets.size(); ++s) {
        // values runs parallel to report.sets and must be as long. A set without a value keeps its
        // key with null, so it is not mistaken for a set that was left out.
        out[report.sets[s]] = values[s] ? json(*values[s]) : json(nullptr);
    }
    return out;
}

// true when ok, false when broken, null when not checked in full and not broken.
json passed_json(check_verdict verdict) {
    // Null keeps an unfinished rule apart from a broken one; plain false would report a fault that
    // nobody found.
    if (verdict == check_verdict::not_checked) return nullptr;
    return verdict == check_verdict::ok;
}

}  // namespace

std::string check_json(const check_report& report) {
    json profiles = json::array();
    for (const std::optional<std::string>& profile : report.profiles) {
        profiles.push_back(profile_json(profile));
    }
    json rules = json::array();
    for (const rule_result& r : report.rules) {
        // r.rule is an index into check_rules(), the same one that faults use, so the "id" here
        // and the "rule" of a fault match and can be joined.
        rules.push_back({{"id", check_rules()[r.rule].id},
                         {"text", check_rules()[r.rule].text},
                         {"verdict", verdict_text(r.verdict)},
                         {"passed", passed_json(r.verdict)},
                         {"faults", r.faults},
                         {"calls_asked", r.calls_asked},
                         {"calls_checked", r.calls_checked}});
    }
    json faults = json::array();
    for (const check_fault& fault : report.faults) {
        json under = json::array();
        // One fault can hold under several profiles; they are listed within it instead of
        // repeating the fault for each.
        for (size_t p : fault.profiles) under.push_back(profile_json(report.profiles[p]));
        faults.push_back({{"rule", check_rules()[fault.rule].id},
                          {"numbers", fault.numbers},
                          {"what", fault.what},
                          {"profiles", under},
                          {"message", fault_text(report, fault)}});
    }
    json durations = json::array();
    for (const duration_note& d : report.durations) {
        json item = number_fields(d.number);
        item["duration_ms"] = by_set_json(report, d.by_set);
        // The longest duration and its profile are separate optionals, each tested by itself, and
        // either becomes null when unset.
        item["longest_ms"] = d.longest ? json(*d.longest) : json(nullptr);
        item["longest_profile"] =
                d.longest_profile ? profile_json(report.profiles[*d.longest_profile]) : nullptr;
        durations.push_back(item);
    }
    json lengths = json::array();
    for (const length_note& l : report.lengths) {
        json item = number_fields(l.number);
        item["fewest"] = l.fewest;
        item["most"] = l.most;
        // The count in each set stands beside the fewest and the most, so a reader can see which
        // set differs.
        item["sample_count"] = by_set_json(report, l.by_set);
        lengths.push_back(item);
    }
    json edges = json::array();
    for (const edge_note& e : report.edges) {
        json item = number_fields(e.number);
        // Unlike the two notes above, an edge belongs to a single profile, not to a value per set.
        item["profile"] = profile_json(report.profiles[e.profile]);
        item["last"] = e.last;
        item["mean"] = e.mean;
        item["full_scale"] = e.full_scale;
        item["at_minus_128"] = e.at_minus_128;
        edges.push_back(item);
    }
    json document = {
            {"library", report.library},
            {"passed", report.passed()},
            {"asked",
             {{"profiles", profiles},
              {"numbers", report.numbers},
              {"passes", report.passes},
              {"calls", report.calls},
              {"not_made", report.not_made},
              {"loader_runs", report.loader_runs}}},
            {"rules", rules},
            {"faults", faults},
            {"notes",
             {{"durations", durations},
              {"length_changes", lengths},
              {"not_ending_at_zero", edges}}},
    };
    // Added after the document exists, and only with an actuator's g: without it the "felt" key is
    // absent, not null, and felt_notes_json() is not called on unset values.
    if (report.felt_g) document["notes"]["felt"] = felt_notes_json(report);
    return json_text(document);
}

}  // namespace inspector
