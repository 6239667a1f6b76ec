// Running check's calls (model/check_calls.h has what they answer).
#pragma once

#include <string>
#include <vector>

#include "model/check_calls.h"
#include "model/loader_plan.h"

namespace inspector {

// Makes every call of plan, each run of the loader within timeout seconds. After a call that
// ends the loader, the rest of its number's calls under that profile are skipped; after a
// time-out, or three such ends under one profile, the rest of that profile; after two
// time-outs, everything left. False, with error, when the library cannot be loaded at all.
bool make_calls(const std::string& library, const std::vector<ask_group>& plan, double timeout,
                check_calls* calls, std::string* error);

}  // namespace inspector
