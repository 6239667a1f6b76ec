// Which set a library serves for each profile value a device is likely to hold: the table a
// review page heads itself with. The set is named by what comes back, as everywhere in the
// inspector; only the values asked are a list. The values are asked in the run that loads
// what the command shows, or read from check's calls, never in a run of their own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loading/loader_run.h"
#include "model/check_calls.h"

namespace inspector {

using profile_rows = std::vector<std::pair<std::string, std::string>>;

// The values of the table: the property unset (first: a property once set stays set), the
// profile names the platform's settings write, and one that is none of them.
std::vector<std::optional<std::string>> profile_table_values();

// The rows from run, value_group[i] being the group that asked profile_table_values()[i] and
// set_group[s] the one that asked set_names[s]. False, with error, when one of them did not
// answer in full.
bool profile_rows_of(const loader_run& run, const std::vector<size_t>& value_group,
                     const std::vector<size_t>& set_group, profile_rows* rows, std::string* error);

// The rows from check's calls, which ask every value of the table but the last; their first
// value that is no profile's or set's name stands for it.
bool profile_rows_of(const check_calls& calls, profile_rows* rows, std::string* error);

}  // namespace inspector
