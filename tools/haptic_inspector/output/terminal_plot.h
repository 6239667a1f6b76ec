// A record's samples drawn in text, as wide as the terminal.
#pragma once

#include <stddef.h>

#include <string>

#include "effect_stream.h"

namespace inspector {

// The width to draw at: $COLUMNS when it is a positive number, else the terminal's width
// when stdout is one, else 80.
int terminal_columns();

// Rows of text, columns characters wide at most, each ending in a newline. Every column
// shows the range of the samples it covers, from the zero line to their extremes, on the
// full -127..127 scale, so records can be compared by eye, or with own_peak on the scale of
// the record's peak. Under it the time axis in ms (text_time_axis), then a line that says what
// a column and its marks stand for.
std::string plot_in_text(const effect_stream& stream, int columns, bool own_peak);
// The same over span samples (at least the stream's), zeros after the stream's end: a drive
// plotted over the ring that follows it, without a widened copy of a long drive.
std::string plot_in_text(const effect_stream& stream, size_t span, int columns, bool own_peak);

// The first of span samples that column of width columns covers: those whose middle lies in
// it (sample_x_fraction), so that a text plot's columns hold what an image's pixels hold.
size_t column_begin(size_t column, size_t width, size_t span);

// The line under a text plot of width columns over span samples at rate_hz, after the plot's
// gutter: "0" under the first column and the span's end in ms under the last. Every text plot
// (samples and acceleration) uses it, so plots drawn one under another share one axis.
std::string text_time_axis(size_t span, double rate_hz, size_t width);

}  // namespace inspector
