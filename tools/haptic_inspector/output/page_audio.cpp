/*
 * Encodes an effect stream as a WAV file held in memory and gives it back as base64 text in a data
 * URI. libsndfile writes through five callbacks that share one memory_file by way of the user
 * pointer, so header and samples land in the same string, and that string is encoded only once
 * sf_close has succeeded. normalised_sound is a separate step before this: it turns doubles into
 * the 8-bit samples a stream can point at.
 */
#include "output/page_audio.h"

#include <math.h>
#include <string.h>

#include <sndfile.h>

#include <algorithm>

#include "output/sample_files.h"

namespace inspector {

namespace {

// libsndfile's virtual file: a string that grows as it is written.
struct memory_file {
    std::string bytes;
    sf_count_t at = 0;
};

sf_count_t file_length(void* user) {
    return static_cast<sf_count_t>(static_cast<memory_file*>(user)->bytes.size());
}

// A position before the start is refused with -1 and leaves the old one in place. One past the end
// is accepted: read then gives 0 bytes, and write fills the gap.
sf_count_t seek(sf_count_t offset, int whence, void* user) {
    memory_file* file = static_cast<memory_file*>(user);
    const sf_count_t base = whence == SEEK_CUR   ? file->at
                            : whence == SEEK_END ? static_cast<sf_count_t>(file->bytes.size())
                                                 : 0;
    if (base + offset < 0) return -1;
    file->at = base + offset;
    return file->at;
}

sf_count_t read(void* data, sf_count_t count, void* user) {
    memory_file* file = static_cast<memory_file*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = file->at >= size ? 0 : std::min(count, size - file->at);
    memcpy(data, file->bytes.data() + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

sf_count_t write(const void* data, sf_count_t count, void* user) {
    memory_file* file = static_cast<memory_file*>(user);
    // The string grows but is not cut, so a write after a seek back replaces bytes in place and
    // keeps what follows. A header can thus be rewritten after the samples.
    const size_t end = static_cast<size_t>(file->at + count);
    if (file->bytes.size() < end) file->bytes.resize(end);
    memcpy(&file->bytes[static_cast<size_t>(file->at)], data, static_cast<size_t>(count));
    file->at += count;
    return count;
}

sf_count_t tell(void* user) {
    return static_cast<memory_file*>(user)->at;
}

}  // namespace

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    // One to three bytes make four digits. The single byte "A" (65) gives digits 16 and 16, then
    // padding: "QQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const unsigned b0 = static_cast<unsigned char>(bytes[i]);
        const unsigned b1 = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned b2 = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        const unsigned word = b0 << 16 | b1 << 8 | b2;
        text += digits[word >> 18 & 63];
        text += digits[word >> 12 & 63];
        text += left > 1 ? digits[word >> 6 & 63] : '=';
        text += left > 2 ? digits[word & 63] : '=';
    }
    return text;
}

// The same encoding as write_wav: a 16-bit value s * 256 is stored as the unsigned byte
// s + 128, exactly.
std::string wav_data_uri(const effect_stream& stream) {
    memory_file file;
    SF_VIRTUAL_IO io = {file_length, seek, read, write, tell};
    SF_INFO info{};
    info.samplerate = static_cast<int>(stream.rate_hz);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* wav = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (wav == nullptr) return "";
    const bool whole = write_wav_samples(wav, stream);
    // sf_close comes first in the test so that the handle is released even after a short write. It
    // also completes the file, so the bytes are not read before it.
    if (sf_close(wav) != 0 || !whole) return "";
    return "data:audio/wav;base64," + base64(file.bytes);
}

std::vector<int8_t> normalised_sound(const double* values, size_t count, double peak) {
    std::vector<int8_t> sound;
    // Written as a negation so that a NaN peak is turned away too.
    if (!(peak > 0)) return sound;
    sound.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The clamp keeps a value beyond the peak within int8_t. With peak 2, -1 gives -63.5,
        // which rounds to -64.
        const double level = std::clamp(round(values[i] / peak * 127), -127.0, 127.0);
        sound.push_back(static_cast<int8_t>(level));
    }
    return sound;
}

}  // namespace inspector
