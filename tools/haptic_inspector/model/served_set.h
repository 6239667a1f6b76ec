// One set of records as a library serves them under one profile, and how sets compare: the
// model that list, show, diff and snapshots share, whether the records came from a library or a
// snapshot.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

namespace inspector {

struct served_set {
    std::string name;             // a set name, or empty when the records are not one set's
    std::string asked;            // the set name whose profile value was asked; empty for others
    std::string description;      // e.g. crisp (profile "crisp")
    std::vector<record> records;  // the fifteen, in record_numbers() order
    // Which records could not be asked, and why ("0x8003 (spin) to 5: the library crashed
    // ..."); they stand as not served. Empty: every record was asked.
    std::string unasked;
    // A name fit for file names: the set's name, else "unnamed".
    std::string file_prefix() const { return name.empty() ? "unnamed" : name; }
};

// The same records: the library returns the same records (by address) for all fifteen numbers.
bool same_records(const std::vector<record>& a, const std::vector<record>& b);

// The sets of every_set whose records are not those of current: where else an array can be.
std::vector<const served_set*> other_sets(const served_set& current,
                                          const std::vector<served_set>& every_set);

// Set names for a message: "crisp", "crisp and gentle", "velkdef, crisp and gentle".
std::string joined(const std::vector<std::string>& names);

}  // namespace inspector
