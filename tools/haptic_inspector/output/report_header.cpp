/*
 * Builds a report's heading as text or JSON, and the note on a library's own output. For text,
 * header_lines makes label and value pairs that header_text escapes and lays out; the JSON
 * functions nest into one object and take the values unescaped.
 */
#include "output/report_header.h"

#include <algorithm>

#include "model/printable.h"
#include "output/text_layout.h"

namespace inspector {

std::string header_text(const std::vector<header_line>& lines, int columns, header_layout layout) {
    std::string text;
    for (const header_line& line : lines) {
        // Escaped before wrapping, so that the width counts what is printed: a control byte takes
        // four characters.
        const std::string value = printable(line.value);
        if (layout == header_layout::facts) {
            text += fact_line(line.label, value, columns);
            continue;
        }
        const std::string lead = line.label + ": ";
        if (columns <= 0 || !line.wraps) {
            text += lead + value + "\n";
            continue;
        }
        // Signed arithmetic, so a label wider than columns falls to the floor of 10; 80 columns
        // less "library: " leave 71.
        const size_t width = std::max<int>(columns - static_cast<int>(lead.size()), 10);
        const std::vector<std::string> wrapped = wrap(value, width);
        for (size_t i = 0; i < wrapped.size(); ++i) {
            text += (i == 0 ? lead : std::string(lead.size(), ' ')) + wrapped[i] + "\n";
        }
    }
    return text;
}

std::vector<header_line> header_lines(const report_header& header) {
    return {{"set", header.set.description}, {"library", header.library}};
}

nlohmann::ordered_json profile_json(const std::optional<std::string>& value) {
    // An empty string that was set stays "", distinct from null.
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json set_heading_json(const set_heading& set) {
    return {{"name",
             set.name.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(set.name)},
            {"description", set.description}};
}

nlohmann::ordered_json header_json(const report_header& header) {
    return {{"library", header.library},
            {"profile", profile_json(header.profile)},
            {"set", set_heading_json(header.set)}};
}

std::string library_output_note(const std::vector<std::string>& output) {
    if (output.empty()) return "";
    // The return above keeps this from wrapping below zero; three entries quote the first and add
    // "2 more calls".
    const size_t more = output.size() - 1;
    return "haptic_inspector: note: " + printable(output[0]) +
           (more == 0 ? std::string()
                      : "; " + std::to_string(more) + (more == 1 ? " more call" : " more calls") +
                                " wrote output") +
           "; its records are shown as it returned them\n";
}

}  // namespace inspector
