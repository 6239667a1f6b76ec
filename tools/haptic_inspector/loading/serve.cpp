#include "loading/serve.h"

#include <algorithm>
#include <map>

#include "loading/loader_run.h"
#include "loading/profile_sets.h"
#include "model/set_name_list.h"

namespace inspector {

namespace {

// Where number is asked in group, the last time: a group may ask a number first, and again
// among the fifteen.
std::optional<size_t> fifteen_at(const ask_group& group, uint32_t number) {
    for (size_t i = group.numbers.size(); i-- > 0;) {
        if (group.numbers[i] == number) return i;
    }
    return std::nullopt;
}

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

// The fifteen records of group g in record_numbers() order, when all came back.
std::optional<std::vector<record>> group_records(const loader_run& run, size_t g) {
    const std::vector<const step_answer*> answers = run.call_answers(g);
    std::vector<record> records;
    for (uint32_t number : record_numbers()) {
        const std::optional<size_t> at = fifteen_at(run.plan[g], number);
        if (!at || *at >= answers.size()) return std::nullopt;
        records.push_back(answers[*at]->rec);
    }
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

// A fault's message as a part of another line: "the library crashed ..." for "library PATH
// crashed ...".
std::string without_path(const std::string& message, const std::string& library) {
    const std::string prefix = "library " + library + " ";
    if (message.compare(0, prefix.size(), prefix) != 0) return message;
    return "the library " + message.substr(prefix.size());
}

// The profile's text for one group: the property as the library reads it.
std::string group_how(const loader_run& run, size_t g) {
    return profile_text(run, g);
}

// The fifteen records of group g, those that could not be read standing as not served, with
// which and why in unasked.
std::vector<record> partial_records(const loader_run& run, size_t g, const std::string& library,
                                    std::string* unasked) {
    const std::vector<const step_answer*> answers = run.call_answers(g);
    std::vector<record> records;
    std::vector<uint32_t> missing;
    for (uint32_t number : record_numbers()) {
        const size_t at = *fifteen_at(run.plan[g], number);
        const bool read = at < answers.size() && answers[at]->refusal == 0;
        records.push_back(read ? answers[at]->rec : record{});
        records.back().number = number;
        if (!read) missing.push_back(number);
    }
    if (missing.empty()) return records;
    std::string why = "the library did not answer";
    for (const run_fault& fault : faults_of(run)) {
        if (fault.what == run_fault::output) continue;
        why = without_path(fault.message, library);
        break;
    }
    *unasked = number_text(missing[0]) +
               (missing.size() == 1 ? ""
                                    : " and " + std::to_string(missing.size() - 1) +
                                              (missing.size() == 2 ? " other" : " others")) +
               " could not be asked: " + why;
    return records;
}

}  // namespace

// The set names are the only part of the profile rules the inspector holds: four of them are
// profile values too, and "fallback" is not one, so each name reaches its own set. Whether it
// does is checked, by comparing what comes back, before any set is named: a library whose rules
// differ is shown as it serves, its sets unnamed.
bool serve(const serve_request& request, library_sets* served, std::string* error) {
    served->library = request.library;
    const std::vector<uint32_t>& fifteen = record_numbers();
    // Asked first in the shown group: every number when only they are shown, so that a fault
    // later in the set cannot keep them from being read; else those beyond the fifteen.
    std::vector<uint32_t> extra;
    for (uint32_t number : request.numbers) {
        if (request.only_numbers_shown ||
            std::find(fifteen.begin(), fifteen.end(), number) == fifteen.end()) {
            extra.push_back(number);
        }
    }
    std::vector<ask_group> plan;
    auto group_for = [&](const std::optional<std::string>& value) {
        for (size_t g = 0; g < plan.size(); ++g) {
            if (plan[g].profile == value) return g;
        }
        plan.push_back({value, fifteen});
        return plan.size() - 1;
    };
    // The profile table's unset value comes first: a property once set stays set.
    if (request.profile_table && (request.all || request.profile)) group_for(std::nullopt);
    const size_t shown_group = plan.size();
    if (!request.all) {
        // Each number once: those asked first are not asked again among the fifteen.
        std::vector<uint32_t> numbers = extra;
        for (uint32_t number : fifteen) {
            if (std::find(extra.begin(), extra.end(), number) == extra.end()) {
                numbers.push_back(number);
            }
        }
        plan.push_back({request.profile, numbers});
    }
    std::vector<size_t> set_group;  // the group that answers each set name
    for (const std::string& name : set_names) set_group.push_back(group_for(name));
    std::vector<size_t> value_group;  // the group that answers each value of the profile table
    if (request.profile_table) {
        for (const auto& value : profile_table_values()) value_group.push_back(group_for(value));
    }
    const size_t skip = request.all ? 0 : extra.size();
    std::vector<size_t> shown_groups;  // the group each shown set came from
    if (request.all) {
        shown_groups = set_group;
    } else {
        shown_groups = {shown_group};
    }

    loader_run run;
    if (!run_loader(request.library, plan, request.timeout, &run, error)) return false;
    // What the command shows: its groups' calls, or with only_numbers_shown the numbers alone.
    auto shown_step = [&](size_t step) {
        const step_place& place = run.steps[step];
        if (std::find(shown_groups.begin(), shown_groups.end(), place.group) ==
            shown_groups.end()) {
            return false;
        }
        return !request.only_numbers_shown || place.call < 0 ||
               static_cast<size_t>(place.call) < skip;
    };
    // A fault in what is shown fails the command; elsewhere, it leaves the set unnamed.
    std::optional<std::string> naming_fault;
    for (const run_fault& fault : faults_of(run)) {
        // Output is kept apart from the inspector's own and does not spoil the records (a
        // debugging print is common): it is told, and the command goes on.
        if (fault.what == run_fault::output) {
            served->library_output.push_back(fault.message);
            continue;
        }
        if (!fault.step || fault.step >= run.steps.size() || shown_step(*fault.step)) {
            *error = fault.message;
            return false;
        }
        if (!naming_fault) naming_fault = fault.message;
    }
    if (std::optional<std::string> changed = changing_record(run)) {
        *error = *changed;
        return false;
    }
    // The table's unset value, asked first, can end the run before what is shown is asked:
    // the page then goes without the table.
    for (size_t g : shown_groups) {
        const size_t needed = request.only_numbers_shown ? skip : run.plan[g].numbers.size();
        if (run.call_answers(g).size() >= needed) continue;
        if (!request.profile_table || !naming_fault) {
            *error = naming_fault.value_or("library " + request.library + " did not answer");
            return false;
        }
        serve_request again = request;
        again.profile_table = false;
        if (!serve(again, served, error)) return false;
        served->profile_rows_error = without_path(*naming_fault, request.library);
        return true;
    }

    std::vector<served_set> every_set;
    for (size_t i = 0; i < set_names.size() && !naming_fault; ++i) {
        const size_t g = set_group[i];
        std::optional<std::vector<record>> records = group_records(run, g);
        if (!records) break;
        every_set.push_back({set_names[i], set_names[i], "", *records, ""});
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

    if (request.all) {
        served->shown = every_set;
    } else {
        served_set set;
        set.records = partial_records(run, shown_group, request.library, &set.unasked);
        const std::string how = group_how(run, shown_group);
        if (!every_set.empty()) {
            name_set(&set, how, every_set);
        } else {
            // Say why in the words of the fault, without the library's path again.
            const std::string why = without_path(
                    naming_fault.value_or("the other sets did not answer"), request.library);
            set.description =
                    "unknown (" + how + "; the set names could not be asked: " + why + ")";
        }
        served->shown = {set};
        const std::vector<const step_answer*> answers = run.call_answers(shown_group);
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
        if (run.steps[i].call < 0 || !rec.served || rec.rate_hz != 0 || !shown_step(i)) continue;
        *error = "library " + request.library + " serves a record at a rate of 0 Hz for " +
                 call_text(run, i);
        return false;
    }
    if (request.profile_table &&
        !profile_rows_of(run, value_group, set_group, &served->profile_rows,
                         &served->profile_rows_error)) {
        served->profile_rows.clear();
        served->profile_rows_error = without_path(served->profile_rows_error, request.library);
    }
    return true;
}

}  // namespace inspector
