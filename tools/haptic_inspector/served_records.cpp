/*
 * Packs a copied_library, or an error message, into one byte string and unpacks it again. Four
 * magic bytes and a tag come first; then either a message or the path and the nested, counted sets
 * and records. encode() and decode() must handle the fields in the same order, since nothing in
 * the bytes names them. The reader remembers a failure, so decode() can read many fields before it
 * checks.
 */
#include "served_records.h"

#include <string.h>

namespace inspector {

namespace {

constexpr char magic[] = "HIR1";
constexpr char ok_tag = 'R', error_tag = 'E';

// Copies the value in host byte order, which reader::number() undoes with the same kind of copy.
void put_u32(std::string* out, uint32_t value) {
    out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}
void put_u64(std::string* out, uint64_t value) {
    out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}
// The length goes first, so the text may hold any byte, zero included; encode() sends samples this
// way too.
void put_text(std::string* out, const std::string& text) {
    put_u32(out, static_cast<uint32_t>(text.size()));
    out->append(text);
}

// Reads the wire form in order; every read is bounds-checked, and a failed one sticks.
class reader {
  public:
    explicit reader(const std::string& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool at_end() const { return at_ == bytes_.size(); }
    void fail() { ok_ = false; }

    std::string bytes(size_t size) {
        // Compares with what is left instead of adding size to at_, which could overflow. The
        // subtraction cannot wrap, as at_ never passes the end: with 10 bytes and at_ at 8, a
        // request for 4 fails and at_ stays.
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return "";
        }
        std::string value = bytes_.substr(at_, size);
        at_ += size;
        return value;
    }
    uint8_t u8() { return static_cast<uint8_t>(number(1)); }
    uint32_t u32() { return static_cast<uint32_t>(number(4)); }
    uint64_t u64() { return number(8); }
    // When the length cannot be read, u32() gives 0 and bytes() returns an empty string because
    // ok_ is already false.
    std::string text() { return bytes(u32()); }

  private:
    uint64_t number(size_t size) {
        const std::string raw = bytes(size);
        uint64_t value = 0;
        if (ok_) memcpy(&value, raw.data(), size);  // little-endian hosts, as the writer
        return value;
    }

    // A reference, not a copy: the string must outlive the reader.
    const std::string& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::string encode(const copied_library& library) {
    std::string out = std::string(magic) + ok_tag;
    put_text(&out, library.path);
    put_u32(&out, static_cast<uint32_t>(library.sets.size()));
    for (const copied_set& set : library.sets) {
        put_text(&out, set.name);
        put_text(&out, set.description);
        put_u32(&out, static_cast<uint32_t>(set.records.size()));
        for (const copied_record& rec : set.records) {
            put_u32(&out, rec.number);
            out += static_cast<char>(rec.present);
            // An absent record is just its number and a zero byte; decode() leaves its other
            // fields at their defaults.
            if (!rec.present) continue;
            put_u32(&out, rec.id);
            put_u32(&out, rec.rate_hz);
            put_u64(&out, rec.array);
            put_text(&out, std::string(rec.samples.begin(), rec.samples.end()));
        }
    }
    return out;
}

std::string encode_error(const std::string& message) {
    std::string out = std::string(magic) + error_tag;
    put_text(&out, message);
    return out;
}

bool decode(const std::string& bytes, copied_library* library, std::string* error) {
    const std::string malformed = "malformed answer from the process that loaded the library";
    reader in(bytes);
    const std::string head = in.bytes(5);
    // ok() is tested first because a short input gives an empty head, which has no tag at index 4.
    if (!in.ok() || head.compare(0, 4, magic) != 0) {
        *error = malformed;
        return false;
    }
    if (head[4] == error_tag) {
        *error = in.text();
        if (!in.ok() || !in.at_end()) *error = malformed;
        // An error answer returns false even when well formed: the child's message is then the
        // result.
        return false;
    }
    if (head[4] != ok_tag) {
        *error = malformed;
        return false;
    }
    copied_library lib;
    lib.path = in.text();
    const uint32_t set_count = in.u32();
    // The count comes from the input, so ok() is tested on each pass: a huge count over truncated
    // bytes stops at the first failed read.
    for (uint32_t s = 0; in.ok() && s < set_count; ++s) {
        copied_set set;
        set.name = in.text();
        set.description = in.text();
        const uint32_t record_count = in.u32();
        for (uint32_t r = 0; in.ok() && r < record_count; ++r) {
            copied_record rec;
            rec.number = in.u32();
            rec.present = in.u8() != 0;
            if (rec.present) {
                rec.id = in.u32();
                rec.rate_hz = in.u32();
                rec.array = in.u64();
                const std::string samples = in.text();
                rec.samples.assign(samples.begin(), samples.end());
            }
            set.records.push_back(std::move(rec));
        }
        lib.sets.push_back(std::move(set));
    }
    // One check covers every read above, and bytes left over also count as malformed. The caller's
    // library is assigned only after it, so a failure leaves it untouched.
    if (!in.ok() || !in.at_end()) {
        *error = malformed;
        return false;
    }
    *library = std::move(lib);
    return true;
}

}  // namespace inspector
