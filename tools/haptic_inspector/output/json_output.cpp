/*
 * Builds the JSON for records and turns documents into text. record_json assembles one record's
 * object from figures_json, references_json and the optional parts. json_text and write_json both
 * put a samples array on a single line by cutting the indented text at a null placeholder:
 * json_text sets that null in a copy, while write_json expects it in the document and streams the
 * samples from an effect_stream.
 */
#include "output/json_output.h"

#include <algorithm>
#include <utility>

#include "model/records.h"
#include "output/actuator_report.h"

namespace inspector {

namespace {

// A reference with an empty set name means the set being reported, so set_name stands in; if that
// is empty too, "set" is null. An empty list gives [] rather than null, because the value starts
// as an array.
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

// Keys appear in the order they are added, as ordered_json keeps insertion order; moving a
// statement here changes the document's layout.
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
    // The fields below describe samples, which a number without a record does not have.
    if (!rec.served) return out;
    out["record_id"] = rec.record_id;
    // Merges the figures into this object as fields of its own, not as a nested one.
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

namespace {

constexpr uint32_t piece_samples = 1 << 16;

// A profile value or a path need not be UTF-8; JSON text must be.
std::string dumped(const nlohmann::ordered_json& document) {
    // The default error handler throws on invalid UTF-8; replace writes U+FFFD instead. The indent
    // is 2, and false leaves non-ASCII characters unescaped.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Thousands of samples, one a line, would bury the rest: the array is written on one line in
// place of the null that marked holds for it. The text is cut there, before and after it. No
// string of the document can hold the text "samples": null, as its quotes would be escaped,
// and no key before it is "samples".
std::pair<std::string, std::string> cut_at_samples(const nlohmann::ordered_json& marked) {
    const std::string text = dumped(marked);
    const std::string slot = "\"samples\": ";
    // The position just after the slot, where null begins; the 4 below skips its letters. For
    // {"samples": null} the first part ends with the colon and space, and the second starts at
    // what follows null. The search expects the placeholder to be there.
    const size_t at = text.find(slot + "null") + slot.size();
    return {text.substr(0, at), text.substr(at + 4) + "\n"};
}

}  // namespace

std::string json_text(const nlohmann::ordered_json& document) {
    const auto samples = document.find("samples");
    // Text without a samples array needs no cutting and is dumped as it is.
    if (samples == document.end() || !samples->is_array()) return dumped(document) + "\n";
    // Assigning null to the existing key keeps its place among the others, so the array returns to
    // where it stood.
    nlohmann::ordered_json marked = document;
    marked["samples"] = nullptr;
    const auto [before, after] = cut_at_samples(marked);
    return before + samples->dump() + after;
}

void write_json(FILE* out, const nlohmann::ordered_json& document, const effect_stream& samples) {
    const auto [before, after] = cut_at_samples(document);
    std::string text = before + "[";
    // 150000 samples go out in pieces of 65536, 65536 and 18928, so the text in memory stays small
    // however long the stream is.
    for (uint32_t first = 0; first < samples.sample_count; first += piece_samples) {
        const uint32_t end = std::min(samples.sample_count, first + piece_samples);
        for (uint32_t i = first; i < end; ++i) {
            // i counts over the whole stream, so a later piece begins with the comma that
            // separates it from the one before. No space follows, matching the compact dump() in
            // json_text.
            if (i != 0) text += ',';
            text += std::to_string(samples.samples[i]);
        }
        fwrite(text.data(), 1, text.size(), out);
        text.clear();
    }
    // With no samples the loop is skipped, and this single write gives an empty [] between the two
    // halves.
    text += "]" + after;
    fwrite(text.data(), 1, text.size(), out);
}

}  // namespace inspector
