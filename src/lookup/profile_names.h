// The profile values the library knows, in the order of its profile table. Stands alone, for
// the tools: the inspector notes a value one slip away from one of them. profile_table.cpp
// checks at compile time that its rows carry these names, so the two cannot drift apart.
#pragma once

namespace haptic {

inline constexpr const char* profile_names[] = {
        "velkdef", "velkcrisp", "velksoft", "velkgentle", "crisp", "gentle",
};

}  // namespace haptic
