/*
 * Writes vibration XML as text, from a record or from a composition. A record is first reduced by
 * envelope_of, and that one envelope feeds both alternatives: its points as they are, and the same
 * curve sampled into steps by whole_ms_entries. A composition is checked for names first, then
 * written as a list of primitives. Both outputs carry their provenance in an XML comment ahead of
 * the root element.
 */
#include "formats/android_export.h"

#include <math.h>

#include <sstream>

#include "formats/decimal_text.h"
#include "model/records.h"

namespace inspector {

namespace {

// Amplitudes to a ten-thousandth, well inside the 1/255 a device resolves; frequencies to
// a hundredth of a Hz.
constexpr int amplitude_decimals = 4;
constexpr int frequency_decimals = 2;

// A comment may not hold "--" nor end in "-".
std::string comment(const std::string& text) {
    // A space goes between neighbouring hyphens, so "a--b" becomes "a- -b" and a run of three is
    // split twice.
    std::string safe;
    for (char c : text) {
        if (c == '-' && !safe.empty() && safe.back() == '-') safe += ' ';
        safe += c;
    }
    if (!safe.empty() && safe.back() == '-') safe += ' ';
    return "<!-- " + safe + " -->\n";
}

const char* header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

void write_envelope(std::ostringstream& out, const record_envelope& envelope) {
    out << "    <vibration-effect>\n        <waveform-envelope-effect initialFrequencyHz=\""
        << decimal_text(envelope.initial_frequency_hz, frequency_decimals) << "\">\n";
    // Points hold times from the record's start, while durationMs is the step from the point
    // before: points at 3 and 8 ms are written as 3 and 5. The unsigned subtraction relies on
    // envelope_of giving strictly rising times.
    uint32_t previous_ms = 0;
    for (const envelope_point& point : envelope.points) {
        out << "            <control-point amplitude=\""
            << decimal_text(point.amplitude, amplitude_decimals) << "\" frequencyHz=\""
            << decimal_text(point.frequency_hz, frequency_decimals) << "\" durationMs=\""
            << point.time_ms - previous_ms << "\"/>\n";
        previous_ms = point.time_ms;
    }
    out << "        </waveform-envelope-effect>\n    </vibration-effect>\n";
}

void write_waveform(std::ostringstream& out, const std::vector<waveform_entry>& entries) {
    out << "    <vibration-effect>\n        <waveform-effect>\n";
    for (const waveform_entry& entry : entries) {
        out << "            <waveform-entry durationMs=\"" << entry.duration_ms << "\" amplitude=\""
            << entry.amplitude << "\"/>\n";
    }
    out << "        </waveform-effect>\n    </vibration-effect>\n";
}

const char* xml_name_of(const composition_part& part) {
    // Numbers that are not primitives stop here, before the mask cuts the number down to an id
    // that could match a real primitive. Callers take null to mean that the XML has no name for
    // the part.
    if (!is_primitive(part.number)) return nullptr;
    return primitive_xml_name(
            static_cast<haptic_hal::composite_primitive>(part.number & primitive_id_mask));
}

}  // namespace

bool composition_has_xml_names(const std::vector<composition_part>& parts, std::string* error) {
    for (const composition_part& part : parts) {
        if (xml_name_of(part) == nullptr) {
            *error = "\"" + part.text + "\" has no name in vibration XML, whose primitives are " +
                     primitive_xml_names();
            return false;
        }
    }
    return true;
}

std::vector<waveform_entry> whole_ms_entries(const record_envelope& envelope) {
    std::vector<waveform_entry> entries;
    // The last point's time is the whole length, so the entries' durations add up to the length of
    // the envelope effect. An envelope without points gives no entries.
    uint32_t length = envelope.points.empty() ? 0 : envelope.points.back().time_ms;
    for (uint32_t ms = 0; ms < length; ++ms) {
        // Example: a ramp from 0 to 1 over 4 ms is sampled at 0.125, 0.375, 0.625 and 0.875,
        // giving amplitudes 32, 96, 159 and 223, each its own entry of 1 ms. A stretch at 0 joins
        // into one entry.
        int amplitude = static_cast<int>(round(255 * envelope_at(envelope, ms + 0.5)));
        if (!entries.empty() && entries.back().amplitude == amplitude) {
            ++entries.back().duration_ms;
        } else {
            entries.push_back({1, amplitude});
        }
    }
    return entries;
}

std::string record_vibration_xml(const effect_stream& record, const provenance& from) {
    record_envelope envelope = envelope_of(record);
    std::ostringstream out;
    out << header << comment(provenance_text(from)) << "<vibration-select>\n";
    write_envelope(out, envelope);
    write_waveform(out, whole_ms_entries(envelope));
    out << "</vibration-select>\n";
    return out.str();
}

bool composition_vibration_xml(const std::vector<composition_part>& parts, const provenance& from,
                               std::string* xml, std::string* error) {
    // The name check below passes an empty list, so it has to be refused separately.
    if (parts.empty()) {
        *error = "no primitive to write";
        return false;
    }
    // Must come before the writing loop: it ensures that name is not null there, and streaming a
    // null char pointer is undefined. On either refusal *xml is left untouched.
    if (!composition_has_xml_names(parts, error)) return false;
    std::ostringstream out;
    out << header << comment(provenance_text(from, "sequence")) << "<vibration-effect>\n";
    for (const composition_part& part : parts) {
        const char* name = xml_name_of(part);
        out << "    <primitive-effect name=\"" << name << "\" scale=\"" << scale_text(part) << "\"";
        if (part.delay_ms != 0) out << " delayMs=\"" << part.delay_ms << "\"";
        out << "/>\n";
    }
    out << "</vibration-effect>\n";
    *xml = out.str();
    return true;
}

}  // namespace inspector
