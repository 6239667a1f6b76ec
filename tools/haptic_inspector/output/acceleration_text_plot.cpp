#include "output/acceleration_text_plot.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "output/terminal_plot.h"

namespace inspector {

namespace {

constexpr int half_rows = 4;
constexpr int narrowest = 20;  // as the drive's plot
constexpr int gutter_width = 6;

}  // namespace

std::string plot_acceleration_in_text(const std::vector<double>& acceleration, double peak,
                                      std::optional<size_t> ring_end, size_t span, double rate_hz,
                                      int columns) {
    if (span == 0) return "";
    const size_t width = std::min<size_t>(std::max(columns, narrowest) - gutter_width, span);
    std::vector<double> highs(width, 0), lows(width, 0);
    for (size_t c = 0; c < width; ++c) {
        const size_t begin = c * span / width;
        const size_t end = std::min((c + 1) * span / width, acceleration.size());
        for (size_t i = begin; i < end; ++i) {
            highs[c] = std::max(highs[c], acceleration[i]);
            lows[c] = std::min(lows[c], acceleration[i]);
        }
    }
    // Below a tenth of the peak nothing is drawn, so that the ring ends where the figures say.
    auto rows_for = [&](double value) {
        const double magnitude = fabs(value);
        if (peak <= 0 || magnitude < 0.1 * peak) return 0;
        return std::max(1, static_cast<int>(ceil(magnitude / peak * half_rows - 1e-9)));
    };
    std::string text;
    for (int row = half_rows; row >= -half_rows; --row) {
        text += row == half_rows    ? "  +pk|"
                : row == 0          ? "    0|"
                : row == -half_rows ? "  -pk|"
                                    : "     |";
        bool moving = false;  // the mass has left rest
        for (size_t c = 0; c < width; ++c) {
            const int up = rows_for(highs[c]), down = rows_for(lows[c]);
            moving = moving || highs[c] != 0 || lows[c] != 0;
            if (row == 0) {
                const bool ringing = !ring_end || c * span / width < *ring_end;
                text += moving && ringing ? '#' : '-';
            } else {
                text += (row > 0 ? up >= row : down >= -row) ? '#' : ' ';
            }
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    // The times under the first and the last column.
    char last[32];
    snprintf(last, sizeof(last), "%.1f ms", span * 1000 / rate_hz);
    std::string axis(gutter_width, ' ');
    axis += "0";
    const std::string end = last;
    if (width > end.size() + 1) axis += std::string(width - 1 - end.size(), ' ') + end;
    return text + axis + "\n";
}

std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const actuator_prediction& prediction, int columns,
                                        bool own_peak) {
    const size_t span = std::max<size_t>(prediction.span, drive.sample_count);
    std::vector<int8_t> padded(drive.samples, drive.samples + drive.sample_count);
    padded.resize(span, 0);
    const effect_stream widened{drive.id, static_cast<uint32_t>(span), drive.rate_hz,
                                padded.data()};
    // A decimated trace holds two values (lowest, highest) for each stride samples: the same
    // times, counted in its values.
    const size_t per = prediction.stride;
    const size_t values = per == 1 ? span : (span + per - 1) / per * 2;
    std::optional<size_t> ring_end = prediction.ring_end;
    if (ring_end && per > 1) *ring_end = *ring_end / per * 2;
    return plot_in_text(widened, columns, own_peak) + "\npredicted acceleration:\n" +
           plot_acceleration_in_text(prediction.acceleration, prediction.figures.peak, ring_end,
                                     values, drive.rate_hz * (per == 1 ? 1.0 : 2.0 / per), columns);
}

}  // namespace inspector
