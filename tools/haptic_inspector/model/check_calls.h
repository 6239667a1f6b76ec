// The calls check makes: every number of a plan under every profile of it, each answer kept by
// its place in the plan. Unlike the other commands, a call that crashes, hangs, exits or
// writes output is a finding, not the end: the loader is started again after it and the plan
// goes on from the next call.
#pragma once

#include <stddef.h>

#include <optional>
#include <string>
#include <vector>

#include "model/loader_plan.h"
#include "model/records.h"

namespace inspector {

// One call's answer. The record's address and array are offsets from the load address, so
// that the answers of separate runs of the loader compare.
struct call_answer {
    bool answered = false;  // false: the call ended the loader, or was not made
    record rec;             // when answered and not refused
    bool refused = false;   // the loader would not read the record (see call_fault)
};

// A call that misbehaved: what it did, without the library's name or the place.
struct call_fault {
    run_fault::kind kind;
    size_t group;
    std::optional<size_t> call;  // none: while loading
    std::string what;            // "crashed with SIGSEGV (Segmentation fault)"
};

struct check_calls {
    std::vector<ask_group> plan;
    std::vector<std::vector<call_answer>> answers;  // [group][call]
    std::vector<call_fault> faults;
    size_t runs = 0;      // how often the loader was started
    size_t not_made = 0;  // calls skipped after the library misbehaved
};

}  // namespace inspector
