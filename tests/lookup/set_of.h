// Names the waveform set a call is served from, for tests that only see the exported function.
// A set is told by the records that its own profile value returns, as the inspector names sets,
// and not by anything about its waveforms: a shape edit breaks only the tests about shapes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "effect_stream.h"

namespace haptic_test {

// Every number that names a record in any set: primitives 0-8, then effects 0-5.
constexpr uint32_t record_numbers[] = {
        0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0, 1, 2, 3, 4, 5};
constexpr size_t record_count = sizeof(record_numbers) / sizeof(record_numbers[0]);

// What the library returns for every record number.
using served_records = std::array<const effect_stream*, record_count>;

// The records served under the profile value the library reads now.
inline served_records served_now() {
    served_records records;
    for (size_t i = 0; i < record_count; ++i) records[i] = get_effect_stream(record_numbers[i]);
    return records;
}

struct known_set {
    std::string name;
    served_records records;
};

// The records of each of the five sets, asked for under the profile value of the set's name
// (no profile is named "fallback", so that value reaches the fallback set). set_profile(value)
// makes the library read value; the profile is left at the last set's.
template <typename profile_setter>
std::vector<known_set> serve_every_set(profile_setter set_profile) {
    std::vector<known_set> sets;
    for (const char* name : {"fallback", "velkdef", "velksoft", "crisp", "gentle"}) {
        set_profile(name);
        sets.push_back({name, served_now()});
    }
    return sets;
}

// The name of the known set whose records these are; where no set or several serve them, says
// so, which matches no set's name.
inline std::string set_serving(const served_records& records, const std::vector<known_set>& sets) {
    std::string names;
    int matches = 0;
    for (const known_set& set : sets) {
        if (set.records != records) continue;
        names += (matches++ ? " or " : "") + set.name;
    }
    if (matches == 1) return names;
    return matches == 0 ? "records of no set" : "records of " + names;
}

// The set that serves calls right now.
inline std::string current_set(const std::vector<known_set>& sets) {
    return set_serving(served_now(), sets);
}

}  // namespace haptic_test
