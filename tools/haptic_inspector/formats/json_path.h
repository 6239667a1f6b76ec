// Where a value sits in a JSON document, as the validator names it: "Pattern[2].Event.Time",
// "document" for the whole. The one place that path is written.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace inspector {

class json_path {
  public:
    // A step down: a member by its key, an array's item by its index.
    struct step {
        bool is_index = false;
        std::string key;
        size_t index = 0;
    };

    json_path key(const std::string& name) const;
    json_path index(size_t at) const;

    const std::vector<step>& steps() const { return steps_; }
    std::string text() const;

  private:
    std::vector<step> steps_;
};

}  // namespace inspector
