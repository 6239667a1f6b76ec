// Prints every record the library serves under each profile, as JSON lines, for the waveform
// conformance test. It goes through get_effect_stream, as the vibrator service does. The first
// line names the library file the loader chose and where it is mapped, so that a test can check
// which copy it examined and find an array in the file.
//
// usage: dump_effect_streams [PROFILE...]   ("-" leaves the property unset; it must come first,
//                                            since the host property store cannot unset a value)

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include <android-base/properties.h>

#include "call_inputs.h"
#include "effect_stream.h"
#include "record_names.h"

namespace {

// Prints text as a JSON string (the library's path may hold any byte but NUL).
void print_json_string(const char* text) {
    putchar('"');
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '"' || *c == '\\') {
            printf("\\%c", *c);
        } else if (*c < 0x20) {
            printf("\\u%04x", *c);
        } else {
            putchar(*c);
        }
    }
    putchar('"');
}

void dump_record(const char* profile, uint32_t number) {
    const effect_stream* record = get_effect_stream(number);
    printf("{\"profile\": \"%s\", \"number\": %u", profile, number);
    if (record == nullptr) {
        printf(", \"record\": null}\n");
        return;
    }
    unsigned char padding[4];
    memcpy(padding, reinterpret_cast<const unsigned char*>(record) + 12, sizeof(padding));
    printf(", \"record\": \"%p\", \"id\": %u, \"sample_count\": %u, \"rate_hz\": %u",
           static_cast<const void*>(record), record->id, record->sample_count, record->rate_hz);
    printf(", \"padding\": [%u, %u, %u, %u], \"samples_at\": \"%p\", \"samples\": [", padding[0],
           padding[1], padding[2], padding[3], static_cast<const void*>(record->samples));
    for (uint32_t i = 0; i < record->sample_count; ++i) {
        printf(i ? ", %d" : "%d", record->samples[i]);
    }
    printf("]}\n");
}

}  // namespace

int main(int argc, char** argv) {
    Dl_info library{};
    if (dladdr(reinterpret_cast<const void*>(&get_effect_stream), &library) == 0) return 1;
    printf("{\"library\": ");
    print_json_string(library.dli_fname);
    printf(", \"base\": \"%p\"}\n", library.dli_fbase);
    for (int arg = 1; arg < argc; ++arg) {
        const char* profile = argv[arg];
        if (strcmp(profile, "-") != 0) {
            android::base::SetProperty(haptic::profile_key, profile);
        }
        // Every record, and the first id past each family.
        for (uint32_t id = 0; id <= haptic::primitive_count; ++id) {
            dump_record(profile, haptic::primitive_flag | id);
        }
        for (uint32_t id = 0; id <= haptic::effect_count; ++id) dump_record(profile, id);
    }
    return 0;
}
