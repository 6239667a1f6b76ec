// The frequency-to-output-acceleration map an envelope-capable HAL reports, from the actuator
// model's f0 and Q and its acceleration at f0, and where such a map is felt.
#pragma once

#include <optional>
#include <vector>

#include "analysis/actuator_model.h"

namespace inspector {

struct output_point {
    double hz = 0;
    double acceleration_g = 0;  // the most the actuator gives at hz, at full scale
};

// The steady acceleration of the mass-spring-damper at full scale, r^2 / sqrt((1 - r^2)^2 +
// (r/Q)^2) with r = hz / f0, scaled so that it is g_at_f0 at f0.
double output_acceleration_g(const actuator& model, double g_at_f0, double hz);

std::vector<output_point> output_map(const actuator& model, double g_at_f0,
                                     const std::vector<double>& frequencies_hz);

// A stretch of consecutive points of a map, each at least usable_sensation_level_db above the
// threshold: from the first point's frequency to the last's.
struct frequency_range {
    double low_hz = 0;
    double high_hz = 0;
};
std::vector<frequency_range> usable_ranges(const std::vector<output_point>& map);

// The point of a map felt the most, and by how much; none for an empty map.
struct strongest_point {
    double hz = 0;
    double sensation_level_db = 0;
};
std::optional<strongest_point> largest_sensation_level(const std::vector<output_point>& map);

}  // namespace inspector
