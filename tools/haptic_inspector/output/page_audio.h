// Audio a browser plays from inside the page: the record's own samples as a WAV file in a
// data URI, written by libsndfile as export writes its WAV files, so the page plays exactly what
// the library served and what export would give.
#pragma once

#include <string>

#include "effect_stream.h"

namespace inspector {

// "data:audio/wav;base64,...": mono, 8-bit PCM at the record's rate. Empty when libsndfile
// refuses the rate.
std::string wav_data_uri(const effect_stream& stream);

std::string base64(const std::string& bytes);

}  // namespace inspector
