/*
 * Translates a typed word into a record number, or into a message saying why it names none. The
 * vocabulary comes from platform_name, asked id by id from 0 until it answers "unknown", so a
 * word's position in a list is also its id. A primitive's number carries primitive_flag and an
 * effect's does not. primitive_named and effect_named search those lists, and the parsing and the
 * messages build on the two. The lists are built afresh for each lookup, so calls share no state
 * here.
 */
#include "analysis/record_words.h"

#include <errno.h>
#include <stdlib.h>

#include <algorithm>

#include "analysis/near_names.h"
#include "model/records.h"

namespace inspector {

namespace {

std::string written(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The effects' names as written, by id.
std::vector<std::string> effect_words() {
    std::vector<std::string> words;
    // The first "unknown" ends the list. Skipping over a gap in the ids instead would shift the
    // later words, and effect_named would return wrong numbers.
    for (uint32_t id = 0; platform_name(id) != "unknown"; ++id) {
        words.push_back(written(platform_name(id)));
    }
    return words;
}

// Every spelling primitive_named takes, for a suggestion.
std::vector<std::string> primitive_spellings() {
    std::vector<std::string> words = primitive_words();
    words.push_back("no_op");
    return words;
}

}  // namespace

std::vector<std::string> primitive_words() {
    std::vector<std::string> words;
    for (uint32_t id = 0; platform_name(primitive_flag | id) != "unknown"; ++id) {
        words.push_back(written(platform_name(primitive_flag | id)));
    }
    return words;
}

std::string primitive_word_list() {
    std::string list;
    for (const std::string& word : primitive_words()) list += (list.empty() ? "" : ", ") + word;
    return list;
}

std::optional<uint32_t> primitive_named(const std::string& word) {
    const std::vector<std::string> words = primitive_words();
    for (uint32_t id = 0; id < words.size(); ++id) {
        std::string alias = words[id];
        // A primitive spelt with a hyphen can also be typed with an underscore: "no-op" gives the
        // alias "no_op", and both return the same number.
        std::replace(alias.begin(), alias.end(), '-', '_');
        if (word == words[id] || word == alias) return primitive_flag | id;
    }
    return std::nullopt;
}

std::optional<uint32_t> effect_named(const std::string& word) {
    // A name that both kinds have counts as the primitive's, so a result here also tells the
    // caller that the word names no primitive.
    if (primitive_named(word)) return std::nullopt;
    const std::vector<std::string> words = effect_words();
    const auto found = std::find(words.begin(), words.end(), word);
    if (found == words.end()) return std::nullopt;
    return static_cast<uint32_t>(found - words.begin());
}

std::string unknown_primitive_reason(const std::string& word) {
    if (const std::optional<uint32_t> effect = effect_named(word)) {
        return ": " + platform_name(*effect) +
               " is an effect, and a composition plays primitives (" + primitive_word_list() + ")";
    }
    const std::string near = did_you_mean(word, primitive_spellings());
    return near.empty() ? " (" + primitive_word_list() + ")" : near;
}

bool parse_number(const std::string& text, uint32_t* number, std::string* error) {
    // A bare "0x" is too short to count as hex, so it goes through the decimal check, where the x
    // gets it refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // strtoul alone would take signs, blanks and a trailing remainder.
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        *error = "not a number: '" + text + "' (give it in decimal digits, or in hex after 0x)";
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. Digits beyond 64 bits give ERANGE; 4294967296 fits in 64 bits and is
    // caught by the comparison with UINT32_MAX instead.
    errno = 0;
    const unsigned long long value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno == ERANGE || value > UINT32_MAX) {
        *error = "number out of range: " + text + " (effect numbers have 32 bits)";
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

bool parse_record_word(const std::string& text, uint32_t* number, std::string* error) {
    // The first character alone decides between name and number. Empty text counts as a number,
    // and parse_number then refuses it.
    const bool name = !text.empty() && ((text[0] >= 'a' && text[0] <= 'z') ||
                                        (text[0] >= 'A' && text[0] <= 'Z') || text[0] == '_');
    if (!name) return parse_number(text, number, error);
    if (const std::optional<uint32_t> primitive = primitive_named(text)) {
        *number = *primitive;
        return true;
    }
    if (const std::optional<uint32_t> effect = effect_named(text)) {
        *error = "'" + text + "' is an effect's name: give an effect by its number (" +
                 platform_name(*effect) + " is " + std::to_string(*effect) +
                 "), as click and thud name primitives";
        return false;
    }
    const std::string near = did_you_mean(text, primitive_spellings());
    *error = "unknown record '" + text + "'" +
             (near.empty() ? " (a primitive's name: " + primitive_word_list() +
                                     "; or a number, decimal or hex after 0x)"
                           : near);
    return false;
}

}  // namespace inspector
