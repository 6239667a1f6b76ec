/*
 * Settles which format a text is in, hands it to that format's reader and wraps the findings in a
 * verdict. validate_file adds the bounded read in front of validate_text, so a file and a text
 * already in memory are judged by the same code.
 */
#include "formats/validation.h"

#include <algorithm>

#include "formats/ahap.h"
#include "formats/input_file.h"
#include "formats/vibration_xml.h"

namespace inspector {

namespace {

bool ends_with(const std::string& text, const std::string& suffix) {
    // Without this the subtraction below would reach before the start of a text shorter than the
    // suffix.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return tolower(a) == tolower(b); });
}

bool looks_like_ahap(const std::string& path, const std::string& text) {
    if (ends_with(path, ".ahap") || ends_with(path, ".json")) return true;
    if (ends_with(path, ".xml")) return false;
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

}  // namespace

const char* file_format_name(file_format format) {
    switch (format) {
        case file_format::vibration_xml:
            return "vibration XML";
        case file_format::customization:
            return "haptic feedback customization file";
        case file_format::ahap:
            return "AHAP";
    }
    return "";
}

const char* file_format_key(file_format format) {
    switch (format) {
        case file_format::vibration_xml:
            return "vibration-xml";
        case file_format::customization:
            return "customization";
        case file_format::ahap:
            return "ahap";
    }
    return "";
}

file_verdict validate_text(const std::string& path, const std::string& text) {
    file_verdict verdict;
    verdict.path = path;
    verdict.read = true;
    if (looks_like_ahap(path, text)) {
        verdict.format = file_format::ahap;
        verdict.findings = check_ahap(text);
        return verdict;
    }
    vibration_document document = read_vibration_xml(text);
    // A text that does not parse leaves customization false and so is reported as vibration XML.
    verdict.format =
            document.customization ? file_format::customization : file_format::vibration_xml;
    verdict.findings = std::move(document.findings);
    return verdict;
}

file_verdict validate_file(const std::string& path) {
    // The two formats share one bound.
    static_assert(max_ahap_bytes == max_vibration_xml_bytes);
    std::string text, error;
    switch (read_input_file(path, max_vibration_xml_bytes, &text, &error)) {
        case input_read::ok:
            return validate_text(path, text);
        case input_read::too_large: {
            // The empty text only serves to fill in path, read and format; whatever it makes the
            // reader find is replaced by the one size fault. A name without a known extension
            // counts as vibration XML here, as there is no first character to go by.
            file_verdict verdict = validate_text(path, "");
            verdict.findings = {{severity::fault, "size", "document", 0, error}};
            return verdict;
        }
        case input_read::unreadable:
            break;
    }
    file_verdict verdict;
    verdict.path = path;
    // read stays false, which keeps valid() false although findings is empty.
    verdict.error = error;
    return verdict;
}

}  // namespace inspector
