/*
 * Converts between acceleration in g and how strongly it is felt, using a table of threshold
 * levels by frequency. The other two functions both go through perception_threshold_db.
 */
#include "analysis/skin_threshold.h"

#include <math.h>

#include <iterator>

namespace inspector {

namespace {

struct threshold_point {
    double hz;
    double db;  // re 1 g
};

// Must stay in strictly ascending hz: the search takes the first point at or above the frequency,
// and the interpolation divides by the gap between neighbours.
constexpr threshold_point thresholds[] = {
        {0.4, -97.81},    {2, -69.86},      {3, -62.81},     {4, -58.81},    {5, -56.69},
        {6, -54.77},      {7.2, -52.85},    {8, -51.77},     {8.64, -50.84}, {10, -48.90},
        {10.37, -48.52},  {12.44, -46.50},  {14.93, -44.43}, {15, -44.35},   {17.92, -41.96},
        {20, -40.36},     {21.5, -39.60},   {25, -37.48},    {25.8, -36.93}, {30, -34.31},
        {35, -33.13},     {40, -32.81},     {50, -31.94},    {60, -31.77},   {70, -31.59},
        {72, -31.55},     {80, -31.77},     {86.4, -31.94},  {90, -31.73},   {100, -31.90},
        {103.68, -31.77}, {124.42, -31.70}, {149.3, -31.38}, {150, -31.35},  {179.16, -31.02},
        {200, -30.86},    {215, -30.35},    {250, -28.98},   {258, -28.68},  {300, -26.81},
        {400, -19.81},
};

}  // namespace

double perception_threshold_db(double hz) {
    if (hz <= thresholds[0].hz) return thresholds[0].db;
    for (size_t i = 1; i < std::size(thresholds); ++i) {
        const threshold_point& low = thresholds[i - 1];
        const threshold_point& high = thresholds[i];
        // At 350 Hz, halfway between 300 Hz (-26.81) and 400 Hz (-19.81), this gives -23.31 dB.
        if (hz <= high.hz) return low.db + (high.db - low.db) * (hz - low.hz) / (high.hz - low.hz);
    }
    return thresholds[std::size(thresholds) - 1].db;
}

double sensation_level_db(double acceleration_g, double hz) {
    return 20 * log10(acceleration_g) - perception_threshold_db(hz);
}

double usable_acceleration_g(double hz) {
    // Turns decibels back into g: at 400 Hz, -19.81 + 10 is -9.81 dB, or about 0.32 g.
    return pow(10, (perception_threshold_db(hz) + usable_sensation_level_db) / 20);
}

}  // namespace inspector
