// An independent model of what get_effect_stream answers, written from the documented
// behaviour and sharing no code with the library, so that the two can be compared. Its profile
// key, default, names and number encoding are written out here on purpose rather than taken
// from the library's call_inputs.h: a typo there must make these tests fail.
#pragma once

#include <stdint.h>

#include <string_view>

namespace lookup_model {

enum class set_name { fallback, velkdef, velksoft, crisp, gentle };
constexpr int set_count = 5;

constexpr const char profile_key[] = "persist.sys.haptic_profile";
constexpr const char profile_default[] = "velkcrisp";

constexpr uint32_t primitive_count = 9;
constexpr uint32_t effect_count = 6;
constexpr int record_count = primitive_count + effect_count;

// A value selects a set only when it equals one of these names byte for byte.
inline set_name set_for_value(std::string_view value) {
    struct row {
        std::string_view name;
        set_name set;
    };
    static constexpr row rows[] = {
            {"velkdef", set_name::velkdef},   {"velkcrisp", set_name::velkdef},
            {"velksoft", set_name::velksoft}, {"velkgentle", set_name::velksoft},
            {"crisp", set_name::crisp},       {"gentle", set_name::gentle},
    };
    for (const row& r : rows) {
        if (r.name == value) return r.set;
    }
    return set_name::fallback;
}

inline const char* to_string(set_name set) {
    switch (set) {
        case set_name::velkdef:
            return "velkdef";
        case set_name::velksoft:
            return "velksoft";
        case set_name::crisp:
            return "crisp";
        case set_name::gentle:
            return "gentle";
        case set_name::fallback:
            break;
    }
    return "fallback";
}

// A profile value that selects each set.
inline const char* value_selecting(set_name set) {
    return set == set_name::fallback ? "no_such_profile" : to_string(set);
}

// Which record a number names, if any: bit 15 picks the family; a primitive's id is its low
// 15 bits, an effect's id is the whole number.
struct expected_record {
    bool found;
    bool primitive;
    uint32_t id;
};

constexpr expected_record expect(uint32_t number) {
    if (number & 0x8000u) {
        const uint32_t id = number & 0x7fffu;
        return {id < primitive_count, true, id};
    }
    return {number < effect_count, false, number};
}

// Slot of a found record in a table of a set's fifteen records: primitives, then effects.
constexpr int slot_of(const expected_record& r) {
    return static_cast<int>(r.primitive ? r.id : primitive_count + r.id);
}

// The number that names the record in a slot.
constexpr uint32_t number_of_slot(int slot) {
    return slot < static_cast<int>(primitive_count) ? 0x8000u | static_cast<uint32_t>(slot)
                                                    : static_cast<uint32_t>(slot) - primitive_count;
}

}  // namespace lookup_model
