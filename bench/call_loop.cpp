// Calls get_effect_stream of a library COUNT times under one profile: run under callgrind with
// two counts, the difference of the instruction totals is the cost of the extra calls alone.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "bench_cases.h"
#include "loaded_library.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s LIBRARY PROFILE NUMBER COUNT\n", argv[0]);
        return 2;
    }
    const bench::loaded_library library = bench::open_library(argv[1]);
    bench::set_profile(argv[2]);
    const auto number = static_cast<uint32_t>(strtoul(argv[3], nullptr, 0));
    const long count = strtol(argv[4], nullptr, 0);
    // Volatile, so that no call is dropped or merged.
    const effect_stream* volatile result = nullptr;
    for (long i = 0; i < count; ++i) result = library.get_effect_stream(number);
    (void)result;
    return 0;
}
