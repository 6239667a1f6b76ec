/*
 * Measures a stream in the time domain: its length, peak, RMS and lobes, a lobe being an unbroken
 * run of samples of one sign, zeros included. The functions read the samples in place and keep
 * nothing between calls. compare_lobes matches lobes by the text describe gives, so a change to
 * that text can change which lobes count as equal.
 */
#include "analysis/samples.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>

namespace inspector {

namespace {

int sign_of(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

double duration_ms(const effect_stream& stream) {
    return stream.rate_hz == 0 ? 0.0 : stream.sample_count * 1000.0 / stream.rate_hz;
}

int peak_magnitude(const effect_stream& stream) {
    int peak = 0;
    for (uint32_t i = 0; i < stream.sample_count; ++i) {
        // Widened to int, -128 gives 128, which an int8_t could not hold.
        peak = std::max(peak, abs(static_cast<int>(stream.samples[i])));
    }
    return peak;
}

double rms(const effect_stream& stream) {
    if (stream.sample_count == 0) return 0.0;
    double sum = 0;
    for (uint32_t i = 0; i < stream.sample_count; ++i) {
        sum += static_cast<double>(stream.samples[i]) * stream.samples[i];
    }
    return sqrt(sum / stream.sample_count);
}

std::vector<lobe> lobes_of(const effect_stream& stream) {
    std::vector<lobe> lobes;
    for (uint32_t i = 0; i < stream.sample_count; ++i) {
        const int value = stream.samples[i];
        if (lobes.empty() || lobes.back().sign != sign_of(value)) {
            lobes.push_back({sign_of(value), i, i, value, i, 1});
            continue;
        }
        lobe& l = lobes.back();
        l.last = i;
        // Strictly greater, so the earliest of equal peaks keeps peak_at. Samples 3, 5, 5, 4, 5
        // give peak 5 at 1 with flat 3: repeats count even when not adjacent.
        if (abs(value) > abs(l.peak)) {
            l.peak = value;
            l.peak_at = i;
            l.flat = 1;
        } else if (value == l.peak) {
            ++l.flat;
        }
    }
    return lobes;
}

std::string describe(const lobe& l) {
    const std::string range = l.first == l.last
                                      ? std::to_string(l.first)
                                      : std::to_string(l.first) + "-" + std::to_string(l.last);
    if (l.sign == 0) return (l.first == l.last ? "zero " : "zeros ") + range;
    return (l.peak > 0 ? "+" : "") + std::to_string(l.peak) + " at " + std::to_string(l.peak_at) +
           " (" + range + ", flat " + std::to_string(l.flat) + ")";
}

}  // namespace inspector
