// Faults that a careless source brings into the library: work at load time and a second
// exported entry.
#include <stdlib.h>

namespace {

const int seed = rand();  // runs from .init_array when the library is loaded

}  // namespace

extern "C" __attribute__((visibility("default"))) int extra_entry() {
    return seed;
}
