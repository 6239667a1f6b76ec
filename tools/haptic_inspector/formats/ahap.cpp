/*
 * Checks an AHAP haptic pattern, a JSON text, and returns the findings with the place of each one.
 * check_ahap refuses a text that is too long, parses the rest, and gives a valid document to the
 * checker, which walks from the top level through the pattern's items to their parameters and
 * control points. Text that does not parse is read a second time, only to find the line and the
 * reason. Most checks carry on after a finding, so one run can report several.
 */
#include "formats/ahap.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "formats/json_path.h"
#include "formats/json_positions.h"

namespace inspector {

namespace {

using nlohmann::json;

// Walks a parsed document and appends to a list of findings that the caller owns. It holds only
// references to the positions and the list, so both must outlive it.
class checker {
  public:
    checker(const json_positions& positions, std::vector<finding>* findings)
        : positions_(positions), findings_(findings) {}

    // A fault is a broken rule; a note marks a value that is still usable, by a default or by
    // clamping.
    void fault(const json_path& where, const char* rule, const std::string& message) {
        add(severity::fault, where, rule, message);
    }
    void note(const json_path& where, const char* rule, const std::string& message) {
        add(severity::note, where, rule, message);
    }

    void check_document(const json& doc);

  private:
    void check_event(const json& event, const json_path& where);
    void check_curve(const json& curve, const json_path& where);
    // A number at least 0 under key, or its default (with a note) when the key is absent.
    double time_of(const json& object, const char* key, const json_path& where, const char* rule);
    // A value of 0..1, clamped with a note outside it.
    void check_unit_value(const json& value, const json_path& where);

    // A finding names the key path and the line and column where that value starts.
    void add(severity level, const json_path& where, const char* rule, const std::string& message) {
        // The path is looked up in the source text here, so the checks only need to pass key paths
        // along.
        const text_position at = positions_.at(where);
        findings_->push_back({level, rule, where.text(), at.line, message, at.column});
    }

    const json_positions& positions_;
    std::vector<finding>* findings_;
};

// A missing key is noted at the object itself, as there is no value to point to; a bad value is
// faulted at its own key.
double checker::time_of(const json& object, const char* key, const json_path& where,
                        const char* rule) {
    auto found = object.find(key);
    if (found == object.end()) {
        note(where, rule, std::string(key) + " is missing: taken as 0");
        return 0;
    }
    // The type is tested first, because get<double>() throws on a value such as a string. Zero is
    // allowed.
    if (!found->is_number() || found->get<double>() < 0) {
        fault(where.key(key), rule, "is " + found->dump() + ", not a time of 0 s or more");
        return 0;
    }
    return found->get<double>();
}

// Both ends are allowed: 0 and 1 pass without a finding, 1.2 gets a note, and "1" in quotes is a
// fault, since it is not a number.
void checker::check_unit_value(const json& value, const json_path& where) {
    if (!value.is_number()) {
        fault(where, "parameter-value", "is " + value.dump() + ", not a number");
    } else if (value.get<double>() < 0 || value.get<double>() > 1) {
        note(where, "parameter-range", value.dump() + " is clamped to 0..1");
    }
}

// Checks the time, the type, the duration of a continuous event and then the parameters. A bad
// type does not stop the later checks, but without a known continuous type the duration is not
// looked at.
void checker::check_event(const json& event, const json_path& where) {
    if (!event.is_object()) return fault(where, "event", "is not an object");
    time_of(event, "Time", where, "event-time");
    auto type = event.find("EventType");
    // Set only for HapticContinuous, so an EventDuration on a transient event is passed over
    // without a finding.
    bool continuous = false;
    if (type == event.end()) {
        fault(where, "event-type", "EventType is missing");
    } else if (*type == "HapticContinuous") {
        // Comparing with a string is false for a JSON value of another type, so an EventType of 5
        // ends in the fault below.
        continuous = true;
    } else if (*type != "HapticTransient") {
        fault(where.key("EventType"), "event-type",
              "is " + type->dump() + ", not HapticTransient or HapticContinuous");
    }
    if (continuous) {
        auto duration = event.find("EventDuration");
        if (duration == event.end()) {
            note(where, "event-duration", "EventDuration is missing: the default is taken");
        } else if (!duration->is_number() || duration->get<double>() < 0) {
            // This test comes before the length test, which needs a number to compare.
            fault(where.key("EventDuration"), "event-duration",
                  "is " + duration->dump() + ", not a duration of 0 s or more");
        } else if (duration->get<double>() > max_continuous_seconds) {
            fault(where.key("EventDuration"), "continuous-length",
                  duration->dump() + " s is longer than a continuous event lasts (30 s)");
        }
    }
    auto parameters = event.find("EventParameters");
    // Parameters are optional, so an event without them is complete.
    if (parameters == event.end()) return;
    if (!parameters->is_array()) {
        return fault(where.key("EventParameters"), "event-parameters", "is not an array");
    }
    for (size_t i = 0; i < parameters->size(); ++i) {
        const json& parameter = (*parameters)[i];
        const json_path at = where.key("EventParameters").index(i);
        if (!parameter.is_object()) {
            fault(at, "event-parameters", "is not an object");
            continue;
        }
        auto id = parameter.find("ParameterID");
        // The missing case is tested first, because the iterator must not be read when it is the
        // end. A wrong ParameterID does not stop the check of the value that follows.
        if (id == parameter.end() || (*id != "HapticIntensity" && *id != "HapticSharpness")) {
            fault(at, "parameter-id",
                  (id == parameter.end() ? std::string("ParameterID is missing")
                                         : "ParameterID " + id->dump() +
                                                   " is not HapticIntensity or HapticSharpness"));
        }
        auto value = parameter.find("ParameterValue");
        if (value == parameter.end()) {
            fault(at, "parameter-value", "ParameterValue is missing");
        } else {
            check_unit_value(*value, at.key("ParameterValue"));
        }
    }
}

// Like an event, but with control names for its parameter and with points that are required: a
// missing list, an empty one or a value that is not an array ends the check.
void checker::check_curve(const json& curve, const json_path& where) {
    if (!curve.is_object()) return fault(where, "curve", "is not an object");
    auto id = curve.find("ParameterID");
    if (id == curve.end() || (*id != "HapticIntensityControl" && *id != "HapticSharpnessControl")) {
        fault(where, "curve-id",
              id == curve.end() ? std::string("ParameterID is missing")
                                : "ParameterID " + id->dump() +
                                          " is not HapticIntensityControl or "
                                          "HapticSharpnessControl");
    }
    time_of(curve, "Time", where, "event-time");
    auto points = curve.find("ParameterCurveControlPoints");
    if (points == curve.end() || !points->is_array() || points->empty()) {
        return fault(where, "curve-points",
                     "ParameterCurveControlPoints is not a list of control points");
    }
    for (size_t i = 0; i < points->size(); ++i) {
        const json& point = (*points)[i];
        const json_path at = where.key("ParameterCurveControlPoints").index(i);
        if (!point.is_object()) {
            fault(at, "curve-points", "is not an object");
            continue;
        }
        // Each point needs its own time, checked under the same rule as the curve's.
        time_of(point, "Time", at, "event-time");
        auto value = point.find("ParameterValue");
        // Control point values are checked only for being numbers; the 0..1 range is not applied
        // to them.
        if (value == point.end() || !value->is_number()) {
            fault(at, "parameter-value", "ParameterValue is not a number");
        }
    }
}

// Checks the top level, then hands each pattern item to the check for its kind. Only a top level
// that is not an object, or a missing pattern, ends it early.
void checker::check_document(const json& doc) {
    if (!doc.is_object()) return fault(json_path(), "top", "is not a JSON object");
    auto version = doc.find("Version");
    if (version == doc.end()) {
        note(json_path(), "version", "Version is missing: taken as 1.0");
    } else if (!version->is_number() || version->get<double>() != 1.0) {
        fault(json_path().key("Version"), "version", "is " + version->dump() + ", not 1.0");
    }
    auto pattern = doc.find("Pattern");
    if (pattern == doc.end() || !pattern->is_array()) {
        return fault(json_path(), "pattern", "Pattern is missing or not an array");
    }
    for (size_t i = 0; i < pattern->size(); ++i) {
        const json& item = (*pattern)[i];
        const json_path where = json_path().key("Pattern").index(i);
        bool event = item.is_object() && item.contains("Event");
        bool curve = item.is_object() && item.contains("ParameterCurve");
        // Equal flags mean that neither key or both are there. {"Other": 1} has one key, but both
        // flags are false, so it is a fault; an item with both keys already fails on its size.
        if (!item.is_object() || item.size() != 1 || event == curve) {
            fault(where, "pattern", "holds exactly one Event or ParameterCurve");
        } else if (event) {
            // The key must exist here, since operator[] on a const json value does not add a
            // missing one; the flags above make sure of it.
            check_event(item["Event"], where.key("Event"));
        } else {
            check_curve(item["ParameterCurve"], where.key("ParameterCurve"));
        }
    }
}

// Where the text stops being JSON, for the line a person can go to: the parser's byte position
// and its reason. Every value is accepted and dropped; only the error is kept.
class error_position : public nlohmann::json_sax<json> {
  public:
    // Returning true tells the parser to go on, so it reads until the first error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception& error) override {
        position = at;
        // "[json.exception.parse_error.101] parse error at line 1, column 17: syntax error
        // while parsing object - ...": the reason, after the place, which the line gives.
        reason = error.what();
        // Cuts after the first ": " that follows the word column, so the example above becomes
        // "syntax error while parsing object - ...". When there is no such place, the whole text
        // is kept.
        const size_t place = reason.find(": ", reason.find("column"));
        if (place != std::string::npos) reason = reason.substr(place + 2);
        // False ends the parse at this first error.
        return false;
    }

    size_t position = 0;
    std::string reason = "not JSON";
};

// Parses the text again with a handler that keeps the error, because the first parse gives no
// reason. Called only for text that has already failed to parse.
finding not_json(const std::string& text) {
    error_position where;
    // The true asks for the whole text to be read, so that extra text after a complete value is an
    // error too; the false means that comments are not skipped.
    json::sax_parse(text, &where, nlohmann::detail::input_format_t::json, true, false);
    // The position is one past the byte that broke it.
    const size_t end = std::min(where.position > 0 ? where.position - 1 : 0, text.size());
    // Counts the line breaks before the bad byte. In a text of "{", a line break, a space and "x",
    // position 4 gives end 3; one break lies before it, so the line is 2.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
    return {severity::fault, "json", "document", line, "is not JSON: " + where.reason};
}

}  // namespace

std::vector<finding> check_ahap(const std::string& text, size_t max_bytes) {
    std::vector<finding> findings;
    if (text.size() > max_bytes) {
        findings.push_back({severity::fault, "json", "document", 0,
                            std::to_string(text.size()) + " bytes, more than the " +
                                    std::to_string(max_bytes) + " read"});
        return findings;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        findings.push_back(not_json(text));
        return findings;
    }
    // The positions are a temporary that lasts until the end of this statement, so the checker
    // must be made and used within it.
    checker(json_positions(text), &findings).check_document(doc);
    return findings;
}

}  // namespace inspector
