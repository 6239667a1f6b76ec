#include "analysis/check_rules.h"

#include <algorithm>
#include <iterator>

#include "model/records.h"
#include "profile_names.h"
#include "set_names.h"

namespace inspector {

namespace {

// "0x8001, 0x8004-0x8007": runs of consecutive numbers as ranges.
std::string ranges_text(std::vector<uint32_t> numbers) {
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        text += (text.empty() ? "" : ", ") + format_number(numbers[i]) +
                (last > i ? "-" + format_number(numbers[last]) : "");
        i = last + 1;
    }
    return text;
}

std::string served_text() {
    std::vector<uint32_t> primitives, effects;
    for (const required_number& r : required_numbers()) {
        (is_primitive(r.number) ? primitives : effects).push_back(r.number);
    }
    return "primitives " + ranges_text(primitives) + " and effects " + ranges_text(effects) +
           " are served in every set";
}

}  // namespace

const std::vector<check_rule>& check_rules() {
    static const std::vector<check_rule> rules = {
            {"calls", "every call returns, without a crash, a hang, an exit or output"},
            {"fields", "every record has the " + std::to_string(record_rate_hz) +
                               " Hz rate, its id, and samples, none of them -128"},
            {"memory",
             "every record and its samples lie in read-only library memory, the "
             "record on an 8-byte boundary"},
            {"stable", "the same call gives the same pointer and samples every time"},
            {"served", served_text()},
    };
    return rules;
}

const std::vector<required_number>& required_numbers() {
    static const std::vector<required_number> numbers = {
            {0x8001, "a primitive every HAL supports (click)"},
            {0x8004, "a primitive every HAL supports (quick rise)"},
            {0x8005, "a primitive every HAL supports (slow rise)"},
            {0x8006, "a primitive every HAL supports (quick fall)"},
            {0x8007, "a primitive every HAL supports (light tick)"},
            {0, "a predefined effect (click)"},
            {1, "a predefined effect (double click)"},
            {2, "a predefined effect (tick)"},
            {3, "a predefined effect (thud)"},
            {4, "a predefined effect (pop)"},
            {5, "a predefined effect (heavy click)"},
    };
    return numbers;
}

bool is_required(uint32_t number) {
    const std::vector<required_number>& numbers = required_numbers();
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](const required_number& r) { return r.number == number; });
}

const check_questions& check_asks() {
    static const check_questions asks = [] {
        check_questions q;
        // The property unset, the profile names a library of this interface knows, the sets'
        // names that are no profile name (which must reach the fallback set), and other values
        // that must: an empty value, case and blank variants, prefixes, a line end and bytes
        // that are not UTF-8.
        q.profiles = {std::nullopt};
        q.profiles.insert(q.profiles.end(), std::begin(haptic::profile_names),
                          std::end(haptic::profile_names));
        for (const char* set : haptic::set_names) {
            if (std::find(q.profiles.begin(), q.profiles.end(), set) == q.profiles.end()) {
                q.profiles.push_back(set);
            }
        }
        q.profiles.insert(q.profiles.end(), {"", "Crisp", "CRISP", "crisp ", " crisp", "cris",
                                             "velk", "velkcrispy", "gentle\n", "\xff\xfe"});
        // The fifteen numbers the README gives, then numbers that name nothing or name a record
        // through bits the lookup drops.
        q.numbers = record_numbers();
        q.numbers.insert(q.numbers.end(), {6, 7, 0x7fff, 0x8009, 0x800f, 0xffff, 0x10000, 0x10002,
                                           0x18003, 0x7fffffff, 0x80000000, 0xffffffff});
        q.passes = 3;
        return q;
    }();
    return asks;
}

}  // namespace inspector
