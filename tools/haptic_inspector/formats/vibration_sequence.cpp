/*
 * Turns a parsed vibration document into compose's parts in two stages. composable judges the
 * document alone; sequence_of then uses the library's records to choose an alternative, resolve
 * its timing and hold it to the limits. sequence_of looks at neither the findings nor the
 * customization flag, so composable has to accept the document first. Both return false with a
 * message for the user, and sequence_of also sorts the failure into a kind.
 */
#include "formats/vibration_sequence.h"

#include "analysis/platform_timing.h"
#include "analysis/records_adapter.h"
#include "formats/effect_support.h"
#include "model/records.h"

namespace inspector {

namespace {

// These are the kinds sequence_of has a branch for; waveforms and envelopes have none.
bool plays_through_adapter(const vibration_effect& effect) {
    return effect.kind == effect_kind::primitives || effect.kind == effect_kind::predefined;
}

const char* element_of(effect_kind kind) {
    switch (kind) {
        case effect_kind::waveform:
            return "<waveform-effect>";
        case effect_kind::predefined:
            return "<predefined-effect>";
        case effect_kind::primitives:
            return "<primitive-effect>";
        case effect_kind::waveform_envelope:
            return "<waveform-envelope-effect>";
        case effect_kind::basic_envelope:
            return "<basic-envelope-effect>";
    }
    return "";
}

std::string where(const std::string& path, int line) {
    return path + " line " + std::to_string(line);
}

composition_part part_of(uint32_t number, float scale, int32_t delay_ms) {
    composition_part part;
    part.number = number;
    const haptic_hal::decimal_scale exact = haptic_hal::decimal_of(scale);
    // In its shortest form, as the command line writes it: 0.7, not 0.7000000.
    part.scale_units = exact.units;
    part.scale_digits = exact.digits;
    // Units and digits shrink in step, so the value stays the same: 7000000 with 7 digits ends as
    // 7 with 1, and 10000000 with 7 ends as 1 with 0. The test on digits is what ends the loop for
    // a scale of 0, since 0 % 10 is 0 every time.
    while (part.scale_digits > 0 && part.scale_units % 10 == 0) {
        part.scale_units /= 10;
        --part.scale_digits;
    }
    part.delay_ms = static_cast<uint32_t>(delay_ms);
    return part;
}

// The fallback matters because callers build a std::string from the result, which a null pointer
// must not reach.
const char* name_of(const timed_primitive& p) {
    const char* name = primitive_xml_name(p.primitive);
    return name ? name : "?";
}

}  // namespace

// A select passes as soon as one alternative is of a playable kind. Whether the library has the
// records for it is not known yet, so sequence_of can still refuse a document accepted here.
bool composable(const vibration_document& document, const std::string& path, std::string* error) {
    // Only the first fault is spelled out and the others are counted: three faults give "(and 2
    // more". The message reads first without a test, relying on has_faults having seen at least
    // one fault.
    if (has_faults(document.findings)) {
        size_t faults = 0;
        const finding* first = nullptr;
        for (const finding& f : document.findings) {
            if (f.level != severity::fault) continue;
            if (!first) first = &f;
            ++faults;
        }
        *error = path + (first->line > 0 ? " line " + std::to_string(first->line) : "") + ": " +
                 first->where + ": " + first->rule + ": " + first->message +
                 (faults > 1 ? " (and " + std::to_string(faults - 1) +
                                       " more: haptic_inspector validate lists them)"
                             : "");
        return false;
    }
    if (document.customization) {
        *error = path +
                 " is a haptic feedback customization file, which holds an effect per "
                 "constant: compose plays one <vibration-effect> or <vibration-select>";
        return false;
    }
    for (const vibration_effect& alternative : document.effect.alternatives) {
        if (plays_through_adapter(alternative)) return true;
    }
    // front() needs an alternative to exist. It does at this point: a vibration-effect root gives
    // one, and a select that yields none has been faulted and was refused above.
    const vibration_effect& first = document.effect.alternatives.front();
    *error = where(path, first.content_line) + ": " + element_of(first.kind) +
             " plays on the actuator's own drive, which the HAL adapter does not give: compose "
             "plays <primitive-effect>s and <predefined-effect>s" +
             (document.effect.select ? ", and the <vibration-select> lists none" : "");
    return false;
}

// result is meaningful only when this returns true: a refusal in the last loop leaves the parts
// added before it. why and error are written only on refusal.
bool sequence_of(const vibration_document& document,
                 const std::map<uint32_t, effect_stream>& records, const composition_limits& limits,
                 vibration_sequence* result, std::string* error, sequence_failure* why) {
    *result = vibration_sequence{};
    auto refuse = [&](sequence_failure failure, const std::string& message) {
        *why = failure;
        *error = message;
        return false;
    };
    const vibration& effect = document.effect;
    // A number counts as served when records has an entry for it.
    const vibration_effect* chosen =
            select_effect(effect, served_by([&](uint32_t n) { return records.count(n) != 0; }));
    if (chosen == nullptr) {
        // The first alternative compose could play, and what of it is not served.
        for (const vibration_effect& alternative : effect.alternatives) {
            if (!plays_through_adapter(alternative)) continue;
            // Reports the first missing number and stops, so the message names one record even
            // when several are missing.
            for (uint32_t number : library_numbers(alternative)) {
                if (records.count(number) != 0) continue;
                return refuse(sequence_failure::no_record,
                              std::string(effect.select ? "no alternative of the "
                                                          "<vibration-select> is served: "
                                                        : "") +
                                      "no record for " + platform_name(number) + " (" +
                                      format_number(number) + ")");
            }
        }
        return refuse(sequence_failure::usage, "nothing in the file plays through the adapter");
    }
    // One part with no pause, so the limits are not consulted. The number is the enum value
    // itself, without the primitive_flag that marks a primitive's number below.
    if (chosen->kind == effect_kind::predefined) {
        const uint32_t number = static_cast<uint32_t>(chosen->predefined);
        result->parts.push_back(part_of(number, 1, 0));
        // read_predefined stores only values from the table this searches, so a document without
        // faults has a name here.
        result->parts.back().text = predefined_xml_name(chosen->predefined);
        return true;
    }
    records_adapter served(records);
    resolved_timing timing;
    size_t failed = 0;
    // failed is an index into chosen->primitives, and primitive_lines runs parallel to that list,
    // so the one index gives both the name and the line.
    if (!resolve_timing(chosen->primitives, durations_of(served.adapter()), &timing, &failed)) {
        return refuse(sequence_failure::no_duration,
                      std::string("the HAL reports no duration for ") +
                              name_of(chosen->primitives[failed]) + " (line " +
                              std::to_string(chosen->primitive_lines[failed]) + ")");
    }
    // Said as the platform drops them: the offset counted from the previous primitive's start.
    for (size_t i : timing.dropped) {
        size_t before = 0;  // the last kept before it; the first primitive is always kept
        // The last match wins, which relies on kept being in ascending order: with 0, 2 and 5 kept
        // and 4 dropped, before ends as 2.
        for (size_t kept : timing.kept) {
            if (kept < i) before = kept;
        }
        result->dropped.push_back(std::string(name_of(chosen->primitives[i])) + " (line " +
                                  std::to_string(chosen->primitive_lines[i]) +
                                  "): would start before " + name_of(chosen->primitives[before]) +
                                  " (line " + std::to_string(chosen->primitive_lines[before]) +
                                  ") ends");
    }
    // Counted after the dropping, so a file that lists more primitives than the limit still passes
    // when enough of them overlap.
    if (timing.entries.size() > limits.max_primitives) {
        return refuse(sequence_failure::usage, std::to_string(timing.entries.size()) +
                                                       " primitives, more than the limit of " +
                                                       std::to_string(limits.max_primitives) +
                                                       " (--max-primitives)");
    }
    for (size_t k = 0; k < timing.entries.size(); ++k) {
        const haptic_hal::composite_entry& entry = timing.entries[k];
        // entries holds only the kept primitives, so k cannot index the file's list directly: with
        // 0 and 2 kept, entry 1 is primitive 2. The line number needs the same detour through
        // kept.
        const timed_primitive& p = chosen->primitives[timing.kept[k]];
        if (static_cast<uint32_t>(entry.delay_ms) > limits.max_delay_ms) {
            return refuse(sequence_failure::usage,
                          "the pause of " + std::to_string(entry.delay_ms) + " ms before " +
                                  name_of(p) + " (line " +
                                  std::to_string(chosen->primitive_lines[timing.kept[k]]) +
                                  ") is above the limit of " + std::to_string(limits.max_delay_ms) +
                                  " ms (--max-delay-ms)");
        }
        composition_part part = part_of(primitive_flag | static_cast<uint32_t>(entry.primitive),
                                        entry.scale, entry.delay_ms);
        // Set after part_of because scale_text reads the scale from the part.
        part.text = std::string(name_of(p)) + ":" + scale_text(part);
        result->parts.push_back(part);
    }
    return true;
}

}  // namespace inspector
