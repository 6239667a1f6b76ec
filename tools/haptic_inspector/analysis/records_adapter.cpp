/*
 * Lets a plain lookup function serve a caller's map: the constructor publishes the map through a
 * file-wide pointer, installed_lookup reads it, and the destructor clears it.
 */
#include "analysis/records_adapter.h"

#include <stdlib.h>

namespace inspector {

namespace {

const std::map<uint32_t, effect_stream>* installed = nullptr;

const effect_stream* installed_lookup(uint32_t number) {
    // Valid only while a records_adapter lives, since installed is null otherwise.
    const auto found = installed->find(number);
    return found == installed->end() ? nullptr : &found->second;
}

}  // namespace

records_adapter::records_adapter(const std::map<uint32_t, effect_stream>& records)
    : adapter_(haptic_hal::newest_interface_version, installed_lookup) {
    if (installed != nullptr) abort();  // a second would serve the first one's records
    installed = &records;
}

records_adapter::~records_adapter() {
    installed = nullptr;
}

}  // namespace inspector
