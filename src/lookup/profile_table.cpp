#include "profile_table.h"

#include <string.h>

#include "profile_names.h"

namespace haptic {

// Every name has a length of its own, so a value is matched by its length and then by a
// single comparison of its bytes with the one name of that length.
constexpr profile_row profile_table[] = {
        {"velkdef", &velkdef_set},     {"velkcrisp", &velkdef_set}, {"velksoft", &velksoft_set},
        {"velkgentle", &velksoft_set}, {"crisp", &crisp_set},       {"gentle", &gentle_set},
};

// profile_names.h lists the same names for the tools, which are not linked with this table.
constexpr bool names_are_the_listed_ones() {
    if (sizeof(profile_table) / sizeof(profile_table[0]) !=
        sizeof(profile_names) / sizeof(profile_names[0])) {
        return false;
    }
    for (size_t i = 0; i < sizeof(profile_names) / sizeof(profile_names[0]); ++i) {
        if (profile_table[i].name != std::string_view(profile_names[i])) return false;
    }
    return true;
}
static_assert(names_are_the_listed_ones(), "profile_names.h must list the table's names in order");

constexpr bool names_have_distinct_lengths() {
    for (const auto& a : profile_table) {
        for (const auto& b : profile_table) {
            if (&a != &b && a.name.size() == b.name.size()) return false;
        }
    }
    return true;
}
// A new profile name of a length that another name has already fails here: the index by length
// below holds one row for each length. To add one, give each slot of the index two row numbers
// and compare the value with both names in turn. That costs one more same_bytes (two more word
// loads and compares from each side) only for values of that length; every other value still
// takes one comparison. The index grows from 17 bytes to 34.
static_assert(names_have_distinct_lengths(), "length-first matching needs distinct lengths");

constexpr size_t profile_table_size = sizeof(profile_table) / sizeof(profile_table[0]);

// same_bytes reads 4 to 16 bytes as two words; the index below has a slot for each length.
constexpr size_t shortest_name = 4;
constexpr size_t longest_name = 16;

constexpr bool names_fit_two_words() {
    for (const auto& row : profile_table) {
        if (row.name.size() < shortest_name || row.name.size() > longest_name) return false;
    }
    return true;
}
static_assert(names_fit_two_words(), "same_bytes compares 4 to 16 bytes");

template <typename word>
word load(const char* p) {
    word w;
    memcpy(&w, p, sizeof(w));
    return w;
}

// a and b both hold n bytes, 4 <= n <= 16. Two overlapping word loads from each end cover all n
// bytes: a few instructions in place of a call to memcmp, which cost more than the rest of the
// lookup together.
inline bool same_bytes(const char* a, const char* b, size_t n) {
    if (n >= 8) {
        return load<uint64_t>(a) == load<uint64_t>(b) &&
               load<uint64_t>(a + n - 8) == load<uint64_t>(b + n - 8);
    }
    return load<uint32_t>(a) == load<uint32_t>(b) &&
           load<uint32_t>(a + n - 4) == load<uint32_t>(b + n - 4);
}

// The row of each name length, so that a value's length alone picks the one name to compare.
// Row numbers rather than pointers: the index needs no relocation.
constexpr uint8_t no_row = 0xff;
struct rows_by_length {
    uint8_t row[longest_name + 1];
};

constexpr rows_by_length index_rows_by_length() {
    rows_by_length index = {};
    for (uint8_t& r : index.row) r = no_row;
    for (size_t i = 0; i < profile_table_size; ++i) {
        index.row[profile_table[i].name.size()] = static_cast<uint8_t>(i);
    }
    return index;
}
constexpr rows_by_length row_of_length = index_rows_by_length();

const waveform_set& waveform_set_for_profile(std::string_view value) {
    if (value.size() > longest_name) return fallback_set;
    const uint8_t r = row_of_length.row[value.size()];
    if (r == no_row) return fallback_set;
    const profile_row& row = profile_table[r];
    return same_bytes(row.name.data(), value.data(), value.size()) ? *row.set : fallback_set;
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
