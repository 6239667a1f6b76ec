// A record's spectrum on the review page: its bands in dB as text show lists them, with the
// actuator's f0, its band and its response drawn over them.
#pragma once

#include <string>

#include "output/page_model.h"

namespace inspector {

// A details element holding the chart and what it shows in words; an open one (show's) also
// holds bands, the bands' table, which a folded card's chart leaves to text show.
std::string spectrum_html(const page_spectrum& spectrum, const std::string& bands);

}  // namespace inspector
