/*
 * Decides which alternative of a vibration plays by asking a predicate about each in order.
 * served_by builds such a predicate from a test on single library numbers, which library_numbers
 * collects from the effect, and two flags for the kinds that use no library.
 */
#include "formats/effect_support.h"

#include <algorithm>

#include "model/records.h"

namespace inspector {

// The result points into effect, so it is valid only while effect lives and its alternatives are
// not changed.
const vibration_effect* select_effect(const vibration& effect, const effect_supported& supported) {
    for (const vibration_effect& alternative : effect.alternatives) {
        if (supported(alternative)) return &alternative;
    }
    return nullptr;
}

std::vector<uint32_t> library_numbers(const vibration_effect& effect) {
    std::vector<uint32_t> numbers;
    if (effect.kind == effect_kind::predefined) {
        numbers.push_back(static_cast<uint32_t>(effect.predefined));
    } else if (effect.kind == effect_kind::primitives) {
        for (const timed_primitive& p : effect.primitives) {
            numbers.push_back(primitive_flag | static_cast<uint32_t>(p.primitive));
        }
    }
    return numbers;
}

effect_supported served_by(std::function<bool(uint32_t number)> serves, bool waveforms_supported,
                           bool envelopes_supported) {
    // The test is moved into the closure, so the predicate can outlive the call that built it.
    return [serves = std::move(serves), waveforms_supported,
            envelopes_supported](const vibration_effect& effect) {
        switch (effect.kind) {
            case effect_kind::waveform:
                return waveforms_supported;
            case effect_kind::waveform_envelope:
            case effect_kind::basic_envelope:
                return envelopes_supported;
            case effect_kind::predefined:
            case effect_kind::primitives:
                break;
        }
        std::vector<uint32_t> numbers = library_numbers(effect);
        // all_of is true for an empty list, so without the first check an effect of no primitives
        // would count as supported.
        return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), serves);
    };
}

}  // namespace inspector
