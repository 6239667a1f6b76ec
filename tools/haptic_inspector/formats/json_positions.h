// Where each value of a JSON text starts, for a finding a person can go to: nlohmann's DOM keeps
// no positions. Built once per file by a scanner of its own that only locates; nlohmann is the
// parser that decides what is JSON, so the text given here must be JSON it has accepted.
#pragma once

#include <stddef.h>

#include <map>
#include <string>
#include <vector>

#include "formats/json_path.h"

namespace inspector {

struct text_position {
    int line = 0;    // 1-based; 0 when the value is not indexed
    int column = 0;  // 1-based, in characters (UTF-8 code points) from the line's start
};

class json_positions {
  public:
    // Values nested deeper are not indexed: the validator names none, and a file of deep
    // nesting would otherwise cost memory for paths no finding asks about.
    static constexpr size_t max_depth = 8;

    // text must be JSON nlohmann has parsed.
    explicit json_positions(const std::string& text);

    // Where the value at path starts; line 0 when there is none.
    text_position at(const json_path& path) const;

  private:
    struct node {
        text_position at;
        bool is_object = false;
        std::map<std::string, size_t> members;  // a repeated key: the last, as nlohmann keeps
        std::vector<size_t> items;
    };

    std::vector<node> nodes_;  // the document's value first, when there is one
};

}  // namespace inspector
