// Records a test can reason about: every primitive and effect the adapter maps, served as a
// few fixed samples at 24 kHz, so that a scaled rendering is checked by hand.
#pragma once

#include <stdint.h>

#include "effect_stream.h"

namespace felt_fixtures {

constexpr int8_t primitive_samples[] = {40, -80, 120, -7};
constexpr int8_t effect_samples[] = {100, -60, 27, -127};

inline const effect_stream* stand_in_lookup(uint32_t number) {
    static effect_stream primitives[9];
    static effect_stream effects[6];
    if (number >= 0x8000 && number <= 0x8008) {
        effect_stream& record = primitives[number - 0x8000];
        record = {number - 0x8000, 4, 24000, primitive_samples};
        return &record;
    }
    if (number <= 5) {
        effect_stream& record = effects[number];
        record = {number, 4, 24000, effect_samples};
        return &record;
    }
    return nullptr;
}

}  // namespace felt_fixtures
