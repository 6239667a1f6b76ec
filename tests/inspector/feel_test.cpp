// feel on the real library: the grid against the chain's own functions and the test's own
// arithmetic, a composition's timing as the HAL gets it, and check's notes on what is felt.
#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analysis/actuator_model.h"
#include "analysis/intensity_scaling.h"
#include "analysis/skin_threshold.h"
#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

using json = nlohmann::json;

json feel_json(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"feel", "--format", "json"};
    all.insert(all.end(), args.begin(), args.end());
    const run_result run = run_inspector(all);
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out);
}

bool has_note(const json& setting, const std::string& note) {
    for (const json& n : setting.at("notes")) {
        if (n == note) return true;
    }
    return false;
}

TEST(feel, the_grid_of_a_set_is_what_the_chain_makes_of_each_record) {
    const double g = 1.5;
    const json doc = feel_json({"--profile", "crisp", "--actuator", "g=1.5"});
    ASSERT_EQ(doc.at("sets").size(), 1u);
    // The output map, from the mass-spring-damper's formula written out again here: the
    // whole Hz where it gives 10 dB SL or more, and where it is felt most.
    json usable = json::array(), felt_most;
    bool in_range = false;
    for (int hz = 1; hz <= 1000; ++hz) {
        const double r = hz / 150.0, q = 11;
        const double a = g * r * r / sqrt((1 - r * r) * (1 - r * r) + r * r / (q * q)) / q;
        const double level = 20 * log10(a) - inspector::perception_threshold_db(hz);
        if (level >= 10 && !in_range) usable.push_back({{"low_hz", hz}, {"high_hz", hz}});
        if (level >= 10) usable.back()["high_hz"] = hz;
        in_range = level >= 10;
        if (felt_most.is_null() || level > felt_most.at("sensation_level_db")) {
            felt_most = {{"hz", hz}, {"sensation_level_db", level}};
        }
    }
    EXPECT_EQ(doc.at("actuator").at("usable_hz"), usable);
    EXPECT_EQ(doc.at("actuator").at("felt_most").at("hz"), felt_most.at("hz"));
    EXPECT_NEAR(doc.at("actuator").at("felt_most").at("sensation_level_db").get<double>(),
                felt_most.at("sensation_level_db").get<double>(), 1e-9);

    const json& records = doc.at("sets")[0].at("records");
    ASSERT_EQ(records.size(), 15u);
    const uint32_t numbers[] = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007,
                                0x8008, 0,      1,      2,      3,      4,      5};
    for (size_t r = 0; r < 15; ++r) {
        const json& rec = records[r];
        const json& s = rec.at("settings");
        SCOPED_TRACE(rec.at("vibration").get<std::string>());
        ASSERT_EQ(s.size(), 4u);
        EXPECT_FALSE(s[0].at("plays"));
        const effect_stream& served = *record_under("crisp", numbers[r]);
        if (numbers[r] & 0x8000) {
            // LOW sends 1/1.4 of full scale, MEDIUM and HIGH full scale: HIGH has no headroom.
            EXPECT_NEAR(s[1].at("scales")[0].get<double>(), 1 / 1.4, 1e-4);
            EXPECT_NEAR(s[1].at("scales")[0].get<double>(),
                        inspector::newer_curve(inspector::level_factor({}, -1), 1), 1e-6);
            EXPECT_EQ(s[2].at("scales")[0], 1.0);
            EXPECT_EQ(s[3].at("scales")[0], 1.0);
            if (peak_of(served) > 0) EXPECT_TRUE(has_note(s[3], "plays as MEDIUM: no headroom"));
        } else {
            const char* strengths[] = {"light", "medium", "strong"};
            const double gains[] = {0.5, 0.75, 1};
            for (size_t i = 1; i < 4; ++i) {
                EXPECT_EQ(s[i].at("strength"), strengths[i - 1]);
                EXPECT_EQ(s[i].at("gain").get<double>(), gains[i - 1]);
                EXPECT_TRUE(!has_note(s[i], "plays as MEDIUM: no headroom"));
            }
        }
        // The record plays as served at MEDIUM (a primitive at scale 1, an effect at 0.75),
        // and its acceleration is the model's peak in g.
        const json& medium = s[2];
        const double medium_gain = numbers[r] & 0x8000 ? 1 : 0.75;
        int peak = 0;
        for (uint32_t i = 0; i < served.sample_count; ++i) {
            const double v = round(served.samples[i] * medium_gain);
            peak = std::max(peak, static_cast<int>(fabs(v)));
        }
        EXPECT_EQ(medium.at("peak_samples"), peak);
        if (numbers[r] & 0x8000) {
            const inspector::actuator_prediction p =
                    inspector::predict_actuator(inspector::actuator{}, served);
            EXPECT_NEAR(medium.at("peak_g").get<double>(), p.figures.peak * g, 1e-9);
        }
        if (peak == 0) continue;
        for (size_t i = 1; i < 4; ++i) {
            // The level is 20 log10 of the peak above the threshold at the frequency given;
            // the change is against MEDIUM.
            const double at_hz = s[i].at("at_hz");
            const double peak_g = s[i].at("peak_g");
            EXPECT_NEAR(s[i].at("sensation_level_db").get<double>(),
                        20 * log10(peak_g) - inspector::perception_threshold_db(at_hz), 1e-9);
            EXPECT_NEAR(s[i].at("change_db").get<double>(),
                        20 * log10(peak_g / medium.at("peak_g").get<double>()), 1e-9);
            EXPECT_EQ(has_note(s[i], "below 10 dB SL"),
                      s[i].at("sensation_level_db").get<double>() < 10);
        }
    }
}

// The platform's example with this adapter's 31 ms click: light_tick 10 ms after the click's
// start is dropped; thud's offset counts from light_tick's start, 135 ms, 4 ms after the
// click ends. Then a composition one over the HAL's size is played as two calls.
TEST(feel, a_composition_is_timed_and_split_as_the_hal_gets_it) {
    const run_result text = run_inspector({"feel", "@100ms", "click", "@10ms", "light_tick",
                                           "@25ms", "thud", "--scaling", "older"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("dropped: light_tick (the 2nd: it would start before click ends)"),
              std::string::npos)
            << text.out;
    EXPECT_NE(text.out.find("call 1: primitives 1-2, from 0 ms, complete after 169 ms"),
              std::string::npos)
            << text.out;
    const json doc = feel_json({"@100ms click", "@10ms light_tick", "@25ms thud"});
    const json& timing = doc.at("sets")[0].at("records")[0].at("timing");
    ASSERT_EQ(timing.at("entries").size(), 2u);
    EXPECT_EQ(timing.at("entries")[0].at("pause_ms"), 100);
    EXPECT_EQ(timing.at("entries")[1].at("pause_ms"), 4);
    EXPECT_EQ(timing.at("dropped")[0].at("primitive"), "light_tick");

    std::vector<std::string> many(257, "light_tick");
    many.insert(many.end(), {"--max-primitives", "300"});
    const json split = feel_json(many);
    const json& calls = split.at("sets")[0].at("records")[0].at("timing").at("calls");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at("entries"), 256);
    EXPECT_EQ(calls[1].at("entries"), 1);
    EXPECT_EQ(calls[1].at("starts_ms"), calls[0].at("complete_after_ms"));
    EXPECT_EQ(calls[0].at("complete_after_ms"), 256 * 20);
}

// A vibration asked for that the HAL refuses is the library's lack, status 1, with its rows
// still shown; every record of a set is a survey, which refuses nothing.
TEST(feel, a_vibration_the_hal_refuses_is_status_1_with_its_rows) {
    const std::string nothing = fault_libraries.at("serves_nothing");
    for (const char* format : {"text", "json"}) {
        SCOPED_TRACE(format);
        const run_result asked =
                run_inspector({"feel", "click", "--format", format, "--library", nothing});
        EXPECT_EQ(asked.status, 1) << asked.err;
        EXPECT_NE(asked.out.find("unsupported"), std::string::npos) << asked.out;
        const run_result survey = run_inspector({"feel", "--format", format, "--library", nothing});
        EXPECT_EQ(survey.status, 0) << survey.err;
    }
}

// The notes fail nothing: the status and the faults stay as they are, and without an actuator
// there are none.
TEST(feel, check_notes_what_is_felt_only_with_an_actuator) {
    const run_result plain = run_inspector({"check", "--format", "json"});
    const run_result felt =
            run_inspector({"check", "--format", "json", "--actuator", "f0=150,q=11,g=1"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(felt.status, 0);
    const json a = json::parse(plain.out), b = json::parse(felt.out);
    EXPECT_FALSE(a.at("notes").contains("felt"));
    EXPECT_EQ(a.at("faults"), b.at("faults"));
    const json& notes = b.at("notes").at("felt");
    EXPECT_EQ(notes.at("full_scale_g"), 1.0);
    // velkdef's thud: its ring after the record, from the model itself.
    const effect_stream& thud = *record_under("velkdef", 0x8002);
    const inspector::actuator_prediction p = inspector::predict_actuator({}, thud);
    ASSERT_TRUE(p.ring_end);
    const double ring_after_ms = (*p.ring_end - thud.sample_count) * 1000.0 / thud.rate_hz;
    bool long_ring = ring_after_ms > thud.sample_count * 1000.0 / thud.rate_hz, found = false;
    for (const json& n : notes.at("ring_outlasts_record")) {
        if (n.at("set") == "velkdef" && n.at("number") == 0x8002) {
            found = true;
            EXPECT_NEAR(n.at("value").get<double>(), ring_after_ms, 1e-9);
        }
    }
    EXPECT_EQ(found, long_ring);
    // At LOW, velkdef's light tick is below 10 dB SL, and effect 0 just below it (9.8 dB at
    // the light strength, 13.3 at medium); its quick rise is above.
    bool tick = false, click = false, rise = false;
    for (const json& n : notes.at("below_10_db_sl_at_low")) {
        if (n.at("set") != "velkdef") continue;
        tick = tick || n.at("number") == 0x8007;
        click = click || n.at("number") == 0;
        rise = rise || n.at("number") == 0x8004;
    }
    EXPECT_TRUE(tick);
    EXPECT_TRUE(click);
    EXPECT_FALSE(rise);
}

// The curve, the usage's default and the adaptive factor chosen on the command line reach what
// is sent, by hand arithmetic: newer x f / (1 + (f - 1) x^2) at f = gain^level, the device's
// factors linear, then the adaptive factor.
TEST(feel, the_chosen_curve_usage_default_and_adaptive_factor_reach_what_is_sent) {
    struct row {
        std::vector<std::string> args;
        double low, medium, high;
    };
    const row rows[] = {
            {{"--scaling", "factors:0.5,0.8,1.5", "--adaptive", "0.5"}, 0.125, 0.2, 0.375},
            {{"--scaling", "newer:1.2", "--usage-default", "low"}, 0.5, 0.6 / 1.05, 0.72 / 1.11},
            // a gain that would raise nothing is taken as 1.4
            {{"--scaling", "newer:0.9"}, 0.5 / 1.4, 0.5, 0.7 / 1.1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.args[1]);
        std::vector<std::string> args = {"click:0.5"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const json s = feel_json(args).at("sets")[0].at("records")[0].at("settings");
        EXPECT_FALSE(s[0].at("plays"));
        EXPECT_NEAR(s[1].at("scales")[0].get<double>(), r.low, 1e-6);
        EXPECT_NEAR(s[2].at("scales")[0].get<double>(), r.medium, 1e-6);
        EXPECT_NEAR(s[3].at("scales")[0].get<double>(), r.high, 1e-6);
    }
}

// A vibration that may bypass the setting plays at OFF, unscaled: as sent at the usage's
// default setting, a composition at its own scales and an effect at its own strength, medium.
// (Without --bypass OFF is muted: the grid's test holds that.)
TEST(feel, off_plays_what_bypasses_the_setting_unscaled) {
    struct row {
        std::vector<std::string> args;
        const char* same_as;  // the setting OFF plays as: the usage default's
    };
    const row rows[] = {
            {{"click:0.6", "--bypass"}, "MEDIUM"},
            {{"click:0.6", "--bypass", "--usage-default", "high"}, "HIGH"},
            {{"click:0.6", "--bypass", "--usage-default", "low"}, "LOW"},
            {{"0", "--bypass"}, "MEDIUM"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.args[0] + " " + std::to_string(r.args.size()));
        const json doc = feel_json(r.args);
        EXPECT_EQ(doc.at("bypass"), true);
        const json& s = doc.at("sets")[0].at("records")[0].at("settings");
        const json& off = s[0];
        ASSERT_TRUE(off.at("plays"));
        EXPECT_TRUE(has_note(off, "bypasses the setting: plays unscaled"));
        if (r.args[0] == "0") {
            EXPECT_EQ(off.at("strength"), "medium");
            EXPECT_EQ(off.at("gain").get<double>(), 0.75);
        } else {
            EXPECT_EQ(off.at("scales"), json::array({0.6}));
        }
        const json* same = nullptr;
        for (const json& setting : s) {
            if (setting.at("setting") == r.same_as) same = &setting;
        }
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(off.at("peak_samples"), same->at("peak_samples"));
        EXPECT_EQ(off.at("peak_g"), same->at("peak_g"));
        EXPECT_EQ(off.at("change_db"), 0.0);
        // OFF is no step of the setting's ladder: LOW is not judged against it.
        EXPECT_FALSE(has_note(s[1], "plays as OFF: no headroom"));
        EXPECT_FALSE(has_note(s[1], "steps under 2.2 dB"));
    }
    const run_result text = run_inspector({"feel", "click:0.6", "--bypass"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("OFF     0.6"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("note: bypasses the setting: plays unscaled"), std::string::npos);
}

// A composition is crisp or buzzy by each primitive it plays, each read alone as a record is:
// two crisp taps 50 ms apart are no 20 ms pulse, though their drive lasts longer; a spin
// among them is, and is named. The oracle is the model run on each record as served.
TEST(feel, a_pulse_over_20_ms_is_named_per_primitive_of_a_composition) {
    inspector::actuator model;
    model.q = 3;  // a well damped actuator, on which a click is crisp
    auto pulse_ms = [&](uint32_t number) {
        const effect_stream& rec = *record_under("velkdef", number);
        const inspector::actuator_prediction p = inspector::predict_actuator(model, rec);
        uint32_t first = 0;
        while (rec.samples[first] == 0) ++first;
        return (*p.ring_end - first) * 1000.0 / rec.rate_hz;
    };
    const double tick = pulse_ms(0x8007), click = pulse_ms(0x8001), spin = pulse_ms(0x8003);
    ASSERT_LT(tick, 20);
    ASSERT_LT(click, 20);
    ASSERT_GT(spin, 20);

    const json crisp = feel_json({"light_tick 50ms click", "--actuator", "q=3"});
    const json& taps = crisp.at("sets")[0].at("records")[0];
    EXPECT_GT(taps.at("settings")[2].at("pulse_ms").get<double>(), 20);
    EXPECT_EQ(taps.at("long_pulses"), json::array());
    EXPECT_EQ(taps.at("notes"), json::array());

    const json buzzy = feel_json({"light_tick 50ms spin 50ms click", "--actuator", "q=3"});
    const json& with_spin = buzzy.at("sets")[0].at("records")[0];
    ASSERT_EQ(with_spin.at("long_pulses").size(), 1u);
    const json& pulse = with_spin.at("long_pulses")[0];
    EXPECT_EQ(pulse.at("primitive"), "spin");
    EXPECT_EQ(pulse.at("input"), 1);
    EXPECT_NEAR(pulse.at("pulse_ms").get<double>(), spin, 1e-9);
    char note[96];
    snprintf(note, sizeof(note), "a pulse over 20 ms: spin, the 2nd (%.1f ms at MEDIUM)", spin);
    EXPECT_EQ(with_spin.at("notes"), json::array({note}));
}

}  // namespace
