// The actuator model's predicted acceleration drawn in text, to go under a drive's plot.
#pragma once

#include <stddef.h>

#include <string>

#include "analysis/actuator_model.h"
#include "effect_stream.h"
#include "output/trace_scale.h"

namespace inspector {

// Rows of text, columns wide at most, each ending in a newline, and the time axis in ms at
// rate_hz (text_time_axis). The columns cover samples [0, span) as plot_in_text's do for a
// drive of span samples, so the two share one time axis. The scale is the peak (the model's
// absolute level depends on the device's drive, its shape does not), marked "pk". The zero line
// is '#' from where the mass moves until the ring-down that the figures measure ends, '-' after.
std::string plot_acceleration_in_text(const acceleration_trace& acceleration, size_t span,
                                      double rate_hz, int columns);

// The drive's plot (plot_in_text), widened with zeros over the ring that follows it (to the
// acceleration's plotted span), then the predicted acceleration under it on the same columns;
// the drive on its own peak's scale when own_peak is set.
std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const acceleration_trace& acceleration, int columns,
                                        bool own_peak);
// The same for a prediction as the analysis made it.
std::string plot_drive_and_acceleration(const effect_stream& drive,
                                        const actuator_prediction& prediction, int columns,
                                        bool own_peak);

}  // namespace inspector
