// A number with a fixed count of decimals, as tables and pages print figures ("0.270", "150").
#pragma once

#include <string>

namespace inspector {

std::string fixed_decimals(double value, int decimals);

}  // namespace inspector
