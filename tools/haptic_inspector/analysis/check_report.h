// What check found in a library, as plain data any renderer walks: what was asked, each rule's
// verdict and how much of it was checked, the faults against each, and the notes that fail
// nothing but tell an integrator what a HAL will report.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/report.h"

namespace inspector {

// A rule is ok only when every call it judges was made and none broke it; when a call was not
// made and none broke it, it is not checked (in part, or at all).
enum class check_verdict { ok, failed, not_checked };

struct rule_result {
    size_t rule;  // index into check_rules()
    check_verdict verdict;
    size_t faults;
    size_t calls_asked;    // the calls the rule judges
    size_t calls_checked;  // of those, the ones made (calls) or answered (the other rules)
};

// One fault: a rule broken in the same way by some numbers (or by the library as a whole),
// under one or more of the profiles asked.
struct check_fault {
    size_t rule;
    std::vector<uint32_t> numbers;  // empty: not a number's (e.g. output while loading)
    std::string what;               // "a rate of 0 Hz, not 24000"
    std::vector<size_t> profiles;   // indexes into check_report::profiles
    // Per number, its record in check_report::named to draw; none where there is none to draw
    // (null, a call that ended the loader, refused unread, no rate for a time axis, no
    // samples), which what already says.
    std::vector<std::optional<size_t>> drawn;
};

// A record a fault names, as the first call under the fault's first profile read it.
struct named_record {
    size_t profile;  // into check_report::profiles
    record_report report;
};

// A primitive's duration in ms under each set (check_report::sets order) and the longest under
// any profile asked, which is what a HAL reports: the platform asks for it once and caches it.
struct duration_note {
    uint32_t number;
    std::vector<std::optional<double>> by_set;
    std::optional<double> longest;
    std::optional<size_t> longest_profile;
};

// A record whose sample count differs between the profiles asked.
struct length_note {
    uint32_t number;
    uint32_t fewest, most;
    std::vector<std::optional<uint32_t>> by_set;
};

// A record whose last sample is not zero, so the actuator is left driven: with its mean (an
// offset), how many samples sit at full scale (+-127, clipped) and how many at -128.
struct edge_note {
    uint32_t number;
    size_t profile;  // the first profile that serves it, a set's own name first
    int last;
    double mean;
    size_t full_scale;
    size_t at_minus_128;
};

// What is felt of a set's record on the actuator check was given (felt_lints.h): its ring
// outlasting it by more than its own length, a pulse over crisp_pulse_ms, or under the usable
// sensation level at LOW. value is the ring after the record or the pulse in ms, or the level
// in dB.
enum class felt_lint { long_ring, long_pulse, below_usable_at_low };
struct felt_note {
    felt_lint kind;
    uint32_t number;
    size_t set;  // into check_report::sets
    double value;
};

struct check_report {
    std::string library;
    // What was asked: every number under every profile (nullopt: unset), passes times over.
    std::vector<std::optional<std::string>> profiles;
    std::vector<uint32_t> numbers;
    size_t passes = 0;
    size_t calls = 0;     // asked in all
    size_t not_made = 0;  // skipped after calls that ended the loader
    size_t loader_runs = 0;
    std::vector<std::string> sets;  // the sets the notes give figures for, by name

    std::vector<rule_result> rules;  // check_rules() order
    std::vector<check_fault> faults;
    std::vector<named_record> named;  // each (profile, number) once, in the faults' order
    std::vector<duration_note> durations;
    std::vector<length_note> lengths;
    std::vector<edge_note> edges;
    // With an actuator: its f0 and Q, the g the notes assume (given or the default), and them.
    std::optional<double> felt_f0_hz, felt_q, felt_g;
    bool felt_g_given = false;
    std::vector<felt_note> felt;

    // Every rule ok.
    bool passed() const;
};

}  // namespace inspector
