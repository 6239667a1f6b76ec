// What every call of get_effect_stream reads: the profile property, and the number that names
// a record. The one home of these values for the library, its tools and its tests; it includes
// nothing of the library's, so that the inspector can use it without linking the library.
//
// Two tests keep literal copies on purpose, as oracles that catch a typo here:
// tests/lookup/profile_property_test.cpp and tests/reliability/lookup_model.h.
#pragma once

#include <stdint.h>

namespace haptic {

// The system property that holds the user's haptic profile, and what it reads as when unset.
constexpr const char profile_key[] = "persist.sys.haptic_profile";
constexpr const char profile_default[] = "velkcrisp";

// A number with bit 15 set names the primitive number & primitive_id_mask; any other number is
// an effect id as it stands, so bits 16-31 name no effect.
constexpr uint32_t primitive_flag = 0x8000;
constexpr uint32_t primitive_id_mask = 0x7fff;

}  // namespace haptic
