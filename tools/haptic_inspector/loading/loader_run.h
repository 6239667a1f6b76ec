// Running haptic_loader on one library: the steps it is asked, what it answered, how it ended,
// and what the library wrote meanwhile. A library that crashes, hangs, exits, writes output or
// returns a record outside its memory yields a fault that names the library, the profile and
// the number being asked.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "model/loader_plan.h"
#include "model/records.h"

namespace inspector {

// What one step got: a profile read back, a copied record, or a record refused unread; and
// what the library wrote during it.
struct step_answer {
    // A profile step: whether the property reads back unset, as set, or as something else.
    int reading = 0;   // haptic_loader::profile_reading
    std::string read;  // the value it reads back
    // A call: the record, or why it was not read (haptic_loader::record_refusal, 0 for none).
    record rec;
    int refusal = 0;
    uint64_t refused_address = 0, refused_size = 0;
    // Output: byte counts and their first bytes.
    uint64_t out_bytes = 0, err_bytes = 0;
    std::string out_text, err_text;
};

// Where a step stands in the plan: group and call index, call -1 for the profile step.
struct step_place {
    size_t group;
    int call;
};

struct loader_run {
    std::string library;
    std::vector<ask_group> plan;
    std::vector<step_place> steps;          // the plan, one entry per step, in order
    std::vector<step_answer> answers;       // answers[i] for steps[i], as far as they came
    std::optional<std::string> load_error;  // the library refused (or could not be started)
    bool loaded = false;
    uint64_t base = 0;       // the library's load address, once loaded
    bool timed_out = false;  // ended: the time limit passed
    step_answer loading;     // what the library wrote while loading
    // What it wrote during the step it did not finish, which the loader could not report.
    step_answer unfinished_output;
    // How the loader ended: every step answered, or the fault that ended it, which lies at
    // steps[answers.size()] (or in loading when !loaded).
    std::optional<std::string> ended;

    // The answer to group g's profile step and to its calls, as far as they came.
    const step_answer* profile_answer(size_t g) const;
    std::vector<const step_answer*> call_answers(size_t g) const;
};

// Where a step is, for messages: " when asked for 0x8001 (click) under profile \"crisp\"".
std::string place_text(const loader_run& run, size_t step);
// A call step alone: "0x8001 (click) under profile \"crisp\"", "6 with the profile unset".
std::string call_text(const loader_run& run, size_t step);

// Runs the loader on library for plan, within timeout seconds in all. Returns false only when
// the loader cannot be started at all (error says why).
bool run_loader(const std::string& library, const std::vector<ask_group>& plan, double timeout,
                loader_run* run, std::string* error);

// The faults of a run, in the order of its steps, each one line that starts with
// "library PATH": refused loading, a fault that ended the loader, output, and records refused.
std::vector<run_fault> faults_of(const loader_run& run);

// "profile \"crisp\"", "profile unset", "profile \"\" reads back as unset": what the library
// reads, from group g's answer.
std::string profile_text(const loader_run& run, size_t g);

}  // namespace inspector
