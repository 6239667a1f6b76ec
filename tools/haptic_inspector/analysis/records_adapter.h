// The HAL adapter serving records the loader copied rather than a linked library's. The adapter
// asks a plain function for each number, so the records are installed for as long as the
// adapter lives: one at a time, which the single-threaded inspector keeps to.
#pragma once

#include <stdint.h>

#include <map>

#include "effect_stream.h"
#include "vibrator_adapter.h"

namespace inspector {

class records_adapter {
  public:
    // records must outlive this; a number it lacks is a number the library does not serve.
    explicit records_adapter(const std::map<uint32_t, effect_stream>& records);
    ~records_adapter();
    records_adapter(const records_adapter&) = delete;
    records_adapter& operator=(const records_adapter&) = delete;

    const haptic_hal::vibrator_adapter& adapter() const { return adapter_; }

  private:
    haptic_hal::vibrator_adapter adapter_;
};

}  // namespace inspector
