/*
 * Builds the report as one JSON tree from the inside out: felt_json walks the sets, record_json a
 * set's records, and setting_json and timing_json the parts of a record. Scales, gains and factors
 * held as float go through float_value first, so they print as short decimals. Optional figures
 * that hold nothing stay in place as null, while a muted setting's object stops after its first
 * two keys. The notes come from the functions that also serve the text report, so a change of
 * wording there shows here too.
 */
#include "output/felt_json.h"

#include <stdio.h>
#include <stdlib.h>

#include "output/felt_text.h"
#include "output/report_header.h"

namespace inspector {

namespace {

using json = nlohmann::ordered_json;
using haptic_hal::hal_status;

// A float as the decimal it was written as (1.4, not 1.39999998).
double float_value(float value) {
    // Seven significant digits hide the float's rounding tail: 0.7f widens to 0.699999988, prints
    // as "0.7" and parses back to the double nearest 0.7. Printing and parsing use the same
    // locale, so a decimal comma would survive the round trip.
    char text[32];
    snprintf(text, sizeof(text), "%.7g", value);
    return strtod(text, nullptr);
}

json floats_json(const float* values, size_t count) {
    // An explicit array, since a default json is null: a count of 0 still gives [].
    json out = json::array();
    for (size_t i = 0; i < count; ++i) out.push_back(float_value(values[i]));
    return out;
}

json optional_number(const std::optional<double>& value) {
    return value ? json(*value) : json(nullptr);
}

const char* status_word(hal_status s) {
    switch (s) {
        case hal_status::ok:
            return "ok";
        case hal_status::unsupported_operation:
            return "unsupported_operation";
        case hal_status::illegal_argument:
            return "illegal_argument";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when hal_status gains one.
    return "?";
}

json setting_json(const felt_setting& row) {
    json out = {{"setting", intensity_name(row.user)}, {"plays", row.plays}};
    // A muted setting has nothing sent and nothing felt, so readers must check "plays" before they
    // look up the other keys.
    if (!row.plays) return out;
    out["hal_status"] = status_word(row.status);
    // The key present tells the two forms apart: "strength" comes with its gain, "scales" stands
    // alone.
    if (row.strength) {
        out["strength"] = strength_name(*row.strength);
        out["gain"] = float_value(row.gain);
    } else {
        out["scales"] = floats_json(row.scales.data(), row.scales.size());
    }
    const felt_figures& f = row.figures;
    // Written whatever hal_status says, unlike the text row, which stops at a refusal.
    out["peak_samples"] = f.peak_samples;
    out["peak_g"] = f.peak_g;
    out["change_db"] = optional_number(row.change_db);
    out["at_hz"] = optional_number(f.at_hz);
    out["sensation_level_db"] = optional_number(f.sensation_level_db);
    out["pulse_ms"] = optional_number(f.pulse_ms);
    out["ring_after_ms"] = optional_number(f.ring_after_ms);
    out["notes"] = setting_notes(row);
    return out;
}

json timing_json(const felt_record& record) {
    const felt_timing& t = *record.timing;
    json entries = json::array();
    // k counts what is sent, t.kept[k] is the place in the vibration as written, from 0. With kept
    // {0, 2} and dropped {1}, entry 1 takes its name and written delay from primitive 2, but its
    // pause from entries[1].
    for (size_t k = 0; k < t.entries.size(); ++k) {
        const timed_primitive& written = record.vibration.primitives[t.kept[k]];
        entries.push_back({{"primitive", record.vibration.primitive_texts[t.kept[k]]},
                           {"input", t.kept[k]},
                           {"delay_ms", written.delay_ms},
                           {"delay_type", written.type == delay_type::pause ? "pause" : "offset"},
                           {"pause_ms", t.entries[k].delay_ms}});
    }
    json dropped = json::array();
    for (size_t d : t.dropped) {
        dropped.push_back({{"primitive", record.vibration.primitive_texts[d]}, {"input", d}});
    }
    json calls = json::array();
    // first_entry indexes the "entries" array above, not the primitives as written; the two differ
    // once something is dropped.
    for (const felt_call& c : t.calls) {
        calls.push_back({{"first_entry", c.first_entry},
                         {"entries", c.entries},
                         {"hal_status", status_word(c.status)},
                         {"starts_ms", c.starts_ms},
                         {"complete_after_ms", c.complete_after_ms}});
    }
    return {{"entries", entries},
            {"dropped", dropped},
            {"call_size", t.call_size},
            {"calls", calls}};
}

json record_json(const felt_record& record) {
    json settings = json::array();
    for (const felt_setting& row : record.settings) settings.push_back(setting_json(row));
    json out = {{"vibration", record.vibration.label},
                {"kind", record.vibration.effect ? "effect" : "composition"},
                {"settings", settings},
                {"notes", record_notes(record)}};
    json pulses = json::array();
    for (const felt_pulse& p : record.long_pulses) {
        // A pulse tied to no primitive has null for both keys. "input" tells apart two uses of the
        // same primitive in one composition.
        pulses.push_back(
                {{"primitive", p.primitive ? json(record.vibration.primitive_texts[*p.primitive])
                                           : json(nullptr)},
                 {"input", p.primitive ? json(*p.primitive) : json(nullptr)},
                 {"pulse_ms", p.pulse_ms}});
    }
    out["long_pulses"] = pulses;
    // timing_json dereferences the timing, so this test has to come first.
    out["timing"] = record.timing ? timing_json(record) : json(nullptr);
    return out;
}

json scaling_json(const intensity_scaling& s) {
    const char* kind = s.kind == scaling_kind::older   ? "older"
                       : s.kind == scaling_kind::newer ? "newer"
                                                       : "factors";
    json out = {{"curve", kind}};
    // The same choice as in scaling_text: a gain of 0.8 or exactly 1 is reported as
    // default_scaling_gain, 1.2 as itself. The other curves give null.
    out["gain"] = s.kind == scaling_kind::newer
                          ? json(float_value(s.gain > 1 ? s.gain : default_scaling_gain))
                          : json(nullptr);
    out["factors"] = s.kind == scaling_kind::device_factors
                             ? floats_json(s.device_factors.data(), 3)
                             : json(nullptr);
    out["adaptive_factor"] = float_value(s.adaptive_factor);
    return out;
}

}  // namespace

json felt_json(const felt_report& report) {
    const actuator& model = report.request.model;
    json sets = json::array();
    for (const felt_set& set : report.sets) {
        json records = json::array();
        for (const felt_record& record : set.records) records.push_back(record_json(record));
        sets.push_back({{"profile", profile_json(set.header.profile)},
                        {"set", set_heading_json(set.header.set)},
                        {"records", records}});
    }
    json usable = json::array();
    for (const frequency_range& r : report.map.usable) {
        usable.push_back({{"low_hz", r.low_hz}, {"high_hz", r.high_hz}});
    }
    const json felt_most =
            report.map.strongest
                    ? json{{"hz", report.map.strongest->hz},
                           {"sensation_level_db", report.map.strongest->sensation_level_db}}
                    : json(nullptr);
    // The library is read from the first set and stands for the whole report; the empty test
    // guards sets[0].
    return {{"library", report.sets.empty() ? "" : report.sets[0].header.library},
            {"scaling", scaling_json(report.request.scaling)},
            {"usage_default", intensity_name(report.request.usage_default)},
            {"bypass", report.request.bypass},
            {"actuator",
             {{"f0_hz", model.f0_hz},
              {"q", model.q},
              {"full_scale_g", report.request.g()},
              {"g_given", report.request.full_scale_g.has_value()},
              {"usable_hz", usable},
              {"felt_most", felt_most}}},
            {"sets", sets}};
}

}  // namespace inspector
