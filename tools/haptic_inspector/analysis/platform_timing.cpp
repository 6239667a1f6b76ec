/*
 * Works out when each primitive of a composition starts and plays the result through the adapter.
 * resolve_timing turns delays into pauses and drops overlapping primitives; its entries are what
 * compose_calls then splits by the size limit, sends to the adapter and places on one time line.
 */
#include "analysis/platform_timing.h"

namespace inspector {

using haptic_hal::composite_entry;
using haptic_hal::hal_status;

primitive_durations durations_of(const haptic_hal::vibrator_adapter& adapter) {
    // The adapter is captured by reference, not copied.
    return [&adapter](haptic_hal::composite_primitive p, int32_t* ms) {
        return adapter.get_primitive_duration(p, ms);
    };
}

bool resolve_timing(const std::vector<timed_primitive>& primitives,
                    const primitive_durations& durations, resolved_timing* result, size_t* failed) {
    *result = resolved_timing{};
    int64_t previous_start = 0;  // of the previous primitive, kept or dropped
    int64_t kept_end = 0;        // of the last primitive kept
    for (size_t i = 0; i < primitives.size(); ++i) {
        const timed_primitive& p = primitives[i];
        int32_t duration_ms = 0;
        if (durations(p.primitive, &duration_ms) != hal_status::ok) {
            *failed = i;
            return false;
        }
        const int64_t start =
                p.type == delay_type::pause ? kept_end + p.delay_ms : previous_start + p.delay_ms;
        // Set before the overlap test, so that a dropped primitive still anchors the next offset.
        // With durations of 20 ms and offsets 0, 10 and 30, the second starts at 10, before the
        // first ends at 20, and is dropped; the third starts at 10 + 30 = 40 and is kept with a
        // pause of 20.
        previous_start = start;
        if (start < kept_end) {
            result->dropped.push_back(i);
            continue;
        }
        result->entries.push_back({static_cast<int32_t>(start - kept_end), p.primitive, p.scale});
        result->kept.push_back(i);
        kept_end = start + duration_ms;
    }
    return true;
}

size_t composition_call_size(int32_t reported_size_max) {
    return reported_size_max > 0 ? static_cast<size_t>(reported_size_max)
                                 : fallback_composition_size_max;
}

std::vector<compose_call> compose_calls(const haptic_hal::vibrator_adapter& adapter,
                                        const std::vector<composite_entry>& entries,
                                        int32_t reported_size_max) {
    const size_t size = composition_call_size(reported_size_max);
    std::vector<compose_call> calls;
    int64_t starts_ms = 0;
    // The size is at least 1, because composition_call_size replaces 0 or less, so the loop always
    // advances. 250 entries at a size of 100 go out as 100, 100 and 50.
    for (size_t first = 0; first < entries.size(); first += size) {
        compose_call call;
        call.first_entry = first;
        const size_t end = first + size < entries.size() ? first + size : entries.size();
        call.entries.assign(entries.begin() + first, entries.begin() + end);
        call.status = adapter.compose(call.entries, &call.playback);
        call.starts_ms = starts_ms;
        starts_ms += call.playback.complete_after_ms;
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace inspector
