// What a vibrator HAL needs from the haptic waveform library, as a small class an integrator's
// IVibrator implementation calls: the HAL's effects and primitives mapped to the library's
// numbers, perform's record, gain and duration, the primitive durations and a rendered
// composition, and when to call back. It has no binder and no state of its own but the HAL's
// interface version, given once: each call asks get_effect_stream, which reads the haptic
// profile afresh. hal_adapter/README.md shows the calls in use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "composition_rendering.h"
#include "effect_stream.h"

namespace haptic_hal {

// The values of android.hardware.vibrator's Effect, EffectStrength and CompositePrimitive that
// the library has waveforms for. A HAL receives any int32 (any int8 for a strength): a value
// not named here is still a value of the type, and is unsupported.
enum class effect : int32_t {
    click = 0,
    double_click = 1,
    tick = 2,
    thud = 3,
    pop = 4,
    heavy_click = 5,
};
enum class effect_strength : int8_t { light = 0, medium = 1, strong = 2 };
enum class composite_primitive : int32_t {
    noop = 0,
    click = 1,
    thud = 2,
    spin = 3,
    quick_rise = 4,
    slow_rise = 5,
    quick_fall = 6,
    light_tick = 7,
    low_tick = 8,
};

// The gain perform gives for each strength: the amplitude, 0 to 1, at which the HAL plays the
// record (the driver's amplitude, or the samples scaled as a composition scales them). A
// vendor tunes these to the actuator; each strength must be strictly stronger than the last.
constexpr float light_gain = 0.5f;
constexpr float medium_gain = 0.75f;
constexpr float strong_gain = 1.0f;
static_assert(0 < light_gain && light_gain < medium_gain && medium_gain < strong_gain &&
                      strong_gain <= 1,
              "each strength plays stronger than the last, within full scale");

// The bits of getCapabilities that the adapter's behaviour supports, as IVibrator's AIDL
// defines them: perform with a callback (effect_playback's complete_after_ms says when to call
// it), and compositions (compose, getPrimitiveDuration, getSupportedPrimitives, and the two
// limits below). vibrator_adapter::capabilities() gives both. A HAL adds the bits of what its
// own driver work does (on with a callback, amplitude, external or always-on control, PWLE),
// which the adapter does not.
constexpr int32_t cap_perform_callback = 1 << 1;  // IVibrator::CAP_PERFORM_CALLBACK
constexpr int32_t cap_compose_effects = 1 << 5;   // IVibrator::CAP_COMPOSE_EFFECTS

// What getCompositionDelayMax and getCompositionSizeMax report, and compose refuses more of:
// composition_delay_max_ms and composition_size_max (composition_rendering.h, which
// haptic_inspector compose reads them from too).

// The versions of android.hardware.vibrator's AIDL that the adapter knows. Version 1 defines
// Effect up to TEXTURE_TICK and CompositePrimitive up to LIGHT_TICK (7); version 2 added
// LOW_TICK (8); version 3 no value the adapter maps. A HAL gives the adapter the version it
// implements (IVibrator::version in the NDK backend), so that it never offers a value the HAL's
// interface does not define.
constexpr int32_t oldest_interface_version = 1;
constexpr int32_t newest_interface_version = 3;

// One row of the mapping: a HAL value, the library number get_effect_stream is asked for, the
// longest record for it over every waveform set, in whole ms rounded up, and the interface
// version that defines the value. A row is here only when every set serves its number: the
// profile can change at any time, so a HAL may report only what every profile can play. For a
// primitive, longest_ms is getPrimitiveDuration's answer, which the platform asks once and caches;
// for an effect it bounds perform's. tests/hal_adapter checks each row against every set the
// library serves.
enum class hal_family { effect, primitive };
struct mapping_row {
    hal_family family;
    int32_t hal_value;
    uint32_t library_number;  // an effect's own value; a primitive's is 0x8000 | value
    int32_t longest_ms;
    int32_t since_version;
};
constexpr mapping_row hal_mapping[] = {
        {hal_family::effect, 0, 0x0000, 31, 1},      // CLICK
        {hal_family::effect, 1, 0x0001, 111, 1},     // DOUBLE_CLICK
        {hal_family::effect, 2, 0x0002, 31, 1},      // TICK
        {hal_family::effect, 3, 0x0003, 110, 1},     // THUD
        {hal_family::effect, 4, 0x0004, 21, 1},      // POP
        {hal_family::effect, 5, 0x0005, 65, 1},      // HEAVY_CLICK
        {hal_family::primitive, 0, 0x8000, 1, 1},    // NOOP
        {hal_family::primitive, 1, 0x8001, 31, 1},   // CLICK
        {hal_family::primitive, 2, 0x8002, 34, 1},   // THUD
        {hal_family::primitive, 3, 0x8003, 110, 1},  // SPIN
        {hal_family::primitive, 4, 0x8004, 29, 1},   // QUICK_RISE
        {hal_family::primitive, 5, 0x8005, 29, 1},   // SLOW_RISE
        {hal_family::primitive, 6, 0x8006, 20, 1},   // QUICK_FALL
        {hal_family::primitive, 7, 0x8007, 20, 1},   // LIGHT_TICK
        {hal_family::primitive, 8, 0x8008, 12, 2},   // LOW_TICK
};

// A call's outcome as the HAL returns it: ok, EX_UNSUPPORTED_OPERATION, EX_ILLEGAL_ARGUMENT.
enum class hal_status { ok, unsupported_operation, illegal_argument };

// What perform plays: the record at the gain. complete_after_ms is the length perform returns,
// the record's in whole ms rounded up, and when the HAL calls onComplete: this long after the
// call started, not when the samples end; the samples may end earlier (by under 1 ms).
struct effect_playback {
    const effect_stream* record = nullptr;
    float gain = 0;
    int32_t complete_after_ms = 0;
};

// One entry of a composition, as CompositeEffect holds it.
struct composite_entry {
    int32_t delay_ms = 0;
    composite_primitive primitive = composite_primitive::noop;
    float scale = 1;
};

// A rendered composition: samples at rate_hz, and when the HAL calls onComplete: complete_after_ms
// after the call started, not when the samples end; the samples may end earlier. It is
// Σ(delay + getPrimitiveDuration), the duration VTS expects compose to take at least, which is
// longer than the samples wherever the current set's primitive is shorter than the longest over
// every set (getPrimitiveDuration's answer): velkdef's spin plays 51.5 ms of the 110 reported.
// Only a library that serves a record longer than its row's longest_ms, which tests/hal_adapter
// rules out for this one, makes the samples longer: then it is their length, rounded up to
// whole ms, so that the callback never comes before they end.
struct composition_playback {
    std::vector<int8_t> samples;
    uint32_t rate_hz = 0;
    int32_t complete_after_ms = 0;
};

// A HAL's scale or gain, a float from 0 to 1, as the decimal that was written for it, to
// hal_scale_digits decimals: every float from 0 to 1 lies within 3e-8 of the decimal it was
// written as, so a scale written with up to 7 decimals (0.7, which arrives as 0.699999988)
// comes back exactly, and plays as haptic_inspector compose plays it. Outside 0..1 (or NaN) it
// gives the nearer end.
constexpr uint32_t hal_scale_digits = 7;
decimal_scale decimal_of(float scale);

class vibrator_adapter {
  public:
    using effect_lookup = const effect_stream* (*)(uint32_t number);

    // interface_version is the HAL's AIDL version: a value that version does not define is
    // unsupported. One below oldest_interface_version, which no interface has, counts as the
    // oldest, so that the adapter then offers only what every version defines; one above the
    // newest counts as given, and offers what the newest does. lookup is get_effect_stream,
    // linked or found with dlsym in the library.
    explicit vibrator_adapter(int32_t interface_version = newest_interface_version,
                              effect_lookup lookup = &get_effect_stream)
        : interface_version_(interface_version < oldest_interface_version ? oldest_interface_version
                                                                          : interface_version),
          lookup_(lookup) {}

    // The version the adapter answers for: the one it was given, or the oldest.
    int32_t interface_version() const { return interface_version_; }

    // getCapabilities: what the adapter supports, for the HAL to report with its own bits.
    static constexpr int32_t capabilities() { return cap_perform_callback | cap_compose_effects; }

    // getSupportedEffects, getSupportedPrimitives: the rows of hal_mapping that the interface
    // version defines.
    std::vector<effect> supported_effects() const;
    std::vector<composite_primitive> supported_primitives() const;

    // The record, its gain, and its length, which is also the time to call onComplete after
    // (effect_playback). Unsupported for an effect or strength outside the mapping, and when
    // the library serves nothing playable for the effect now.
    hal_status perform(effect e, effect_strength strength, effect_playback* out) const;

    // getPrimitiveDuration: the row's longest_ms; unsupported outside the mapping, and for a
    // value the interface version does not define.
    hal_status get_primitive_duration(composite_primitive p, int32_t* duration_ms) const;

    // Checked as VTS checks a HAL: no entries, more than composition_size_max, a scale outside
    // 0..1 or a delay outside 0..composition_delay_max_ms is an illegal argument; a primitive
    // outside the mapping or the interface version, one the library serves nothing playable for
    // now, or records whose rates differ (one stream has one rate), is unsupported. Renders each
    // delay as silence, then the primitive's samples times its scale, at the records' rate, and
    // gives the time to call onComplete after (composition_playback).
    hal_status compose(const std::vector<composite_entry>& entries,
                       composition_playback* out) const;

  private:
    // Whether the interface version defines the row's value; the row for a value, if so.
    bool defines(const mapping_row& row) const { return row.since_version <= interface_version_; }
    const mapping_row* find_row(hal_family family, int32_t hal_value) const;

    int32_t interface_version_;
    effect_lookup lookup_;
};

}  // namespace haptic_hal
