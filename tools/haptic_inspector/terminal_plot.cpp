#include "terminal_plot.h"

#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace inspector {

namespace {

constexpr int half_rows = 8;  // rows above the zero line, and as many below
constexpr int full_scale = 127;
constexpr int narrowest = 20;  // below this the plot is unreadable
constexpr char gutter_top[] = "+127 |";
constexpr char gutter_zero[] = "   0 |";
constexpr char gutter_bottom[] = "-127 |";
constexpr char gutter_blank[] = "     |";
constexpr int gutter_width = sizeof(gutter_blank) - 1;

// How many rows a value fills from the zero line: any non-zero value fills at least one.
int rows_for(int value) {
    const int magnitude = abs(value);
    return (magnitude * half_rows + full_scale - 1) / full_scale;
}

}  // namespace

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

std::string plot_in_text(const effect_stream& stream, int columns) {
    const size_t count = stream.sample_count;
    if (count == 0) return "(no samples)\n";
    const size_t width = std::min<size_t>(std::max(columns, narrowest) - gutter_width, count);
    // Column c covers samples [c * count / width, (c + 1) * count / width).
    std::vector<int> highs(width, 0), lows(width, 0);
    for (size_t c = 0; c < width; ++c) {
        const size_t begin = c * count / width, end = (c + 1) * count / width;
        for (size_t i = begin; i < end; ++i) {
            highs[c] = std::max<int>(highs[c], stream.samples[i]);
            lows[c] = std::min<int>(lows[c], stream.samples[i]);
        }
    }
    std::string text;
    for (int row = half_rows; row >= -half_rows; --row) {
        text += row == half_rows    ? gutter_top
                : row == 0          ? gutter_zero
                : row == -half_rows ? gutter_bottom
                                    : gutter_blank;
        for (size_t c = 0; c < width; ++c) {
            const bool filled = row > 0 ? rows_for(highs[c]) >= row : rows_for(lows[c]) >= -row;
            text += row == 0 ? (highs[c] != 0 || lows[c] != 0 ? '#' : '-') : (filled ? '#' : ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    // The sample index under the first and the last column.
    std::string axis(gutter_width, ' ');
    axis += "0";
    const std::string last = std::to_string(count - 1);
    if (width > last.size() + 1) axis += std::string(width - 1 - last.size(), ' ') + last;
    return text + axis + "\n";
}

}  // namespace inspector
