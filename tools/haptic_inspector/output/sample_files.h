// Samples written to files: a WAV file that holds them exactly, a CSV file, and text.
#pragma once

#include <string>

#include "effect_stream.h"

namespace inspector {

// Mono WAV at the stream's rate, 8-bit PCM: each signed sample s as the unsigned byte s + 128.
bool write_wav(const std::string& path, const effect_stream& stream, std::string* error);

// "index,sample", then one line per sample.
std::string csv_of(const effect_stream& stream);

bool write_text(const std::string& path, const std::string& text, std::string* error);

}  // namespace inspector
