// The waveform sets' names, as the inspector compares and joins them: a view of the generated
// set_names.h, which is their one home.
#pragma once

#include <string>
#include <vector>

namespace inspector {

// In the order they are shown.
extern const std::vector<std::string> set_names;

}  // namespace inspector
