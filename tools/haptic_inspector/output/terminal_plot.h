// A record's samples drawn in text, as wide as the terminal.
#pragma once

#include <string>

#include "effect_stream.h"

namespace inspector {

// The width to draw at: $COLUMNS when it is a positive number, else the terminal's width
// when stdout is one, else 80.
int terminal_columns();

// Rows of text, columns characters wide at most, each ending in a newline. Every column
// shows the range of the samples it covers, from the zero line to their extremes, on the
// full -127..127 scale, so records can be compared by eye, or with own_peak on the scale of
// the record's peak. A line under the index axis says what a column and its marks stand for.
std::string plot_in_text(const effect_stream& stream, int columns, bool own_peak);

}  // namespace inspector
