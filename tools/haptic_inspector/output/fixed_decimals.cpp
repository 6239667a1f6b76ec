/*
 * Lets snprintf round a double to the requested decimals in a 64-byte buffer.
 */
#include "output/fixed_decimals.h"

#include <stdio.h>

namespace inspector {

std::string fixed_decimals(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

}  // namespace inspector
