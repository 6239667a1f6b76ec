// A composition drawn with cairo: its samples with each segment marked and named, on a time
// axis in ms, and with a prediction the actuator's acceleration under it on the same axis.
#pragma once

#include <string>
#include <vector>

#include "analysis/composition.h"
#include "output/trace_plot.h"

namespace inspector {

constexpr int composition_image_width = 1240;

// The image's height, with or without the acceleration's panel.
int composition_image_height(bool with_prediction);

// Writes the image to path (.png or .svg). acceleration, the caller's prediction for the
// rendered samples, may be null.
bool write_composition_image(const std::string& path, const std::string& title,
                             const composition& rendered,
                             const std::vector<composition_part>& parts,
                             const acceleration_trace* acceleration, std::string* error);

}  // namespace inspector
