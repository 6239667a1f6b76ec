// What the haptic profile property's type must allow in the device's whole policy: the vibrator
// HAL reads it, the settings app sets it, and no one else but init does. A policy that compiles
// can still deny either side, and then every profile plays the default's waveforms.

#pragma once

#include <string>

#include "policy_queries.h"

namespace sepolicy {

// Prints each fault of the type as "message" lines; returns their number.
int check_profile_access(const Policy& policy, const std::string& type);

}  // namespace sepolicy
