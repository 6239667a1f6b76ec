#include "output/terminal_plot.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "output/text_layout.h"
#include "output/trace_scale.h"

namespace inspector {

namespace {

constexpr int half_rows = 8;  // rows above the zero line, and as many below
constexpr int full_scale = 127;
constexpr int narrowest = 20;  // below this the plot is unreadable
constexpr char gutter_zero[] = "   0 |";
constexpr char gutter_blank[] = "     |";
constexpr int gutter_width = sizeof(gutter_blank) - 1;

// How many rows a value fills from the zero line on a scale of +-scale: any non-zero value
// fills at least one.
int rows_for(int value, int scale) {
    const int magnitude = abs(value);
    return (magnitude * half_rows + scale - 1) / scale;
}

// "+127 |": the scale's end, right-aligned in the gutter.
std::string gutter_end(char sign, int scale) {
    char text[16];
    snprintf(text, sizeof(text), "%4s |", (sign + std::to_string(scale)).c_str());
    return text;
}

// What a column and its marks stand for, wrapped under the plot's first column.
std::string legend(size_t count, size_t width, int scale, bool own_peak, int columns) {
    char per_column[32] = "one sample";
    if (count > width) {
        snprintf(per_column, sizeof(per_column), "%.1f", static_cast<double>(count) / width);
        const size_t length = strlen(per_column);
        if (length > 2 && strcmp(per_column + length - 2, ".0") == 0) per_column[length - 2] = 0;
        strcat(per_column, " samples");
    }
    const std::string text = std::string(per_column) +
                             " a column; # from the zero line to the column's extremes, - all "
                             "zero; scale -" +
                             std::to_string(scale) + ".." + std::to_string(scale) +
                             (own_peak ? ", the record's peak" : "");
    std::string out;
    const size_t room = std::max(columns, narrowest) - gutter_width;
    for (const std::string& line : wrap(text, room)) {
        out += std::string(gutter_width, ' ') + line + "\n";
    }
    return out;
}

}  // namespace

size_t column_begin(size_t column, size_t width, size_t span) {
    return column >= width ? span : std::min(span, first_sample_at(double(column) / width, span));
}

std::string text_time_axis(size_t span, double rate_hz, size_t width) {
    char end[32];
    if (rate_hz > 0) {
        // Three digits, as the facts give a duration, and every digit from 100 ms on.
        const double ms = span * 1000 / rate_hz;
        snprintf(end, sizeof(end), ms < 100 ? "%.3g ms" : "%.0f ms", ms);
    } else {
        snprintf(end, sizeof(end), "%zu samples", span);  // no rate to tell time by
    }
    std::string axis(gutter_width, ' ');
    axis += "0";
    const size_t length = strlen(end);
    if (width > length + 1) axis += std::string(width - 1 - length, ' ') + end;
    return axis + "\n";
}

int terminal_columns() {
    if (const char* env = getenv("COLUMNS")) {
        char* end = nullptr;
        const long value = strtol(env, &end, 10);
        if (end != env && *end == '\0' && value > 0 && value <= 10000) return value;
    }
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

std::string plot_in_text(const effect_stream& stream, int columns, bool own_peak) {
    return plot_in_text(stream, stream.sample_count, columns, own_peak);
}

std::string plot_in_text(const effect_stream& stream, size_t span, int columns, bool own_peak) {
    const size_t count = std::max<size_t>(span, stream.sample_count);
    if (count == 0) return "(no samples)\n";
    const size_t width = std::min<size_t>(std::max(columns, narrowest) - gutter_width, count);
    // Column c covers the samples whose middle lies in it, as a pixel column of an image does.
    std::vector<int> highs(width, 0), lows(width, 0);
    for (size_t c = 0; c < width; ++c) {
        // The zeros past the stream's end leave a column's extremes as they are.
        const size_t begin = column_begin(c, width, count),
                     end = std::min<size_t>(column_begin(c + 1, width, count), stream.sample_count);
        for (size_t i = begin; i < end; ++i) {
            highs[c] = std::max<int>(highs[c], stream.samples[i]);
            lows[c] = std::min<int>(lows[c], stream.samples[i]);
        }
    }
    int peak = 0;
    for (size_t c = 0; c < width; ++c) peak = std::max({peak, highs[c], -lows[c]});
    // Silence has no peak to scale to: it is drawn on the full scale.
    const int scale = own_peak && peak > 0 ? peak : full_scale;
    std::string text;
    for (int row = half_rows; row >= -half_rows; --row) {
        text += row == half_rows    ? gutter_end('+', scale)
                : row == 0          ? gutter_zero
                : row == -half_rows ? gutter_end('-', scale)
                                    : gutter_blank;
        for (size_t c = 0; c < width; ++c) {
            const bool filled =
                    row > 0 ? rows_for(highs[c], scale) >= row : rows_for(lows[c], scale) >= -row;
            text += row == 0 ? (highs[c] != 0 || lows[c] != 0 ? '#' : '-') : (filled ? '#' : ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    return text + text_time_axis(count, stream.rate_hz, width) +
           legend(count, width, scale, own_peak && peak > 0, columns);
}

}  // namespace inspector
