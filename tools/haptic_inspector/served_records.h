// What a library served, copied out of the process that loaded it: the sets asked for and
// their records, each with its samples and the address of its array, so that sharing survives
// the copy.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "effect_stream.h"

namespace inspector {

struct copied_record {
    uint32_t number = 0;
    bool present = false;
    uint32_t id = 0;
    uint32_t rate_hz = 0;
    uint64_t array = 0;  // the array's address in the loading process: equal means shared
    std::vector<int8_t> samples;

    // A view for the figures in samples.h; valid while this record is.
    effect_stream stream() const {
        return {id, static_cast<uint32_t>(samples.size()), rate_hz, samples.data()};
    }
};

struct copied_set {
    std::string name;         // the set asked for
    std::string description;  // as the other commands print it
    std::vector<copied_record> records;
};

struct copied_library {
    std::string path;
    std::vector<copied_set> sets;
};

// The wire form between the loading child and the inspector.
std::string encode(const copied_library& library);
std::string encode_error(const std::string& message);
// Fills library, or sets error to the child's message (or to why the bytes are malformed).
bool decode(const std::string& bytes, copied_library* library, std::string* error);

}  // namespace inspector
