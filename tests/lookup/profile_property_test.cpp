// Lookups through the exported function of the built library, with the profile set through the
// platform's property store as the vibrator service's device would have it.
#include <stdint.h>

#include <string>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "set_of.h"

namespace {

using haptic_test::current_set;
using haptic_test::record_numbers;

constexpr char profile_key[] = "persist.sys.haptic_profile";

void set_profile(const std::string& value) {
    ASSERT_TRUE(android::base::SetProperty(profile_key, value));
    ASSERT_EQ(android::base::GetProperty(profile_key, ""), value);
}

struct profile_case {
    const char* value;
    const char* set;
    uint32_t noop_length;  // primitive 0 tells the primitive tables apart
};

constexpr profile_case profile_cases[] = {
        {"velkdef", "velkdef", 10},     {"velkcrisp", "velkdef", 10}, {"velksoft", "velksoft", 10},
        {"velkgentle", "velksoft", 10}, {"crisp", "crisp", 9},        {"gentle", "gentle", 9},
        {"other", "fallback", 9},
};

TEST(profile_property, each_value_selects_its_set) {
    for (const profile_case& c : profile_cases) {
        set_profile(c.value);
        EXPECT_EQ(current_set(), c.set) << "profile " << c.value;
        const effect_stream* noop = get_effect_stream(0x8000);
        ASSERT_NE(noop, nullptr) << "profile " << c.value;
        EXPECT_EQ(noop->sample_count, c.noop_length) << "profile " << c.value;
    }
}

// Lengths of the fallback set's records, which identify a record together with its id.
constexpr uint32_t fallback_primitive_lengths[] = {9, 208, 392, 136, 112, 400, 176, 208, 112};
constexpr uint32_t fallback_effect_lengths[] = {208, 2648, 208, 392, 392, 439};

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

TEST(profile_property, numbers_split_into_family_and_id) {
    set_profile("other");
    for (const number_case& c : number_cases) {
        SCOPED_TRACE(testing::Message() << "number 0x" << std::hex << c.number);
        const effect_stream* record = get_effect_stream(c.number);
        if (c.family == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, c.id);
        EXPECT_EQ(record->sample_count, c.family == 'p' ? fallback_primitive_lengths[c.id]
                                                        : fallback_effect_lengths[c.id]);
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
    set_profile("crisp");
    const effect_stream* crisp_click = get_effect_stream(0);
    EXPECT_EQ(haptic_test::set_of_click(crisp_click), "crisp");
    set_profile("gentle");
    EXPECT_EQ(current_set(), "gentle");
    set_profile("crisp");
    EXPECT_EQ(get_effect_stream(0), crisp_click);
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
