// A composition's timing as the platform hands it to a HAL: every delay turned into a pause,
// primitives that would overlap the one before dropped, and the rest split into compose calls
// of at most the HAL's size limit, played one after another.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <vector>

#include "vibrator_adapter.h"

namespace inspector {

// A pause after the previous primitive's end (the default), or a start offset from the
// previous primitive's start.
enum class delay_type { pause, relative_start_offset };

struct timed_primitive {
    haptic_hal::composite_primitive primitive = haptic_hal::composite_primitive::noop;
    float scale = 1;
    int32_t delay_ms = 0;
    delay_type type = delay_type::pause;
};

// getPrimitiveDuration, as the platform asks it.
using primitive_durations =
        std::function<haptic_hal::hal_status(haptic_hal::composite_primitive, int32_t*)>;

// The adapter's answers; the adapter must outlive the result.
primitive_durations durations_of(const haptic_hal::vibrator_adapter& adapter);

// The composition with every delay a pause. kept[i] is the input index of entries[i]; dropped
// lists the inputs that would have started before the previous kept primitive ended.
struct resolved_timing {
    std::vector<haptic_hal::composite_entry> entries;
    std::vector<size_t> kept;
    std::vector<size_t> dropped;
};

// An offset counts from the previous primitive's start, dropped or not; a pause follows the
// end of the last primitive kept (a dropped one is never played, so it has no end). False,
// with the input's index in *failed, when the HAL has no duration for a primitive.
bool resolve_timing(const std::vector<timed_primitive>& primitives,
                    const primitive_durations& durations, resolved_timing* result, size_t* failed);

// The calls' size: getCompositionSizeMax's answer, or this when it reports 0 or less.
constexpr size_t fallback_composition_size_max = 100;
size_t composition_call_size(int32_t reported_size_max);

// One compose call and what the adapter made of it. starts_ms counts from the first call's
// start: each call follows the previous one's completion.
struct compose_call {
    size_t first_entry = 0;  // into resolved_timing::entries
    std::vector<haptic_hal::composite_entry> entries;
    haptic_hal::hal_status status = haptic_hal::hal_status::ok;
    haptic_hal::composition_playback playback;
    int64_t starts_ms = 0;
};

// ceil(N / size) calls, each through the adapter's compose; none for no entries.
std::vector<compose_call> compose_calls(const haptic_hal::vibrator_adapter& adapter,
                                        const std::vector<haptic_hal::composite_entry>& entries,
                                        int32_t reported_size_max);

}  // namespace inspector
