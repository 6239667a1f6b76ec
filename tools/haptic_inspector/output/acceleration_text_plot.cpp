/*
 * Draws the predicted acceleration as rows above and below a zero line, under the drive's own
 * plot. Each column first keeps the highest and lowest value it covers, then the rows are written
 * from top to bottom against the trace's peak. Both plots must be given the same span and columns,
 * or their time axes no longer line up.
 */
#include "output/acceleration_text_plot.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "output/prediction_trace.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

constexpr int half_rows = 4;
constexpr int narrowest = 20;  // as the drive's plot
constexpr int gutter_width = 6;

}  // namespace

std::string plot_acceleration_in_text(const acceleration_trace& acceleration, size_t span,
                                      double rate_hz, int columns) {
    if (span == 0) return "";
    // The gutter comes out of the columns: 80 leave 74 for the plot. A span of 30 samples takes
    // only 30, so no column is left without a sample.
    const size_t width = std::min<size_t>(std::max(columns, narrowest) - gutter_width, span);
    const double peak = acceleration.peak;
    // The columns over the values, which are the samples but for a long drive's envelope.
    const size_t values = static_cast<size_t>(ceil(span * acceleration.per_sample - 1e-9));
    std::vector<double> highs(width, 0), lows(width, 0);
    for (size_t c = 0; c < width; ++c) {
        const size_t begin = column_begin(c, width, values);
        // The span can run past the trace, when the drive is longer; columns beyond its last value
        // stay at zero.
        const size_t end = std::min(column_begin(c + 1, width, values), acceleration.values.count);
        for (size_t i = begin; i < end; ++i) {
            highs[c] = std::max(highs[c], acceleration.values.at(i));
            lows[c] = std::min(lows[c], acceleration.values.at(i));
        }
    }
    // Below a tenth of the peak nothing is drawn, so that the ring ends where the figures say.
    auto rows_for = [&](double value) {
        const double magnitude = fabs(value);
        if (peak <= 0 || magnitude < 0.1 * peak) return 0;
        // With 4 rows a side, 0.3 of the peak gives 1.2, which rounds up to 2 rows.
        return std::max(1, static_cast<int>(ceil(magnitude / peak * half_rows - 1e-9)));
    };
    const std::optional<size_t>& ring_end = acceleration.ring_end;
    std::string text;
    for (int row = half_rows; row >= -half_rows; --row) {
        text += row == half_rows    ? "  +pk|"
                : row == 0          ? "    0|"
                : row == -half_rows ? "  -pk|"
                                    : "     |";
        bool moving = false;  // the mass has left rest
        for (size_t c = 0; c < width; ++c) {
            const int up = rows_for(highs[c]), down = rows_for(lows[c]);
            // Once set it stays set along the row, so a column of zeros in mid-swing does not
            // break the zero line.
            moving = moving || highs[c] != 0 || lows[c] != 0;
            if (row == 0) {
                // ring_end is in samples and the columns are over values, hence the scaling.
                // Without a ring end the line stays '#' to the right edge.
                const bool ringing = !ring_end || column_begin(c, width, values) <
                                                          *ring_end * acceleration.per_sample;
                text += moving && ringing ? '#' : '-';
            } else {
                text += (row > 0 ? up >= row : down >= -row) ? '#' : ' ';
            }
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    return text + text_time_axis(span, rate_hz, width);
}

std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const acceleration_trace& acceleration, int columns,
                                        bool own_peak) {
    // The longer of the two, so that neither the ring nor the end of the drive is cut off.
    const size_t span = std::max<size_t>(acceleration.plotted, drive.sample_count);
    return plot_in_text(drive, span, columns, own_peak) + "\npredicted acceleration:\n" +
           plot_acceleration_in_text(acceleration, span, drive.rate_hz, columns);
}

std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const actuator_prediction& prediction, int columns,
                                        bool own_peak) {
    return plot_drive_and_acceleration(drive, trace_of(prediction), columns, own_peak);
}

}  // namespace inspector
