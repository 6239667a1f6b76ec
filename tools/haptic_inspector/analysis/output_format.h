// The formats a report is rendered in, parsed once from --format; output/ has one switch over
// them for each kind of report.
#pragma once

#include <optional>
#include <string>

namespace inspector {

// android_xml and ahap: the vibration files phones play (formats/).
enum class output_format { text, json, html, wav, csv, android_xml, ahap };

// The format named name ("json"), or none.
inline std::optional<output_format> format_named(const std::string& name) {
    if (name == "text") return output_format::text;
    if (name == "json") return output_format::json;
    if (name == "html") return output_format::html;
    if (name == "wav") return output_format::wav;
    if (name == "csv") return output_format::csv;
    if (name == "android-xml") return output_format::android_xml;
    if (name == "ahap") return output_format::ahap;
    return std::nullopt;
}

}  // namespace inspector
