#include "output/page_spectrum.h"
#include "output/fixed_decimals.h"

#include <math.h>

#include <algorithm>

namespace inspector {

namespace {

std::string hz_text(double hz) {
    return fixed_decimals(hz, 0);
}

}  // namespace

// x is in Hz from 0 to the last band's end, y in dB below the strongest band, from 0 at the
// top to range_db at the bottom, as text show's bars reach.
std::string spectrum_html(const page_spectrum& s, const std::string& bands) {
    if (s.bands.empty()) return bands;
    const double top = s.bands.back().to_hz, range = s.range_db;
    const auto depth = [&](double db) { return std::clamp(-db, 0.0, range); };
    std::string svg = "<svg class=\"spectrum\" viewBox=\"0 0 " + fixed_decimals(top, 3) + " " +
                      fixed_decimals(range, 0) +
                      "\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"Spectrum in dB" +
                      (s.f0_hz ? " with the actuator's f0, band and response" : "") + "\">";
    if (s.f0_hz) {
        svg += "<rect class=\"fband\" x=\"" + fixed_decimals(s.band_low_hz, 3) +
               "\" y=\"0\" width=\"" + fixed_decimals(s.band_high_hz - s.band_low_hz, 3) +
               "\" height=\"" + fixed_decimals(range, 0) + "\"/>";
    }
    // The band that holds the strongest bin reads 0 dB; the dominant frequency lies in it.
    const page_band& loudest = *std::max_element(
            s.bands.begin(), s.bands.end(),
            [](const page_band& a, const page_band& b) { return a.level_db < b.level_db; });
    for (const page_band& b : s.bands) {
        // The level as the bands' table writes it; the bar from the bottom up to it.
        svg += std::string("<rect class=\"") + (&b == &loudest ? "bar top" : "bar") + "\" x=\"" +
               fixed_decimals(b.from_hz, 1) + "\" y=\"" + fixed_decimals(depth(b.level_db), 2) +
               "\" width=\"" + fixed_decimals(b.to_hz - b.from_hz, 1) + "\" height=\"" +
               fixed_decimals(range - depth(b.level_db), 2) + "\" data-db=\"" +
               fixed_decimals(b.level_db, 1) + "\"/>";
    }
    if (s.f0_hz) {
        svg += "<line class=\"f0\" x1=\"" + fixed_decimals(*s.f0_hz, 3) + "\" x2=\"" +
               fixed_decimals(*s.f0_hz, 3) + "\" y1=\"0\" y2=\"" + fixed_decimals(range, 0) +
               "\"/>";
        svg += "<polyline class=\"response\" points=\"";
        for (size_t i = 0; i < s.response.size(); ++i) {
            if (i != 0) svg += ' ';
            svg += fixed_decimals(s.response[i].first, 1) + "," +
                   fixed_decimals(depth(s.response[i].second), 1);
        }
        svg += "\"/>";
    }
    svg += "</svg>";

    std::string words = "Strongest band " + hz_text(loudest.from_hz) + "\u2013" +
                        hz_text(loudest.to_hz) + " Hz, dominant " + html_text(s.dominant) + " Hz";
    if (s.f0_hz) {
        words += "; actuator " + html_text(s.actuator) +
                 " (shaded); the line is its response, in dB relative to f0";
    }
    return std::string("<details class=\"spectrum\"") + (s.open ? " open" : "") +
           "><summary>Spectrum" + (s.f0_hz ? " against the actuator" : "") +
           "</summary><div class=\"chart\"><div class=\"yaxis\" aria-hidden=\"true\">"
           "<span>0 dB</span><span>\u2212" +
           fixed_decimals(range, 0) + " dB</span></div>" + svg +
           "<div class=\"hz\" aria-hidden=\"true\"><span>0</span><span>Hz</span><span>" +
           hz_text(top) + "</span></div></div><p class=\"spectrum-words\">" + words + ".</p>" +
           (s.open ? bands : "") + "</details>";
}

}  // namespace inspector
