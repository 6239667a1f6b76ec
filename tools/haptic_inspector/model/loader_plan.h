// What the loader is asked, a plan of profiles and numbers, and the kinds of fault a run of it
// meets: loading builds and runs plans, and check's judgement reads both.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace inspector {

// One profile and the numbers to ask under it. An unset profile can only come first: a
// property once set stays set.
struct ask_group {
    std::optional<std::string> profile;
    std::vector<uint32_t> numbers;
};

// A fault of a run, one line that starts with "library PATH".
struct run_fault {
    enum kind { refused_load, ended, output, refused_record } what;
    std::optional<size_t> step;  // none: while loading
    std::string message;
};

}  // namespace inspector
