/*
 * Reduces a record to pulses, then to control points on whole milliseconds. pulses_of groups the
 * lobes from lobes_of, cutting at long enough runs of zeros; envelope_of walks those pulses in
 * time order and lays down points through add_point, which keeps their times strictly rising.
 * envelope_at reads the result back by linear interpolation and depends on that order.
 */
#include "formats/envelope.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>

namespace inspector {

namespace {

double ms_of(double sample, uint32_t rate_hz) {
    return sample * 1000 / rate_hz;
}

// Adds a point at time_ms (rounded to whole ms, never before 1 ms), or, when that ms is taken,
// keeps the stronger of the two there.
void add_point(std::vector<envelope_point>* points, double time_ms, double amplitude,
               double frequency_hz) {
    uint32_t at = static_cast<uint32_t>(std::max(1.0, round(time_ms)));
    // Peaks at 2.6 and 3.3 ms both round to 3 and share one point. On equal amplitude the earlier
    // stays, with its frequency.
    if (!points->empty() && at <= points->back().time_ms) {
        envelope_point& last = points->back();
        if (amplitude > last.amplitude) {
            last.amplitude = amplitude;
            last.frequency_hz = frequency_hz;
        }
        return;
    }
    points->push_back({at, amplitude, frequency_hz});
}

}  // namespace

double lobe_frequency_hz(const lobe& l, uint32_t rate_hz) {
    // last is inclusive, hence the + 1. A lobe of 25 samples at 8000 Hz gives 160 Hz.
    return rate_hz / (2.0 * static_cast<double>(l.last - l.first + 1));
}

std::vector<pulse> pulses_of(const effect_stream& stream) {
    std::vector<pulse> pulses;
    if (stream.rate_hz == 0) return pulses;
    // In samples: at 8000 Hz a run of 8 zeros ends a pulse, while 7 are a crossing inside it.
    const double silence = min_silence_ms * stream.rate_hz / 1000;
    pulse current;
    bool open = false;
    for (const lobe& l : lobes_of(stream)) {
        size_t length = l.last - l.first + 1;
        if (l.sign == 0) {
            if (open && static_cast<double>(length) >= silence) {
                pulses.push_back(current);
                open = false;
            }
            continue;
        }
        if (!open) {
            current = pulse{};
            current.first = l.first;
            open = true;
        }
        // Moves only on lobes with a sign, so the zeros that close a pulse are not counted in its
        // length.
        current.end = l.last + 1;
        // The strict comparison keeps the first of equal peaks. The index is taken before the push
        // below, so it is the one this lobe is about to get.
        if (current.lobes.empty() || abs(l.peak) > abs(current.lobes[current.strongest].peak)) {
            current.strongest = current.lobes.size();
        }
        current.lobes.push_back(l);
    }
    // A record may end without a closing silence, which leaves the last pulse still open.
    if (open) pulses.push_back(current);
    return pulses;
}

record_envelope envelope_of(const effect_stream& stream) {
    record_envelope envelope;
    std::vector<pulse> pulses = pulses_of(stream);
    const uint32_t rate = stream.rate_hz;
    if (pulses.empty()) {
        // The whole silent record counts as one lobe: 400 samples at 8000 Hz give 10 Hz. The lower
        // bound of 1 avoids dividing by zero for an empty record.
        envelope.initial_frequency_hz = rate / (2.0 * std::max<uint32_t>(1, stream.sample_count));
        envelope.points.push_back({static_cast<uint32_t>(std::max(1.0, ceil(duration_ms(stream)))),
                                   0, envelope.initial_frequency_hz});
        return envelope;
    }
    envelope.initial_frequency_hz = lobe_frequency_hz(pulses[0].lobes[0], rate);
    std::vector<envelope_point>& points = envelope.points;
    double frequency = envelope.initial_frequency_hz;
    for (const pulse& p : pulses) {
        // Silence ends here; a crossing at the record's start is no silence.
        if (ms_of(p.first, rate) >= min_silence_ms) {
            // frequency still holds the previous lobe's value here, or the first lobe's before the
            // first pulse.
            add_point(&points, ms_of(p.first, rate), 0, frequency);
        }
        for (const lobe& l : p.lobes) {
            frequency = lobe_frequency_hz(l, rate);
            double peak_at = l.peak_at + (l.flat - 1) / 2.0;
            add_point(&points, ms_of(peak_at, rate), std::min(1.0, abs(l.peak) / 127.0), frequency);
        }
        add_point(&points, ms_of(p.end, rate), 0, frequency);
    }
    // The envelope ends at 0, and lasts as long as the record.
    uint32_t end = static_cast<uint32_t>(round(duration_ms(stream)));
    // The closing zero is dropped when it falls in the same ms as a stronger peak. If that peak
    // sits at 20 ms in a 20 ms record, the final zero goes to 21, since times must keep rising.
    if (points.back().amplitude != 0 || points.back().time_ms < end) {
        points.push_back({std::max(end, points.back().time_ms + 1), 0, frequency});
    }
    return envelope;
}

double envelope_at(const record_envelope& envelope, double time_ms) {
    double from_ms = 0, from = 0;
    for (const envelope_point& point : envelope.points) {
        if (time_ms <= point.time_ms) {
            // The divisor is positive because point times rise strictly from at least 1 ms.
            // Between 0 at 2 ms and 0.8 at 6 ms, time 3 has a share of 0.25 and gives 0.2.
            double share = (time_ms - from_ms) / (point.time_ms - from_ms);
            return from + (point.amplitude - from) * std::max(0.0, share);
        }
        from_ms = point.time_ms;
        from = point.amplitude;
    }
    return 0;
}

}  // namespace inspector
