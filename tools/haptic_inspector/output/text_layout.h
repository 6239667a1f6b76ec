// Text laid out for a terminal of a given width: wrapped facts and a table whose list columns
// wrap, so that nothing runs past the right edge.
#pragma once

#include <string>
#include <vector>

namespace inspector {

// Lines at most width wide, broken at blanks (dropped) or after commas; a piece longer than
// width is never cut but stands whole on a line of its own. Never returns no lines.
std::vector<std::string> wrap(const std::string& text, size_t width);

// "label:" padded to a fixed width, then value, wrapped to columns under its first line.
std::string fact_line(const std::string& label, const std::string& value, int columns);

struct table_column {
    std::string header;
    bool right_aligned;
    bool wraps;  // a comma-separated list, wrapped within the width left for it
};

// Columns two blanks apart, each as wide as its widest cell (a right-aligned header reaches
// left into the blanks of a left-aligned header before it rather than widen its column); the
// wrapping columns share what is left of columns, each at least as wide as its header and its
// longest item. A row with fewer cells than columns ends early (e.g. "no record").
std::string render_table(const std::vector<table_column>& layout,
                         const std::vector<std::vector<std::string>>& rows, int columns);

}  // namespace inspector
