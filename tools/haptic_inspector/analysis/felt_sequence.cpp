/*
 * Turns the words of a request into a felt_vibration and lists the library numbers it plays.
 * parse_vibration splits the words at blanks, then takes one of two paths: a lone number that is
 * not a primitive becomes an effect, and anything else goes to parse_sequence with its '@' marks
 * stripped. The marks are kept by position and matched back to the parsed primitives to choose
 * each one's delay type. vibration_numbers reads the result, where an effect, when set, takes
 * precedence over the primitives.
 */
#include "analysis/felt_sequence.h"

#include <algorithm>

#include "analysis/record_words.h"
#include "model/records.h"

namespace inspector {

namespace {

constexpr uint32_t effect_count = 6;  // the adapter's effects, 0 to 5

bool ends_with_ms(const std::string& text) {
    // The '@' counts toward the length, so "@ms" passes here and reaches parse_sequence as "ms".
    return text.size() > 2 && text.compare(text.size() - 2, 2, "ms") == 0;
}

std::vector<std::string> blank_separated(const std::vector<std::string>& words) {
    std::vector<std::string> parts;
    for (const std::string& word : words) {
        size_t at = 0;
        while (at < word.size()) {
            // Skipping leading blanks first means no part is ever empty, which lets
            // parse_vibration read part[0] unchecked.
            const size_t start = word.find_first_not_of(" \t\n", at);
            if (start == std::string::npos) break;
            // The last part of a word has no blank after it: find_first_of gives npos, and min
            // turns that into the word's end.
            const size_t end = std::min(word.find_first_of(" \t\n", start), word.size());
            parts.push_back(word.substr(start, end - start));
            at = end;
        }
    }
    return parts;
}

}  // namespace

bool parse_vibration(const std::vector<std::string>& words, const composition_limits& limits,
                     felt_vibration* vibration, std::string* error) {
    *vibration = felt_vibration{};
    const std::vector<std::string> parts = blank_separated(words);
    uint32_t number = 0;
    std::string unused;
    if (parts.size() == 1 && parse_record_word(parts[0], &number, &unused) &&
        !is_primitive(number)) {
        if (number >= effect_count) {
            *error = "no effect " + parts[0] + " for the HAL: its effects are 0 to 5";
            return false;
        }
        vibration->effect = static_cast<haptic_hal::effect>(number);
        vibration->label = format_number(number) + " " + platform_name(number);
        return true;
    }
    // compose's parser reads the sequence; the offsets are marked where it reads pauses.
    std::vector<std::string> plain;
    std::vector<bool> offset;
    for (const std::string& part : parts) {
        const bool at = part[0] == '@';
        if (at && !ends_with_ms(part)) {
            *error = "'@' goes before a delay, as in @50ms, not in '" + part + "'";
            return false;
        }
        plain.push_back(at ? part.substr(1) : part);
        offset.push_back(at);
    }
    std::vector<composition_part> sequence;
    if (!parse_sequence(plain, limits, &sequence, error)) return false;
    size_t next = 0;
    bool pending_offset = false;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A part equal to the next primitive's text is that primitive; any other part is a delay,
        // whose mark waits in pending_offset for the primitive after it. In "X @50ms Y", X gets a
        // pause, "50ms" sets the mark, and Y becomes a relative_start_offset.
        if (next < sequence.size() && plain[i] == sequence[next].text) {
            const composition_part& p = sequence[next++];
            vibration->primitives.push_back(
                    {static_cast<haptic_hal::composite_primitive>(family_id(p.number)),
                     static_cast<float>(p.scale()), static_cast<int32_t>(p.delay_ms),
                     pending_offset ? delay_type::relative_start_offset : delay_type::pause});
            vibration->primitive_texts.push_back(p.text);
            pending_offset = false;
        } else {
            pending_offset = offset[i];
        }
        vibration->label += (i == 0 ? "" : " ") + parts[i];
    }
    return true;
}

std::vector<uint32_t> vibration_numbers(const felt_vibration& vibration) {
    if (vibration.effect) return {static_cast<uint32_t>(*vibration.effect)};
    std::vector<uint32_t> numbers;
    for (const timed_primitive& p : vibration.primitives) {
        // Puts back the flag that a library number carries. A primitive played several times is
        // listed once, at its first place.
        const uint32_t number = primitive_flag | static_cast<uint32_t>(p.primitive);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

}  // namespace inspector
