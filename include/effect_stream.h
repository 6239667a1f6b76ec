/*
 * Haptic waveform library: the whole boundary the vibrator service sees.
 *
 * The service calls get_effect_stream() with a platform effect number (bit 15
 * set for a composition primitive) and plays the returned constant record, or
 * nothing when the result is null. The record lives until the library is
 * unloaded; the caller never frees or writes it.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One waveform: signed 8-bit mono samples (-127..127) at rate_hz. */
struct effect_stream {
    uint32_t id;           /* position in its family's table */
    uint32_t sample_count; /* length of the array samples points to */
    uint32_t rate_hz;      /* 24000 in every record */
    /* bytes 12-15: padding, zero in every record */
    const int8_t* samples;
};

/*
 * Returns the record the current haptic profile holds for number, or null.
 * Reads the profile property on every call; safe from any number of threads.
 */
__attribute__((visibility("default"))) const struct effect_stream* get_effect_stream(
        uint32_t number);

#ifdef __cplusplus
}
#endif

/* The service is built separately and reads records in place: this layout is ABI. */
#if defined(__aarch64__) || defined(__x86_64__)
#ifdef __cplusplus
static_assert(offsetof(effect_stream, id) == 0, "id at byte 0");
static_assert(offsetof(effect_stream, sample_count) == 4, "sample_count at byte 4");
static_assert(offsetof(effect_stream, rate_hz) == 8, "rate_hz at byte 8");
static_assert(offsetof(effect_stream, samples) == 16, "samples at byte 16");
static_assert(sizeof(effect_stream) == 24, "24-byte records");
#else
_Static_assert(offsetof(struct effect_stream, id) == 0, "id at byte 0");
_Static_assert(offsetof(struct effect_stream, sample_count) == 4, "sample_count at byte 4");
_Static_assert(offsetof(struct effect_stream, rate_hz) == 8, "rate_hz at byte 8");
_Static_assert(offsetof(struct effect_stream, samples) == 16, "samples at byte 16");
_Static_assert(sizeof(struct effect_stream) == 24, "24-byte records");
#endif
#endif
