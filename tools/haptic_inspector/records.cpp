/*
 * Turns a record number into its parts and names. Bit 0x8000 splits the numbers into two families,
 * and everything else here builds on is_primitive() and family_id(), so printed numbers, names and
 * file stems agree on which record is meant.
 */
#include "records.h"

#include <stdio.h>

namespace inspector {

namespace {

// The position in each table is the id, so the order matters: effect 1 is "double click".
const char* const effect_names[] = {"click", "double click", "tick", "thud", "pop", "heavy click"};
const char* const primitive_names[] = {"no-op",      "click",      "thud",
                                       "spin",       "quick rise", "slow rise",
                                       "quick fall", "light tick", "low tick"};
// Taken from the tables, so a name added there also extends record_numbers() and the bounds checks
// in platform_name().
constexpr uint32_t effect_name_count = sizeof(effect_names) / sizeof(effect_names[0]);
constexpr uint32_t primitive_name_count = sizeof(primitive_names) / sizeof(primitive_names[0]);

}  // namespace

const std::vector<uint32_t>& record_numbers() {
    static const std::vector<uint32_t> numbers = [] {
        std::vector<uint32_t> all;
        for (uint32_t id = 0; id < primitive_name_count; ++id) all.push_back(primitive_flag | id);
        for (uint32_t id = 0; id < effect_name_count; ++id) all.push_back(id);
        return all;
    }();
    return numbers;
}

bool is_primitive(uint32_t number) {
    return (number & primitive_flag) != 0;
}

// Primitives keep their low 15 bits: 0x8003 gives 3, and so does 0x18003. Effect numbers pass
// unchanged.
uint32_t family_id(uint32_t number) {
    return is_primitive(number) ? number & primitive_id_mask : number;
}

const char* family_name(uint32_t number) {
    return is_primitive(number) ? "primitive" : "effect";
}

std::string platform_name(uint32_t number) {
    const uint32_t id = family_id(number);
    if (is_primitive(number)) return id < primitive_name_count ? primitive_names[id] : "unknown";
    return id < effect_name_count ? effect_names[id] : "unknown";
}

std::string format_number(uint32_t number) {
    char text[16];
    snprintf(text, sizeof(text), is_primitive(number) ? "0x%x" : "%u", number);
    return text;
}

std::string file_stem(uint32_t number) {
    std::string stem = std::string(family_name(number)) + "_" + std::to_string(family_id(number)) +
                       "_" + platform_name(number);
    // Spaces and hyphens become underscores: 0x8000 gives "primitive_0_no_op".
    for (char& c : stem) {
        if (c == ' ' || c == '-') c = '_';
    }
    return stem;
}

}  // namespace inspector
