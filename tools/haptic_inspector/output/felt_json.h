// feel's JSON: the one document of its report, as felt_text prints it.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/felt_report.h"

namespace inspector {

nlohmann::ordered_json felt_json(const felt_report& report);

}  // namespace inspector
