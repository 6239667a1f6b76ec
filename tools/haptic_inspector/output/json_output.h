// The inspector's JSON documents, built with nlohmann::ordered_json; docs/inspector.md has
// their schema.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "loading/served_sets.h"

namespace inspector {

// {"name": "crisp" or null, "description": "crisp (profile \"crisp\")"}
nlohmann::ordered_json set_json(const served_set& set);

// The profile value the records were asked under: a string, or null when it was left unset.
nlohmann::ordered_json profile_json(const std::optional<std::string>& value);

// What a record's object holds beyond list's fields.
struct record_parts {
    bool samples = false;
    bool lobes = false;
    bool spectrum = false;
};
constexpr record_parts list_parts = {};
constexpr record_parts every_part = {true, true, true};

// One record of current, as list gives it, with the parts asked for, as show and export give
// them. A number without a record gets list's six fields, "served": false among them.
nlohmann::ordered_json record_json(const record& rec, const served_set& current,
                                   const std::vector<const served_set*>& others,
                                   const record_parts& parts);

// The text to write: indented, but a "samples" array of the top level on one line, and
// ending in a newline.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace inspector
