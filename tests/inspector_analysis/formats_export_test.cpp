// The exported vibration files, from hand-made records like the library's: the envelope survives
// the trip through XML, AHAP's events follow the pulses, and every file passes the validators
// and the platforms' own parsers' first test (xmllint, Python's json).
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/ahap.h"
#include "formats/ahap_export.h"
#include "formats/android_export.h"
#include "formats/envelope.h"
#include "formats/vibration_xml.h"

namespace inspector {
namespace {

constexpr uint32_t rate = 24000;

struct fixture {
    const char* name;
    std::vector<int8_t> samples;
    effect_stream stream() const {
        return {0, static_cast<uint32_t>(samples.size()), rate, samples.data()};
    }
};

// A sine of hz under a half-sine envelope of peak, length_ms long, after silence_ms.
void add_burst(std::vector<int8_t>* samples, double hz, double peak, double length_ms,
               double silence_ms = 0) {
    samples->insert(samples->end(), static_cast<size_t>(silence_ms * rate / 1000), 0);
    size_t n = static_cast<size_t>(length_ms * rate / 1000);
    for (size_t i = 0; i < n; ++i) {
        double envelope = peak * sin(M_PI * (i + 0.5) / n);
        samples->push_back(static_cast<int8_t>(lround(envelope * sin(2 * M_PI * hz * i / rate))));
    }
}

// A square wave of +-level at hz: every lobe the same height.
void add_square(std::vector<int8_t>* samples, double hz, int level, double length_ms) {
    size_t half = static_cast<size_t>(rate / hz / 2);
    size_t n = static_cast<size_t>(length_ms * rate / 1000);
    for (size_t i = 0; i < n; ++i) samples->push_back((i / half) % 2 ? -level : level);
}

std::vector<fixture> fixtures() {
    std::vector<fixture> all(6);
    all[0].name = "click, 24 ms at 150 Hz";
    add_burst(&all[0].samples, 150, 110, 24);
    all[1].name = "double click, two 10 ms bursts 30 ms apart";
    add_burst(&all[1].samples, 200, 120, 10);
    add_burst(&all[1].samples, 200, 90, 10, 30);
    all[2].name = "level buzz, 50 ms square at 150 Hz";
    add_square(&all[2].samples, 150, 100, 50);
    all[3].name = "tick, 4 ms at 250 Hz after 2 ms of silence";
    add_burst(&all[3].samples, 250, 127, 4, 2);
    all[4].name = "slow sway, 200 ms at 20 Hz with a tail of silence";
    add_burst(&all[4].samples, 20, 60, 200);
    all[4].samples.insert(all[4].samples.end(), 240, 0);
    // Lobes under 1 ms, rising: several share a ms, and the strongest must stand for them.
    all[5].name = "edge, 4 ms rising at 1200 Hz";
    for (size_t i = 0; i < 96; ++i) {
        all[5].samples.push_back(static_cast<int8_t>((i / 10) % 2 ? -(i + 32) : i + 32));
    }
    return all;
}

const provenance from = {"/out/libzelvibratoreffect.nardel.ferrow.so", "0a1b2c", "velkdef",
                         "primitive 1 click"};

// The envelope's points from the XML: the times added up from the durations.
std::vector<envelope_point> points_read(const vibration_effect& effect) {
    std::vector<envelope_point> points;
    uint32_t time = 0;
    for (const waveform_envelope_point& p : effect.envelope) {
        time += p.duration_ms;
        points.push_back({time, p.amplitude, p.frequency_hz});
    }
    return points;
}

TEST(EnvelopeExport, RoundTripKeepsEveryLobeWithinAMsAndA255th) {
    for (const fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        vibration_document doc = read_vibration_xml(record_vibration_xml(f.stream(), from));
        ASSERT_EQ(findings_text(doc.findings), "");
        ASSERT_TRUE(doc.effect.select);
        ASSERT_EQ(doc.effect.alternatives.size(), 2u);
        std::vector<envelope_point> read = points_read(doc.effect.alternatives[0]);

        // Every lobe is met by a point within 1 ms at least as strong, and every point that
        // is not silence is some lobe's peak, within 1 ms and 1/255.
        std::vector<lobe> lobes;
        for (const pulse& p : pulses_of(f.stream())) {
            lobes.insert(lobes.end(), p.lobes.begin(), p.lobes.end());
        }
        auto ms = [](const lobe& l) { return (l.peak_at + (l.flat - 1) / 2.0) * 1000 / rate; };
        for (const lobe& l : lobes) {
            bool met = false;
            for (const envelope_point& p : read) {
                met = met || (fabs(p.time_ms - ms(l)) <= 1 &&
                              p.amplitude >= abs(l.peak) / 127.0 - 1 / 255.0);
            }
            EXPECT_TRUE(met) << describe(l);
        }
        for (const envelope_point& p : read) {
            if (p.amplitude == 0) continue;
            bool matched = false;
            for (const lobe& l : lobes) {
                matched = matched || (fabs(p.time_ms - ms(l)) <= 1 &&
                                      fabs(p.amplitude - abs(l.peak) / 127.0) <= 1 / 255.0 &&
                                      fabs(p.frequency_hz - lobe_frequency_hz(l, rate)) < 0.01);
            }
            EXPECT_TRUE(matched) << "point at " << p.time_ms << " ms, " << p.amplitude;
        }
        // It keeps the record's peak.
        double highest = 0;
        for (const envelope_point& p : read) highest = std::max(highest, p.amplitude);
        EXPECT_NEAR(highest, peak_magnitude(f.stream()) / 127.0, 1 / 255.0);
        // It lasts as the record does, and ends in silence.
        EXPECT_NEAR(read.back().time_ms, duration_ms(f.stream()), 1);
        EXPECT_EQ(read.back().amplitude, 0);

        // The fallback covers the same time in whole ms, from the same envelope.
        const vibration_effect& fallback = doc.effect.alternatives[1];
        uint32_t total = 0;
        for (const waveform_entry& e : fallback.entries) total += e.duration_ms;
        EXPECT_EQ(total, read.back().time_ms);
        EXPECT_FALSE(fallback.repeats);
    }
}

TEST(EnvelopeExport, SilenceBetweenPulsesHoldsAtZero) {
    fixture f = fixtures()[1];
    record_envelope envelope = envelope_of(f.stream());
    // The gap runs from about 10 to 40 ms.
    for (double t : {12.0, 25.0, 38.0}) EXPECT_EQ(envelope_at(envelope, t), 0) << t;
    std::vector<waveform_entry> entries = whole_ms_entries(envelope);
    uint32_t at = 0;
    for (const waveform_entry& e : entries) {
        if (at >= 12 && at + e.duration_ms <= 38) {
            EXPECT_EQ(e.amplitude, 0) << at;
        }
        at += e.duration_ms;
    }
}

TEST(CompositionExport, WritesItsPrimitivesAndRefusesANoOp) {
    std::vector<composition_part> parts;
    std::string error;
    ASSERT_TRUE(
            parse_sequence({"click:0.6 50ms thud:1.0 light_tick:0.3 low_tick"}, {}, &parts, &error))
            << error;
    std::string xml;
    ASSERT_TRUE(composition_vibration_xml(parts, from, &xml, &error)) << error;
    vibration_document doc = read_vibration_xml(xml);
    ASSERT_EQ(findings_text(doc.findings), "");
    const std::vector<timed_primitive>& p = doc.effect.alternatives.at(0).primitives;
    ASSERT_EQ(p.size(), 4u);
    using haptic_hal::composite_primitive;
    EXPECT_EQ(p[0].primitive, composite_primitive::click);
    EXPECT_FLOAT_EQ(p[0].scale, 0.6f);
    EXPECT_EQ(p[1].primitive, composite_primitive::thud);
    EXPECT_EQ(p[1].delay_ms, 50);
    EXPECT_EQ(p[1].type, delay_type::pause);
    EXPECT_EQ(p[2].primitive, composite_primitive::light_tick);
    EXPECT_FLOAT_EQ(p[2].scale, 0.3f);
    EXPECT_EQ(p[3].primitive, composite_primitive::low_tick);

    ASSERT_TRUE(parse_sequence({"click no_op"}, {}, &parts, &error)) << error;
    EXPECT_FALSE(composition_vibration_xml(parts, from, &xml, &error));
    EXPECT_NE(error.find("no_op"), std::string::npos) << error;
}

const nlohmann::json& events_of(const nlohmann::json& doc) {
    return doc.at("Pattern");
}

TEST(AhapExport, EventsFollowThePulses) {
    std::vector<fixture> all = fixtures();
    // A level 50 ms stretch: one continuous event of 50 ms, no curve.
    nlohmann::json level = nlohmann::json::parse(record_ahap(all[2].stream(), from));
    ASSERT_EQ(events_of(level).size(), 1u);
    const nlohmann::json& event = events_of(level)[0].at("Event");
    EXPECT_EQ(event.at("EventType"), "HapticContinuous");
    EXPECT_DOUBLE_EQ(event.at("EventDuration").get<double>(), 0.05);
    EXPECT_DOUBLE_EQ(event.at("Time").get<double>(), 0);
    EXPECT_NEAR(event.at("EventParameters")[0].at("ParameterValue").get<double>(), 100 / 127.0,
                1e-4);

    // Two short bursts: two transients, the second where it starts.
    nlohmann::json twice = nlohmann::json::parse(record_ahap(all[1].stream(), from));
    ASSERT_EQ(events_of(twice).size(), 2u);
    for (const nlohmann::json& item : events_of(twice)) {
        EXPECT_EQ(item.at("Event").at("EventType"), "HapticTransient");
    }
    EXPECT_NEAR(events_of(twice)[1].at("Event").at("Time").get<double>(), 0.040, 0.0005);

    // A shaped 24 ms burst: continuous, its intensity curve rising to 1 at the strongest lobe.
    nlohmann::json shaped = nlohmann::json::parse(record_ahap(all[0].stream(), from));
    ASSERT_EQ(events_of(shaped).size(), 2u);
    EXPECT_EQ(events_of(shaped)[0].at("Event").at("EventType"), "HapticContinuous");
    const nlohmann::json& curve = events_of(shaped)[1].at("ParameterCurve");
    EXPECT_EQ(curve.at("ParameterID"), "HapticIntensityControl");
    double highest = 0;
    for (const nlohmann::json& p : curve.at("ParameterCurveControlPoints")) {
        highest = std::max(highest, p.at("ParameterValue").get<double>());
    }
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(level.at("Metadata").at("Description"),
              "library /out/libzelvibratoreffect.nardel.ferrow.so, build-id 0a1b2c, set velkdef, "
              "record primitive 1 click");
}

TEST(AhapExport, SharpnessRisesWithFrequencyOverTwoOctaves) {
    EXPECT_EQ(sharpness_of(40), 0);
    EXPECT_EQ(sharpness_of(80), 0);
    EXPECT_DOUBLE_EQ(sharpness_of(160), 0.5);
    EXPECT_EQ(sharpness_of(320), 1);
    EXPECT_EQ(sharpness_of(12000), 1);
}

// Runs command with file on its standard input; true when it exits with 0.
bool accepts(const std::string& command, const std::string& text) {
    char path[] = "/tmp/formats_test_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    std::ofstream(path) << text;
    int status = system((command + " < " + path + " > /dev/null 2>&1").c_str());
    unlink(path);
    return status == 0;
}

TEST(ExportedFiles, PassTheValidatorsAndTheirFormatsParsers) {
    // A path with "--" would end an XML comment early.
    provenance odd = from;
    odd.library = "/tmp/build--old/lib.so-";
    std::vector<std::string> xml_files, json_files;
    for (const fixture& f : fixtures()) {
        xml_files.push_back(record_vibration_xml(f.stream(), odd));
        json_files.push_back(record_ahap(f.stream(), odd));
    }
    std::vector<composition_part> parts;
    std::string error, composed;
    ASSERT_TRUE(parse_sequence({"click:0.6 50ms thud:1.0"}, {}, &parts, &error)) << error;
    ASSERT_TRUE(composition_vibration_xml(parts, odd, &composed, &error)) << error;
    xml_files.push_back(composed);

    for (const std::string& xml : xml_files) {
        EXPECT_EQ(findings_text(read_vibration_xml(xml).findings), "") << xml;
        EXPECT_TRUE(accepts("xmllint --noout -", xml)) << xml;
        EXPECT_NE(xml.find("build-id 0a1b2c, set velkdef"), std::string::npos);
    }
    for (const std::string& ahap : json_files) {
        EXPECT_EQ(findings_text(check_ahap(ahap)), "") << ahap;
        EXPECT_TRUE(accepts("python3 -c 'import json,sys; json.load(sys.stdin)'", ahap)) << ahap;
    }
}

}  // namespace
}  // namespace inspector
