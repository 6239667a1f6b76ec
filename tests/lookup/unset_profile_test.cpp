// Runs in a process of its own: once set, a host property cannot be unset again.
#include <gtest/gtest.h>

#include <android-base/properties.h>

#include "call_inputs.h"
#include "set_of.h"

namespace {

TEST(unset_profile, default_value_selects_velkdef_set) {
    ASSERT_EQ(android::base::GetProperty(haptic::profile_key, ""), "")
            << "the profile must not be set in this process";
    const haptic_test::served_records unset = haptic_test::served_now();
    // Only now, with the unset profile's records taken, may the profile be set.
    const std::vector<haptic_test::known_set> sets = haptic_test::serve_every_set(
            [](const char* value) { android::base::SetProperty(haptic::profile_key, value); });
    EXPECT_EQ(haptic_test::set_serving(unset, sets), "velkdef");
}

}  // namespace
