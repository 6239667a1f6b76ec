// Names the waveform set a record comes from, for tests that only see the exported function.
#pragma once

#include <stdint.h>

#include <string>

#include "effect_stream.h"

namespace haptic_test {

// Effect 0 (click) has a different length in each of the five sets.
inline std::string set_of_click(const effect_stream* click) {
    if (click == nullptr) return "null";
    switch (click->sample_count) {
        case 208:
            return "fallback";
        case 393:
            return "velkdef";
        case 723:
            return "velksoft";
        case 144:
            return "crisp";
        case 35:
            return "gentle";
    }
    return "unknown length " + std::to_string(click->sample_count);
}

// The set that serves calls right now.
inline std::string current_set() {
    return set_of_click(get_effect_stream(0));
}

// Every number that names a record in any set: primitives 0-8, then effects 0-5.
constexpr uint32_t record_numbers[] = {
        0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0, 1, 2, 3, 4, 5};

}  // namespace haptic_test
