// The skin's threshold and the output-acceleration map against values worked out by hand from
// the threshold table and the mass-spring-damper's closed form.
#include <math.h>

#include <vector>

#include <gtest/gtest.h>

#include "analysis/output_map.h"
#include "analysis/skin_threshold.h"

namespace {

using inspector::actuator;
using inspector::output_point;

TEST(skin_threshold, usable_acceleration_is_ten_db_above_the_interpolated_table) {
    struct row {
        double hz;
        double usable_g;
    };
    const row rows[] = {
            {150, 0.0856},
            {250, 0.1125},
            {300, 0.1444},
            // Between 258 (-28.68) and 300 (-26.81), and held beyond both ends.
            {279, 0.1296},
            {0.1, 4.069e-5},
            {1000, 0.3232},
    };
    for (const row& r : rows) {
        EXPECT_NEAR(inspector::usable_acceleration_g(r.hz) / r.usable_g, 1, 1e-3) << r.hz;
    }
}

TEST(output_map, a_profiles_usable_ranges_and_its_strongest_point) {
    std::vector<output_point> profile;
    const double g[] = {0.1, 0.6, 1.2, 1.8, 2.4, 3.0, 2.2, 1.9, 1.0, 0.5};
    for (size_t i = 0; i < std::size(g); ++i) profile.push_back({30.0 * (i + 1), g[i]});

    const std::vector<inspector::frequency_range> ranges = inspector::usable_ranges(profile);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].low_hz, 30);
    EXPECT_EQ(ranges[0].high_hz, 300);
    const std::optional<inspector::strongest_point> strongest =
            inspector::largest_sensation_level(profile);
    ASSERT_TRUE(strongest);
    EXPECT_EQ(strongest->hz, 180);
    EXPECT_NEAR(strongest->sensation_level_db, 40.556, 1e-3);

    // 0.01 g is not felt at 120 Hz, and 0.06 g at 30 Hz is 9.9 dB SL: two ranges remain.
    profile[3].acceleration_g = 0.01;
    profile[0].acceleration_g = 0.06;
    const std::vector<inspector::frequency_range> split = inspector::usable_ranges(profile);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].low_hz, 60);
    EXPECT_EQ(split[0].high_hz, 90);
    EXPECT_EQ(split[1].low_hz, 150);
    EXPECT_EQ(split[1].high_hz, 300);
    // The most acceleration is not the most felt: the skin needs 13 dB more at 400 Hz.
    const std::optional<inspector::strongest_point> felt_most =
            inspector::largest_sensation_level({{40, 1.0}, {400, 1.2}});
    ASSERT_TRUE(felt_most);
    EXPECT_EQ(felt_most->hz, 40);
    EXPECT_NEAR(felt_most->sensation_level_db, 32.81, 1e-3);
    EXPECT_FALSE(inspector::largest_sensation_level({}));
}

// Where the map falls to 1/sqrt(2) of its value at f0, between lo and hi (it crosses once).
double half_power_r(const actuator& model, double lo, double hi) {
    const double target = 1 / sqrt(2);
    const bool rising = inspector::output_acceleration_g(model, 1, lo * model.f0_hz) < target;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        const bool below = inspector::output_acceleration_g(model, 1, mid * model.f0_hz) < target;
        (below == rising ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

TEST(output_map, the_models_map_is_g_at_f0_and_falls_as_a_mass_spring_damper_does) {
    const actuator model{150, 11};
    const std::vector<output_point> map = inspector::output_map(model, 2.5, {150, 300});
    ASSERT_EQ(map.size(), 2u);
    EXPECT_DOUBLE_EQ(map[0].acceleration_g, 2.5);
    EXPECT_NEAR(map[1].acceleration_g / map[0].acceleration_g, 0.12099, 1e-5);
    EXPECT_NEAR(half_power_r(model, 0.8, 1), 0.9592, 1e-4);
    EXPECT_NEAR(half_power_r(model, 1, 1.3), 1.0513, 1e-4);
}

}  // namespace
