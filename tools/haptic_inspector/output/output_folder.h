// Making sure output can be written where the user asked, with a reason when it cannot.
#pragma once

#include <string>

namespace inspector {

// Makes dir, and the folders above it that are missing, unless it is already a folder; checks
// that files can be made in it.
bool prepare_folder(const std::string& dir, std::string* error);

}  // namespace inspector
