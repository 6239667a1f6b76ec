/*
 * Compares sets by where their records lie, not by what the samples hold, and joins set names for
 * messages.
 */
#include "model/served_set.h"

namespace inspector {

bool same_records(const std::vector<record>& a, const std::vector<record>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Position matters, so both lists must be in the same order. Addresses count only for
        // served records, as they are unset otherwise.
        if (a[i].number != b[i].number || a[i].served != b[i].served ||
            (a[i].served && a[i].address != b[i].address)) {
            return false;
        }
    }
    return true;
}

std::vector<const served_set*> other_sets(const served_set& current,
                                          const std::vector<served_set>& every_set) {
    std::vector<const served_set*> others;
    for (const served_set& candidate : every_set) {
        // This leaves out current itself and also any set that shares all its records. The
        // pointers point into every_set, which must outlive them.
        if (!same_records(current.records, candidate.records)) others.push_back(&candidate);
    }
    return others;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace inspector
