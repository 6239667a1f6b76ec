#include "output/sample_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace inspector {

namespace {

// Samples are converted and written this many at a time.
constexpr uint32_t piece_samples = 1 << 16;

// "index,sample" lines of samples [first, end).
void append_csv_lines(const effect_stream& stream, uint32_t first, uint32_t end,
                      std::string* text) {
    for (uint32_t i = first; i < end; ++i) {
        *text += std::to_string(i) + "," + std::to_string(stream.samples[i]) + "\n";
    }
}

}  // namespace

bool write_wav_samples(SNDFILE* file, const effect_stream& stream) {
    std::vector<short> values;
    for (uint32_t first = 0; first < stream.sample_count; first += piece_samples) {
        const uint32_t end = std::min(stream.sample_count, first + piece_samples);
        values.assign(stream.samples + first, stream.samples + end);
        for (short& value : values) value = static_cast<short>(value * 256);
        if (sf_write_short(file, values.data(), static_cast<sf_count_t>(values.size())) !=
            static_cast<sf_count_t>(values.size())) {
            return false;
        }
    }
    return true;
}

// WAV has no signed 8-bit PCM; its 8-bit form is unsigned with an offset of 128, which
// libsndfile applies. A 16-bit value s * 256 is stored as the byte s + 128, exactly.
bool write_wav(const std::string& path, const effect_stream& stream, std::string* error) {
    // Opened here, not by libsndfile, whose open errors read "System error" without a reason.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    SF_INFO info{};
    info.samplerate = static_cast<int>(stream.rate_hz);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file == nullptr) {
        *error = "cannot write " + path + ": libsndfile refused it (" + sf_strerror(nullptr) + ")";
        close(fd);
        unlink(path.c_str());
        return false;
    }
    errno = 0;
    const bool ok = write_wav_samples(file, stream);
    const int write_errno = errno;
    if (!ok) {
        *error = "cannot write " + path + ": " +
                 (write_errno != 0 ? strerror(write_errno) : "the file is short");
    }
    errno = 0;
    const bool closed = sf_close(file) == 0;
    if (!closed && ok) {
        *error = "cannot write " + path + ": " + (errno != 0 ? strerror(errno) : "closing failed");
    }
    // A file cut short must not pass for a record's samples.
    if (!closed || !ok) unlink(path.c_str());
    return ok && closed;
}

bool write_file(const std::string& path, const std::function<void(FILE*)>& write,
                std::string* error) {
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    errno = 0;
    write(file);
    const int write_errno = ferror(file) != 0 ? errno : 0;
    errno = 0;
    if (fclose(file) != 0 || write_errno != 0) {
        const int why = write_errno != 0 ? write_errno : errno;
        *error = "cannot write " + path + ": " + (why != 0 ? strerror(why) : "the file is short");
        unlink(path.c_str());  // as for a WAV file: nothing cut short is left
        return false;
    }
    return true;
}

bool write_text(const std::string& path, const std::string& text, std::string* error) {
    return write_file(
            path, [&](FILE* file) { fwrite(text.data(), 1, text.size(), file); }, error);
}

std::string csv_of(const effect_stream& stream) {
    std::string text = "index,sample\n";
    append_csv_lines(stream, 0, stream.sample_count, &text);
    return text;
}

bool write_csv(const std::string& path, const effect_stream& stream, std::string* error) {
    return write_file(
            path,
            [&](FILE* file) {
                std::string text = "index,sample\n";
                for (uint32_t first = 0; first < stream.sample_count; first += piece_samples) {
                    append_csv_lines(stream, first,
                                     std::min(stream.sample_count, first + piece_samples), &text);
                    fwrite(text.data(), 1, text.size(), file);
                    text.clear();
                }
                if (!text.empty()) fwrite(text.data(), 1, text.size(), file);
            },
            error);
}

}  // namespace inspector
