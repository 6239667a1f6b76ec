/*
 * Makes text printable by walking it one step at a time: sequence_length() judges what starts at a
 * position, and the step then copies a whole UTF-8 character or escapes it. A byte that starts no
 * valid character is escaped alone, so text after damage is still read. quoted() adds its own
 * backslashes first and passes the result through the same walk.
 */
#include "model/printable.h"

#include <stdio.h>

namespace inspector {

namespace {

// The length of the valid UTF-8 sequence at text[at] (no overlong form, no surrogate, at most
// U+10FFFF), or 0 when none starts there.
size_t sequence_length(const std::string& text, size_t at) {
    const unsigned char lead = text[at];
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                         : 0;
    // Checked before the continuation bytes are read, so a character cut off at the end of the
    // text counts as invalid.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    }
    const unsigned char second = text[at + 1];
    // The second byte alone settles these cases: after 0xe0 and 0xf0 a low one is an overlong
    // form, after 0xed a high one is a surrogate, and after 0xf4 a high one passes U+10FFFF.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

void escape(unsigned char byte, std::string* out) {
    char text[8];
    snprintf(text, sizeof(text), "\\x%02x", byte);
    *out += text;
}

}  // namespace

std::string printable(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequence_length(text, at);
        const unsigned char lead = text[at];
        // U+0080..U+009F, the C1 controls, are 0xc2 0x80..0x9f.
        const bool control =
                lead < 0x20 || lead == 0x7f ||
                (length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0);
        if (length == 0 || control) {
            // A C1 control has both its bytes escaped: 0xc2 0x85 becomes \xc2\x85.
            for (size_t i = 0; i < (length == 0 ? 1 : length); ++i) escape(text[at + i], &out);
            at += length == 0 ? 1 : length;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    // Done after the loop above, or the backslash of each \xNN would itself be doubled.
    return printable(out) + "\"";
}

}  // namespace inspector
