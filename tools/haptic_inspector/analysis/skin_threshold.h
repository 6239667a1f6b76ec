// Whether a vibration is felt: the skin's least perceptible acceleration by frequency, and an
// acceleration's level above it (its sensation level).
#pragma once

namespace inspector {

// The level above the threshold at which the platform counts a frequency usable.
constexpr double usable_sensation_level_db = 10;

// The least perceptible acceleration at hz, in dB re 1 g: the platform's table, interpolated
// linearly in hz and held at its ends (0.4 and 400 Hz).
double perception_threshold_db(double hz);

// 20 log10(g) above the threshold at hz; -infinity for no acceleration.
double sensation_level_db(double acceleration_g, double hz);

// The acceleration, in g, at usable_sensation_level_db above the threshold at hz.
double usable_acceleration_g(double hz);

}  // namespace inspector
