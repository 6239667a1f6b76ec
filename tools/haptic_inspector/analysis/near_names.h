// Names near a mistyped one, for the suggestion a message makes: "lst" is near "list".
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace inspector {

// The fewest edits that turn a into b: a character inserted, removed or replaced, or two
// neighbours swapped ("crsip" is one edit from "crisp").
size_t edit_distance(const std::string& a, const std::string& b);

// The candidates nearest to word, in their order, when they are near enough to be a slip:
// one edit for a word of up to four characters, two for a longer one. Empty when none is, or
// when word is itself a candidate.
std::vector<std::string> near_names(const std::string& word,
                                    const std::vector<std::string>& candidates);

// " (did you mean list?)", " (did you mean a or b?)", or "" when no candidate is near.
std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace inspector
