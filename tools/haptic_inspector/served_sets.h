// The records a library serves under a profile, and the name of the set they are, found by
// comparing them with what the library serves for each set's own name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library.h"
#include "records.h"

namespace inspector {

// The five waveform sets, in the order they are shown.
extern const std::vector<std::string> set_names;

struct served_set {
    std::string name;         // a set name, or empty when the records are not one set's
    std::string asked;        // the set name whose profile value was asked; empty for others
    std::string description;  // e.g. crisp (profile "crisp")
    std::vector<record> records;
    // A name fit for file names: the set's name, else "unnamed".
    std::string file_prefix() const { return name.empty() ? "unnamed" : name; }
};

// What the library serves for the profile value of each set's own name, in set_names order.
// A set is named only when its records are unlike every other set's.
std::vector<served_set> serve_every_set(const effect_library& library);

// What the library serves for value (unset when none), named by comparing its records with
// every set's. The profile is changed afterwards to ask for the sets.
served_set serve_profile(const effect_library& library, const std::optional<std::string>& value,
                         std::vector<served_set>* every_set);

// The sets of every_set whose records are not those of current: where else an array can be.
std::vector<const served_set*> other_sets(const served_set& current,
                                          const std::vector<served_set>& every_set);

}  // namespace inspector
