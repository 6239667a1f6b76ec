// Records named on the command line as compose, show and export take them: a primitive's name
// as list prints it, a space written as _ ("light_tick"; "no-op" or "no_op"), or a number.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace inspector {

// The primitives' names as they are written: "no-op", "click", ..., "light_tick".
std::vector<std::string> primitive_words();
// "no-op, click, ..., low_tick", for a message.
std::string primitive_word_list();

// The primitive a word names, or none.
std::optional<uint32_t> primitive_named(const std::string& word);

// When word is an effect's name and no primitive's ("double_click", "pop"), its number.
std::optional<uint32_t> effect_named(const std::string& word);

// Why word names no primitive, for "unknown primitive in 'clik:0.6'": " (did you mean
// click?)", or that it is an effect's name, or the list of names.
std::string unknown_primitive_reason(const std::string& word);

// An effect number: decimal digits, or hexadecimal after 0x; at most 32 bits.
bool parse_number(const std::string& text, uint32_t* number, std::string* error);

// A record as show and export take it: a primitive's name, or an effect number as
// parse_number reads it. An effect is given by number, since "click" and "thud" name
// primitives too.
bool parse_record_word(const std::string& text, uint32_t* number, std::string* error);

}  // namespace inspector
