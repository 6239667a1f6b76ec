/*
 * Splits a number into its family and id, and builds from them the names shown in messages and
 * used for files. The flag bit decides the family, and every name lookup is bounded by that
 * family's count, so an arbitrary number gives "unknown" instead of reading past a table.
 */
#include "model/records.h"

#include <stdio.h>

#include "record_names.h"

namespace inspector {

const std::vector<uint32_t>& record_numbers() {
    // Built once, on the first call, and shared after that, so the reference stays good for later
    // callers.
    static const std::vector<uint32_t> numbers = [] {
        std::vector<uint32_t> all;
        for (uint32_t id = 0; id < haptic::primitive_count; ++id)
            all.push_back(primitive_flag | id);
        for (uint32_t id = 0; id < haptic::effect_count; ++id) all.push_back(id);
        return all;
    }();
    return numbers;
}

bool is_primitive(uint32_t number) {
    return (number & primitive_flag) != 0;
}

uint32_t family_id(uint32_t number) {
    return is_primitive(number) ? number & primitive_id_mask : number;
}

const char* family_name(uint32_t number) {
    return is_primitive(number) ? "primitive" : "effect";
}

std::string platform_name(uint32_t number) {
    const uint32_t id = family_id(number);
    if (is_primitive(number)) {
        // The id has lost its dropped bits here, so 0x18003 gets the name of 0x8003.
        return id < haptic::primitive_count ? haptic::primitive_names[id] : "unknown";
    }
    return id < haptic::effect_count ? haptic::effect_names[id] : "unknown";
}

std::string format_number(uint32_t number) {
    char text[16];
    snprintf(text, sizeof(text), is_primitive(number) ? "0x%x" : "%u", number);
    return text;
}

std::string number_text(uint32_t number) {
    const std::string name = platform_name(number);
    return format_number(number) + (name == "unknown" ? "" : " (" + name + ")");
}

std::string file_stem(uint32_t number) {
    // A number the lookup reads through dropped bits (0x18003) is named whole, so that its
    // file is not taken for the record's own.
    const uint32_t canonical = is_primitive(number) ? primitive_flag | family_id(number) : number;
    // For 0x18003 the id is 3 and the canonical number 0x8003; they differ, so the stem is
    // "primitive_0x18003".
    if (canonical != number) return std::string(family_name(number)) + "_" + format_number(number);
    const std::string name = platform_name(number);
    std::string stem = std::string(family_name(number)) + "_" + std::to_string(family_id(number)) +
                       (name == "unknown" ? "" : "_" + name);
    for (char& c : stem) {
        // Effect 1, "double click", ends up as effect_1_double_click.
        if (c == ' ' || c == '-') c = '_';
    }
    return stem;
}

}  // namespace inspector
