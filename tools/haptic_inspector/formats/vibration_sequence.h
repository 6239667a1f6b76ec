// A vibration XML file as compose plays it: the <vibration-effect> the platform would pick,
// turned into compose's parts as a HAL built on the adapter receives them, so that the file
// and the same sequence written on the command line render through one path.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/composition.h"
#include "effect_stream.h"
#include "formats/vibration_xml.h"

namespace inspector {

// Whether compose can play the document at all, judged before a library is loaded: no fault,
// not a customization file, and an effect the HAL adapter plays (primitives or a predefined
// effect), or a select that lists one. False with a one-line reason naming the element and
// its line.
bool composable(const vibration_document& document, const std::string& path, std::string* error);

enum class sequence_failure {
    usage,      // nothing the adapter plays, or a resolved pause or count above the limits
    no_record,  // no alternative is served by the library
    no_duration,
};

struct vibration_sequence {
    std::vector<composition_part> parts;
    std::vector<std::string> dropped;  // "tick (line 4): starts 10 ms after click's start, ..."
};

// The alternative the platform picks (the first the library serves every record of), its
// start offsets resolved into pauses with the adapter's durations, and overlapping primitives
// dropped; a predefined effect is its record at scale 1. records are what the library serves.
bool sequence_of(const vibration_document& document,
                 const std::map<uint32_t, effect_stream>& records, const composition_limits& limits,
                 vibration_sequence* result, std::string* error, sequence_failure* why);

}  // namespace inspector
