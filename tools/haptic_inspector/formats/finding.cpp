/*
 * Scans a list of findings for faults and prints it, one finding a line.
 */
#include "formats/finding.h"

#include <algorithm>

namespace inspector {

bool has_faults(const std::vector<finding>& findings) {
    // Notes alone do not count, and an empty list has no faults.
    return std::any_of(findings.begin(), findings.end(),
                       [](const finding& f) { return f.level == severity::fault; });
}

std::string findings_text(const std::vector<finding>& findings) {
    std::string text;
    for (const finding& f : findings) {
        if (f.line > 0) text += "line " + std::to_string(f.line) + ": ";
        text += f.where + ": " + f.rule + (f.level == severity::note ? " (note): " : ": ") +
                f.message + "\n";
    }
    return text;
}

}  // namespace inspector
