#include "output/json_output.h"

#include "model/records.h"
#include "output/actuator_report.h"

namespace inspector {

namespace {

nlohmann::ordered_json references_json(const std::vector<reference>& references,
                                       const std::string& set_name) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const reference& ref : references) {
        const std::string& set = ref.set.empty() ? set_name : ref.set;
        list.push_back({{"set", set.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(set)},
                        {"number", ref.number}});
    }
    return list;
}

}  // namespace

nlohmann::ordered_json figures_json(const sample_figures& f) {
    return {{"sample_count", f.sample_count},
            {"rate_hz", f.rate_hz},
            {"duration_ms", f.duration_ms},
            {"peak", f.peak},
            {"rms", f.rms},
            {"dominant_hz", f.dominant_hz ? nlohmann::ordered_json(*f.dominant_hz) : nullptr}};
}

nlohmann::ordered_json record_json(const record_report& report, const std::string& set_name,
                                   const record_parts& parts) {
    const record& rec = report.rec;
    nlohmann::ordered_json out = {
            {"number", rec.number},
            {"number_text", format_number(rec.number)},
            {"family", family_name(rec.number)},
            {"id", family_id(rec.number)},
            {"name", platform_name(rec.number)},
            {"served", rec.served},
    };
    if (!rec.served) return out;
    out["record_id"] = rec.record_id;
    out.update(figures_json(report.figures));
    out["same_array_as"] = references_json(report.shares.same_array, set_name);
    out["same_samples_as"] = references_json(report.shares.same_samples, set_name);
    if (!report.shares.unasked.empty()) out["sharing_not_compared"] = report.shares.unasked;
    if (parts.samples) out["samples"] = std::vector<int>(rec.samples.begin(), rec.samples.end());
    if (parts.lobes) {
        nlohmann::ordered_json lobes = nlohmann::ordered_json::array();
        for (const lobe& l : report.lobes) {
            lobes.push_back({{"sign", l.sign},
                             {"first", l.first},
                             {"last", l.last},
                             {"peak", l.peak},
                             {"peak_at", l.peak_at},
                             {"flat", l.flat}});
        }
        out["lobes"] = lobes;
    }
    if (parts.spectrum) {
        nlohmann::ordered_json bands = nlohmann::ordered_json::array();
        for (const band& b : report.bands) {
            bands.push_back({{"from_hz", b.from_hz}, {"to_hz", b.to_hz}, {"level_db", b.level_db}});
        }
        out["spectrum"] = bands;
    }
    if (report.actuator) out["actuator"] = actuator_json(*report.actuator);
    return out;
}

std::string json_text(const nlohmann::ordered_json& document) {
    // A profile value or a path need not be UTF-8; JSON text must be.
    constexpr auto replace = nlohmann::ordered_json::error_handler_t::replace;
    const auto samples = document.find("samples");
    if (samples == document.end() || !samples->is_array()) {
        return document.dump(2, ' ', false, replace) + "\n";
    }
    // Thousands of samples, one a line, would bury the rest: the array is dumped as null and
    // then written on one line in its place. No string of the document can hold the text
    // "samples": null, as its quotes would be escaped, and no key before it is "samples".
    nlohmann::ordered_json marked = document;
    marked["samples"] = nullptr;
    std::string text = marked.dump(2, ' ', false, replace);
    const std::string slot = "\"samples\": null";
    const size_t at = text.find(slot);
    text.replace(at + slot.size() - 4, 4, samples->dump());
    return text + "\n";
}

}  // namespace inspector
