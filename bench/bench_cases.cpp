/*
 * Switches the profile property for the benchmarks, ending the process on failure so nothing runs
 * under another profile.
 */
#include "bench_cases.h"

#include <stdio.h>
#include <stdlib.h>

#include <android-base/properties.h>

#include "profile_table.h"

namespace bench {

void set_profile(const char* value) {
    if (!android::base::SetProperty(haptic::profile_key, value)) {
        fprintf(stderr, "cannot set %s to \"%s\"\n", haptic::profile_key, value);
        exit(1);
    }
}

}  // namespace bench
