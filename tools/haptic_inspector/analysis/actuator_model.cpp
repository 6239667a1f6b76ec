#include "analysis/actuator_model.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>

#include <fftw3.h>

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

// ring_known: no sample after the simulated ones can reach 10% of the peak.
void find_figures(const std::vector<double>& drive, double rate_hz, bool ring_known,
                  actuator_prediction* p) {
    actuator_figures& f = p->figures;
    const std::vector<double>& a = p->acceleration;
    size_t first = drive.size(), last = 0;
    for (size_t n = 0; n < drive.size(); ++n) {
        if (drive[n] == 0) continue;
        first = std::min(first, n);
        last = n;
    }
    for (double value : a) f.peak = std::max(f.peak, fabs(value));
    // A silent drive leaves the mass at rest: nothing rises or rings.
    if (first == drive.size() || f.peak == 0) return;
    const double ms = 1000 / rate_hz;
    for (size_t n = first; n < a.size(); ++n) {
        if (fabs(a[n]) >= 0.9 * f.peak) {
            f.rise_ms = (n - first) * ms;
            break;
        }
    }
    size_t loud = 0;  // the last sample at 10% of the peak or above
    double total = 0, after = 0;
    for (size_t n = 0; n < a.size(); ++n) {
        if (fabs(a[n]) >= 0.1 * f.peak) loud = n;
        total += a[n] * a[n];
        if (n > last) after += a[n] * a[n];
    }
    if (ring_known) {
        p->ring_end = loud + 1;
        f.ring_down_ms = (loud + 1 > last ? loud + 1 - last : 0) * ms;
    }
    if (p->tail_complete) f.residual_fraction = after / total;
}

}  // namespace

bool parse_actuator(const std::string& text, actuator* model, std::string* error) {
    actuator parsed;
    if (text == "default") {
        *model = parsed;
        return true;
    }
    bool seen_f0 = false, seen_q = false;
    for (const std::string& part : split(text, ',')) {
        const size_t equals = part.find('=');
        const std::string key = part.substr(0, equals);
        const bool is_f0 = strcasecmp(key.c_str(), "f0") == 0;
        const bool is_q = strcasecmp(key.c_str(), "q") == 0;
        if (equals == std::string::npos || (!is_f0 && !is_q)) {
            *error = "bad --actuator part '" + part + "' (write f0=HZ,q=Q; either may be left out)";
            return false;
        }
        if ((is_f0 && seen_f0) || (is_q && seen_q)) {
            *error = "--actuator part '" + part + "' is given twice";
            return false;
        }
        decimal_number number;
        if (!parse_decimal_number(part.substr(equals + 1), &number) || number.negative ||
            number.is_zero()) {
            *error = "bad --actuator part '" + part + "' (" + (is_f0 ? "f0" : "q") +
                     " is a number above 0" + (is_f0 ? ", in Hz" : "") + ")";
            return false;
        }
        const double value = number.value();
        if (!isfinite(value) || !(value > 0)) {
            *error = "bad --actuator part '" + part + "' (" + (is_f0 ? "f0" : "q") + " is " +
                     (value > 0 ? "too large, above 1.8e308" : "too small, below 5e-324") + ")";
            return false;
        }
        (is_f0 ? parsed.f0_hz : parsed.q) = value;
        (is_f0 ? seen_f0 : seen_q) = true;
    }
    *model = parsed;
    return true;
}

bool check_actuator_rate(const actuator& model, double rate_hz, std::string* error) {
    if (model.f0_hz < rate_hz / 2) return true;
    char text[160];
    snprintf(text, sizeof(text),
             "--actuator f0=%g is not below half the record's rate of %g Hz, where no "
             "sampled drive can reach it",
             model.f0_hz, rate_hz);
    *error = text;
    return false;
}

actuator_prediction predict_actuator(const actuator& model, const std::vector<double>& drive,
                                     double rate_hz) {
    const discrete_actuator d = discretise(model, rate_hz);
    actuator_prediction p;
    p.drive_count = drive.size();
    // Room for the drive and a ring of about 8 tau, where a ringing model falls below the floor.
    const size_t cap = static_cast<size_t>(ceil(tail_cap_seconds * rate_hz));
    const double ring = 8 * model.q / (M_PI * model.f0_hz) * rate_hz;
    p.acceleration.reserve(drive.size() + std::min<double>(cap, ring));
    double s0 = 0, s1 = 0, peak = 0;
    const held_step& h = d.period;
    auto step = [&](double u) {
        const double a = d.from_state[0] * s0 + d.from_state[1] * s1 + d.from_drive * u;
        const double next0 = h.phi[0][0] * s0 + h.phi[0][1] * s1 + h.gamma[0] * u;
        s1 = h.phi[1][0] * s0 + h.phi[1][1] * s1 + h.gamma[1] * u;
        s0 = next0;
        p.acceleration.push_back(a);
        peak = std::max(peak, fabs(a));
    };
    for (double u : drive) step(u);
    double reach = 0;  // what |a| can still reach
    for (size_t n = 0;; ++n) {
        reach = d.bound * hypot(s0, s1);
        if (reach == 0 || reach < tail_floor * peak) break;
        if (n == cap) {
            p.tail_complete = false;
            break;
        }
        step(0);
    }
    // Cut at the cap, the ring-down may still be known; the residual energy is not.
    find_figures(drive, rate_hz, reach < 0.1 * peak, &p);
    p.figures.band_energy_fraction = band_energy_fraction(model, drive, rate_hz);
    return p;
}

size_t plotted_span(const actuator_prediction& prediction) {
    const size_t followed = prediction.acceleration.size();
    if (!prediction.ring_end) return followed;
    const size_t end = *prediction.ring_end;
    return std::max(prediction.drive_count, std::min(followed, end + end / 20 + 1));
}

actuator_prediction predict_actuator(const actuator& model, const effect_stream& drive) {
    const std::vector<double> values(drive.samples, drive.samples + drive.sample_count);
    return predict_actuator(model, values, drive.rate_hz);
}

std::optional<double> band_energy_fraction(const actuator& model, const std::vector<double>& drive,
                                           double rate_hz) {
    // The share of the energy of the drive's spectrum U within the band, both signs of
    // frequency: (1/pi) integral over the band of |U(w)|^2 dw, against its whole integral
    // 2 pi r[0]. |U|^2 is the transform of the autocorrelation r, so the band's integral is
    // exact, whatever the record's length:
    //   r[0] (w2 - w1) + 2 sum_{m>0} r[m] (sin(m w2) - sin(m w1)) / m.
    const size_t count = drive.size();
    if (count == 0) return std::nullopt;
    size_t points = 2;
    while (points < 2 * count) points *= 2;
    // In place, in one buffer: the transform's points / 2 + 1 complex values fill it.
    double* in = fftw_alloc_real(points + 2);
    fftw_complex* spectrum = reinterpret_cast<fftw_complex*>(in);
    std::optional<double> fraction;
    if (in != nullptr) {
        const int n = static_cast<int>(points);
        fftw_plan forward = fftw_plan_dft_r2c_1d(n, in, spectrum, FFTW_ESTIMATE);
        fftw_plan backward = fftw_plan_dft_c2r_1d(n, spectrum, in, FFTW_ESTIMATE);
        std::fill(in, in + points + 2, 0.0);
        std::copy(drive.begin(), drive.end(), in);
        fftw_execute(forward);
        for (size_t k = 0; k <= points / 2; ++k) {
            spectrum[k][0] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
            spectrum[k][1] = 0;
        }
        // The padding to twice the length keeps the circular correlation from wrapping.
        fftw_execute(backward);
        const double r0 = in[0] / points;
        if (r0 > 0) {
            const double per_hz = 2 * M_PI / rate_hz;
            const double w1 = std::max(0.0, model.f0_hz * (1 - 1 / (2 * model.q))) * per_hz;
            const double w2 = std::min(rate_hz / 2, model.f0_hz * (1 + 1 / (2 * model.q))) * per_hz;
            double sum = r0 * (w2 - w1);
            for (size_t m = 1; m < count; ++m) {
                sum += 2 * in[m] / points * (sin(m * w2) - sin(m * w1)) / m;
            }
            fraction = std::clamp(sum / (M_PI * r0), 0.0, 1.0);
        }
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
    }
    fftw_free(in);
    // FFTW keeps planner state for the process's life; leak checkers should not see it.
    fftw_cleanup();
    return fraction;
}

}  // namespace inspector
