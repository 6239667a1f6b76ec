/*
 * Splits a record into pulses with pulses_of and makes one AHAP event of each, then dumps the
 * whole document as indented JSON. Numbers go through decimal_text and back to double, times by
 * seconds and values by unit, which also clamps them to 0..1. A continuous pulse whose lobes
 * differ in strength gets a second pattern entry, a curve over the same stretch of time.
 */
#include "formats/ahap_export.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "formats/decimal_text.h"
#include "formats/envelope.h"

namespace inspector {

namespace {

using nlohmann::json;

// Times to the microsecond, values to a ten-thousandth, each the double nearest its decimal so
// that the file shows the decimal.
double rounded(double value, int decimals) {
    return strtod(decimal_text(value, decimals).c_str(), nullptr);
}
double seconds(double samples, uint32_t rate_hz) {
    return rounded(samples / rate_hz, 6);
}
double unit(double value) {
    return rounded(std::clamp(value, 0.0, 1.0), 4);
}

json parameter(const char* id, double value) {
    return {{"ParameterID", id}, {"ParameterValue", unit(value)}};
}

}  // namespace

double sharpness_of(double frequency_hz) {
    // Written as a negated test so that NaN also gives 0, along with zero and negative input,
    // before log2 sees it. Example: 160 Hz gives log2(2) / log2(4) = 0.5.
    if (!(frequency_hz > 0)) return 0;
    return std::clamp(
            log2(frequency_hz / sharpness_low_hz) / log2(sharpness_high_hz / sharpness_low_hz), 0.0,
            1.0);
}

std::string record_ahap(const effect_stream& record, const provenance& from) {
    json pattern = json::array();
    const uint32_t rate = record.rate_hz;
    // pulses_of returns nothing at rate 0, so the divisions by rate in this loop run only with a
    // nonzero rate. A silent record leaves the pattern empty.
    for (const pulse& p : pulses_of(record)) {
        const lobe& strongest = p.lobes[p.strongest];
        double intensity = abs(strongest.peak) / 127.0;
        json event = {{"Time", seconds(p.first, rate)}};
        // end is one past the last sample, so the difference is the sample count: 160 samples at
        // 8000 Hz are 20 ms, still a transient.
        double length_ms = (p.end - p.first) * 1000.0 / rate;
        bool transient = length_ms <= longest_transient_ms;
        event["EventType"] = transient ? "HapticTransient" : "HapticContinuous";
        if (!transient) event["EventDuration"] = seconds(p.end - p.first, rate);
        event["EventParameters"] = {
                parameter("HapticIntensity", intensity),
                parameter("HapticSharpness", sharpness_of(lobe_frequency_hz(strongest, rate)))};
        pattern.push_back({{"Event", event}});
        // Magnitudes are compared, so lobes of opposite sign but equal peak count as level, as
        // does a single lobe.
        bool level = std::all_of(p.lobes.begin(), p.lobes.end(),
                                 [&](const lobe& l) { return abs(l.peak) == abs(strongest.peak); });
        if (transient || level) continue;
        // The curve scales the event's intensity: each lobe's peak over the strongest.
        json points = json::array();
        for (const lobe& l : p.lobes) {
            // Measured from the pulse's start, because control points count from the curve's own
            // Time. With first 2, peak_at 10 and flat 4 it is 10 + 1.5 - 2 = 9.5 samples.
            double at = l.peak_at + (l.flat - 1) / 2.0 - p.first;
            // The 127 cancels out: a lobe of 32 in a pulse that peaks at 64 gives 0.5.
            points.push_back({{"Time", seconds(at, rate)},
                              {"ParameterValue", unit(abs(l.peak) / 127.0 / intensity)}});
        }
        pattern.push_back({{"ParameterCurve",
                            {{"ParameterID", "HapticIntensityControl"},
                             {"Time", seconds(p.first, rate)},
                             {"ParameterCurveControlPoints", points}}}});
    }
    json doc = {{"Version", 1.0},
                {"Metadata", {{"Project", from.library}, {"Description", provenance_text(from)}}},
                {"Pattern", pattern}};
    // A path need not be UTF-8; JSON must be.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace inspector
