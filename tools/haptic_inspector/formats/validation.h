// validate's verdict on the files a person names: which format each is, and what its rules
// find. The rules are the readers' own (vibration_xml.h, ahap.h), the ones exported files are
// held to, so that validate and export cannot disagree.
#pragma once

#include <string>
#include <vector>

#include "formats/finding.h"

namespace inspector {

enum class file_format {
    vibration_xml,  // root <vibration-effect> or <vibration-select>
    customization,  // root <haptic-feedback-constants>
    ahap,
};

// "vibration XML", "haptic feedback customization file", "AHAP".
const char* file_format_name(file_format format);
// "vibration-xml", "customization", "ahap", for JSON.
const char* file_format_key(file_format format);

struct file_verdict {
    std::string path;
    bool read = false;  // false: error says why, and nothing was checked
    std::string error;
    file_format format = file_format::vibration_xml;
    std::vector<finding> findings;

    bool valid() const { return read && !has_faults(findings); }
};

struct validation_report {
    std::vector<file_verdict> files;
};

// AHAP by the extension (.ahap, .json) or, without one of those nor .xml, by a first character
// of '{' or '['; vibration XML otherwise. text is what was read.
file_verdict validate_text(const std::string& path, const std::string& text);

// Reads the file (never more than the formats' bound) and validates it. A file over the bound
// is read as one that breaks the size rule; one that cannot be read is not read.
file_verdict validate_file(const std::string& path);

}  // namespace inspector
