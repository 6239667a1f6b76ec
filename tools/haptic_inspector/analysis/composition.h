// Compositions as a vibrator HAL plays them: primitives in order, each at a scale from 0 to 1
// and after an optional delay, rendered from the records a library serves.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "composition_rendering.h"
#include "effect_stream.h"

namespace inspector {

// What a HAL reports as its composition limits; by default the adapter's.
struct composition_limits {
    uint32_t max_delay_ms = haptic_hal::composition_delay_max_ms;
    uint32_t max_primitives = haptic_hal::composition_size_max;
};

// One primitive of a sequence and the silence before it.
struct composition_part {
    std::string text;  // the primitive as written, e.g. "click:0.6"
    uint32_t delay_ms = 0;
    uint32_t number = 0;  // the primitive's number, 0x8000 | id
    // The scale as written, exactly: scale_units / 10^scale_digits.
    uint64_t scale_units = 1;
    uint32_t scale_digits = 0;

    double scale() const;
};

// The scale as written in a canonical form: "0.6", "1", "0".
std::string scale_text(const composition_part& part);

// SEQUENCE as written in words, e.g. {"click:0.6", "50ms", "thud:1.0", "light_tick:0.3"}; a word
// may hold several parts separated by blanks. A primitive is a name as `list` prints it, with
// a space written as _, or its number (0x8001, 32769); ":SCALE" (0..1) follows it, and without
// it the scale is 1, as the platform's own composition default is. "Nms" (whole ms) before
// a primitive is the delay before it. Refuses a malformed part, an unknown name, a scale
// outside 0..1 and a delay or count above limits, quoting the part.
bool parse_sequence(const std::vector<std::string>& words, const composition_limits& limits,
                    std::vector<composition_part>* parts, std::string* error);

// "click:0.6 50ms thud:1.0", the parts as one canonical line.
std::string sequence_text(const std::vector<composition_part>& parts);

// A stretch of the rendered samples: the silence before a part, or its primitive.
struct composition_segment {
    size_t part = 0;
    bool delay = false;
    size_t first = 0;  // the first sample
    size_t count = 0;
};

struct composition {
    uint32_t rate_hz = 0;
    std::vector<int8_t> samples;
    // In order; a part with a delay has its delay segment, then its primitive's.
    std::vector<composition_segment> segments;

    // A view for the figures in samples.h; valid while this composition is.
    effect_stream stream() const {
        return {0, static_cast<uint32_t>(samples.size()), rate_hz, samples.data()};
    }
};

// Each sample s of a primitive at scale k plays as s * k rounded half away from zero, kept to
// -127..127.
int8_t scaled_sample(int8_t sample, const composition_part& part);

// The longest rendering made: it is held in memory, and no HAL plays anything near as long.
constexpr uint64_t max_composition_seconds = 600;

// Renders parts from records, the record served for each part's number: each delay as zeros at
// the records' rate, each primitive's samples scaled, one after another. Refuses a part
// without a record, records whose rates differ or are 0, naming them, and a rendering longer
// than max_composition_seconds.
// why, when given, says which of the three it was.
enum class render_failure { no_record, bad_records, too_long };
bool render_composition(const std::vector<composition_part>& parts,
                        const std::map<uint32_t, effect_stream>& records, composition* result,
                        std::string* error, render_failure* why = nullptr);

}  // namespace inspector
