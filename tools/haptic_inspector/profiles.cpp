#include "profiles.h"

#include <stdio.h>

#include <android-base/properties.h>

namespace inspector {

namespace {

constexpr char profile_key[] = "persist.sys.haptic_profile";
constexpr char profile_default[] = "velkcrisp";

struct profile_name {
    const char* name;
    const char* set;
};

// Matched byte for byte; every other value selects the fallback set.
constexpr profile_name profile_names[] = {
        {"velkdef", "velkdef"},     {"velkcrisp", "velkdef"}, {"velksoft", "velksoft"},
        {"velkgentle", "velksoft"}, {"crisp", "crisp"},       {"gentle", "gentle"},
};

// A value that no profile name matches, to reach the fallback set.
constexpr char fallback_value[] = "fallback";

std::string set_for_value(const std::string& value) {
    for (const profile_name& row : profile_names) {
        if (value == row.name) return row.set;
    }
    return "fallback";
}

// Quotes a value for a one-line message, escaping anything unprintable.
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

}  // namespace

const std::vector<std::string> set_names = {"fallback", "velkdef", "velksoft", "crisp", "gentle"};

profile_state apply_profile(const std::optional<std::string>& value) {
    if (value) android::base::SetProperty(profile_key, *value);
    // The library sees what the store returns, not what was written.
    const std::string in_force = android::base::GetProperty(profile_key, profile_default);
    profile_state state;
    state.set_name = set_for_value(in_force);
    std::string how;
    if (!value) {
        how = "profile unset, default " + quoted(in_force);
    } else if (*value != in_force) {
        how = "profile " + quoted(*value) + " reads back as " + quoted(in_force);
    } else if (state.set_name == "fallback") {
        how = "unrecognised profile " + quoted(in_force);
    } else {
        how = "profile " + quoted(in_force);
    }
    state.description = state.set_name + " (" + how + ")";
    return state;
}

profile_state select_set(const std::string& set_name) {
    for (const profile_name& row : profile_names) {
        if (set_name == row.set) return apply_profile(std::string(row.name));
    }
    return apply_profile(std::string(fallback_value));
}

}  // namespace inspector
