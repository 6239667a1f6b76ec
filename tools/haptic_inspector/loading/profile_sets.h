// Which set a library serves for each profile value a device is likely to hold: the table a
// review page heads itself with. The set is named by what comes back, as everywhere in the
// inspector; only the values asked are a list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/served_set.h"

namespace inspector {

// (profile as the library reads it, set served) rows: the property unset, the six profile names,
// and a value that is no profile's, each set named by the set name whose records are the same.
// False, with error, when the library cannot be asked or misbehaves.
bool profile_sets(const std::string& library, double timeout,
                  std::vector<std::pair<std::string, std::string>>* rows, std::string* error);

}  // namespace inspector
