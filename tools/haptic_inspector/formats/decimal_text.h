// Numbers for the exported files: fixed decimals, trailing zeros dropped ("0.5", "150").
#pragma once

#include <string>

namespace inspector {

std::string decimal_text(double value, int decimals);

}  // namespace inspector
