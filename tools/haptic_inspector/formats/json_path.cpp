/*
 * Grows a path by copy: key and index leave the path they are called on unchanged, so one parent
 * can serve many children.
 */
#include "formats/json_path.h"

namespace inspector {

json_path json_path::key(const std::string& name) const {
    json_path down = *this;
    down.steps_.push_back({false, name, 0});
    return down;
}

json_path json_path::index(size_t at) const {
    json_path down = *this;
    down.steps_.push_back({true, "", at});
    return down;
}

std::string json_path::text() const {
    if (steps_.empty()) return "document";
    std::string text;
    for (const step& s : steps_) {
        if (s.is_index) {
            text += "[" + std::to_string(s.index) + "]";
        } else {
            // A dot only joins, so the first key has none before it.
            text += (text.empty() ? "" : ".") + s.key;
        }
    }
    return text;
}

}  // namespace inspector
