// Judging check's calls: each answer against the rules, the faults merged into lines, and the
// notes.
#pragma once

#include <string>

#include "analysis/check_report.h"
#include "model/check_calls.h"

namespace inspector {

// The plan check asks (check_asks()) as the loader takes it.
std::vector<ask_group> check_plan();

check_report judge_check(const std::string& library, const check_calls& calls);

}  // namespace inspector
