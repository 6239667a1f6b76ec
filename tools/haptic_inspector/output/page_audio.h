// Audio a browser plays from inside the page: the record's own samples as a WAV file in a
// data URI, written by libsndfile as export writes its WAV files, so the page plays exactly what
// the library served and what export would give.
#pragma once

#include <stddef.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "effect_stream.h"

namespace inspector {

// The most samples a page holds as sound: 87 s at 24000 Hz, 2.8 MB of data URI, so that a page
// stays a file that mails and opens quickly; a longer run's sound is left to its WAV file.
constexpr size_t page_sound_samples = 1 << 21;

// "data:audio/wav;base64,...": mono, 8-bit PCM at the record's rate. Empty when libsndfile
// refuses the rate.
std::string wav_data_uri(const effect_stream& stream);

// values (an acceleration, sample by sample) as 8-bit sound normalised to peak: round(v / peak *
// 127), so that the peak plays at +-127 whatever its level. Empty when peak is not above 0:
// what never moves has no sound.
std::vector<int8_t> normalised_sound(const double* values, size_t count, double peak);

std::string base64(const std::string& bytes);

}  // namespace inspector
