// Runs in a process of its own: once set, a host property cannot be unset again.
#include <gtest/gtest.h>

#include <android-base/properties.h>

#include "set_of.h"

namespace {

TEST(unset_profile, default_value_selects_velkdef_set) {
    ASSERT_EQ(android::base::GetProperty("persist.sys.haptic_profile", ""), "")
            << "the profile must not be set in this process";
    EXPECT_EQ(haptic_test::current_set(), "velkdef");
    const effect_stream* click = get_effect_stream(0x8001);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->sample_count, 393u);
}

}  // namespace
