// The formats a report is rendered in, parsed once from --format; output/ has one switch over
// them for each kind of report.
#pragma once

#include <optional>
#include <string>

namespace inspector {

enum class output_format { text, json, html, wav, csv };

// The format named name ("json"), or none.
inline std::optional<output_format> format_named(const std::string& name) {
    if (name == "text") return output_format::text;
    if (name == "json") return output_format::json;
    if (name == "html") return output_format::html;
    if (name == "wav") return output_format::wav;
    if (name == "csv") return output_format::csv;
    return std::nullopt;
}

}  // namespace inspector
