#include "analysis/actuator_model.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <complex>

#include "analysis/decimal_number.h"

namespace inspector {

namespace {

constexpr double full_scale = 127;

// The model over one stretch of time with its input held. The state is s = (w0 x, x'), in
// which the stored energy is |s|^2 / 2 per unit mass:
//   s' = A s + B u,  A = [[0, w0], [-w0, -w0/Q]],  B = (0, g),
//   a = x'' = -w0 s0 - (w0/Q) s1 + g u,
// where g = 1 / (127 Q) puts a settled full-scale sine at f0 at amplitude 1 (the gain at
// resonance is Q g). Over a time h with u held, exactly:
//   s(t + h) = phi s(t) + gamma u,  phi = exp(A h),  gamma = A^-1 (phi - I) B.
struct held_step {
    double phi[2][2];
    double gamma[2];
};

held_step hold_for(const actuator& model, double seconds) {
    const double w0 = 2 * M_PI * model.f0_hz;
    const double theta = w0 * seconds;
    const double g = 1 / (full_scale * model.q);
    // A h = mu I + N with N = [[-mu, theta], [-theta, mu]] and N^2 = delta I, so
    // exp(A h) = e^mu (c I + s N) with c = cosh(sqrt(delta)), s = sinh(sqrt(delta)) / sqrt(delta)
    // (cos and sin of sqrt(-delta) when the actuator rings, as it does for Q > 1/2).
    const double mu = -theta / (2 * model.q);
    const double delta = mu * mu - theta * theta;
    double c, s;
    if (fabs(delta) < 1e-4) {
        // Near critical damping both forms lose digits; their series do not.
        c = 1 + delta / 2 + delta * delta / 24;
        s = 1 + delta / 6 + delta * delta / 120;
    } else if (delta < 0) {
        const double r = sqrt(-delta);
        c = cos(r);
        s = sin(r) / r;
    } else {
        const double r = sqrt(delta);
        c = cosh(r);
        s = sinh(r) / r;
    }
    const double e = exp(mu);
    held_step step;
    step.phi[0][0] = e * (c - s * mu);
    step.phi[0][1] = e * s * theta;
    step.phi[1][0] = -e * s * theta;
    step.phi[1][1] = e * (c + s * mu);
    // A^-1 = [[-1/(w0 Q), -1/w0], [1/w0, 0]] applied to (phi - I) B = g (phi01, phi11 - 1).
    step.gamma[0] = g / w0 * (-step.phi[0][1] / model.q - (step.phi[1][1] - 1));
    step.gamma[1] = g / w0 * step.phi[0][1];
    return step;
}

// The model sampled at one rate. Under a held drive a steps at every sample, so it is read
// in the middle of each sample period, where the state and the drive are at one time: read at
// the steps, the drive's share would lead the state's by half a period, and a sine at f0
// would read 1 + pi f0 / (Q rate) high.
struct discrete_actuator {
    held_step period;
    double from_state[2];  // a at mid-period = from_state . s[n] + from_drive u[n]
    double from_drive;
    // With no input, |a| <= bound |s|, and |s| never grows: the energy only drains.
    double bound;
};

discrete_actuator discretise(const actuator& model, double rate_hz) {
    const double w0 = 2 * M_PI * model.f0_hz;
    const double out[2] = {-w0, -w0 / model.q};
    const held_step half = hold_for(model, 0.5 / rate_hz);
    discrete_actuator d;
    d.period = hold_for(model, 1 / rate_hz);
    d.from_state[0] = out[0] * half.phi[0][0] + out[1] * half.phi[1][0];
    d.from_state[1] = out[0] * half.phi[0][1] + out[1] * half.phi[1][1];
    d.from_drive = out[0] * half.gamma[0] + out[1] * half.gamma[1] + 1 / (full_scale * model.q);
    d.bound = w0 * sqrt(1 + 1 / (model.q * model.q));
    return d;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The model run on a drive and then on the free ring after it, as far as the ring can still
// matter: until no later sample can exceed tail_floor of the peak so far, or the cap. Each
// value of a goes to sink; the run is the same every time, so it can be run twice.
struct run_end {
    double peak = 0;
    size_t followed = 0;
    bool tail_complete = true;
    double reach = 0;  // what |a| could still reach after the last value
};

template <typename Drive, typename Sink>
run_end run_model(const actuator& model, double rate_hz, size_t count, Drive drive_at, Sink sink) {
    const discrete_actuator d = discretise(model, rate_hz);
    run_end end;
    double s0 = 0, s1 = 0;
    const held_step& h = d.period;
    auto step = [&](double u) {
        const double a = d.from_state[0] * s0 + d.from_state[1] * s1 + d.from_drive * u;
        const double next0 = h.phi[0][0] * s0 + h.phi[0][1] * s1 + h.gamma[0] * u;
        s1 = h.phi[1][0] * s0 + h.phi[1][1] * s1 + h.gamma[1] * u;
        s0 = next0;
        sink(a);
        ++end.followed;
        end.peak = std::max(end.peak, fabs(a));
    };
    for (size_t n = 0; n < count; ++n) step(drive_at(n));
    const size_t cap = tail_cap_samples(model, rate_hz);
    for (size_t n = 0;; ++n) {
        end.reach = d.bound * hypot(s0, s1);
        if (end.reach == 0 || end.reach < tail_floor * end.peak) break;
        if (n == cap) {
            end.tail_complete = false;
            break;
        }
        step(0);
    }
    return end;
}

// The prediction of a drive of count samples at rate_hz, its figures found over two runs of
// the model, so that its memory is the trace's, not the drive's length: the first finds the
// peak and the energies, the second what depends on the peak, and keeps the trace.
template <typename Drive>
actuator_prediction predict(const actuator& model, size_t count, Drive drive_at, double rate_hz,
                            size_t max_values) {
    actuator_prediction p;
    actuator_figures& f = p.figures;
    p.drive_count = count;
    size_t first = count, last = 0;
    for (size_t n = 0; n < count; ++n) {
        if (drive_at(n) == 0) continue;
        first = std::min(first, n);
        last = n;
    }
    double total = 0, after = 0;
    size_t at = 0;
    const run_end end = run_model(model, rate_hz, count, drive_at, [&](double a) {
        total += a * a;
        if (at > last) after += a * a;
        ++at;
    });
    f.peak = end.peak;
    p.tail_complete = end.tail_complete;
    // Up to max_values values; a longer run keeps the lowest and the highest of each stride.
    p.stride = end.followed <= max_values ? 1 : (2 * end.followed + max_values - 1) / max_values;
    p.acceleration.reserve(p.stride == 1 ? end.followed : 2 * (end.followed / p.stride + 1));
    // A silent drive leaves the mass at rest: nothing rises or rings.
    const bool moves = first < count && f.peak > 0;
    const double ms = 1000 / rate_hz;
    std::optional<size_t> rise;
    size_t loud = 0;  // the last sample at 10% of the peak or above
    double low = 0, high = 0;
    at = 0;
    run_model(model, rate_hz, count, drive_at, [&](double a) {
        if (moves && !rise && at >= first && fabs(a) >= 0.9 * f.peak) rise = at - first;
        if (fabs(a) >= 0.1 * f.peak) loud = at;
        if (p.stride == 1) {
            p.acceleration.push_back(a);
        } else {
            low = at % p.stride == 0 ? a : std::min(low, a);
            high = at % p.stride == 0 ? a : std::max(high, a);
            if (at % p.stride == p.stride - 1 || at + 1 == end.followed) {
                p.acceleration.push_back(low);
                p.acceleration.push_back(high);
            }
        }
        ++at;
    });
    p.followed = end.followed;
    if (!moves) return p;
    if (rise) f.rise_ms = *rise * ms;
    // Cut at the cap, the ring-down may still be known; the residual energy is not.
    if (end.reach < 0.1 * f.peak) {
        p.ring_end = loud + 1;
        p.ring_down_end = std::max(loud + 1, last);
        f.ring_down_ms = (*p.ring_down_end - last) * ms;
    }
    if (p.tail_complete) f.residual_fraction = after / total;
    return p;
}

}  // namespace

bool parse_actuator(const std::string& text, actuator* model, std::string* error,
                    std::optional<double>* full_scale_g) {
    actuator parsed;
    std::optional<double> g;
    if (text == "default") {
        *model = parsed;
        if (full_scale_g != nullptr) *full_scale_g = g;
        return true;
    }
    bool seen_f0 = false, seen_q = false;
    for (const std::string& part : split(text, ',')) {
        const size_t equals = part.find('=');
        const std::string key = part.substr(0, equals);
        const bool is_f0 = strcasecmp(key.c_str(), "f0") == 0;
        const bool is_q = strcasecmp(key.c_str(), "q") == 0;
        const bool is_g = strcasecmp(key.c_str(), "g") == 0;
        if (equals == std::string::npos || (!is_f0 && !is_q && !is_g)) {
            *error = "bad --actuator part '" + part + "' (write f0=HZ,q=Q; either may be left out)";
            return false;
        }
        if ((is_f0 && seen_f0) || (is_q && seen_q) || (is_g && g)) {
            *error = "--actuator part '" + part + "' is given twice";
            return false;
        }
        const char* what = is_f0 ? "f0" : is_q ? "q" : "g";
        decimal_number number;
        if (!parse_decimal_number(part.substr(equals + 1), &number) || number.negative ||
            number.is_zero()) {
            *error = "bad --actuator part '" + part + "' (" + what + " is a number above 0" +
                     (is_f0  ? ", in Hz"
                      : is_g ? ": the peak acceleration in g of a settled full-scale sine at f0"
                             : "") +
                     ")";
            return false;
        }
        const double value = number.value();
        if (!isfinite(value) || !(value > 0)) {
            *error = "bad --actuator part '" + part + "' (" + what + " is " +
                     (value > 0 ? "too large, above 1.8e308" : "too small, below 5e-324") + ")";
            return false;
        }
        if (is_g) {
            if (full_scale_g == nullptr) {
                *error = "--actuator part '" + part + "' is not read here (f0=HZ,q=Q)";
                return false;
            }
            g = value;
            continue;
        }
        (is_f0 ? parsed.f0_hz : parsed.q) = value;
        (is_f0 ? seen_f0 : seen_q) = true;
    }
    *model = parsed;
    if (full_scale_g != nullptr) *full_scale_g = g;
    return true;
}

bool check_actuator_rate(const actuator& model, double rate_hz, std::string* error) {
    if (model.f0_hz < rate_hz / 2) return true;
    *error = "--actuator f0=" + exact_text(model.f0_hz) +
             " is not below half the record's rate of " + exact_text(rate_hz) +
             " Hz, where no sampled drive can reach it";
    return false;
}

actuator_band band_of(const actuator& model, double rate_hz) {
    return {std::clamp(model.f0_hz * (1 - 1 / (2 * model.q)), 0.0, rate_hz / 2),
            std::clamp(model.f0_hz * (1 + 1 / (2 * model.q)), 0.0, rate_hz / 2)};
}

double response_db(const actuator& model, double hz) {
    const double r = hz / model.f0_hz;
    const double gain = r * r / hypot(1 - r * r, r / model.q);
    return 20 * log10(gain / model.q);
}

std::string exact_text(double value) {
    char text[400];
    // Plain decimals where a person writes them, an exponent only far from 1.
    const bool plain = value == 0 || (fabs(value) >= 1e-4 && fabs(value) < 1e15);
    for (int digits = plain ? 0 : 1; digits <= (plain ? 330 : 17); ++digits) {
        snprintf(text, sizeof(text), plain ? "%.*f" : "%.*g", digits, value);
        if (strtod(text, nullptr) == value) break;
    }
    return text;
}

size_t tail_cap_samples(const actuator& model, double rate_hz) {
    return static_cast<size_t>(
            ceil(std::max(tail_cap_seconds, tail_cap_cycles / model.f0_hz) * rate_hz));
}

actuator_prediction predict_actuator(const actuator& model, const std::vector<double>& drive,
                                     double rate_hz, size_t max_values) {
    actuator_prediction p = predict(
            model, drive.size(), [&](size_t n) { return drive[n]; }, rate_hz, max_values);
    p.figures.band_energy_fraction = band_energy_fraction(model, drive, rate_hz);
    p.span = plotted_span(p);
    return p;
}

actuator_prediction predict_actuator(const actuator& model, const effect_stream& drive,
                                     size_t max_values) {
    const int8_t* samples = drive.samples;
    actuator_prediction p = predict(
            model, drive.sample_count, [&](size_t n) { return double(samples[n]); }, drive.rate_hz,
            max_values);
    p.figures.band_energy_fraction = band_energy_fraction(model, drive);
    p.span = plotted_span(p);
    return p;
}

size_t plotted_span(const actuator_prediction& prediction) {
    const size_t followed = prediction.followed;
    if (!prediction.ring_end) return followed;
    const size_t end = *prediction.ring_end;
    return std::max(prediction.drive_count, std::min(followed, end + end / 20 + 1));
}

namespace {

// The share of the energy of the drive's spectrum U within the band, both signs of frequency:
// (1/pi) integral over the band of |U(w)|^2 dw, against its whole integral 2 pi r[0]. |U|^2 is
// the transform of the autocorrelation r, so the band's integral is exact, whatever the
// drive's length:
//   r[0] (w2 - w1) + 2 (S(w2) - S(w1)),  S(w) = sum_{m>0} r[m] sin(m w) / m.
// The autocorrelation would take memory in proportion to the drive (a long composition's is
// hundreds of MB), so S is found without it. With 1/m = integral_0^inf e^(-m t) dt,
//   S(w) = Im integral_0^inf F(z) dt,  F(z) = sum_{m>0} r[m] z^m = sum_n u[n] sum_{j<n} u[j]
//   z^(n-j)
// at z = e^(i w - t): one pass of a one-pole filter per t, all t at once, skipping runs of
// zeros. In s = ln t the integrand e^s F is smooth and decays at both ends, so the trapezoid
// rule at a step of 0.3 is exact to about exp(-pi^2 / 0.3) = 5e-15; the range covers every
// lag up to the drive's length to 1e-13.
template <typename Drive>
std::optional<double> band_energy(const actuator& model, size_t count, Drive drive_at,
                                  double rate_hz) {
    double r0 = 0;
    for (size_t n = 0; n < count; ++n) r0 += drive_at(n) * drive_at(n);
    if (r0 == 0) return std::nullopt;
    const double per_hz = 2 * M_PI / rate_hz;
    const actuator_band band = band_of(model, rate_hz);
    const double w[2] = {band.low_hz * per_hz, band.high_hz * per_hz};
    constexpr double step = 0.3;
    const double s_low = log(1e-13 / static_cast<double>(count)), s_high = log(40.0);
    std::vector<std::complex<double>> z, state, sum;
    std::vector<double> weight;
    for (double s = s_low; s <= s_high; s += step) {
        for (int edge = 0; edge < 2; ++edge) {
            z.push_back(std::exp(std::complex<double>(-exp(s), w[edge])));
            weight.push_back(exp(s) * step * (edge == 0 ? -1 : 1));
        }
    }
    state.assign(z.size(), 0);
    sum.assign(z.size(), 0);
    // state[k] = sum_{j<n} u[j] z_k^(n-j), stepped to each sample with a non-zero value.
    size_t at = 0;  // where state stands
    for (size_t n = 0; n < count; ++n) {
        const double u = drive_at(n);
        if (u == 0) continue;
        const size_t gap = n - at;
        for (size_t k = 0; k < z.size(); ++k) {
            if (gap > 1) state[k] *= std::pow(z[k], static_cast<double>(gap - 1));
            if (gap > 0) state[k] *= z[k];
            sum[k] += u * state[k];
            state[k] += u;
        }
        at = n;
    }
    double s_sum = 0;  // S(w2) - S(w1)
    for (size_t k = 0; k < z.size(); ++k) s_sum += weight[k] * sum[k].imag();
    return std::clamp((r0 * (w[1] - w[0]) + 2 * s_sum) / (M_PI * r0), 0.0, 1.0);
}

}  // namespace

std::optional<double> band_energy_fraction(const actuator& model, const std::vector<double>& drive,
                                           double rate_hz) {
    return band_energy(
            model, drive.size(), [&](size_t n) { return drive[n]; }, rate_hz);
}

std::optional<double> band_energy_fraction(const actuator& model, const effect_stream& drive) {
    const int8_t* samples = drive.samples;
    return band_energy(
            model, drive.sample_count, [&](size_t n) { return double(samples[n]); }, drive.rate_hz);
}

}  // namespace inspector
