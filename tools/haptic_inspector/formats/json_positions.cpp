#include "formats/json_positions.h"

namespace inspector {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A hand over the text that knows the line and column it is at. Strings in JSON hold no raw
// line breaks, so lines end only in the whitespace between tokens.
class scanner {
  public:
    // A UTF-8 byte order mark, which nlohmann reads past, is no value and takes no column.
    explicit scanner(const std::string& text) : text_(text) {
        if (text_.compare(0, 3, "\xef\xbb\xbf") == 0) at_ = line_start_ = 3;
    }

    bool done() const { return at_ >= text_.size(); }
    char peek() const { return text_[at_]; }
    void advance() { ++at_; }
    text_position position() const {
        return {line_, static_cast<int>(at_ - line_start_ - continuations_) + 1};
    }

    void skip_space() {
        for (; !done() && is_space(peek()); ++at_) {
            if (peek() == '\n') {
                ++line_;
                line_start_ = at_ + 1;
                continuations_ = 0;
            }
        }
    }

    // A string, from its opening quote to past its closing one, its escapes read: a backslash
    // before a quote does not end it.
    std::string read_string() {
        std::string decoded;
        for (++at_; !done() && peek() != '"';) {
            const char c = peek();
            if (c != '\\') {
                // A character's later UTF-8 bytes take no column of their own.
                if ((static_cast<unsigned char>(c) & 0xc0) == 0x80) ++continuations_;
                decoded += c;
                ++at_;
                continue;
            }
            const char escaped = at_ + 1 < text_.size() ? text_[at_ + 1] : '\\';
            at_ += 2;
            switch (escaped) {
                case 'b':
                    decoded += '\b';
                    break;
                case 'f':
                    decoded += '\f';
                    break;
                case 'n':
                    decoded += '\n';
                    break;
                case 'r':
                    decoded += '\r';
                    break;
                case 't':
                    decoded += '\t';
                    break;
                case 'u':
                    append_code_point(&decoded);
                    break;
                default:
                    decoded += escaped;
                    break;  // '"', '\\' and '/'
            }
        }
        if (!done()) ++at_;
        return decoded;
    }

  private:
    unsigned long hex4() {
        unsigned long value = 0;
        for (int i = 0; i < 4 && !done(); ++i, ++at_) {
            const char c = peek();
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : 0;
            value = value * 16 + digit;
        }
        return value;
    }

    // After "\u": the code point, a surrogate pair's two escapes read as one, in UTF-8, so that
    // a key written with escapes is the key nlohmann reads.
    void append_code_point(std::string* out) {
        unsigned long code = hex4();
        if (code >= 0xd800 && code <= 0xdbff && at_ + 1 < text_.size() && peek() == '\\' &&
            text_[at_ + 1] == 'u') {
            at_ += 2;
            const unsigned long low = hex4();
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xc0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xe0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            *out += static_cast<char>(0xf0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    const std::string& text_;
    size_t at_ = 0;
    int line_ = 1;
    size_t line_start_ = 0;
    size_t continuations_ = 0;  // later UTF-8 bytes on this line so far
};

}  // namespace

json_positions::json_positions(const std::string& text) {
    scanner in(text);
    // The containers being read, innermost last, by their nodes; without recursion, so that
    // nesting as deep as the text allows costs only this list.
    std::vector<size_t> open;
    size_t unindexed = 0;  // containers open below max_depth
    std::string key;       // the last key read: the next value's, in an object
    auto add = [&](text_position at, bool container, bool object) {
        if (unindexed > 0 || open.size() >= max_depth) {
            if (container) ++unindexed;
            return;
        }
        const size_t id = nodes_.size();
        nodes_.push_back({at, object, {}, {}});
        if (!open.empty()) {
            node& parent = nodes_[open.back()];
            if (parent.is_object) {
                parent.members[key] = id;
            } else {
                parent.items.push_back(id);
            }
        }
        if (container) open.push_back(id);
    };
    while (true) {
        in.skip_space();
        if (in.done()) break;
        const char c = in.peek();
        const text_position at = in.position();
        if (c == ',' || c == ':') {
            in.advance();
        } else if (c == '}' || c == ']') {
            if (unindexed > 0) {
                --unindexed;
            } else if (!open.empty()) {
                open.pop_back();
            }
            in.advance();
        } else if (c == '{' || c == '[') {
            add(at, true, c == '{');
            in.advance();
        } else if (c == '"') {
            std::string read = in.read_string();
            in.skip_space();
            if (!in.done() && in.peek() == ':') {
                key = std::move(read);
            } else {
                add(at, false, false);
            }
        } else {
            // A number, true, false or null: up to the next delimiter.
            add(at, false, false);
            while (!in.done() && !is_space(in.peek()) && in.peek() != ',' && in.peek() != ']' &&
                   in.peek() != '}') {
                in.advance();
            }
        }
    }
}

text_position json_positions::at(const json_path& path) const {
    if (nodes_.empty()) return {};
    size_t id = 0;
    for (const json_path::step& step : path.steps()) {
        const node& n = nodes_[id];
        if (step.is_index) {
            if (n.is_object || step.index >= n.items.size()) return {};
            id = n.items[step.index];
        } else {
            if (!n.is_object) return {};
            auto found = n.members.find(step.key);
            if (found == n.members.end()) return {};
            id = found->second;
        }
    }
    return nodes_[id].at;
}

}  // namespace inspector
