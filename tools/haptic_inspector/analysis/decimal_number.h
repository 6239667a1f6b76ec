// Numbers as a person types them on the command line: "0.6", ".25", "150", "1e9", "2.5E-3".
// Each is kept exactly, as its digits and a power of ten, so that a scale of 0.7 is 7/10 and
// not the double nearest to it.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

namespace inspector {

struct decimal_number {
    bool negative = false;
    std::string digits;    // without leading or trailing zeros; empty for zero
    int64_t exponent = 0;  // the value is digits x 10^exponent

    bool is_zero() const { return digits.empty(); }
    // Whether it has no fraction: 1.5e1 is whole, 1e-1 is not.
    bool is_whole() const { return exponent >= 0; }
    // Decimal places it needs: 0.25 needs 2, 1e-9 needs 9, 150 none.
    uint64_t decimals() const { return exponent < 0 ? static_cast<uint64_t>(-exponent) : 0; }
    // The value as a double: infinite above its range, 0 below it.
    double value() const;
    // The value, when it is whole, not negative and at most max.
    std::optional<uint64_t> whole_at_most(uint64_t max) const;
};

// Digits with at most one point and at least one digit, then an optional exponent: e or E,
// a sign, digits. A sign may lead. Nothing else: no blanks, no "inf", no hex. False when text
// is not such a number.
bool parse_decimal_number(const std::string& text, decimal_number* number);

}  // namespace inspector
