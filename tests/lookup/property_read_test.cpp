// Replaces the platform's property read with a recording fake (this program exports its own
// android::base::GetProperty, which the library binds to ahead of libbase's), to see how the
// library reads the profile and to hand it values the host property store cannot hold.
#include <stdint.h>

#include <string>
#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "call_inputs.h"
#include "set_of.h"

namespace {

struct property_read {
    std::string key;
    std::string default_value;
};

std::vector<property_read> reads;
std::string fake_value;

}  // namespace

namespace android::base {

std::string GetProperty(const std::string& key, const std::string& default_value) {
    reads.push_back({key, default_value});
    return fake_value;
}

}  // namespace android::base

namespace {

using haptic_test::current_set;

class property_read_test : public testing::Test {
  protected:
    void use_value(std::string value) {
        fake_value = std::move(value);
        reads.clear();
    }
};

TEST_F(property_read_test, every_call_reads_the_profile_once_whatever_the_number) {
    use_value("velkdef");
    const uint32_t numbers[] = {0, 5, 6, 0x8000, 0x8009, 0x10002, 0xffffffff};
    for (uint32_t number : numbers) {
        reads.clear();
        get_effect_stream(number);
        ASSERT_EQ(reads.size(), 1u) << "number 0x" << std::hex << number;
        EXPECT_EQ(reads[0].key, haptic::profile_key);
        EXPECT_EQ(reads[0].default_value, haptic::profile_default);
    }
}

TEST_F(property_read_test, returned_value_is_matched_exactly) {
    const std::vector<haptic_test::known_set> sets =
            haptic_test::serve_every_set([this](const char* value) { use_value(value); });
    struct value_case {
        std::string value;
        const char* set;
    };
    const value_case cases[] = {
            {"crisp", "crisp"},
            {"velkcrisp", "velkdef"},
            {"", "fallback"},  // an empty value is not the default
            {"CRISP", "fallback"},
            {"crisp ", "fallback"},
            {"crisp\n", "fallback"},
            {std::string("crisp\0x", 7), "fallback"},
            {std::string("gentle\0", 7), "fallback"},
            {std::string("velkdef\0", 8), "fallback"},
    };
    for (const value_case& c : cases) {
        use_value(c.value);
        EXPECT_EQ(current_set(sets), c.set)
                << "value \"" << c.value << "\" (" << c.value.size() << " bytes)";
    }
}

}  // namespace
