#include "profiles.h"

#include <stdio.h>

#include <android-base/properties.h>

namespace inspector {

namespace {

constexpr char profile_key[] = "persist.sys.haptic_profile";
// Returned by the store for an unset key; no profile value holds a control character.
constexpr char unset_mark[] = "\x01unset";

}  // namespace

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string apply_profile(const std::optional<std::string>& value) {
    if (value) android::base::SetProperty(profile_key, *value);
    // The library sees what the store returns, not what was written; libbase returns the
    // caller's default for an empty stored value as for an unset one.
    const std::string read = android::base::GetProperty(profile_key, unset_mark);
    const std::string in_force = read == unset_mark ? "unset" : quoted(read);
    if (!value) return "profile " + in_force;
    if (read != *value) return "profile " + quoted(*value) + " reads back as " + in_force;
    return "profile " + in_force;
}

}  // namespace inspector
