// check's notes on what is felt: each set's records played as the platform plays them by
// default (the newer scaling, MEDIUM the usage's default) on the actuator given.
#pragma once

#include <optional>

#include "analysis/actuator_model.h"
#include "analysis/check_report.h"
#include "model/check_calls.h"

namespace inspector {

// Adds report->felt for the sets of report->sets that were asked; g none: the default.
void add_felt_notes(check_report* report, const check_calls& calls, const actuator& model,
                    std::optional<double> full_scale_g);

}  // namespace inspector
