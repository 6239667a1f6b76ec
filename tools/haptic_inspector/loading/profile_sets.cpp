#include "loading/profile_sets.h"

#include <algorithm>
#include <optional>

#include "loading/loader_run.h"
#include "loading/serve.h"
#include "model/records.h"
#include "model/set_name_list.h"
#include "profile_names.h"

namespace inspector {

bool profile_sets(const std::string& library, double timeout,
                  std::vector<std::pair<std::string, std::string>>* rows, std::string* error) {
    // The values a device holds: unset (it must come first: a property once set stays set), the
    // profile names the platform's settings write, and one that is none of them. The set names
    // not among them are asked too, so that every set is known from this one run: addresses
    // compare only within a run.
    std::vector<std::optional<std::string>> values = {std::nullopt};
    values.insert(values.end(), std::begin(haptic::profile_names), std::end(haptic::profile_names));
    values.push_back("other");
    std::vector<ask_group> plan;
    for (const auto& value : values) plan.push_back({value, record_numbers()});
    std::vector<size_t> set_group;  // the group that asked each set's name
    for (const std::string& name : set_names) {
        const auto at = std::find(values.begin(), values.end(), std::optional<std::string>(name));
        set_group.push_back(at != values.end() ? static_cast<size_t>(at - values.begin())
                                               : plan.size());
        if (at == values.end()) plan.push_back({name, record_numbers()});
    }
    loader_run run;
    if (!run_loader(library, plan, timeout, &run, error)) return false;
    const std::vector<run_fault> faults = faults_of(run);
    if (!faults.empty()) {
        *error = faults[0].message;
        return false;
    }
    std::vector<std::vector<record>> records(plan.size());
    for (size_t g = 0; g < plan.size(); ++g) {
        for (const step_answer* answer : run.call_answers(g)) records[g].push_back(answer->rec);
        if (records[g].size() != record_numbers().size()) {
            *error = "the library did not answer under " + profile_text(run, g);
            return false;
        }
    }
    for (size_t g = 0; g < values.size(); ++g) {
        // Named as list names a set: by the one set whose records are the same.
        std::vector<std::string> matches;
        for (size_t s = 0; s < set_names.size(); ++s) {
            if (same_records(records[g], records[set_group[s]])) matches.push_back(set_names[s]);
        }
        const std::string set = matches.size() == 1 ? matches[0]
                                : matches.empty()   ? "records unlike every set's"
                                                  : "unnamed (the same as " + joined(matches) + ")";
        std::string how = profile_text(run, g);
        if (g + 1 == values.size()) how += " (no profile's name)";
        rows->push_back({how, set});
    }
    return true;
}

}  // namespace inspector
