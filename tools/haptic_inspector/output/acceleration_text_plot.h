// The actuator model's predicted acceleration drawn in text, to go under a drive's plot.
#pragma once

#include <stddef.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/actuator_model.h"
#include "effect_stream.h"

namespace inspector {

// Rows of text, columns wide at most, each ending in a newline, and a time axis in ms at
// rate_hz. The columns cover samples [0, span) as plot_in_text's do for a drive of span
// samples, so the two share one time axis. The scale is the peak (the model's absolute
// level depends on the device's drive, its shape does not), marked "pk". The zero line is '#' where
// |a| is at 10% of its peak or above: the ring-down ends where it turns to '-'.
std::string plot_acceleration_in_text(const std::vector<double>& acceleration, double peak,
                                      std::optional<size_t> ring_end, size_t span, double rate_hz,
                                      int columns);

// The drive's plot (plot_in_text), widened with zeros over the ring that follows it, then the
// predicted acceleration under it on the same columns; the drive on its own peak's scale when
// own_peak is set.
std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const actuator_prediction& prediction, int columns,
                                        bool own_peak);

}  // namespace inspector
