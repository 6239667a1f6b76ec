// The driver: for a command's row, loads what it needs once (with a page's context for
// --format html), has the command's analysis turn it into the report once, and renders that.
#pragma once

#include <string>
#include <variant>

#include "analysis/check_report.h"
#include "command_line/command_line.h"
#include "command_line/exit_codes.h"
#include "loading/serve.h"
#include "model/check_calls.h"
#include "output/render.h"

namespace inspector {

struct loaded {
    library_sets served;  // one_set, one_record
    std::string check_library;
    check_calls calls;
    diff_side sides[2];  // two_sides, with what the header says of each
    diff_side_report headings[2];
    std::optional<page_context> page;
    std::string build_id;  // the library's, for --format android-xml and ahap
};

struct command_report {
    std::variant<std::monostate, set_listing, set_gallery, set_files, record_showing,
                 composition_report, diff_showing, check_report, felt_report, validation_report>
            kind;
};

// The status the command ends with, and the message that says why when it is not exit_ok
// (none for a status that is a finding, as diff's 1).
struct command_result {
    int status = exit_ok;
    std::string message;
};

// Runs the command opts names, its usage already checked; returns the exit status.
int run_command(const options& opts);

// diff's loading: each side a library or a snapshot, snapshots first. A status other than
// exit_ok with error when a side cannot be loaded.
int load_sides(const options& opts, loaded* in, std::string* error);

}  // namespace inspector
