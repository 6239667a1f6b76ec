#include "analysis/spectrum.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include <fftw3.h>

namespace inspector {

namespace {

// Padding to at least this many points keeps the step at 24 kHz under 3 Hz.
constexpr size_t min_points = 8192;
// Top frequencies the bands may end at: round figures an engineer reads at a glance.
// Bands quieter than this read as this: far below anything an actuator renders.
constexpr double floor_db = -120;
constexpr double band_tops[] = {250, 500, 1000, 2000, 4000, 8000, 16000};

// The transform's magnitudes, in a buffer of FFTW's: a long record's transform is large, and
// when its memory cannot be had the buffer is empty, not a failed allocation that ends the
// program.
class magnitudes {
  public:
    magnitudes(const effect_stream& stream, size_t points);
    ~magnitudes() { fftw_free(data_); }
    magnitudes(const magnitudes&) = delete;
    magnitudes& operator=(const magnitudes&) = delete;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    const double* begin() const { return data_; }
    const double* end() const { return data_ + size_; }
    double operator[](size_t k) const { return data_[k]; }

  private:
    double* data_ = nullptr;
    size_t size_ = 0;
};

magnitudes::magnitudes(const effect_stream& stream, size_t points) {
    double mean = 0;
    for (uint32_t i = 0; i < stream.sample_count; ++i) mean += stream.samples[i];
    mean /= stream.sample_count;
    double* in = fftw_alloc_real(points);
    fftw_complex* out = fftw_alloc_complex(points / 2 + 1);
    fftw_plan plan =
            in != nullptr && out != nullptr
                    ? fftw_plan_dft_r2c_1d(static_cast<int>(points), in, out, FFTW_ESTIMATE)
                    : nullptr;
    if (plan != nullptr) {
        std::fill(in, in + points, 0.0);
        for (uint32_t i = 0; i < stream.sample_count; ++i) in[i] = stream.samples[i] - mean;
        fftw_execute(plan);
        fftw_destroy_plan(plan);
        // The input is spent: it holds the magnitudes now.
        size_ = points / 2 + 1;
        for (size_t k = 0; k < size_; ++k) in[k] = hypot(out[k][0], out[k][1]);
        data_ = in;
    } else {
        fftw_free(in);
    }
    fftw_free(out);
    // FFTW keeps planner state for the process's life; leak checkers should not see it.
    fftw_cleanup();
}

}  // namespace

spectrum spectrum_of(const effect_stream& stream, size_t band_count) {
    spectrum result;
    if (stream.sample_count < 2 || stream.rate_hz == 0) return result;
    size_t points = min_points;
    while (points < 4 * static_cast<size_t>(stream.sample_count)) points *= 2;
    const magnitudes magnitude(stream, points);
    if (magnitude.empty()) {
        result.unaffordable_points = points;
        return result;
    }
    const size_t strongest =
            std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin();
    // Equal samples leave nothing but rounding noise once the mean is taken away.
    if (magnitude[strongest] < 1e-9) return result;
    const double step = static_cast<double>(stream.rate_hz) / points;
    // The peak lies between bins: a parabola through the strongest bin and its neighbours
    // places it to a fraction of the step.
    double offset = 0;
    if (strongest > 0 && strongest + 1 < magnitude.size()) {
        const double a = magnitude[strongest - 1], b = magnitude[strongest],
                     c = magnitude[strongest + 1];
        const double curve = a - 2 * b + c;
        if (curve < 0) offset = 0.5 * (a - c) / curve;
    }
    result.dominant_hz = (strongest + offset) * step;

    const double nyquist = stream.rate_hz / 2.0;
    double top = nyquist;
    for (double candidate : band_tops) {
        if (candidate >= 3 * *result.dominant_hz) {
            top = std::min(candidate, nyquist);
            break;
        }
    }
    for (size_t b = 0; b < band_count; ++b) {
        const double from = top * b / band_count, to = top * (b + 1) / band_count;
        double level = 0;
        for (size_t k = static_cast<size_t>(ceil(from / step));
             k < magnitude.size() && k * step < to; ++k) {
            level = std::max(level, magnitude[k]);
        }
        const double db =
                level > 0 ? std::max(20 * log10(level / magnitude[strongest]), floor_db) : floor_db;
        result.bands.push_back({from, to, db});
    }
    return result;
}

}  // namespace inspector
