#include "output/json_output.h"

#include "analysis/samples.h"
#include "analysis/sharing.h"
#include "analysis/spectrum.h"

namespace inspector {

namespace {

nlohmann::ordered_json references_json(const std::vector<reference>& references,
                                       const served_set& current) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const reference& ref : references) {
        const std::string& set = ref.set.empty() ? current.name : ref.set;
        list.push_back({{"set", set.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(set)},
                        {"number", ref.number}});
    }
    return list;
}

}  // namespace

nlohmann::ordered_json profile_json(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json set_json(const served_set& set) {
    return {{"name",
             set.name.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(set.name)},
            {"description", set.description}};
}

nlohmann::ordered_json record_json(const record& rec, const served_set& current,
                                   const std::vector<const served_set*>& others,
                                   const record_parts& parts) {
    nlohmann::ordered_json out = {
            {"number", rec.number},
            {"number_text", format_number(rec.number)},
            {"family", family_name(rec.number)},
            {"id", family_id(rec.number)},
            {"name", platform_name(rec.number)},
            {"served", rec.served},
    };
    if (!rec.served) return out;
    const effect_stream stream = rec.stream();
    const spectrum freq = spectrum_of(stream);
    const sharing shares = sharing_of(rec, current, others);
    out["record_id"] = stream.id;
    out["sample_count"] = stream.sample_count;
    out["rate_hz"] = stream.rate_hz;
    out["duration_ms"] = duration_ms(stream);
    out["peak"] = peak_magnitude(stream);
    out["rms"] = rms(stream);
    out["dominant_hz"] = freq.dominant_hz ? nlohmann::ordered_json(*freq.dominant_hz) : nullptr;
    out["same_array_as"] = references_json(shares.same_array, current);
    out["same_samples_as"] = references_json(shares.same_samples, current);
    if (parts.samples) {
        out["samples"] = std::vector<int>(stream.samples, stream.samples + stream.sample_count);
    }
    if (parts.lobes) {
        nlohmann::ordered_json lobes = nlohmann::ordered_json::array();
        for (const lobe& l : lobes_of(stream)) {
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
        for (const band& b : freq.bands) {
            bands.push_back({{"from_hz", b.from_hz}, {"to_hz", b.to_hz}, {"level_db", b.level_db}});
        }
        out["spectrum"] = bands;
    }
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
