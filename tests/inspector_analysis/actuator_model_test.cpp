// The actuator model against closed-form results for a mass on a spring with a damper, and
// against an independent integration of the same equation: never against its own output.
#include <math.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/actuator_model.h"
#include "output/actuator_report.h"

namespace {

using inspector::actuator;
using inspector::actuator_prediction;
using inspector::predict_actuator;

constexpr double rate = 24000;

std::vector<double> sine(double hz, double amplitude, size_t count, double phase = 0) {
    std::vector<double> samples(count);
    for (size_t n = 0; n < count; ++n)
        samples[n] = amplitude * sin(2 * M_PI * hz * n / rate + phase);
    return samples;
}

// The same sine rounded to samples, as a record holds it.
std::vector<double> rounded(std::vector<double> samples) {
    for (double& s : samples) s = round(s);
    return samples;
}

double tau_of(const actuator& m) {
    return m.q / (M_PI * m.f0_hz);
}

size_t samples_in(double seconds) {
    return static_cast<size_t>(round(seconds * rate));
}

// The amplitude of the component at hz over whole cycles ending at `end`: a least-squares fit,
// which ignores the other components and where the sample instants fall.
double amplitude_at(const std::vector<double>& a, size_t end, double hz, int cycles) {
    const size_t count = static_cast<size_t>(round(cycles * rate / hz));
    double c = 0, s = 0;
    for (size_t n = end - count; n < end; ++n) {
        c += a[n] * cos(2 * M_PI * hz * n / rate);
        s += a[n] * sin(2 * M_PI * hz * n / rate);
    }
    return 2 * hypot(c, s) / count;
}

// The ring after the drive of 40 tau at f0 stops: the extremes of |a| from one cycle after
// the stop to 4 tau, fitted by least squares to ln|a| = c - t / tau.
double measured_tau(const actuator& m) {
    const std::vector<double> drive = sine(m.f0_hz, 127, samples_in(40 * tau_of(m)));
    const actuator_prediction p = predict_actuator(m, drive, rate);
    const size_t from = drive.size() + samples_in(1 / m.f0_hz);
    const size_t to = drive.size() + samples_in(4 * tau_of(m));
    EXPECT_GT(p.acceleration.size(), to);
    double st = 0, sy = 0, stt = 0, sty = 0;
    int points = 0;
    for (size_t n = from; n < to; ++n) {
        const double here = fabs(p.acceleration[n]);
        if (here > fabs(p.acceleration[n - 1]) && here >= fabs(p.acceleration[n + 1])) {
            const double t = n / rate, y = log(here);
            st += t, sy += y, stt += t * t, sty += t * y;
            ++points;
        }
    }
    EXPECT_GE(points, 6);
    const double slope = (points * sty - st * sy) / (points * stt - st * st);
    return -1 / slope;
}

TEST(actuator_model, after_a_drive_at_f0_stops_the_envelope_decays_with_tau_q_over_pi_f0) {
    for (const actuator m : {actuator{150, 11}, actuator{235, 3}, actuator{80, 30}}) {
        const double tau = measured_tau(m);
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q));
        EXPECT_NEAR(tau / tau_of(m), 1, 0.02) << "tau " << tau * 1e3 << " ms";
        printf("f0 %g Hz, Q %g: tau %.4f ms, expected %.4f ms, error %.2e\n", m.f0_hz, m.q,
               tau * 1e3, tau_of(m) * 1e3, tau / tau_of(m) - 1);
    }
}

TEST(actuator_model, steady_gain_at_2f0_against_f0_is_the_transfer_functions) {
    for (const actuator m : {actuator{150, 11}, actuator{235, 3}, actuator{80, 30}}) {
        const size_t settled = samples_in(15 * tau_of(m)) + samples_in(40 / m.f0_hz);
        double amplitude[2];
        for (int k = 1; k <= 2; ++k) {
            const double hz = k * m.f0_hz;
            const actuator_prediction p = predict_actuator(m, sine(hz, 127, settled), rate);
            amplitude[k - 1] = amplitude_at(p.acceleration, settled, hz, 20 * k);
        }
        const double expected = 4 / sqrt(9 + 4 / (m.q * m.q)) / m.q;
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q));
        EXPECT_NEAR(amplitude[1] / amplitude[0] / expected, 1, 0.01);
        printf("f0 %g Hz, Q %g: gain 2f0/f0 %.6f, expected %.6f, error %.2e\n", m.f0_hz, m.q,
               amplitude[1] / amplitude[0], expected, amplitude[1] / amplitude[0] / expected - 1);
    }
}

TEST(actuator_model, a_full_scale_sine_at_f0_settles_at_one) {
    for (const actuator m : {actuator{150, 11}, actuator{235, 3}, actuator{80, 30}}) {
        const size_t settled = samples_in(15 * tau_of(m)) + samples_in(20 / m.f0_hz);
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q));
        const actuator_prediction exact = predict_actuator(m, sine(m.f0_hz, 127, settled), rate);
        const double amplitude = amplitude_at(exact.acceleration, settled, m.f0_hz, 20);
        EXPECT_NEAR(amplitude, 1, 0.002);
        // Rounded to whole samples, as a record holds it, the peak says the same.
        const actuator_prediction held =
                predict_actuator(m, rounded(sine(m.f0_hz, 127, settled)), rate);
        EXPECT_NEAR(held.figures.peak, 1, 0.01);
        printf("f0 %g Hz, Q %g: settled amplitude %.6f, peak of the rounded sine %.6f\n", m.f0_hz,
               m.q, amplitude, held.figures.peak);
    }
}

// The same equation, x'' + (w0/Q) x' + w0^2 x = u / (127 Q), integrated by fourth-order
// Runge-Kutta with 64 steps per sample, the input held over each sample, read after 32.
std::vector<double> integrated(const actuator& m, const std::vector<double>& drive) {
    const double w0 = 2 * M_PI * m.f0_hz, h = 1 / rate / 64, g = 1 / (127 * m.q);
    double x = 0, v = 0;
    std::vector<double> a;
    for (double u : drive) {
        auto accel = [&](double px, double pv) { return g * u - w0 / m.q * pv - w0 * w0 * px; };
        for (int i = 0; i < 64; ++i) {
            if (i == 32) a.push_back(accel(x, v));
            const double k1x = v, k1v = accel(x, v);
            const double k2x = v + h / 2 * k1v, k2v = accel(x + h / 2 * k1x, v + h / 2 * k1v);
            const double k3x = v + h / 2 * k2v, k3v = accel(x + h / 2 * k2x, v + h / 2 * k2v);
            const double k4x = v + h * k3v, k4v = accel(x + h * k3x, v + h * k3v);
            x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        }
    }
    return a;
}

TEST(actuator_model, is_exact_for_a_held_drive_ringing_critical_and_overdamped) {
    // A drive of random held values, so that every frequency is in it.
    std::vector<double> drive(1200);
    uint32_t seed = 12345;
    for (double& u : drive) {
        seed = seed * 1664525 + 1013904223;
        u = static_cast<int>(seed >> 24) - 128;
    }
    for (const actuator m :
         {actuator{150, 11}, actuator{230, 0.5}, actuator{170, 0.3}, actuator{3000, 2}}) {
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q));
        const std::vector<double> reference = integrated(m, drive);
        const actuator_prediction p = predict_actuator(m, drive, rate);
        double largest = 0, error = 0;
        for (size_t n = 0; n < drive.size(); ++n) {
            largest = std::max(largest, fabs(reference[n]));
            error = std::max(error, fabs(p.acceleration[n] - reference[n]));
        }
        EXPECT_LT(error, 1e-9 * largest);
    }
}

// 30 tau at 127 from rest: the ring after it has the shape of the one at its start, mirrored.
// Zeros after the drive are part of the record, not of the drive.
std::vector<double> long_step(const actuator& m, size_t zeros_after) {
    std::vector<double> drive(samples_in(30 * tau_of(m)), 127);
    drive.resize(drive.size() + zeros_after, 0);
    return drive;
}

TEST(actuator_model, a_released_step_rings_down_when_its_last_crest_falls_below_a_tenth) {
    // Released from rest at its displaced position, a(t) = -a0 e^(-t/tau) (cos wd t - (1 /
    // (tau wd)) sin wd t): |a| first falls below a tenth of a0 for good just after the last
    // crest t = k pi / wd above it, where the analytic curve crosses it.
    struct row {
        actuator m;
        size_t zeros_after;
    };
    for (const auto& [m, zeros_after] :
         {row{{150, 11}, 0}, row{{200, 4}, 0}, row{{150, 11}, 480}}) {
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q) + ", " +
                     std::to_string(zeros_after) + " zeros after");
        const double tau = tau_of(m), w0 = 2 * M_PI * m.f0_hz;
        const double wd = w0 * sqrt(1 - 1 / (4 * m.q * m.q));
        auto curve = [&](double t) {
            return fabs(exp(-t / tau) * (cos(wd * t) - sin(wd * t) / (tau * wd)));
        };
        const double last_crest = floor(tau * log(10) * wd / M_PI) * M_PI / wd;
        double low = last_crest, high = last_crest + M_PI / (2 * wd);
        for (int i = 0; i < 60; ++i)
            ((curve((low + high) / 2) >= 0.1) ? low : high) = (low + high) / 2;
        const actuator_prediction p = predict_actuator(m, long_step(m, zeros_after), rate);
        // The largest is in the middle of the first sample, and of the first after release.
        EXPECT_NEAR(p.figures.peak, curve(0.5 / rate) / m.q, 1e-9);
        ASSERT_TRUE(p.figures.ring_down_ms);
        // From the last non-zero sample, one period before the release, to half a sample.
        EXPECT_NEAR(*p.figures.ring_down_ms, (low + 1 / rate) * 1e3, 0.5e3 / rate);
        EXPECT_EQ(p.figures.rise_ms, 0);
        // Both rings are alike, and the mass is at rest between them.
        ASSERT_TRUE(p.figures.residual_fraction);
        EXPECT_NEAR(*p.figures.residual_fraction, 0.5, 1e-6);
    }
}

TEST(actuator_model, a_sine_at_f0_rises_to_90_percent_in_tau_ln_10) {
    // From rest at resonance the envelope is 1 - e^(-t/tau) (to order 1/Q); |a| meets it at
    // a crest, at most half a period later. The drive starts after 10 ms of silence.
    for (const actuator m : {actuator{150, 30}, actuator{210, 20}}) {
        SCOPED_TRACE("f0 " + std::to_string(m.f0_hz) + " Q " + std::to_string(m.q));
        std::vector<double> drive(samples_in(0.010), 0);
        const std::vector<double> burst = rounded(sine(m.f0_hz, 127, samples_in(15 * tau_of(m))));
        drive.insert(drive.end(), burst.begin(), burst.end());
        const actuator_prediction p = predict_actuator(m, drive, rate);
        ASSERT_TRUE(p.figures.rise_ms);
        const double expected = tau_of(m) * log(10) * 1e3, half_period = 500 / m.f0_hz;
        EXPECT_GT(*p.figures.rise_ms, expected * 0.98);
        EXPECT_LT(*p.figures.rise_ms, expected * 1.02 + half_period);
    }
}

TEST(actuator_model, a_released_sine_leaves_a_quarter_tau_of_its_energy_in_the_ring) {
    // Driven for D at f0 the amplitude follows 1 - e^(-t/tau) and the mean of a^2 is half its
    // square; after the drive the ring holds tau/4, so the share is
    // (tau/4) / ((D - 2 tau (1 - e^(-D/tau)) + tau/2 (1 - e^(-2D/tau))) / 2 + tau/4).
    const actuator m{150, 30};
    const double tau = tau_of(m);
    const std::vector<double> drive = sine(m.f0_hz, 127, samples_in(10 * tau));
    const double d = drive.size() / rate;
    const double during =
            (d - 2 * tau * (1 - exp(-d / tau)) + tau / 2 * (1 - exp(-2 * d / tau))) / 2;
    const double expected = (tau / 4) / (during + tau / 4);
    const actuator_prediction p = predict_actuator(m, drive, rate);
    ASSERT_TRUE(p.figures.residual_fraction);
    EXPECT_NEAR(*p.figures.residual_fraction / expected, 1, 0.02);
}

// The residual share counts the energy after the last drive sample, not from it: a 3-cycle
// burst at f0 ends near a crest of a, so one sample more or less moves the share by about 1 %.
TEST(actuator_model, the_residual_share_is_the_energy_after_the_drive_over_all_of_it) {
    const actuator m;
    const std::vector<double> burst = rounded(sine(m.f0_hz, 127, 3 * samples_in(1 / m.f0_hz)));
    ASSERT_NE(burst.back(), 0);
    const actuator_prediction p = predict_actuator(m, burst, rate);
    ASSERT_TRUE(p.tail_complete);
    double total = 0, after = 0;
    for (size_t n = 0; n < p.acceleration.size(); ++n) {
        total += p.acceleration[n] * p.acceleration[n];
        if (n >= burst.size()) after += p.acceleration[n] * p.acceleration[n];
    }
    ASSERT_TRUE(p.figures.residual_fraction);
    EXPECT_NEAR(*p.figures.residual_fraction, after / total, 1e-5);
    // The last drive sample alone holds more than the tolerance: the test tells the two apart.
    EXPECT_GT(p.acceleration[burst.size() - 1] * p.acceleration[burst.size() - 1] / total, 1e-4);
}

TEST(actuator_model, an_opposite_phase_lobe_after_a_burst_brakes_the_ring) {
    const actuator m;
    const size_t cycle = samples_in(1 / m.f0_hz);
    const std::vector<double> burst = rounded(sine(m.f0_hz, 127, 3 * cycle));
    std::vector<double> braked = burst;
    const std::vector<double> brake = rounded(sine(m.f0_hz, 127, 2 * cycle, M_PI));
    braked.insert(braked.end(), brake.begin(), brake.end());
    const actuator_prediction free_ring = predict_actuator(m, burst, rate);
    const actuator_prediction stopped = predict_actuator(m, braked, rate);
    ASSERT_TRUE(free_ring.figures.ring_down_ms && stopped.figures.ring_down_ms);
    printf("ring-down: burst %.2f ms, with the brake %.2f ms\n", *free_ring.figures.ring_down_ms,
           *stopped.figures.ring_down_ms);
    EXPECT_LT(*stopped.figures.ring_down_ms, *free_ring.figures.ring_down_ms / 2);
    EXPECT_LT(*stopped.figures.residual_fraction, *free_ring.figures.residual_fraction / 2);
    // The same lobe in phase drives the ring on instead.
    std::vector<double> pushed = burst;
    const std::vector<double> push = rounded(sine(m.f0_hz, 127, 2 * cycle));
    pushed.insert(pushed.end(), push.begin(), push.end());
    EXPECT_GT(predict_actuator(m, pushed, rate).figures.peak, free_ring.figures.peak * 1.3);
}

TEST(actuator_model, band_energy_is_the_share_of_the_drive_spectrum_within_f0_1_pm_1_over_2q) {
    struct row {
        const char* what;
        actuator model;
        std::vector<double> drive;
        double expected;
        double tolerance;
    };
    std::vector<double> impulse(500, 0);
    impulse[100] = 90;
    const actuator m;
    const double edge = m.f0_hz * (1 + 1 / (2 * m.q));
    const std::vector<row> rows = {
            // A flat spectrum: the band's share of 0..rate/2, counted on both signs.
            {"one sample", m, impulse, 2 * (m.f0_hz / m.q) / rate, 1e-9},
            // Below Q = 1/2 the band starts at 0 Hz.
            {"one sample, Q 0.4", {150, 0.4}, impulse, 2 * (150 * 2.25) / rate, 1e-9},
            {"two seconds of sine at f0", m, sine(m.f0_hz, 100, samples_in(2)), 1, 0.01},
            {"a second of sine at 2 f0", m, sine(2 * m.f0_hz, 100, samples_in(1)), 0, 0.01},
            // Half its main lobe lies inside.
            {"a second of sine at the band's edge", m, sine(edge, 100, samples_in(1)), 0.5, 0.02},
            {"silence", m, std::vector<double>(100, 0), -1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<double> fraction =
                inspector::band_energy_fraction(r.model, r.drive, rate);
        if (r.expected < 0) {
            EXPECT_FALSE(fraction);
            continue;
        }
        ASSERT_TRUE(fraction);
        EXPECT_NEAR(*fraction, r.expected, r.tolerance);
    }
}

// The band's text tells its two ends apart for any f0 and Q the option takes: never a band of
// zeros, never one end twice.
TEST(actuator_model, the_band_reads_as_two_ends_for_any_accepted_f0_and_q) {
    struct row {
        const char* actuator;
        std::string text;
    };
    const row rows[] = {
            {"default", "143-157 Hz"},
            {"q=1e9", "149.9999999-150.0000001 Hz"},
            {"f0=0.5,q=0.3", "0-1 Hz"},
            {"f0=1e-300", "9.545454545454546e-301-1.0454545454545454e-300 Hz"},
            {"q=1e300", "150 Hz (its ends too close to tell apart)"},
    };
    for (const row& r : rows) {
        actuator model;
        std::string error;
        ASSERT_TRUE(inspector::parse_actuator(r.actuator, &model, &error)) << error;
        EXPECT_EQ(inspector::band_text(inspector::band_of(model, rate)), r.text) << r.actuator;
    }
}

TEST(actuator_model, a_silent_drive_has_no_figures_and_a_long_ring_is_cut_at_the_cap) {
    const actuator_prediction silent =
            predict_actuator(actuator{}, std::vector<double>(240, 0), rate);
    EXPECT_EQ(silent.figures.peak, 0);
    EXPECT_FALSE(silent.figures.rise_ms || silent.figures.ring_down_ms ||
                 silent.figures.residual_fraction || silent.figures.band_energy_fraction);
    EXPECT_EQ(silent.acceleration.size(), 240u);

    const std::vector<double> click = rounded(sine(150, 127, 160));
    const size_t cap = samples_in(inspector::tail_cap_seconds);
    // tau 2.1 s: a tenth after 4.9 s, within the cap, a thousandth only after 14.7 s.
    const actuator_prediction slow = predict_actuator(actuator{150, 1000}, click, rate);
    EXPECT_FALSE(slow.tail_complete);
    EXPECT_EQ(slow.acceleration.size(), click.size() + cap);
    ASSERT_TRUE(slow.figures.ring_down_ms);
    EXPECT_NEAR(*slow.figures.ring_down_ms, 1000 * 1000 / (M_PI * 150) * log(10), 10);
    EXPECT_FALSE(slow.figures.residual_fraction);
    // tau 10.6 s: a tenth only after the cap.
    const actuator_prediction slower = predict_actuator(actuator{150, 5000}, click, rate);
    EXPECT_FALSE(slower.figures.ring_down_ms || slower.figures.residual_fraction);
    EXPECT_TRUE(slower.figures.rise_ms);
}

TEST(actuator_model, parses_f0_and_q_with_either_left_out_and_refuses_the_rest) {
    struct good {
        const char* text;
        double f0, q;
    };
    for (const good& g :
         {good{"f0=200,q=8", 200, 8}, good{"q=8,f0=200", 200, 8}, good{"f0=235", 235, 11},
          good{"Q=2.5", 150, 2.5}, good{"default", 150, 11}, good{"f0=.5,q=0.3", 0.5, 0.3},
          good{"q=1e9,f0=1.5E2", 150, 1e9}}) {
        actuator m;
        std::string error;
        ASSERT_TRUE(inspector::parse_actuator(g.text, &m, &error)) << g.text << ": " << error;
        EXPECT_EQ(m.f0_hz, g.f0) << g.text;
        EXPECT_EQ(m.q, g.q) << g.text;
    }
    struct bad {
        const char* text;
        const char* message;
    };
    for (const bad& b : {
                 bad{"", "bad --actuator part '' (write f0=HZ,q=Q; either may be left out)"},
                 bad{"f0=200,", "bad --actuator part '' (write f0=HZ,q=Q; either may be left out)"},
                 bad{"f=200",
                     "bad --actuator part 'f=200' (write f0=HZ,q=Q; either may be left out)"},
                 bad{"f0:200",
                     "bad --actuator part 'f0:200' (write f0=HZ,q=Q; either may be left out)"},
                 bad{"f0=200,f0=300", "--actuator part 'f0=300' is given twice"},
                 bad{"f0=", "bad --actuator part 'f0=' (f0 is a number above 0, in Hz)"},
                 bad{"f0=0", "bad --actuator part 'f0=0' (f0 is a number above 0, in Hz)"},
                 bad{"f0=-150", "bad --actuator part 'f0=-150' (f0 is a number above 0, in Hz)"},
                 bad{"f0=150Hz", "bad --actuator part 'f0=150Hz' (f0 is a number above 0, in Hz)"},
                 bad{"f0=inf", "bad --actuator part 'f0=inf' (f0 is a number above 0, in Hz)"},
                 bad{"q=nan", "bad --actuator part 'q=nan' (q is a number above 0)"},
                 bad{"q=1e400", "bad --actuator part 'q=1e400' (q is too large, above 1.8e308)"},
                 bad{"f0=1e-400",
                     "bad --actuator part 'f0=1e-400' (f0 is too small, below 5e-324)"},
                 bad{"q=1e", "bad --actuator part 'q=1e' (q is a number above 0)"},
                 bad{"q=0", "bad --actuator part 'q=0' (q is a number above 0)"},
                 bad{"q=1.2.3", "bad --actuator part 'q=1.2.3' (q is a number above 0)"},
         }) {
        actuator m;
        std::string error;
        EXPECT_FALSE(inspector::parse_actuator(b.text, &m, &error)) << b.text;
        EXPECT_EQ(error, b.message);
    }
    std::string error;
    EXPECT_TRUE(inspector::check_actuator_rate(actuator{11999, 11}, 24000, &error));
    EXPECT_FALSE(inspector::check_actuator_rate(actuator{12000, 11}, 24000, &error));
    EXPECT_EQ(error,
              "--actuator f0=12000 is not below half the record's rate of 24000 Hz, where no "
              "sampled drive can reach it");
    EXPECT_FALSE(inspector::check_actuator_rate(actuator{150, 11}, 0, &error));
}

}  // namespace
