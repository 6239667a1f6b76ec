// The fifteen numbers a set answers, their platform names, and what the library returns
// for them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "effect_stream.h"
#include "library.h"

namespace inspector {

constexpr uint32_t primitive_flag = 0x8000;
constexpr uint32_t primitive_id_mask = 0x7fff;

// Primitives 0x8000..0x8008, then effects 0..5.
const std::vector<uint32_t>& record_numbers();

bool is_primitive(uint32_t number);
uint32_t family_id(uint32_t number);
const char* family_name(uint32_t number);
// The platform's name of the effect or primitive ("double click", "low tick"), or "unknown".
std::string platform_name(uint32_t number);
// 0x8001 for primitives, decimal for effects.
std::string format_number(uint32_t number);
// "effect_1_double_click": for file names.
std::string file_stem(uint32_t number);

struct record {
    uint32_t number;
    const effect_stream* stream;  // null when the library has none
};

// What the library returns for the fifteen numbers under the profile now in force.
std::vector<record> fetch_set(const effect_library& library);

}  // namespace inspector
