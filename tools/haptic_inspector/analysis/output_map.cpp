/*
 * Models how strongly the actuator accelerates at each frequency and finds where that is felt.
 * output_map samples the response curve at the given frequencies, and the other two functions turn
 * its points into sensation levels, keeping the map's order.
 */
#include "analysis/output_map.h"

#include <math.h>

#include "analysis/skin_threshold.h"

namespace inspector {

namespace {

// r is the frequency over f0. With q = 10, r = 1 gives 10 and r = 2 gives 4 / sqrt(9 + 0.04),
// about 1.33, so 1 g at f0 becomes about 0.13 g at twice f0.
double response(double r, double q) {
    return r * r / sqrt((1 - r * r) * (1 - r * r) + (r / q) * (r / q));
}

}  // namespace

double output_acceleration_g(const actuator& model, double g_at_f0, double hz) {
    // At r = 1 the response is Q itself.
    return g_at_f0 * response(hz / model.f0_hz, model.q) / model.q;
}

std::vector<output_point> output_map(const actuator& model, double g_at_f0,
                                     const std::vector<double>& frequencies_hz) {
    std::vector<output_point> map;
    for (double hz : frequencies_hz) map.push_back({hz, output_acceleration_g(model, g_at_f0, hz)});
    return map;
}

std::vector<frequency_range> usable_ranges(const std::vector<output_point>& map) {
    std::vector<frequency_range> ranges;
    bool in_range = false;
    for (const output_point& point : map) {
        const bool usable =
                sensation_level_db(point.acceleration_g, point.hz) >= usable_sensation_level_db;
        // in_range still describes the previous point here. A lone usable point gives a range
        // whose two ends are equal.
        if (usable && in_range) ranges.back().high_hz = point.hz;
        if (usable && !in_range) ranges.push_back({point.hz, point.hz});
        in_range = usable;
    }
    return ranges;
}

std::optional<strongest_point> largest_sensation_level(const std::vector<output_point>& map) {
    std::optional<strongest_point> strongest;
    for (const output_point& point : map) {
        const double level = sensation_level_db(point.acceleration_g, point.hz);
        // The strict comparison keeps the earliest point on a tie.
        if (!strongest || level > strongest->sensation_level_db) strongest = {point.hz, level};
    }
    return strongest;
}

}  // namespace inspector
