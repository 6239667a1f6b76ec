// The haptic profile: setting it in this process's property store, and naming the set that
// the value in force selects, as the library's lookup does.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace inspector {

// The five waveform sets, in the order they are shown.
extern const std::vector<std::string> set_names;

struct profile_state {
    std::string set_name;     // the set that the value in force selects
    std::string description;  // e.g. fallback (unrecognised profile "x")
};

// Sets the profile property to *value, or leaves it unset when there is none, then reads back
// the value in force (an empty value reads back as the default) and names the set it selects.
profile_state apply_profile(const std::optional<std::string>& value);

// Sets the profile to a value that selects set_name.
profile_state select_set(const std::string& set_name);

}  // namespace inspector
