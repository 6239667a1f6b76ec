/*
 * Reads decimal text into a sign, a string of significant digits and a power of ten, so that no
 * precision is lost before a caller picks a form. parse_decimal_number strips the zeros at both
 * ends, and the conversions to a double or a bounded integer build on that normal form.
 */
#include "analysis/decimal_number.h"

#include <stdlib.h>

namespace inspector {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Takes all of text or refuses it, and writes number only on success. "0.250e1" collects the
// digits 0250 with three after the point, so the shift is 1 - 3 = -2; stripping zeros leaves "25"
// and -1, which is 2.5.
bool parse_decimal_number(const std::string& text, decimal_number* number) {
    decimal_number parsed;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        parsed.negative = text[at] == '-';
        ++at;
    }
    std::string digits;
    int64_t point_shift = 0;  // digits after the point
    bool point = false;
    for (; at < text.size() && (is_digit(text[at]) || text[at] == '.'); ++at) {
        if (text[at] == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        digits += text[at];
        if (point) ++point_shift;
    }
    // Refuses a lone point or sign, while ".5" and "5." pass.
    if (digits.empty()) return false;
    int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool minus = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) minus = text[at++] == '-';
        const size_t first = at;
        for (; at < text.size() && is_digit(text[at]); ++at) {
            // Past a billion the value is 0 or out of every range alike; stop counting there.
            if (exponent < 1000000000) exponent = exponent * 10 + (text[at] - '0');
        }
        if (at == first) return false;
        if (minus) exponent = -exponent;
    }
    if (at != text.size()) return false;
    const size_t lead = digits.find_first_not_of('0');
    // Zero keeps its sign but gets no digits and no exponent, however it was written.
    if (lead == std::string::npos) {
        *number = parsed;
        return true;
    }
    digits.erase(0, lead);
    int64_t shift = exponent - point_shift;
    while (digits.back() == '0') {
        digits.pop_back();
        ++shift;
    }
    parsed.digits = digits;
    parsed.exponent = shift;
    *number = parsed;
    return true;
}

double decimal_number::value() const {
    if (is_zero()) return 0;
    // strtod rounds the decimal text correctly, and overflows to infinity.
    const int64_t clamped = exponent > 100000 ? 100000 : exponent < -100000 ? -100000 : exponent;
    const double magnitude = strtod((digits + "e" + std::to_string(clamped)).c_str(), nullptr);
    return negative ? -magnitude : magnitude;
}

std::optional<uint64_t> decimal_number::whole_at_most(uint64_t max) const {
    if (is_zero()) return 0;
    // Wholeness is tested before the cast, which would wrap a negative exponent. Digits plus
    // exponent is the length of the written-out integer, and 20 is the length of the largest
    // 64-bit value.
    if (negative || !is_whole() || digits.size() + static_cast<uint64_t>(exponent) > 20) {
        return std::nullopt;
    }
    const std::string whole = digits + std::string(static_cast<size_t>(exponent), '0');
    const unsigned long long parsed = strtoull(whole.c_str(), nullptr, 10);
    // Strings of equal length compare as their numbers do. strtoull returns the largest value on
    // overflow, which a max of that size would otherwise let through.
    if (whole.size() == 20 && whole > "18446744073709551615") return std::nullopt;
    if (parsed > max) return std::nullopt;
    return parsed;
}

}  // namespace inspector
