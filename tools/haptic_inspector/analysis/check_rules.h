// What check asks a library and the rules it judges the answers by: one table of rules, which
// the report, the help and docs/inspector.md print, and one table of the numbers every set must
// serve.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace inspector {

// The rate the boundary promises for every record.
constexpr uint32_t record_rate_hz = 24000;

// The rules, by their place in check_rules().
enum check_rule_index : size_t { rule_calls, rule_fields, rule_memory, rule_stable, rule_served };

struct check_rule {
    const char* id;    // "calls"
    std::string text;  // what holds when the rule does
};
// In the order they are reported.
const std::vector<check_rule>& check_rules();

// A number every set must serve, and why.
struct required_number {
    uint32_t number;
    const char* why;
};
const std::vector<required_number>& required_numbers();
bool is_required(uint32_t number);

// What check asks: each number under each profile value (nullopt: the property unset), the
// numbers asked this many times over, in turn.
struct check_questions {
    std::vector<std::optional<std::string>> profiles;
    std::vector<uint32_t> numbers;
    size_t passes;
};
const check_questions& check_asks();

}  // namespace inspector
