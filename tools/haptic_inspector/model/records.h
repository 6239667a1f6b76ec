// The fifteen numbers a set answers, their platform names, and the record the library returns
// for a number. The number encoding and the names are the library's own (call_inputs.h and the
// generated record_names.h), not restated here.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "call_inputs.h"
#include "effect_stream.h"

namespace inspector {

using haptic::primitive_flag;
using haptic::primitive_id_mask;

// Primitives 0x8000..0x8008, then effects 0..5.
const std::vector<uint32_t>& record_numbers();

bool is_primitive(uint32_t number);
uint32_t family_id(uint32_t number);
const char* family_name(uint32_t number);
// The platform's name of the effect or primitive ("double click", "low tick"), or "unknown".
std::string platform_name(uint32_t number);
// 0x8001 for primitives, decimal for effects.
std::string format_number(uint32_t number);
// "0x8003 (spin)"; a number without a platform name alone.
std::string number_text(uint32_t number);
// "effect_1_double_click", "primitive_9" (no name), "primitive_0x18003": for file names.
std::string file_stem(uint32_t number);

// A record as the library served it, copied by the loader as soon as the call returned: the
// number asked, the record's fields and samples, and where the record and its array lie in the
// library, so that records that return one array can still be told apart from records that
// only hold equal samples.
struct record {
    uint32_t number = 0;  // the number asked
    bool served = false;  // false when the library returned null; the rest is then unset
    uint32_t record_id = 0;
    uint32_t rate_hz = 0;
    uint32_t padding = 0;  // bytes 12-15, zero in a well-formed record
    std::vector<int8_t> samples;
    // Offsets from the library's load address: the same in every process that loads the file,
    // and equal for records that return one record or one array.
    uint64_t address = 0;
    uint64_t array = 0;
    // Whether some byte of the record, or of its samples, lies in memory that stays writable.
    bool record_writable = false, samples_writable = false;
    // The same, in a mapping writable when the call returned, whatever the segments say.
    bool record_mapped_writable = false, samples_mapped_writable = false;

    uint32_t sample_count() const { return static_cast<uint32_t>(samples.size()); }
    // A view for the figures in samples.h and spectrum.h; valid while this record is.
    effect_stream stream() const { return {record_id, sample_count(), rate_hz, samples.data()}; }
};

}  // namespace inspector
