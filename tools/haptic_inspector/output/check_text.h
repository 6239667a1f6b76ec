// The check report as text, and the pieces of it the JSON and the help share: a fault's line,
// the profiles it was seen under, and the rules as listed.
#pragma once

#include <optional>
#include <string>

#include "analysis/check_report.h"

namespace inspector {

// The whole report, fitted to columns.
std::string check_text(const check_report& report, int columns);

// The rules as the help lists them: "  calls   every call returns, ..." wrapped to columns.
std::string check_rules_text(int columns);

// One line of a fault, after its rule: what broke it, for which numbers, under which profiles.
std::string fault_text(const check_report& report, const check_fault& fault);

// "with the profile unset", "under profile \"crisp\"".
std::string profile_text(const std::optional<std::string>& profile);

// The last line: "passed: ...", "failed: 2 faults against 1 rule", "not passed: ...".
std::string summary_text(const check_report& report);

// "ok", "FAIL" or "not checked".
const char* verdict_text(check_verdict verdict);

}  // namespace inspector
