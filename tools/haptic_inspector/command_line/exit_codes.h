// The inspector's exit statuses, documented in docs/inspector.md; scripts rely on them.
#pragma once

#include <string>

namespace inspector {

enum exit_code : int {
    exit_ok = 0,
    exit_no_record = 1,  // the library answered null for the number asked for
    exit_differ = 1,     // diff: the two libraries serve different records
    exit_faults = 1,     // check: the library breaks a rule a vibrator HAL relies on
    exit_usage = 2,      // unknown command, option or format; unparsable or out-of-range number
    exit_library = 3,    // a library cannot be loaded, or lacks get_effect_stream
    exit_output = 4,     // an output folder or file cannot be made or written
};

// Prints "haptic_inspector: message" as one line on stderr and returns code.
int fail(exit_code code, const std::string& message);

}  // namespace inspector
