// The check report as one JSON document (schema in docs/inspector.md).
#pragma once

#include <string>

#include "analysis/check_report.h"

namespace inspector {

std::string check_json(const check_report& report);

}  // namespace inspector
