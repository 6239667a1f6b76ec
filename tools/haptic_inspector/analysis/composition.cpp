/*
 * Turns a written sequence such as click:0.6 50ms thud:1 into parts, turns parts back into text,
 * and renders parts from a library's records into one run of samples. parse_sequence() cuts the
 * words at blanks and reads each piece as a delay or as a primitive with an optional scale.
 * render_composition() takes such parts with records keyed by number and leaves the sample
 * arithmetic to haptic_hal. A scale travels between them as a whole number of units and a count of
 * decimals, so no step rounds it. Parsing and rendering report failure by returning false with a
 * message in *error.
 */
#include "analysis/composition.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "analysis/decimal_number.h"
#include "analysis/record_words.h"
#include "composition_rendering.h"
#include "model/records.h"

namespace inspector {

namespace {

// A scale keeps at most the decimals the shared rendering scales by exactly.
constexpr uint32_t max_scale_digits = haptic_hal::max_scale_digits;

using haptic_hal::power_of_ten;

// A part of the sequence for a message: in single quotes, anything unprintable escaped.
std::string quote(const std::string& text) {
    std::string out = "'";
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, compare above 0x20 and pass
    // unescaped. The quote and the backslash are escaped too, so the closing quote is
    // unmistakable: it's becomes 'it\x27s'.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '\'') {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

bool all_digits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal or 0x-hexadecimal number of at most 32 bits, all of text.
bool parse_uint32(const std::string& text, uint32_t* value) {
    // A bare "0x" is too short to count as hexadecimal and then fails on its x as a decimal digit.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // Checked before strtoull(), which by itself would accept leading blanks, a sign or a second
    // 0x prefix.
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) return false;
    // strtoull() leaves errno alone on success, so an ERANGE from an earlier call would refuse a
    // good number.
    errno = 0;
    const unsigned long long parsed = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno == ERANGE || parsed > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(parsed);
    return true;
}

bool parse_primitive(const std::string& name, const std::string& part, uint32_t* number,
                     std::string* error) {
    // A leading digit settles that a number is meant, so "12abc" is reported as a malformed number
    // and not as an unknown primitive.
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        if (!parse_uint32(name, number)) {
            *error = "malformed number in " + quote(part);
            return false;
        }
        // Any number with bit 15 set and no bit above it is a primitive's: a library may know
        // more primitives than the platform names.
        if (*number < primitive_flag || *number > 0xffff) {
            *error = "not a primitive's number in " + quote(part) +
                     "; a composition plays primitives, numbers 0x8000 to 0xffff";
            return false;
        }
        return true;
    }
    if (const std::optional<uint32_t> named = primitive_named(name)) {
        *number = *named;
        return true;
    }
    *error = "unknown primitive in " + quote(part) + unknown_primitive_reason(name);
    return false;
}

// "0.6", "1", ".25", "1e-3": a decimal from 0 to 1, kept exactly.
bool parse_scale(const std::string& text, const std::string& part, composition_part* parsed,
                 std::string* error) {
    decimal_number scale;
    if (!parse_decimal_number(text, &scale)) {
        *error = "malformed scale in " + quote(part) + " (a number from 0 to 1, e.g. 0.6)";
        return false;
    }
    // Below 1 its digits all lie after the point; 1 itself is the digit 1.
    const bool above_one = !scale.is_zero() &&
                           static_cast<int64_t>(scale.digits.size()) + scale.exponent > 0 &&
                           !(scale.digits == "1" && scale.exponent == 0);
    // Digits and exponent give the place of the point: 0.25 is digits 25 with exponent -2, and 2 -
    // 2 = 0 is within range, while 1.5 is digits 15 with exponent -1, and 2 - 1 = 1 is above it. A
    // negative zero passes as zero.
    if ((scale.negative && !scale.is_zero()) || above_one) {
        *error = "scale outside 0..1 in " + quote(part);
        return false;
    }
    if (scale.decimals() > max_scale_digits) {
        *error = "scale with more than " + std::to_string(max_scale_digits) + " decimals in " +
                 quote(part);
        return false;
    }
    // 0.25 is kept as 25 units with 2 digits. With the value at most 1 and the decimals limited
    // above, the units never exceed ten to the power of max_scale_digits.
    parsed->scale_digits = static_cast<uint32_t>(scale.decimals());
    parsed->scale_units = scale.is_zero() ? 0 : strtoull(scale.digits.c_str(), nullptr, 10);
    return true;
}

// "50ms": a whole number of milliseconds.
bool parse_delay(const std::string& part, const composition_limits& limits, uint32_t* delay_ms,
                 std::string* error) {
    // Cuts off the last two characters unseen, so the part must have passed is_delay() first; on a
    // shorter part size() - 2 would wrap.
    decimal_number ms;
    if (!parse_decimal_number(part.substr(0, part.size() - 2), &ms) ||
        (ms.negative && !ms.is_zero()) || !ms.is_whole()) {
        *error = "malformed delay " + quote(part) + " (whole milliseconds, e.g. 50ms)";
        return false;
    }
    const std::optional<uint64_t> value = ms.whole_at_most(limits.max_delay_ms);
    if (!value) {
        *error = "delay " + quote(part) + " is above the limit of " +
                 std::to_string(limits.max_delay_ms) + " ms (--max-delay-ms)";
        return false;
    }
    *delay_ms = static_cast<uint32_t>(*value);
    return true;
}

// Judges the ending only: "xms" counts as a delay here and is refused in parse_delay(). The colon
// test keeps "click:5ms" a primitive, whose scale is then read as "5ms". A primitive whose name
// ended in ms would be taken for a delay when written without a scale.
bool is_delay(const std::string& part) {
    return part.size() > 2 && part.compare(part.size() - 2, 2, "ms") == 0 &&
           part.find(':') == std::string::npos;
}

// One word may hold several parts, so a sequence passed as a single quoted argument gives the same
// parts as one passed word by word.
std::vector<std::string> split_blanks(const std::vector<std::string>& words) {
    std::vector<std::string> parts;
    for (const std::string& word : words) {
        size_t at = 0;
        while (true) {
            at = word.find_first_not_of(" \t\n", at);
            if (at == std::string::npos) break;
            const size_t end = word.find_first_of(" \t\n", at);
            parts.push_back(word.substr(at, end - at));
            // At the last part end is npos: substr() has taken the rest of the word, and the next
            // search from npos finds nothing and ends the loop.
            at = end;
        }
    }
    return parts;
}

}  // namespace

std::string scale_text(const composition_part& part) {
    if (part.scale_digits == 0) return part.scale_units == 0 ? "0" : "1";
    const uint64_t one = power_of_ten(part.scale_digits);
    // A scale of 100 units with 2 digits must leave here, since its three characters would make
    // the padding count below wrap. That count needs units below ten to the power of scale_digits.
    if (part.scale_units == one) return "1";
    std::string digits = std::to_string(part.scale_units);
    // Restores the zeros after the point: 5 units with 2 digits become "05", then "0.05".
    digits.insert(0, part.scale_digits - digits.size(), '0');
    return "0." + digits;
}

// A double may round the scale; scaled_sample() and render_composition() pass the units and digits
// on instead.
double composition_part::scale() const {
    return static_cast<double>(scale_units) / power_of_ten(scale_digits);
}

// On failure *parts may still hold the primitives read before the error, so use it only when this
// returns true.
bool parse_sequence(const std::vector<std::string>& words, const composition_limits& limits,
                    std::vector<composition_part>* parts, std::string* error) {
    parts->clear();
    const std::vector<std::string> written = split_blanks(words);
    // A flag of its own, since 0ms is a delay as well: "0ms 0ms click" is refused like any two
    // delays in a row.
    bool pending_delay = false;
    uint32_t delay_ms = 0;
    std::string delay_text;
    for (size_t at = 0; at < written.size(); ++at) {
        const std::string& part = written[at];
        // Caught ahead of the primitives, where the 50 of "50 ms" would be refused as not a
        // primitive's number.
        if (all_digits(part) && at + 1 < written.size() && written[at + 1] == "ms") {
            *error = "delay written apart in " + quote(part + " ms") + "; write " +
                     quote(part + "ms");
            return false;
        }
        if (is_delay(part)) {
            if (pending_delay) {
                *error = "two delays in a row, " + quote(delay_text) + " and " + quote(part) +
                         " (one delay goes before each primitive)";
                return false;
            }
            if (!parse_delay(part, limits, &delay_ms, error)) return false;
            pending_delay = true;
            delay_text = part;
            continue;
        }
        // Counts primitives only, so a delay after the last one allowed gets the message about a
        // delay at the end.
        if (parts->size() == limits.max_primitives) {
            *error = "more than the limit of " + std::to_string(limits.max_primitives) +
                     " primitives (--max-primitives) at " + quote(part);
            return false;
        }
        composition_part parsed;
        parsed.text = part;
        const size_t colon = part.find(':');
        if (!parse_primitive(part.substr(0, colon), part, &parsed.number, error)) return false;
        if (colon != std::string::npos &&
            !parse_scale(part.substr(colon + 1), part, &parsed, error)) {
            return false;
        }
        // delay_ms keeps its old value after use; without the flag, the 50 of "50ms click thud"
        // would delay thud too.
        parsed.delay_ms = pending_delay ? delay_ms : 0;
        pending_delay = false;
        parts->push_back(parsed);
    }
    if (pending_delay) {
        *error = "delay " + quote(delay_text) + " at the end; a delay goes before a primitive";
        return false;
    }
    if (parts->empty()) {
        *error = "empty sequence (write primitives such as click:0.6 50ms thud:1)";
        return false;
    }
    return true;
}

// A delay of 0 is left out, so "0ms click:1" comes back as "click:1".
std::string sequence_text(const std::vector<composition_part>& parts) {
    const std::vector<std::string> words = primitive_words();
    std::string text;
    for (const composition_part& part : parts) {
        if (!text.empty()) text += ' ';
        if (part.delay_ms != 0) text += std::to_string(part.delay_ms) + "ms ";
        // An effect, which a vibration XML file's <predefined-effect> plays at its strength.
        if (!is_primitive(part.number)) {
            text += "effect " + number_text(part.number);
            continue;
        }
        const uint32_t id = part.number & primitive_id_mask;
        // The masked id alone could give a number above 0xffff the name of another primitive, so
        // such a number is printed as it is.
        text += (id < words.size() && part.number <= 0xffff) ? words[id]
                                                             : format_number(part.number);
        text += ":" + scale_text(part);
    }
    return text;
}

int8_t scaled_sample(int8_t sample, const composition_part& part) {
    return haptic_hal::scaled_sample(sample, {part.scale_units, part.scale_digits});
}

// Checks all the parts before building anything, so a refusal leaves the samples and segments
// empty. why may be null.
bool render_composition(const std::vector<composition_part>& parts,
                        const std::map<uint32_t, effect_stream>& records, composition* result,
                        std::string* error, render_failure* why) {
    *result = composition{};
    auto refuse = [&](render_failure failure, const std::string& message) {
        *error = message;
        if (why != nullptr) *why = failure;
        return false;
    };
    const effect_stream* rate_from = nullptr;
    std::string rate_name;
    for (const composition_part& part : parts) {
        const auto found = records.find(part.number);
        const std::string name =
                platform_name(part.number) + " (" + format_number(part.number) + ")";
        if (found == records.end())
            return refuse(render_failure::no_record, "no record for " + name);
        const effect_stream& stream = found->second;
        if (stream.rate_hz == 0) {
            return refuse(render_failure::bad_records,
                          name + " has a rate of 0 Hz; its samples cannot be placed in time");
        }
        if (rate_from != nullptr && stream.rate_hz != rate_from->rate_hz) {
            return refuse(render_failure::bad_records,
                          "the records' rates differ: " + rate_name + " at " +
                                  std::to_string(rate_from->rate_hz) + " Hz, " + name + " at " +
                                  std::to_string(stream.rate_hz) + " Hz; a HAL plays one rate");
        }
        if (rate_from == nullptr) {
            rate_from = &stream;
            rate_name = name;
        }
    }
    // Still null only when there are no parts, which succeeds with an empty composition.
    if (rate_from == nullptr) return true;
    result->rate_hz = rate_from->rate_hz;
    // The samples come from the rendering the vibrator HAL adapter plays (hal_adapter/).
    std::vector<haptic_hal::rendered_step> steps;
    // The loop above found each number, so at() cannot throw. Steps and parts share their indexes,
    // which the segment loop relies on.
    for (const composition_part& part : parts) {
        const effect_stream& stream = records.at(part.number);
        steps.push_back({haptic_hal::delay_samples(part.delay_ms, result->rate_hz),
                         stream.samples,
                         stream.sample_count,
                         {part.scale_units, part.scale_digits}});
    }
    // Measured before the samples are allocated, so an overlong composition is refused without
    // claiming the memory.
    const uint64_t total = haptic_hal::rendered_length(steps.data(), steps.size());
    if (total > max_composition_seconds * result->rate_hz) {
        // As many decimals as it takes to show the length above the limit: 600.016 s, not
        // 600.0 s.
        const double seconds = static_cast<double>(total) / result->rate_hz;
        char text[160];
        for (int decimals = 1; decimals <= 9; ++decimals) {
            snprintf(text, sizeof(text),
                     "the composition would last %.*f s, above the %llu s the inspector renders",
                     decimals, seconds, static_cast<unsigned long long>(max_composition_seconds));
            // Reads the printed figure back, because rounding can hide the excess: one sample over
            // 600 s at 24000 Hz shows as 600.0000 with four decimals and 600.00004 with five. The
            // prefix measured here must match the start of the format above.
            if (strtod(text + strlen("the composition would last "), nullptr) >
                max_composition_seconds) {
                break;
            }
        }
        return refuse(render_failure::too_long, text);
    }
    // Lays the segments end to end. At 24000 Hz, a 480-sample click, 50ms and a thud give click at
    // 0, the delay at 480 for 1200 samples, and thud at 1680.
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].delay_ms != 0) {
            result->segments.push_back({i, true, at, steps[i].delay_samples});
            at += steps[i].delay_samples;
        }
        result->segments.push_back({i, false, at, steps[i].sample_count});
        at += steps[i].sample_count;
    }
    // render_steps() is given no output length, so the buffer must already have the size
    // rendered_length() gave for these same steps.
    result->samples.resize(total);
    haptic_hal::render_steps(steps.data(), steps.size(), result->samples.data());
    return true;
}

}  // namespace inspector
