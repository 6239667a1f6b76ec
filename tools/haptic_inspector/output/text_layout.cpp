#include "output/text_layout.h"

#include <algorithm>

namespace inspector {

namespace {

constexpr size_t fact_label_width = 14;  // "same samples: "
constexpr size_t gap = 2;

void strip_trailing_blanks(std::string* line) {
    while (!line->empty() && line->back() == ' ') line->pop_back();
}

}  // namespace

std::vector<std::string> wrap(const std::string& text, size_t width) {
    width = std::max<size_t>(width, 1);
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        // The next piece: up to and including a comma, or up to a blank.
        size_t end = text.find_first_of(", ", at);
        end = end == std::string::npos ? text.size() : text[end] == ',' ? end + 1 : end;
        std::string piece = text.substr(at, end - at);
        at = end;
        const bool blank_after = at < text.size() && text[at] == ' ';
        if (blank_after) ++at;
        // A piece wider than the line (a path, a long quoted value) is never cut: it gets a
        // line of its own and runs past the edge, so that it can still be copied whole.
        if (piece.size() > width) {
            strip_trailing_blanks(&line);
            if (!line.empty()) lines.push_back(line);
            lines.push_back(piece);
            line.clear();
            continue;
        }
        if (line.size() + piece.size() > width) {
            strip_trailing_blanks(&line);
            lines.push_back(line);
            line.clear();
        }
        line += piece;
        if (blank_after && line.size() < width) line += ' ';
    }
    strip_trailing_blanks(&line);
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::string fact_line(const std::string& label, const std::string& value, int columns) {
    std::string head = label + ":";
    head.resize(std::max(fact_label_width, head.size() + 1), ' ');
    const size_t width = columns > static_cast<int>(head.size()) + 10 ? columns - head.size() : 10;
    std::string text;
    const std::vector<std::string> lines = wrap(value, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = (i == 0 ? head : std::string(head.size(), ' ')) + lines[i];
        strip_trailing_blanks(&line);
        text += line + "\n";
    }
    return text;
}

std::string render_table(const std::vector<table_column>& layout,
                         const std::vector<std::vector<std::string>>& rows, int columns) {
    // A right-aligned column's header may reach left into the blanks of a left-aligned
    // header before it ("name        samples" over "click   393"): the column is then only as
    // wide as its cells need.
    std::vector<size_t> widths, overhang(layout.size(), 0);
    for (const table_column& column : layout) widths.push_back(column.header.size());
    std::vector<size_t> cell_widths(layout.size(), 0);
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size() && c < layout.size(); ++c) {
            if (row.size() < layout.size() && c + 1 == row.size()) continue;
            cell_widths[c] = std::max(cell_widths[c], row[c].size());
        }
    }
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size() && c < layout.size(); ++c) {
            // A short row's last cell ("no record") may run across the columns after it.
            if (row.size() < layout.size() && c + 1 == row.size()) continue;
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    for (size_t c = 1; c < layout.size(); ++c) {
        if (!layout[c].right_aligned || layout[c].wraps || layout[c - 1].right_aligned ||
            layout[c - 1].wraps) {
            continue;
        }
        const size_t room = widths[c - 1] - layout[c - 1].header.size();
        const size_t narrow = std::max<size_t>(cell_widths[c], 1);
        if (narrow < widths[c] && widths[c] - narrow <= room) {
            overhang[c] = widths[c] - narrow;
            widths[c] = narrow;
        }
    }
    // A list's items are never cut: a list column is at least as wide as its longest item
    // (with its comma) and its header, even where that runs past columns.
    std::vector<size_t> narrowest;
    for (size_t c = 0; c < layout.size(); ++c) {
        size_t width = layout[c].header.size();
        for (const auto& row : rows) {
            if (!layout[c].wraps || c >= row.size()) continue;
            for (size_t at = 0; at < row[c].size();) {
                const size_t comma = row[c].find(',', at);
                const size_t end = comma == std::string::npos ? row[c].size() : comma + 1;
                width = std::max(width, end - at);
                at = end;
            }
        }
        narrowest.push_back(width);
    }
    size_t fixed = 0, wanted = 0, wrapping = 0;
    for (size_t c = 0; c < layout.size(); ++c) {
        (layout[c].wraps ? wanted : fixed) += widths[c] + (c == 0 ? 0 : gap);
        wrapping += layout[c].wraps;
    }
    const size_t room = static_cast<size_t>(std::max(columns, 0));
    if (wrapping > 0 && fixed + wanted > room) {
        // Columns that need little keep it; the rest share what is left equally, never
        // narrower than their headers.
        size_t left = room > fixed + wrapping * gap ? room - fixed - wrapping * gap : 0;
        std::vector<size_t> open;
        for (size_t c = 0; c < layout.size(); ++c) {
            if (layout[c].wraps) open.push_back(c);
        }
        std::sort(open.begin(), open.end(),
                  [&](size_t a, size_t b) { return widths[a] < widths[b]; });
        for (size_t i = 0; i < open.size(); ++i) {
            const size_t c = open[i];
            const size_t share = left / (open.size() - i);
            widths[c] = std::max(narrowest[c], std::min(widths[c], share));
            left = left > widths[c] ? left - widths[c] : 0;
        }
    }
    auto cell_text = [&](size_t c, const std::string& value) {
        const size_t pad = widths[c] > value.size() ? widths[c] - value.size() : 0;
        return layout[c].right_aligned ? std::string(pad, ' ') + value
                                       : value + std::string(pad, ' ');
    };
    auto render_row = [&](const std::vector<std::string>& row) {
        std::vector<std::vector<std::string>> cells;
        size_t height = 1;
        for (size_t c = 0; c < row.size() && c < layout.size(); ++c) {
            cells.push_back(layout[c].wraps ? wrap(row[c], widths[c])
                                            : std::vector<std::string>{row[c]});
            height = std::max(height, cells.back().size());
        }
        std::string text;
        for (size_t line = 0; line < height; ++line) {
            std::string out;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (c > 0) out += std::string(gap, ' ');
                const std::string value = line < cells[c].size() ? cells[c][line] : "";
                out += row.size() < layout.size() && c + 1 == row.size() ? value
                                                                         : cell_text(c, value);
            }
            strip_trailing_blanks(&out);
            text += out + "\n";
        }
        return text;
    };
    std::string text;
    for (size_t c = 0; c < layout.size(); ++c) {
        if (c > 0) text += std::string(gap, ' ');
        text.resize(text.size() - overhang[c]);  // blanks of the header before
        text += overhang[c] > 0 ? layout[c].header : cell_text(c, layout[c].header);
    }
    strip_trailing_blanks(&text);
    text += "\n";
    for (const auto& row : rows) text += render_row(row);
    return text;
}

}  // namespace inspector
