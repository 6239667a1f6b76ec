// Samples written to files: a WAV file that holds them exactly, a CSV file, and text. A long
// composition's samples are written in pieces, never held again as text or as 16-bit values.
#pragma once

#include <stdio.h>

#include <functional>
#include <string>

#include <sndfile.h>

#include "effect_stream.h"

namespace inspector {

// Mono WAV at the stream's rate, 8-bit PCM: each signed sample s as the unsigned byte s + 128.
bool write_wav(const std::string& path, const effect_stream& stream, std::string* error);

// The stream's samples into an open 8-bit PCM file, as write_wav writes them; false when the
// file takes fewer.
bool write_wav_samples(SNDFILE* file, const effect_stream& stream);

// "index,sample", then one line per sample.
std::string csv_of(const effect_stream& stream);
bool write_csv(const std::string& path, const effect_stream& stream, std::string* error);

// The file at path made by write, which writes to it; a file that cannot be written whole is
// removed, so that nothing cut short passes for a record.
bool write_file(const std::string& path, const std::function<void(FILE*)>& write,
                std::string* error);
bool write_text(const std::string& path, const std::string& text, std::string* error);

}  // namespace inspector
