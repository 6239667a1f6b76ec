#include "profile_table.h"

namespace haptic {

// Every name has a length of its own, so a value is matched by its length and then by a
// single comparison of its bytes with the one name of that length.
constexpr profile_row profile_table[] = {
        {"velkdef", &velkdef_set},     {"velkcrisp", &velkdef_set}, {"velksoft", &velksoft_set},
        {"velkgentle", &velksoft_set}, {"crisp", &crisp_set},       {"gentle", &gentle_set},
};

constexpr bool names_have_distinct_lengths() {
    for (const auto& a : profile_table) {
        for (const auto& b : profile_table) {
            if (&a != &b && a.name.size() == b.name.size()) return false;
        }
    }
    return true;
}
static_assert(names_have_distinct_lengths(), "length-first matching needs distinct lengths");

const size_t profile_table_size = sizeof(profile_table) / sizeof(profile_table[0]);

const waveform_set& waveform_set_for_profile(std::string_view value) {
    for (const profile_row& row : profile_table) {
        if (row.name.size() == value.size()) {
            return row.name == value ? *row.set : fallback_set;
        }
    }
    return fallback_set;
}

const effect_stream* find_in_table(const effect_stream* table, size_t count, uint32_t wanted_id) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].id == wanted_id) return &table[i];
    }
    return nullptr;
}

const effect_stream* find_effect_stream(const waveform_set& set, uint32_t number) {
    if (number & primitive_flag) {
        return find_in_table(set.primitives, primitive_count, number & primitive_id_mask);
    }
    return find_in_table(set.effects, effect_count, number);
}

}  // namespace haptic
