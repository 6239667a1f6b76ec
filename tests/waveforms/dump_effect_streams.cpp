// Prints every record the library serves under each profile, as JSON lines, for the waveform
// conformance test. It goes through get_effect_stream, as the vibrator service does.
//
// usage: dump_effect_streams [PROFILE...]   ("-" leaves the property unset; it must come first,
//                                            since the host property store cannot unset a value)

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include <android-base/properties.h>

#include "effect_stream.h"

namespace {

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
    for (int arg = 1; arg < argc; ++arg) {
        const char* profile = argv[arg];
        if (strcmp(profile, "-") != 0) {
            android::base::SetProperty("persist.sys.haptic_profile", profile);
        }
        for (uint32_t id = 0; id <= 9; ++id) dump_record(profile, 0x8000 | id);
        for (uint32_t id = 0; id <= 6; ++id) dump_record(profile, id);
    }
    return 0;
}
