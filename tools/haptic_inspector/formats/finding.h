// What a format's validator found: where (the element or key path, and the line), which rule, and
// whether the platform refuses the file for it or only adjusts what it reads.
#pragma once

#include <string>
#include <vector>

namespace inspector {

enum class severity {
    fault,  // the platform refuses the effect (or, for a whole-file rule, the file)
    note,   // the platform reads it, changed: a value clamped, a default taken
};

struct finding {
    severity level = severity::fault;
    std::string rule;     // a short name, e.g. "primitive-scale"
    std::string where;    // the element ("primitive-effect") or the key path ("Pattern[2].Event")
    int line = 0;         // 1-based; 0 when there is none to give (a file too big to read)
    std::string message;  // what is wrong, with the value as written
    int column = 0;       // 1-based, where the format gives one (AHAP); else 0
};

bool has_faults(const std::vector<finding>& findings);

// "line 12: <primitive-effect>: primitive-scale: scale "1.5" is outside 0..1", one a line.
std::string findings_text(const std::vector<finding>& findings);

}  // namespace inspector
