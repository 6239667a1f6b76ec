// Lookups through the exported function of the built library, with the profile set through the
// platform's property store as the vibrator service's device would have it.
#include <stdint.h>

#include <string>
#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "set_of.h"

namespace {

using haptic_test::current_set;
using haptic_test::known_set;
using haptic_test::record_numbers;

// Written out here on purpose rather than taken from call_inputs.h: this test proves that the
// library reads exactly this key, and fails on a typo in the header.
constexpr char profile_key[] = "persist.sys.haptic_profile";

void set_profile(const std::string& value) {
    ASSERT_TRUE(android::base::SetProperty(profile_key, value));
    ASSERT_EQ(android::base::GetProperty(profile_key, ""), value);
}

// The records each set's own profile value returns: what tells the sets apart.
const std::vector<known_set>& every_set() {
    static const std::vector<known_set> sets =
            haptic_test::serve_every_set([](const char* value) { set_profile(value); });
    return sets;
}

struct profile_case {
    const char* value;
    const char* set;
};

constexpr profile_case profile_cases[] = {
        {"velkdef", "velkdef"},     {"velkcrisp", "velkdef"}, {"velksoft", "velksoft"},
        {"velkgentle", "velksoft"}, {"crisp", "crisp"},       {"gentle", "gentle"},
        {"other", "fallback"},
};

TEST(profile_property, each_value_selects_its_set) {
    const std::vector<known_set>& sets = every_set();
    for (const profile_case& c : profile_cases) {
        set_profile(c.value);
        EXPECT_EQ(current_set(sets), c.set) << "profile " << c.value;
    }
}

TEST(profile_property, every_set_serves_fifteen_distinct_records_with_their_ids) {
    for (const known_set& set : every_set()) {
        for (size_t i = 0; i < haptic_test::record_count; ++i) {
            SCOPED_TRACE(testing::Message()
                         << set.name << " number 0x" << std::hex << record_numbers[i]);
            ASSERT_NE(set.records[i], nullptr);
            EXPECT_EQ(set.records[i]->id, record_numbers[i] & 0x7fff);
            for (size_t j = 0; j < i; ++j) EXPECT_NE(set.records[i], set.records[j]);
        }
    }
}

struct number_case {
    uint32_t number;
    char family;  // 'p' primitive, 'e' effect, 0 for null
    uint32_t id;
};

constexpr number_case number_cases[] = {
        {0x8000, 'p', 0},     {0x8008, 'p', 8}, {0x8009, 0, 0}, {0x18003, 'p', 3},
        {0xffff8001, 'p', 1}, {0, 'e', 0},      {5, 'e', 5},    {6, 0, 0},
        {0x10002, 0, 0},      {0x10000, 0, 0},  {0x7fff, 0, 0}, {0xffffffff, 0, 0},
};

// Any other number gives its family and id's record, the one the set served above, or null.
TEST(profile_property, numbers_split_into_family_and_id) {
    set_profile("other");
    for (const number_case& c : number_cases) {
        SCOPED_TRACE(testing::Message() << "number 0x" << std::hex << c.number);
        const effect_stream* record = get_effect_stream(c.number);
        if (c.family == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        const uint32_t canonical = c.family == 'p' ? 0x8000 | c.id : c.id;
        EXPECT_EQ(record, get_effect_stream(canonical));
    }
}

TEST(profile_property, primitive_zero_is_silence_not_null) {
    for (const profile_case& c : profile_cases) {
        set_profile(c.value);
        const effect_stream* noop = get_effect_stream(0x8000);
        ASSERT_NE(noop, nullptr) << "profile " << c.value;
        for (uint32_t i = 0; i < noop->sample_count; ++i) {
            EXPECT_EQ(noop->samples[i], 0) << "profile " << c.value << " sample " << i;
        }
    }
}

TEST(profile_property, change_applies_to_the_next_call) {
    const std::vector<known_set>& sets = every_set();
    for (const char* value : {"crisp", "gentle", "crisp"}) {
        set_profile(value);
        EXPECT_EQ(current_set(sets), value);
    }
}

TEST(profile_property, values_naming_one_set_give_the_same_records) {
    set_profile("velkdef");
    const effect_stream* velkdef[15];
    for (size_t i = 0; i < 15; ++i) velkdef[i] = get_effect_stream(record_numbers[i]);

    set_profile("velkcrisp");
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(get_effect_stream(record_numbers[i]), velkdef[i])
                << "number 0x" << std::hex << record_numbers[i];
    }

    set_profile("velksoft");
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_NE(get_effect_stream(record_numbers[i]), velkdef[i])
                << "number 0x" << std::hex << record_numbers[i];
    }
}

TEST(profile_property, same_number_and_profile_give_the_same_pointer) {
    for (const profile_case& c : profile_cases) {
        set_profile(c.value);
        for (uint32_t number : record_numbers) {
            const effect_stream* first = get_effect_stream(number);
            ASSERT_NE(first, nullptr);
            get_effect_stream(number ^ 1);  // an unrelated call in between
            EXPECT_EQ(get_effect_stream(number), first)
                    << "profile " << c.value << " number 0x" << std::hex << number;
        }
    }
}

}  // namespace
