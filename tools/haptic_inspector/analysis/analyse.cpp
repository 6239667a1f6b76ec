#include "analysis/analyse.h"

#include <math.h>

#include "analysis/records.h"

namespace inspector {

sample_figures figures_of(const effect_stream& stream, std::vector<band>* bands) {
    sample_figures f;
    f.sample_count = stream.sample_count;
    f.rate_hz = stream.rate_hz;
    f.duration_ms = duration_ms(stream);
    f.peak = peak_magnitude(stream);
    f.rms = rms(stream);
    spectrum freq = spectrum_of(stream, bands != nullptr ? 12 : 0);
    f.dominant_hz = freq.dominant_hz;
    f.unaffordable_points = freq.unaffordable_points;
    if (bands != nullptr) *bands = std::move(freq.bands);
    return f;
}

std::optional<double> percent_change(double a, double b) {
    if (a == b) return 0.0;
    if (a == 0) return std::nullopt;
    return (b - a) / fabs(a) * 100;
}

bool analyse_actuator(const actuator& model, const effect_stream& drive, actuator_report* report,
                      std::string* error) {
    if (!check_actuator_rate(model, drive.rate_hz, error)) return false;
    report->model = model;
    report->band = band_of(model, drive.rate_hz);
    report->prediction = predict_actuator(model, drive, trace_values);
    return true;
}

bool analyse_record(const record& rec, uint32_t number, const served_set& set,
                    const std::vector<const served_set*>& others, const analysis_request& request,
                    record_report* report, std::string* error) {
    report->rec = rec;
    report->asked = number;
    if (!rec.served) return true;
    // 0x18003 answers as 0x8003 does: compared under the number the set lists it by.
    report->rec.number = is_primitive(number) ? primitive_flag | family_id(number) : number;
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
        report->actuator.emplace();
        if (!analyse_actuator(*request.model, stream, &*report->actuator, error)) return false;
    }
    return true;
}

bool analyse_sets(const std::string& library, const std::vector<served_set>& shown,
                  const std::vector<std::optional<std::string>>& profiles,
                  const std::vector<served_set>& every_set, const analysis_request& request,
                  library_report* report, std::string* error) {
    report->library = library;
    for (size_t s = 0; s < shown.size(); ++s) {
        const served_set& set = shown[s];
        const std::vector<const served_set*> others = other_sets(set, every_set);
        set_report out{set.name, set.asked, set.description, profiles[s], {}};
        for (const record& rec : set.records) {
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

}  // namespace inspector
