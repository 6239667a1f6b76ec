// Profile values and effect numbers that the benchmarks run under.
#pragma once

#include <stdint.h>

namespace bench {

struct profile_case {
    const char* label;
    const char* value;  // written to the property; empty reads back as the default
};

// Every name, the default, and an unrecognised value of a name's length (so it reaches the
// byte comparison, the dearest way to miss).
constexpr profile_case profile_cases[] = {
        {"default", ""},          {"velkdef", "velkdef"},       {"velkcrisp", "velkcrisp"},
        {"velksoft", "velksoft"}, {"velkgentle", "velkgentle"}, {"crisp", "crisp"},
        {"gentle", "gentle"},     {"unrecognised", "velkhard"},
};

struct number_case {
    const char* label;
    uint32_t number;
};

// The last record of each table and a miss after the last primitive: the longest walks.
constexpr number_case number_cases[] = {
        {"primitive_hit", 0x8008},
        {"effect_hit", 5},
        {"miss", 0x8009},
};

// Sets the profile property. Benchmarks run one at a time on one thread, so no reader races it.
void set_profile(const char* value);

}  // namespace bench
