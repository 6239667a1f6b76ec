// The inspector's JSON documents, built with nlohmann::ordered_json; docs/inspector.md has
// their schema.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "served_sets.h"

namespace inspector {

// {"name": "crisp" or null, "description": "crisp (profile \"crisp\")"}
nlohmann::ordered_json set_json(const served_set& set);

// One record of current, as list gives it; with_samples adds its samples, lobes and spectrum
// bands, as show and export give them.
nlohmann::ordered_json record_json(const record& rec, const served_set& current,
                                   const std::vector<const served_set*>& others, bool with_samples);

// The text to write: indented, ending in a newline.
std::string json_text(const nlohmann::ordered_json& document);

}  // namespace inspector
