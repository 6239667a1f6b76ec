#include "profiles.h"

#include <android-base/properties.h>

#include "printable.h"

namespace inspector {

namespace {

constexpr char profile_key[] = "persist.sys.haptic_profile";
// Returned by the store for an unset key; no profile value holds a control character.
constexpr char unset_mark[] = "\x01unset";

}  // namespace

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return printable(out) + "\"";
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
