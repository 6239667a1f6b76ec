// Set tables that break the record layout or lie outside RELRO, one fault per set.
#include <stddef.h>
#include <stdint.h>

namespace haptic {

// The record's layout spelled out field by field, so that a set here can hold values in places
// such as the padding.
struct raw_record {
    uint32_t id;
    uint32_t sample_count;
    uint32_t rate_hz;
    // With 8-byte pointers these are the four bytes that alignment would leave before samples. As
    // a named field they can be given a value, which crisp_set does.
    uint32_t padding;
    const int8_t* samples;
};

namespace {

// Four entries, matching the sample_count of 4 that the records give.
const int8_t samples[4] = {};

// constexpr, so the tables are built at compile time and need no code run at load.
constexpr raw_record good(uint32_t id) {
    return {id, 4, 24000, 0, samples};
}

}  // namespace

// Nine records, ids 0 to 8. A macro, because an array's initialiser cannot take in another array.
#define GOOD_PRIMITIVES \
    good(0), good(1), good(2), good(3), good(4), good(5), good(6), good(7), good(8)
// Six records whose ids start again at 0; with the nine primitives they fill the 15 places.
#define GOOD_EFFECTS good(0), good(1), good(2), good(3), good(4), good(5)

// Writable, so it lands outside the region made read-only after relocation.
extern raw_record fallback_set[15];
// The records themselves all come from good(); only the missing const sets this table apart.
raw_record fallback_set[15] = {GOOD_PRIMITIVES, GOOD_EFFECTS};

// Effect ids counted on from the primitives'.
extern const raw_record velkdef_set[15] = {GOOD_PRIMITIVES, good(9),  good(10), good(11),
                                           good(12),        good(13), good(14)};

// Only record 0 differs, at 8000 Hz against 24000 in the others. extern is needed because a const
// at namespace scope is otherwise local to its file.
extern const raw_record velksoft_set[15] = {{0, 4, 8000, 0, samples},
                                            good(1),
                                            good(2),
                                            good(3),
                                            good(4),
                                            good(5),
                                            good(6),
                                            good(7),
                                            good(8),
                                            GOOD_EFFECTS};

// Record 0 has 1 in its padding, where good() puts 0.
extern const raw_record crisp_set[15] = {{0, 4, 24000, 1, samples},
                                         good(1),
                                         good(2),
                                         good(3),
                                         good(4),
                                         good(5),
                                         good(6),
                                         good(7),
                                         good(8),
                                         GOOD_EFFECTS};

// Record 0 claims 4 samples but points to none.
extern const raw_record gentle_set[15] = {{0, 4, 24000, 0, nullptr},
                                          good(1),
                                          good(2),
                                          good(3),
                                          good(4),
                                          good(5),
                                          good(6),
                                          good(7),
                                          good(8),
                                          GOOD_EFFECTS};

}  // namespace haptic

// Reaches every set, so that a link that drops unreferenced data (--gc-sections, LTO) keeps them.
extern "C" __attribute__((visibility("default"))) const void* get_effect_stream(uint32_t number) {
    // The argument picks a whole set by its place here, 0 for fallback_set to 4 for gentle_set,
    // and is no effect number. From 5 up the result is null.
    static const haptic::raw_record* const sets[] = {haptic::fallback_set, haptic::velkdef_set,
                                                     haptic::velksoft_set, haptic::crisp_set,
                                                     haptic::gentle_set};
    return number < sizeof(sets) / sizeof(sets[0]) ? sets[number] : nullptr;
}
