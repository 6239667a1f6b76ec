// What haptic_loader tells the inspector, on a channel of its own (a pipe on the file descriptor
// named by its first argument), so that whatever the library writes to stdout or stderr never
// mixes with it. The loader writes one message per step as soon as the step is done; when the
// loader dies, the last message says how far it got.
//
// Each message is a tag byte and its fields; integers are little-endian (both ends run on
// little-endian machines: x86-64, and aarch64 as Linux runs it); text is a u32 length and its
// bytes.
//   H  hello:    u32 version, text machine ("x86_64", "aarch64")
//   L  loaded:   u64 the library's load address
//   E  refused:  u8 load_refusal, text detail; the loader stops
//   P  profile:  u8 profile_reading, text the value the property read returns
//   R  record:   u32 number, u8 served; when served: u64 record address, u32 id,
//                u32 sample_count, u32 rate_hz, u32 bytes 12-15, u64 samples address,
//                u8 placement bits (by segment, and by mapping when the call returned),
//                then sample_count sample bytes
//   X  refused:  u32 number, u8 record_refusal, u64 address, u64 size; the record is not read
//   O  output:   u64 bytes on stdout, u64 bytes on stderr, so far; sent after a step that
//                wrote to either
//   D  done
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>

namespace haptic_loader {

// Changed whenever a message changes; a loader of another version is refused.
constexpr uint32_t wire_version = 2;

// More samples than this in one record are refused unread: 11.6 minutes at 24 kHz, thousands
// of times any haptic waveform, and still a size the inspector can analyse.
constexpr uint32_t max_samples = 1u << 24;

enum tag : char {
    tag_hello = 'H',
    tag_loaded = 'L',
    tag_refused_load = 'E',
    tag_profile = 'P',
    tag_record = 'R',
    tag_refused_record = 'X',
    tag_output = 'O',
    tag_done = 'D',
};

enum load_refusal : uint8_t {
    cannot_load = 1,      // dlopen failed; detail: its reason
    other_file = 2,       // the loader handed back another file; detail: its path
    no_symbol = 3,        // no get_effect_stream
    borrowed_symbol = 4,  // get_effect_stream is defined by another file; detail: its path
    not_a_function = 5,   // detail: what the symbol is
};

enum profile_reading : uint8_t {
    reads_unset = 0,   // the property reads as unset (never set, or set to what reads so)
    reads_as_set = 1,  // it reads back the value set
    reads_other = 2,   // it reads back something else (the text says what)
};

// Where a served record and its samples lie, as bits.
enum placement : uint8_t {
    record_writable = 1,  // some byte of the record lies in memory that stays writable
    samples_writable = 2,
    // Some byte lies in a mapping that is writable when the call returns, whatever the
    // segments say (the library may have made read-only memory writable).
    record_mapped_writable = 4,
    samples_mapped_writable = 8,
};

enum record_refusal : uint8_t {
    record_outside = 1,    // the 24-byte record is not inside the library's readable memory
    samples_null = 2,      // samples is null but sample_count is not 0
    samples_outside = 3,   // the sample range runs outside the library's readable memory
    too_many_samples = 4,  // more than max_samples
};

inline void put_u8(std::string* out, uint8_t value) {
    out->push_back(static_cast<char>(value));
}
inline void put_u32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}
inline void put_u64(std::string* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}
inline void put_text(std::string* out, const std::string& text) {
    put_u32(out, static_cast<uint32_t>(text.size()));
    out->append(text);
}

// Reads fields in order from bytes received so far; a read past the end fails and sticks, so
// a message cut short by the loader's death reads as incomplete rather than as garbage.
class wire_reader {
  public:
    wire_reader(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
    bool ok() const { return ok_; }
    size_t at() const { return at_; }

    uint8_t u8() { return static_cast<uint8_t>(number(1)); }
    uint32_t u32() { return static_cast<uint32_t>(number(4)); }
    uint64_t u64() { return number(8); }
    std::string text() { return bytes(u32()); }
    std::string bytes(uint64_t size) {
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return "";
        }
        std::string value = bytes_.substr(at_, size);
        at_ += size;
        return value;
    }

  private:
    uint64_t number(size_t size) {
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        }
        at_ += size;
        return value;
    }

    const std::string& bytes_;
    size_t at_;
    bool ok_ = true;
};

}  // namespace haptic_loader
