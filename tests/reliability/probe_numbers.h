// Numbers around every record of both families, with and without the bits above bit 15.
#pragma once

#include <stdint.h>

#include <vector>

namespace lookup_model {

inline std::vector<uint32_t> probe_numbers() {
    std::vector<uint32_t> numbers;
    for (uint32_t low = 0; low < 0x40; ++low) {
        for (uint32_t high : {0x0u, 0x1u, 0x7fffu, 0x8000u, 0xffffu}) {
            numbers.push_back(high << 16 | low);
            numbers.push_back(high << 16 | 0x8000u | low);
        }
    }
    for (uint32_t edge : {0x7fffu, 0xffffu, 0x7fffffffu, 0xffff7fffu, 0xffffffffu}) {
        numbers.push_back(edge);
    }
    return numbers;
}

}  // namespace lookup_model
