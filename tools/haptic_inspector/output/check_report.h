// What check finds in a library: the calls it makes, the rules a vibrator HAL relies on and
// the faults against each, and the notes that do not fail a library but tell its integrator
// what the HAL will report.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "loading/check_calls.h"

namespace inspector {

struct check_rule {
    const char* id;    // "calls"
    const char* text;  // what holds when the rule does
};
// The rules, in the order they are reported.
const std::vector<check_rule>& check_rules();

// One fault: a rule broken in the same way by some numbers (or by the library as a whole),
// under one or more of the profiles asked.
struct check_fault {
    size_t rule;                    // index into check_rules()
    std::vector<uint32_t> numbers;  // empty: not a number's (e.g. output while loading)
    std::string what;               // "has a rate of 0 Hz, not 24000"
    std::vector<size_t> groups;     // the plan's groups (profiles) it was seen under
};

// A primitive's duration in ms under each set (set_names order) and the longest under any
// profile asked, which is what a HAL reports: the platform asks for it once and caches it.
struct duration_note {
    uint32_t number;
    std::vector<std::optional<double>> by_set;
    std::optional<double> longest;
    std::optional<size_t> longest_group;
};

// A record whose sample count differs between the profiles asked.
struct length_note {
    uint32_t number;
    uint32_t fewest, most;
    std::vector<std::optional<uint32_t>> by_set;
};

// A record whose last sample is not zero, so the actuator is left driven: with its mean (an
// offset) and how many samples sit at full scale (+-127, clipped).
struct edge_note {
    uint32_t number;
    size_t group;  // the first profile that serves it, a set's own name first
    int last;
    double mean;
    size_t full_scale;
};

struct check_report {
    std::string library;
    check_calls calls;
    size_t passes = 0;  // how often each number is asked under each profile
    std::vector<check_fault> faults;
    std::vector<duration_note> durations;
    std::vector<length_note> lengths;
    std::vector<edge_note> edges;
};

// Asks the library everything check asks and judges the answers. False, with error, only
// when the library cannot be loaded.
bool check_library(const std::string& library, double timeout, check_report* report,
                   std::string* error);

// "with the profile unset", "under profile \"crisp\"", "under every profile asked",
// "under 2 profiles: unset, \"crisp\"".
std::string profiles_text(const check_report& report, const std::vector<size_t>& groups);
// "0x8003 (spin)"; a number without a platform name alone.
std::string number_text(uint32_t number);
// unset, or the value quoted.
std::string profile_label(const std::optional<std::string>& profile);
// The group whose profile value is a set's name, where the notes take that set from.
std::optional<size_t> set_group(const check_report& report, const std::string& set);

}  // namespace inspector
