/*
 * Builds the table that pairs each profile value with the set the library serves under it, judged
 * by comparing records. Two overloads collect the same material from different sources: one from a
 * single loader run through given group indices, the other from check's calls by looking up the
 * profile. Both gather the fifteen records for each value and each set name, then hand them to
 * add_rows, which does the naming. Rows are added after everything has been collected, so a
 * failure leaves them untouched.
 */
#include "loading/profile_sets.h"

#include <algorithm>

#include "model/printable.h"
#include "model/records.h"
#include "model/served_set.h"
#include "model/set_name_list.h"
#include "profile_names.h"

namespace inspector {

namespace {

// Each value's row, its set named as list names one: by the one set whose records are the same.
void add_rows(const std::vector<std::string>& hows, const std::vector<std::vector<record>>& values,
              const std::vector<std::vector<record>>& sets, profile_rows* rows) {
    // hows[v] describes values[v], and sets[s] holds what set_names[s] was answered with; the
    // three lists are matched by position alone.
    for (size_t v = 0; v < values.size(); ++v) {
        std::vector<std::string> matches;
        for (size_t s = 0; s < sets.size(); ++s) {
            if (same_records(values[v], sets[s])) matches.push_back(set_names[s]);
        }
        // One match gives the name. None, or several that serve the same records, leaves the set
        // unnamed, since nothing in the records could tell the matching sets apart.
        const std::string set = matches.size() == 1 ? matches[0]
                                : matches.empty()   ? "records unlike every set's"
                                                  : "unnamed (the same as " + joined(matches) + ")";
        std::string how = hows[v];
        // Relies on the callers putting the value that is no profile's name last.
        if (v + 1 == values.size()) how += " (no profile's name)";
        rows->push_back({how, set});
    }
}

}  // namespace

// The order matters at both ends: unset has to be asked before a value is set, and the last entry
// is the one add_rows marks as no profile's name.
std::vector<std::optional<std::string>> profile_table_values() {
    std::vector<std::optional<std::string>> values = {std::nullopt};
    values.insert(values.end(), std::begin(haptic::profile_names), std::end(haptic::profile_names));
    values.push_back("other");
    return values;
}

bool profile_rows_of(const loader_run& run, const std::vector<size_t>& value_group,
                     const std::vector<size_t>& set_group, profile_rows* rows, std::string* error) {
    // A group may ask a number first and not again among the fifteen: each is found by number.
    auto fifteen = [&](size_t g, std::vector<record>* records) {
        const std::vector<const step_answer*> answers = run.call_answers(g);
        // Fewer answers than numbers means the run ended before or within this group. The general
        // message then gives way to the first fault that is not mere output, which says what
        // happened.
        if (answers.size() != run.plan[g].numbers.size()) {
            *error = "the library did not answer under " + profile_text(run, g);
            for (const run_fault& fault : faults_of(run)) {
                if (fault.what == run_fault::output) continue;
                *error = fault.message;
                break;
            }
            return false;
        }
        const std::vector<uint32_t>& numbers = run.plan[g].numbers;
        for (uint32_t number : record_numbers()) {
            // Searches from the back to get the last time the number was asked. For numbers {5, 9,
            // 5} and number 5, at is rbegin, rend - at is 3 and the index is 2. The group must
            // contain each of the fifteen numbers, or there is no valid index.
            const auto at = std::find(numbers.rbegin(), numbers.rend(), number);
            records->push_back(answers[numbers.rend() - at - 1]->rec);
        }
        return true;
    };
    std::vector<std::vector<record>> values(value_group.size()), sets(set_group.size());
    std::vector<std::string> hows;
    for (size_t v = 0; v < value_group.size(); ++v) {
        if (!fifteen(value_group[v], &values[v])) return false;
        hows.push_back(profile_text(run, value_group[v]));
    }
    for (size_t s = 0; s < set_group.size(); ++s) {
        if (!fifteen(set_group[s], &sets[s])) return false;
    }
    add_rows(hows, values, sets, rows);
    return true;
}

bool profile_rows_of(const check_calls& calls, profile_rows* rows, std::string* error) {
    std::vector<std::optional<std::string>> values = profile_table_values();
    // Set names count as known too, because check's plan asks them as profile values and none of
    // them may stand for the unknown one.
    const auto is_name = [](const std::string& value) {
        return std::find(set_names.begin(), set_names.end(), value) != set_names.end() ||
               std::find(std::begin(haptic::profile_names), std::end(haptic::profile_names),
                         value) != std::end(haptic::profile_names);
    };
    // Takes off "other", which check need not have asked; the loop below puts the plan's own
    // unknown value in its place at the end. An empty profile is passed over, as it is not such a
    // value.
    values.pop_back();
    for (const ask_group& group : calls.plan) {
        if (group.profile && !group.profile->empty() && !is_name(*group.profile)) {
            values.push_back(group.profile);
            break;
        }
    }
    // The first fifteen calls of a group are the fifteen numbers, in order.
    auto fifteen = [&](const std::optional<std::string>& value, std::vector<record>* records) {
        for (size_t g = 0; g < calls.plan.size(); ++g) {
            // Compares optionals, so unset matches an unset group and not one whose profile is the
            // empty string.
            if (calls.plan[g].profile != value) continue;
            for (size_t i = 0; i < record_numbers().size(); ++i) {
                const call_answer& answer = calls.answers[g][i];
                // A call that went unanswered or was refused has no record to compare, so the
                // count stays short of fifteen and this group does not succeed.
                if (!answer.answered || answer.refused) break;
                records->push_back(answer.rec);
            }
            if (records->size() == record_numbers().size()) return true;
        }
        *error = "the library did not answer under " +
                 (value ? "profile " + quoted(*value) : std::string("profile unset"));
        return false;
    };
    std::vector<std::vector<record>> answered(values.size()), sets(set_names.size());
    std::vector<std::string> hows;
    for (size_t v = 0; v < values.size(); ++v) {
        if (!fifteen(values[v], &answered[v])) return false;
        hows.push_back(values[v] ? "profile " + quoted(*values[v]) : "profile unset");
    }
    // The set names are looked up as profile values in the same plan, so a plan that lacks one of
    // them gives an error and no table.
    for (size_t s = 0; s < set_names.size(); ++s) {
        if (!fifteen(set_names[s], &sets[s])) return false;
    }
    add_rows(hows, answered, sets, rows);
    return true;
}

}  // namespace inspector
