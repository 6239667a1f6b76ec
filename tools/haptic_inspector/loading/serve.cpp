#include "loading/serve.h"

#include <algorithm>
#include <map>

#include "loading/loader_run.h"
#include "model/set_name_list.h"

namespace inspector {

namespace {

// Names the records by the one set that serves the same (every_set[i] is what set_names[i]
// was answered with); otherwise says which sets serve the same, if any.
void name_set(served_set* set, const std::string& how, const std::vector<served_set>& every_set) {
    std::vector<std::string> matches;
    for (size_t i = 0; i < every_set.size(); ++i) {
        if (same_records(set->records, every_set[i].records)) matches.push_back(set_names[i]);
    }
    if (matches.size() == 1) {
        set->name = matches[0];
        set->description = set->name + " (" + how + ")";
        return;
    }
    set->name.clear();
    set->description = "unnamed (" + how + "; " +
                       (matches.empty() ? "records unlike every set's"
                                        : "the same records as " + joined(matches)) +
                       ")";
}

// The fifteen records of group g, when all came back.
std::optional<std::vector<record>> group_records(const loader_run& run, size_t g, size_t skip) {
    std::vector<record> records;
    for (const step_answer* answer : run.call_answers(g)) records.push_back(answer->rec);
    if (records.size() != run.plan[g].numbers.size()) return std::nullopt;
    records.erase(records.begin(), records.begin() + static_cast<long>(skip));
    return records;
}

bool same_contents(const record& a, const record& b) {
    return a.record_id == b.record_id && a.rate_hz == b.rate_hz && a.padding == b.padding &&
           a.array == b.array && a.samples == b.samples;
}

// Records are constant: one record's address, or one array's, always holds the same. A
// library that refills a buffer on each call breaks that, and with it every comparison.
std::optional<std::string> changing_record(const loader_run& run) {
    std::map<uint64_t, size_t> by_address, by_array;
    for (size_t i = 0; i < run.answers.size(); ++i) {
        const record& rec = run.answers[i].rec;
        if (run.steps[i].call < 0 || !rec.served) continue;
        size_t earlier = by_address.insert({rec.address, i}).first->second;
        bool changed = !same_contents(run.answers[earlier].rec, rec);
        if (!changed) {
            earlier = by_array.insert({rec.array, i}).first->second;
            const record& other = run.answers[earlier].rec;
            const size_t common = std::min(other.samples.size(), rec.samples.size());
            changed = !std::equal(rec.samples.begin(), rec.samples.begin() + common,
                                  other.samples.begin());
        }
        if (changed) {
            return "library " + run.library +
                   " changed what it had served: " + call_text(run, earlier) + " and " +
                   call_text(run, i) +
                   " came back at one address with different contents (records must not "
                   "change)";
        }
    }
    return std::nullopt;
}

// The profile's text for one group: the property as the library reads it.
std::string group_how(const loader_run& run, size_t g) {
    return profile_text(run, g);
}

}  // namespace

// The set names are the only part of the profile rules the inspector holds: four of them are
// profile values too, and "fallback" is not one, so each name reaches its own set. Whether it
// does is checked, by comparing what comes back, before any set is named: a library whose rules
// differ is shown as it serves, its sets unnamed.
bool serve(const serve_request& request, library_sets* served, std::string* error) {
    served->library = request.library;
    const std::vector<uint32_t>& fifteen = record_numbers();
    // The profile asked for first (unless all five are), then each set's name not asked yet.
    std::vector<ask_group> plan;
    std::vector<uint32_t> extra;
    for (uint32_t number : request.numbers) {
        if (std::find(fifteen.begin(), fifteen.end(), number) == fifteen.end()) {
            extra.push_back(number);
        }
    }
    if (!request.all) {
        std::vector<uint32_t> numbers = extra;
        numbers.insert(numbers.end(), fifteen.begin(), fifteen.end());
        plan.push_back({request.profile, numbers});
    }
    std::vector<size_t> set_group;  // the group that answers each set name
    for (const std::string& name : set_names) {
        if (!request.all && request.profile == name) {
            set_group.push_back(0);
            continue;
        }
        set_group.push_back(plan.size());
        plan.push_back({name, fifteen});
    }
    const size_t needed_groups = request.all ? plan.size() : 1;

    loader_run run;
    if (!run_loader(request.library, plan, request.timeout, &run, error)) return false;
    // A fault in what is shown fails the command; in the other sets, it leaves the set unnamed.
    std::optional<std::string> naming_fault;
    for (const run_fault& fault : faults_of(run)) {
        // Output is kept apart from the inspector's own and does not spoil the records (a
        // debugging print is common): it is told, and the command goes on.
        if (fault.what == run_fault::output) {
            served->library_output.push_back(fault.message);
            continue;
        }
        if (!fault.step || fault.step >= run.steps.size() ||
            run.steps[*fault.step].group < needed_groups) {
            *error = fault.message;
            return false;
        }
        if (!naming_fault) naming_fault = fault.message;
    }
    if (std::optional<std::string> changed = changing_record(run)) {
        *error = *changed;
        return false;
    }

    std::vector<served_set> every_set;
    for (size_t i = 0; i < set_names.size() && !naming_fault; ++i) {
        const size_t g = set_group[i];
        std::optional<std::vector<record>> records =
                group_records(run, g, g == 0 && !request.all ? extra.size() : 0);
        if (!records) break;
        every_set.push_back({set_names[i], set_names[i], "", *records});
    }
    if (every_set.size() == set_names.size()) {
        // A set that serves the same records as another cannot be told apart from it.
        const std::vector<served_set> asked = every_set;
        for (size_t i = 0; i < every_set.size(); ++i) {
            name_set(&every_set[i], group_how(run, set_group[i]), asked);
        }
    } else {
        every_set.clear();
    }

    std::vector<size_t> shown_groups;  // the group each shown set came from
    if (request.all) {
        served->shown = every_set;
        shown_groups = set_group;
    } else {
        served_set set;
        set.records = *group_records(run, 0, extra.size());
        const std::string how = group_how(run, 0);
        if (!every_set.empty()) {
            name_set(&set, how, every_set);
        } else {
            // Say why in the words of the fault, without the library's path again.
            std::string why = naming_fault.value_or("the other sets did not answer");
            const std::string prefix = "library " + request.library + " ";
            if (why.compare(0, prefix.size(), prefix) == 0) {
                why = "the library " + why.substr(prefix.size());
            }
            set.description =
                    "unknown (" + how + "; the set names could not be asked: " + why + ")";
        }
        served->shown = {set};
        shown_groups = {0};
        const std::vector<const step_answer*> answers = run.call_answers(0);
        for (uint32_t number : request.numbers) {
            const auto in_extra = std::find(extra.begin(), extra.end(), number);
            const auto in_fifteen = std::find(fifteen.begin(), fifteen.end(), number);
            served->asked.push_back(in_extra != extra.end()
                                            ? answers[in_extra - extra.begin()]->rec
                                            : set.records[in_fifteen - fifteen.begin()]);
        }
    }
    served->every_set = every_set;
    // A record without a rate has no duration, and no file or plot can be made of it.
    for (size_t i = 0; i < run.answers.size(); ++i) {
        const record& rec = run.answers[i].rec;
        const size_t group = run.steps[i].group;
        if (run.steps[i].call < 0 || !rec.served || rec.rate_hz != 0 ||
            std::find(shown_groups.begin(), shown_groups.end(), group) == shown_groups.end()) {
            continue;
        }
        *error = "library " + request.library + " serves a record at a rate of 0 Hz for " +
                 call_text(run, i);
        return false;
    }
    return true;
}

}  // namespace inspector
