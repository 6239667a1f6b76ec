/*
 * Turns served records, rendered compositions and pairs of libraries into report structures.
 * figures_of and analyse_actuator do the measuring, and the set, composition and diff functions
 * walk their input and call them for each part. Results go straight into the caller's report. When
 * the actuator model cannot run at a rate, false travels up with the reason in error, and the
 * report may by then be partly filled, so it is of use only after true.
 */
#include "analysis/analyse.h"

#include <math.h>

#include <map>
#include <tuple>

#include "model/records.h"

namespace inspector {

// The sample figures come straight from the stream. Without the spectrum the function returns
// early: dominant_hz and unaffordable_points keep their defaults and *bands is left as it was.
sample_figures figures_of(const effect_stream& stream, std::vector<band>* bands,
                          bool with_spectrum) {
    sample_figures f;
    f.sample_count = stream.sample_count;
    f.rate_hz = stream.rate_hz;
    f.duration_ms = duration_ms(stream);
    f.peak = peak_magnitude(stream);
    f.rms = rms(stream);
    if (!with_spectrum) return f;
    spectrum freq = spectrum_of(stream, bands != nullptr ? 12 : 0);
    f.dominant_hz = freq.dominant_hz;
    f.unaffordable_points = freq.unaffordable_points;
    if (bands != nullptr) *bands = std::move(freq.bands);
    return f;
}

// Equality is tested first, so 0 to 0 is a change of 0 and not none. Dividing by the magnitude of
// a keeps the sign as the direction of the change: 80 to 100 gives 25, and -4 to -2 gives 50.
std::optional<double> percent_change(double a, double b) {
    if (a == b) return 0.0;
    if (a == 0) return std::nullopt;
    return (b - a) / fabs(a) * 100;
}

bool analyse_actuator(const actuator& model, const effect_stream& drive, actuator_report* report,
                      std::string* error) {
    // The rate check comes before any write, so a refused model leaves *report untouched.
    // predict_actuator requires a rate that has passed it.
    if (!check_actuator_rate(model, drive.rate_hz, error)) return false;
    report->model = model;
    report->band = band_of(model, drive.rate_hz);
    // This is the limit on the ring in seconds, not the time this drive's ring took. With f0 at
    // 150 Hz, 100 cycles last 0.67 s, so the 10 s cap holds; at 5 Hz they last 20 s, and that is
    // the limit.
    report->followed_seconds =
            static_cast<double>(tail_cap_samples(model, drive.rate_hz)) / drive.rate_hz;
    report->prediction = predict_actuator(model, drive, trace_values);
    return true;
}

// A record that is not served gets only rec and asked, and still counts as success. Otherwise the
// work is done on the copy in the report, under its listed number, so the figures, the sharing and
// the prediction all speak of the same record.
bool analyse_record(const record& rec, uint32_t number, const served_set& set,
                    const std::vector<const served_set*>& others, const analysis_request& request,
                    record_report* report, std::string* error) {
    report->rec = rec;
    report->asked = number;
    if (!rec.served) return true;
    // 0x18003 answers as 0x8003 does: compared under the number the set lists it by.
    report->rec.number = is_primitive(number) ? primitive_flag | family_id(number) : number;
    // read_as is set only when the set itself lists the other number, serves it, and has it at the
    // same address. A changed number alone does not show that the two are one record.
    if (report->rec.number != number) {
        for (const record& listed : set.records) {
            if (listed.number == report->rec.number && listed.served &&
                listed.address == rec.address) {
                report->read_as = true;
            }
        }
    }
    const effect_stream stream = report->rec.stream();
    report->figures = figures_of(stream, request.spectrum ? &report->bands : nullptr);
    report->shares = sharing_of(report->rec, set, others);
    if (request.lobes) report->lobes = lobes_of(stream);
    if (request.model) {
        // The report is created before the model runs, so after a failure actuator holds a value
        // that was not filled in.
        report->actuator.emplace();
        if (!analyse_actuator(*request.model, stream, &*report->actuator, error)) return false;
    }
    return true;
}

bool analyse_sets(const std::string& library, const std::vector<served_set>& shown,
                  const std::optional<std::string>& profile, bool all,
                  const std::vector<served_set>& every_set, const analysis_request& request,
                  library_report* report, std::string* error) {
    report->library = library;
    for (size_t s = 0; s < shown.size(); ++s) {
        const served_set& set = shown[s];
        // Looked up once for each set shown, from every_set and not from shown, so sharing is also
        // found with sets that are not displayed.
        const std::vector<const served_set*> others = other_sets(set, every_set);
        set_report out{set.name,
                       set.asked,
                       set.description,
                       all ? std::optional<std::string>(set.asked) : profile,
                       {}};
        for (const record& rec : set.records) {
            // The record is added empty and filled in place. If it fails, out is dropped with it,
            // while sets finished earlier stay in the report.
            out.records.emplace_back();
            if (!analyse_record(rec, rec.number, set, others, request, &out.records.back(),
                                error)) {
                return false;
            }
        }
        report->sets.push_back(std::move(out));
    }
    return true;
}

bool analyse_composition(const report_header& header, std::vector<composition_part> parts,
                         composition rendered, const std::optional<actuator>& model,
                         composition_report* report, std::string* error) {
    report->header = header;
    report->parts = std::move(parts);
    report->rendered = std::move(rendered);
    // Both arguments have been moved into the report, so from here on the composition is read
    // through c. The streams below take the address of its samples, which must stay where they
    // are.
    const composition& c = report->rendered;
    report->figures = figures_of(c.stream(), nullptr, false);
    // A primitive at one scale gives the same samples wherever it plays: its figures are
    // worked out once. A delay is zeros, with no spectrum.
    std::map<std::tuple<uint32_t, uint64_t, uint32_t>, sample_figures> seen;
    for (const composition_segment& segment : c.segments) {
        // A window on the segment's samples, not a copy: count samples starting at first.
        // segment.part indexes parts, so parts must be the list the composition was rendered from.
        const effect_stream part{0, static_cast<uint32_t>(segment.count), c.rate_hz,
                                 c.samples.data() + segment.first};
        const composition_part& from = report->parts[segment.part];
        if (segment.delay) {
            report->segments.push_back({segment, figures_of(part, nullptr, false)});
            continue;
        }
        const auto key = std::make_tuple(from.number, from.scale_units, from.scale_digits);
        auto found = seen.find(key);
        // The spectrum is worked out only when the key is new. Three equal clicks in a row cost
        // one transform.
        if (found == seen.end()) found = seen.emplace(key, figures_of(part)).first;
        report->segments.push_back({segment, found->second});
    }
    if (model) {
        report->actuator.emplace();
        // The model runs over the whole stream, not segment by segment, because the ring left by
        // one segment carries on into the next.
        if (!analyse_actuator(*model, c.stream(), &*report->actuator, error)) return false;
    }
    return true;
}

namespace {

std::optional<double> change_of(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return percent_change(*a, *b);
}

// Needs both change->a and change->b, so the caller uses it only for a record present on both
// sides. The predictions must be stored in the diff beforehand; if either is missing,
// actuator_percent stays unset.
void add_changes(record_change* change) {
    const sample_figures& a = *change->a;
    const sample_figures& b = *change->b;
    change->percent = sample_changes{percent_change(a.sample_count, b.sample_count),
                                     percent_change(a.duration_ms, b.duration_ms),
                                     percent_change(a.peak, b.peak), percent_change(a.rms, b.rms),
                                     change_of(a.dominant_hz, b.dominant_hz)};
    const record_diff& d = change->diff;
    if (!d.prediction_a || !d.prediction_b) return;
    const actuator_figures& fa = d.prediction_a->figures;
    const actuator_figures& fb = d.prediction_b->figures;
    change->actuator_percent =
            actuator_changes{percent_change(fa.peak, fb.peak), change_of(fa.rise_ms, fb.rise_ms),
                             change_of(fa.ring_down_ms, fb.ring_down_ms),
                             change_of(fa.residual_fraction, fb.residual_fraction),
                             change_of(fa.band_energy_fraction, fb.band_energy_fraction)};
}

}  // namespace

bool analyse_diff(const diff_side& a, const diff_side& b, const std::optional<actuator>& model,
                  diff_report* report, std::string* error) {
    report->model = model;
    // The model must run at every rate served, whether or not a record changed.
    for (const diff_side* side : {&a, &b}) {
        for (const served_set& set : side->sets) {
            for (const record& rec : set.records) {
                if (model && rec.served && !check_actuator_rate(*model, rec.rate_hz, error)) {
                    return false;
                }
            }
        }
    }
    for (size_t s = 0; s < a.sets.size(); ++s) {
        // The indices of a are used for b as well, so both sides must hold the same sets and
        // numbers in the same order.
        for (size_t i = 0; i < a.sets[s].records.size(); ++i) {
            record_change change;
            change.diff = compare_record(a, b, s, i);
            record_diff& d = change.diff;
            // A number present on either side counts as compared, even when nothing differs.
            // Figures and predictions are worked out only for records that differ.
            if (d.in_a || d.in_b) ++report->compared;
            if (!d.differs()) continue;
            const record& ra = a.sets[s].records[i];
            const record& rb = b.sets[s].records[i];
            if (d.in_a) change.a = figures_of(ra.stream());
            if (d.in_b) change.b = figures_of(rb.stream());
            if (model && d.in_a)
                d.prediction_a = predict_actuator(*model, ra.stream(), trace_values);
            if (model && d.in_b)
                d.prediction_b = predict_actuator(*model, rb.stream(), trace_values);
            if (d.in_a && d.in_b) add_changes(&change);
            report->changes.push_back(std::move(change));
        }
    }
    return true;
}

}  // namespace inspector
