// Fuzzes get_effect_stream over the profile value and the effect number, and checks every
// answer against an independent model of the lookup.
//
// Input: four bytes of effect number (little-endian), then the profile value, any bytes.
// The value is written to the property; what the library sees is whatever the property read
// returns (the host store cuts a value at its first NUL and reads an empty one as the
// default), so the model is given the value read back, not the bytes written. The matcher
// alone is also given the raw bytes, NULs and all, which no property can carry.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include <android-base/properties.h>

#include "effect_stream.h"
#include "lookup_model.h"
#include "profile_table.h"
#include "reference_answers.h"

namespace {

using lookup_model::set_name;

lookup_model::reference_answers refs;

// Each table under the model's own name for it. The names are the model's, written apart from
// the generated set_names.h on purpose (lookup_model.h): this is the oracle's side, not a copy.
set_name set_of(const haptic::waveform_set& set) {
    if (&set == &haptic::velkdef_set) return set_name::velkdef;
    if (&set == &haptic::velksoft_set) return set_name::velksoft;
    if (&set == &haptic::crisp_set) return set_name::crisp;
    if (&set == &haptic::gentle_set) return set_name::gentle;
    if (&set != &haptic::fallback_set) {
        fprintf(stderr, "the matcher returned a set that is none of the five\n");
        abort();
    }
    return set_name::fallback;
}

[[noreturn]] void report(const char* what, uint32_t number, std::string_view value) {
    fprintf(stderr, "%s: number 0x%x, value of %zu bytes \"", what, number, value.size());
    for (unsigned char c : value) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            fputc(c, stderr);
        } else {
            fprintf(stderr, "\\x%02x", c);
        }
    }
    fprintf(stderr, "\"\n");
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    if (!lookup_model::collect_reference_answers(&refs, &error)) {
        fprintf(stderr, "cannot collect reference answers: %s\n", error.c_str());
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t number_bytes[4] = {};
    memcpy(number_bytes, data, size < 4 ? size : 4);
    const uint32_t number = number_bytes[0] | number_bytes[1] << 8 | number_bytes[2] << 16 |
                            static_cast<uint32_t>(number_bytes[3]) << 24;
    const std::string_view raw =
            size > 4 ? std::string_view(reinterpret_cast<const char*>(data + 4), size - 4)
                     : std::string_view();

    if (set_of(haptic::waveform_set_for_profile(raw)) != lookup_model::set_for_value(raw)) {
        report("matcher and model choose different sets", number, raw);
    }

    android::base::SetProperty(lookup_model::profile_key, std::string(raw));
    const std::string value =
            android::base::GetProperty(lookup_model::profile_key, lookup_model::profile_default);
    const effect_stream* want = refs.expected(lookup_model::set_for_value(value), number);
    if (get_effect_stream(number) != want) {
        report(want == nullptr ? "a record where the model has none"
                               : "not the record the model names",
               number, value);
    }
    return 0;
}
