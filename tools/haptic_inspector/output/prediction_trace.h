// The actuator model's prediction handed to the plots (images and text) as plain values: a view
// of what analysis computed, the span to plot among it. Nothing is computed here.
#pragma once

#include "analysis/actuator_model.h"
#include "output/trace_scale.h"

namespace inspector {

// A view of prediction, valid while prediction is.
inline acceleration_trace trace_of(const actuator_prediction& prediction) {
    acceleration_trace trace;
    trace.values = {nullptr, prediction.acceleration.data(), prediction.acceleration.size()};
    trace.peak = prediction.figures.peak;
    // The line stands where the ring-down that the figures measure ends, as on the page.
    trace.ring_end = prediction.ring_down_end;
    trace.plotted = prediction.span;
    // A long drive's prediction keeps each stride samples as their lowest and highest value.
    trace.per_sample = prediction.stride > 1 ? 2.0 / prediction.stride : 1;
    return trace;
}

}  // namespace inspector
