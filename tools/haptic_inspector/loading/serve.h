// The records a library serves under a profile, and the name of the set they are, found by
// comparing them with what the library serves for each set's own name. All of one library's
// records come from one run of the loader, so their addresses compare.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"
#include "model/served_set.h"

namespace inspector {

struct serve_request {
    std::string library;
    std::optional<std::string> profile;  // none: the property stays unset
    bool all = false;                    // the five sets, each by its name as the profile
    std::vector<uint32_t> numbers;       // asked first under the profile, beyond the fifteen
    double timeout = 10;                 // seconds for the whole run
    // Only numbers are shown: a fault in another call leaves the rest of the set unasked
    // (served_set::unasked) and the set unnamed, rather than failing the command.
    bool only_numbers_shown = false;
    bool profile_table = false;  // also ask what the page's profile table needs
};

struct library_sets {
    std::string library;
    // The set the profile selects, or with all the five, each under the name asked.
    std::vector<served_set> shown;
    // What the library serves for each set's name, in set_names order: where else an array
    // is. Empty when they could not be asked; the shown set is then named "unknown".
    std::vector<served_set> every_set;
    // The records of request.numbers, in order.
    std::vector<record> asked;
    // What the library wrote to its standard output or error, one line per call (or while
    // loading) that wrote: "library PATH wrote 11 bytes to standard output (...) when asked
    // for ...". Not a failure; the commands tell it on standard error.
    std::vector<std::string> library_output;
    // With request.profile_table: its rows, or why they could not be asked.
    std::vector<std::pair<std::string, std::string>> profile_rows;
    std::string profile_rows_error;
};

// Runs the loader on the library for what request needs. False, with one line that names the
// library, the profile and the number, when the library cannot be loaded or misbehaves in what
// the command shows: a crash, a hang, an exit, a record outside its memory, records that
// change, a rate of 0 Hz. Output is no failure: it goes to library_output. A fault while asking the
// other sets only leaves the shown set unnamed ("unknown", with the reason).
bool serve(const serve_request& request, library_sets* served, std::string* error);

}  // namespace inspector
