#include "served_sets.h"

#include "profiles.h"

namespace inspector {

namespace {

// The same records: the library returns the same pointers for all fifteen numbers.
bool same_records(const std::vector<record>& a, const std::vector<record>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].stream != b[i].stream) return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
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

}  // namespace

// The set names are the only part of the profile rules the inspector holds: four of them are
// profile values too, and "fallback" is not one, so each name reaches its own set. Whether it
// does is checked, by comparing what comes back, before any set is named.
const std::vector<std::string> set_names = {"fallback", "velkdef", "velksoft", "crisp", "gentle"};

std::vector<served_set> serve_every_set(const effect_library& library) {
    std::vector<served_set> sets;
    std::vector<std::string> hows;
    for (const std::string& name : set_names) {
        hows.push_back(apply_profile(name));
        sets.push_back({name, name, "", fetch_set(library)});
    }
    // A set that serves the same records as another cannot be told apart from it.
    const std::vector<served_set> asked = sets;
    for (size_t i = 0; i < sets.size(); ++i) name_set(&sets[i], hows[i], asked);
    return sets;
}

served_set serve_profile(const effect_library& library, const std::optional<std::string>& value,
                         std::vector<served_set>* every_set) {
    served_set set;
    const std::string how = apply_profile(value);
    set.records = fetch_set(library);
    *every_set = serve_every_set(library);
    name_set(&set, how, *every_set);
    return set;
}

std::vector<const served_set*> other_sets(const served_set& current,
                                          const std::vector<served_set>& every_set) {
    std::vector<const served_set*> others;
    for (const served_set& candidate : every_set) {
        if (!same_records(current.records, candidate.records)) others.push_back(&candidate);
    }
    return others;
}

}  // namespace inspector
