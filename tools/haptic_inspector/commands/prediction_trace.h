// The actuator model's prediction handed to the plots (images and text) as plain values, with
// the span worth plotting worked out here, on the analysis side.
#pragma once

#include "analysis/actuator_model.h"
#include "output/trace_scale.h"

namespace inspector {

// A view of prediction, valid while prediction is.
inline acceleration_trace trace_of(const actuator_prediction& prediction) {
    return {{nullptr, prediction.acceleration.data(), prediction.acceleration.size()},
            prediction.figures.peak,
            prediction.ring_end,
            plotted_span(prediction)};
}

}  // namespace inspector
