/*
 * Prints with snprintf at fixed decimals, then trims the text.
 */
#include "formats/decimal_text.h"

#include <stdio.h>

namespace inspector {

std::string decimal_text(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof(text), "%.*f", decimals, value);
    std::string result = text;
    // Without a point the zeros are significant: 150 at 0 decimals must not become 15.
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        if (result.back() == '.') result.pop_back();
    }
    // A tiny negative value such as -0.00001 at 4 decimals prints as -0.0000 and is trimmed to
    // this.
    if (result == "-0") result = "0";
    return result;
}

}  // namespace inspector
