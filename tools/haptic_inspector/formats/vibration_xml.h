// Android vibration XML, as apps send it and as the haptic-feedback customization file holds
// it, read into a model compose can play (primitives and predefined effects) and checked
// against the platform's rules, each finding with its element, line and rule.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/platform_timing.h"
#include "formats/finding.h"
#include "vibrator_adapter.h"

namespace inspector {

// Customization files and app resources are a few kilobytes; more is refused unread.
constexpr size_t max_vibration_xml_bytes = 1 << 20;

// "default" in a waveform entry: the device's own amplitude.
constexpr int default_amplitude = -1;

struct waveform_entry {
    uint32_t duration_ms = 0;
    int amplitude = default_amplitude;  // 0..255, or default_amplitude
};

struct waveform_envelope_point {
    double amplitude = 0;  // 0..1
    double frequency_hz = 0;
    uint32_t duration_ms = 0;  // the ramp from the previous point (or the start) to this one
};

struct basic_envelope_point {
    double intensity = 0;  // 0..1
    double sharpness = 0;  // 0..1
    uint32_t duration_ms = 0;
};

enum class effect_kind { waveform, predefined, primitives, waveform_envelope, basic_envelope };

// One <vibration-effect>. Only the members of its kind are set.
struct vibration_effect {
    effect_kind kind = effect_kind::primitives;
    int line = 0;
    int content_line = 0;  // of its first element, the effect itself
    // The input line of each of primitives, in order.
    std::vector<int> primitive_lines;
    // waveform: the entries, then the repeating ones (repeats: the <repeating> element is there).
    std::vector<waveform_entry> entries;
    std::vector<waveform_entry> repeating;
    bool repeats = false;
    haptic_hal::effect predefined = haptic_hal::effect::click;
    std::vector<timed_primitive> primitives;
    // waveform_envelope: 0 when initialFrequencyHz is left out (the device picks it).
    double initial_frequency_hz = 0;
    std::vector<waveform_envelope_point> envelope;
    std::optional<double> initial_sharpness;
    std::vector<basic_envelope_point> basic_envelope;
};

// A <vibration-effect> is one alternative; a <vibration-select> lists them in order.
struct vibration {
    bool select = false;
    int line = 0;
    std::vector<vibration_effect> alternatives;
};

// One <constant> of the customization file.
struct feedback_constant {
    int32_t id = 0;
    int line = 0;
    vibration effect;
};

// The model holds what was read even with faults; a caller plays it only when
// has_faults(findings) is false.
struct vibration_document {
    bool customization = false;  // the root is <haptic-feedback-constants>
    vibration effect;            // when not a customization file
    std::vector<feedback_constant> constants;
    std::vector<finding> findings;
};

// The customization file's whole-file rules: a repeated id, or any repeating effect, makes the
// platform discard every constant the file holds, not only the one at fault.
constexpr const char* repeated_id_rule = "repeated-id";
constexpr const char* repeating_effect_rule = "repeating-effect";
bool discards_whole_file(const finding& f);

// Reads a vibration effect, a vibration-select or a customization file, whichever the root is.
// Never touches the network nor loads a DTD or an external entity; text longer than max_bytes
// is refused unread.
vibration_document read_vibration_xml(const std::string& text,
                                      size_t max_bytes = max_vibration_xml_bytes);

// The XML names, as the files write them; null for a value without one (noop; thud, pop).
const char* primitive_xml_name(haptic_hal::composite_primitive primitive);
const char* predefined_xml_name(haptic_hal::effect effect);
// "low_tick, tick, ... and thud", for a message.
std::string primitive_xml_names();

}  // namespace inspector
