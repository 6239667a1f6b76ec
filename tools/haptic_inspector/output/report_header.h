// The lines every command's output opens with, text and JSON, from one printer: the library,
// the profile value and the set. Paths and profile values are made printable here, as
// docs/inspector.md promises for every command (a control byte becomes \xNN).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/report.h"

namespace inspector {

// One "label: value" line of a header; the value is text from outside, printed escaped.
struct header_line {
    std::string label;  // "set", "library", "A", "set B"
    std::string value;
    bool wraps = true;  // false: on one line whatever its length, for scripts that match it
};

// How the values line up: under one column after padded labels, as the facts that follow
// them do (list, show, compose), or each right after its own label (export, diff).
enum class header_layout { facts, compact };

// The lines, each value made printable and wrapped to columns under its first character;
// columns 0: each on one line, for output that is a log of lines (export's).
std::string header_text(const std::vector<header_line>& lines, int columns, header_layout layout);

// "set: DESCRIPTION" and "library: PATH", in that order.
std::vector<header_line> header_lines(const report_header& header);

// {"library": PATH, "profile": VALUE or null, "set": {"name": NAME or null, "description"}}
nlohmann::ordered_json header_json(const report_header& header);
nlohmann::ordered_json set_heading_json(const set_heading& set);
// The profile value: a string, or null when it was left unset.
nlohmann::ordered_json profile_json(const std::optional<std::string>& value);

// What a library wrote to its standard output or error while it was asked (serve's
// library_output), as one note for standard error: the first call that wrote, and how many
// more did; empty when it wrote nothing. The records are shown as it returned them.
std::string library_output_note(const std::vector<std::string>& output);

}  // namespace inspector
