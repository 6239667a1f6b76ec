/*
 * Parses vibration XML with libxml2 and walks the tree into plain structs, gathering faults as it
 * goes instead of stopping at the first. The root element picks the way: read_constants for a
 * customization file, which calls read_vibration for the effects inside each constant, or
 * read_vibration directly, which passes each effect to the function for its kind. An entry,
 * primitive or control point with a bad value is faulted and left out, so the lists match the file
 * only when there are no faults. Two name tables serve both reading and the lookups back to XML
 * names.
 */
#include "formats/vibration_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <math.h>
#include <string.h>

#include <map>
#include <memory>

#include "analysis/decimal_number.h"

namespace inspector {

using haptic_hal::composite_primitive;
using haptic_hal::effect;

namespace {

// A row is used both ways: read_primitive goes from name to value and primitive_xml_name from
// value to name. The order of the rows is the order in which primitive_xml_names lists them.
struct named_primitive {
    const char* name;
    composite_primitive value;
};
// "tick" is the HAL's LIGHT_TICK; NOOP has no XML name.
constexpr named_primitive primitive_names[] = {
        {"low_tick", composite_primitive::low_tick},
        {"tick", composite_primitive::light_tick},
        {"click", composite_primitive::click},
        {"slow_rise", composite_primitive::slow_rise},
        {"quick_rise", composite_primitive::quick_rise},
        {"quick_fall", composite_primitive::quick_fall},
        {"spin", composite_primitive::spin},
        {"thud", composite_primitive::thud},
};

struct named_effect {
    const char* name;
    effect value;
};
// tick and click are in both tables with values of different types; the element being read decides
// which table is searched.
constexpr named_effect effect_names[] = {
        {"tick", effect::tick},
        {"click", effect::click},
        {"heavy_click", effect::heavy_click},
        {"double_click", effect::double_click},
};

std::string element_name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

bool is(const xmlNode* node, const char* name) {
    return strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Whitespace and comments between elements are nodes too in libxml2's tree. Leaving them out is
// what lets callers count children and treat the first one as the content.
std::vector<xmlNode*> child_elements(const xmlNode* parent) {
    std::vector<xmlNode*> children;
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) children.push_back(child);
    }
    return children;
}

// The attribute's value, none when it is absent.
std::optional<std::string> attribute(xmlNode* node, const char* name) {
    // Tells an absent attribute from an empty one: a missing delayMs gives none, while an empty
    // one gives an empty string, which whole_number refuses and the caller reports.
    if (!xmlHasProp(node, reinterpret_cast<const xmlChar*>(name))) return std::nullopt;
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    // xmlGetProp returns a copy that the caller must free; text has its own copy of the characters
    // by now.
    xmlFree(value);
    return text;
}

// Digits only, as Integer.parseInt reads a non-negative value; within int32.
std::optional<int32_t> whole_number(const std::string& text) {
    // INT32_MAX, 2147483647, has ten digits. The cap keeps the sum at 9999999999 or less, well
    // within int64, and the test after the loop then refuses 2147483648 and above.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> real_number(const std::string& text) {
    decimal_number number;
    if (!parse_decimal_number(text, &number)) return std::nullopt;
    double value = number.value();
    // An infinite value has to stop here, because ranged is also called with an infinite upper
    // end, which it would pass.
    if (!isfinite(value)) return std::nullopt;
    return value;
}

// Borrows the findings list, which must outlive the reader, and only appends to it. It has no
// other state, so the findings stand in the order in which the checks ran.
class reader {
  public:
    explicit reader(std::vector<finding>* findings) : findings_(findings) {}

    void fault(const xmlNode* node, const char* rule, const std::string& message) {
        findings_->push_back({severity::fault, rule, "<" + element_name(node) + ">",
                              static_cast<int>(xmlGetLineNo(node)), message});
    }

    vibration read_vibration(xmlNode* node);
    std::vector<feedback_constant> read_constants(xmlNode* root);

  private:
    vibration_effect read_effect(xmlNode* node);
    void read_waveform(xmlNode* node, vibration_effect* out);
    std::optional<waveform_entry> read_entry(xmlNode* node);
    void read_primitive(xmlNode* node, vibration_effect* out);
    void read_predefined(xmlNode* node, vibration_effect* out);
    void read_waveform_envelope(xmlNode* node, vibration_effect* out);
    void read_basic_envelope(xmlNode* node, vibration_effect* out);
    bool only_control_points(xmlNode* node, const std::vector<xmlNode*>& children);

    // A number within [low, high] (an open low end when low_open), as the rule requires.
    std::optional<double> ranged(xmlNode* node, const char* name, const char* rule, double low,
                                 double high, bool low_open, bool required);
    std::optional<int32_t> duration(xmlNode* node, const char* name, const char* rule,
                                    bool positive);

    std::vector<finding>* findings_;
};

// None stands for both an absent and a bad value; a bad one adds a fault, an absent one only when
// required. A caller that must tell the two apart for an optional attribute asks attribute first,
// as read_primitive does for scale.
std::optional<double> reader::ranged(xmlNode* node, const char* name, const char* rule, double low,
                                     double high, bool low_open, bool required) {
    std::optional<std::string> text = attribute(node, name);
    if (!text) {
        if (required) fault(node, rule, std::string(name) + " is missing");
        return std::nullopt;
    }
    std::optional<double> value = real_number(*text);
    if (!value) {
        fault(node, rule, std::string(name) + " \"" + *text + "\" is not a number");
        return std::nullopt;
    }
    // With low at 0, a value of 0 is refused for a frequency, where low_open is set, and accepted
    // for an amplitude. NaN would pass all of these comparisons, but real_number has already
    // refused it.
    if (*value < low || (low_open && *value == low) || *value > high) {
        // The ranges are 0..1, or above 0 for a frequency.
        fault(node, rule,
              std::string(name) + " \"" + *text + "\" is not " +
                      (low_open ? "above 0" : "within 0..1"));
        return std::nullopt;
    }
    return value;
}

// The attribute is required here, so read_primitive calls this for the optional delayMs only once
// it knows it is present. A constant's id is read through this too, as a non-negative whole
// number.
std::optional<int32_t> reader::duration(xmlNode* node, const char* name, const char* rule,
                                        bool positive) {
    std::optional<std::string> text = attribute(node, name);
    if (!text) {
        fault(node, rule, std::string(name) + " is missing");
        return std::nullopt;
    }
    std::optional<int32_t> value = whole_number(*text);
    if (!value || (positive && *value == 0)) {
        fault(node, rule,
              std::string(name) + " \"" + *text + "\" is not a " +
                      (positive ? "positive" : "non-negative") + " whole number");
        return std::nullopt;
    }
    return value;
}

// An alternative is added even when reading it found faults, so the list keeps the file's order,
// which matters because the first one that is served gets picked.
vibration reader::read_vibration(xmlNode* node) {
    vibration result;
    result.line = static_cast<int>(xmlGetLineNo(node));
    if (is(node, "vibration-effect")) {
        result.alternatives.push_back(read_effect(node));
        return result;
    }
    result.select = true;
    std::vector<xmlNode*> children = child_elements(node);
    // The fault goes on the select itself, as there is no child to point at, and alternatives
    // stays empty.
    if (children.empty()) fault(node, "select-content", "holds no <vibration-effect>");
    for (xmlNode* child : children) {
        if (is(child, "vibration-effect")) {
            result.alternatives.push_back(read_effect(child));
        } else {
            fault(child, "select-content", "<vibration-select> holds only <vibration-effect>s");
        }
    }
    return result;
}

// The first child sets the kind and the others are judged against it: more primitives may follow a
// primitive, while any other kind must stand alone.
vibration_effect reader::read_effect(xmlNode* node) {
    vibration_effect result;
    result.line = static_cast<int>(xmlGetLineNo(node));
    std::vector<xmlNode*> children = child_elements(node);
    if (children.empty()) {
        fault(node, "effect-content", "holds no effect");
        return result;
    }
    xmlNode* first = children.front();
    // The line of the child, not of the vibration-effect around it; composable points the user to
    // it.
    result.content_line = static_cast<int>(xmlGetLineNo(first));
    // Handled before the loop below, which would otherwise fault the second primitive of every
    // composition.
    if (is(first, "primitive-effect")) {
        result.kind = effect_kind::primitives;
        for (xmlNode* child : children) {
            if (is(child, "primitive-effect")) {
                read_primitive(child, &result);
            } else {
                fault(child, "effect-content",
                      "<" + element_name(child) +
                              "> after <primitive-effect>: an effect holds "
                              "one kind only");
            }
        }
        return result;
    }
    // Extra children are faulted but not read. The first one still is, so its own faults show up
    // in the same run.
    for (size_t i = 1; i < children.size(); ++i) {
        fault(children[i], "effect-content",
              "<" + element_name(children[i]) + "> after <" + element_name(first) +
                      ">: an effect holds exactly one");
    }
    if (is(first, "waveform-effect")) {
        result.kind = effect_kind::waveform;
        read_waveform(first, &result);
    } else if (is(first, "predefined-effect")) {
        result.kind = effect_kind::predefined;
        read_predefined(first, &result);
    } else if (is(first, "waveform-envelope-effect")) {
        result.kind = effect_kind::waveform_envelope;
        read_waveform_envelope(first, &result);
    } else if (is(first, "basic-envelope-effect")) {
        result.kind = effect_kind::basic_envelope;
        read_basic_envelope(first, &result);
    } else {
        // kind keeps its default value here, so only the fault shows that nothing was recognised.
        fault(first, "effect-content", "is not an effect");
    }
    return result;
}

// Both attributes are checked before giving up, so an entry with a bad duration and a bad
// amplitude gives two faults.
std::optional<waveform_entry> reader::read_entry(xmlNode* node) {
    if (!is(node, "waveform-entry")) {
        fault(node, "waveform-content", "a waveform holds only <waveform-entry> and <repeating>");
        return std::nullopt;
    }
    waveform_entry entry;
    // Zero is allowed for an entry's duration, unlike a control point's, which must be positive.
    std::optional<int32_t> ms = duration(node, "durationMs", "entry-duration", false);
    std::optional<std::string> amplitude = attribute(node, "amplitude");
    bool good = ms.has_value();
    if (!amplitude) {
        fault(node, "entry-amplitude", "amplitude is missing");
        // A value of "default" skips the branch below and leaves amplitude as waveform_entry
        // initialises it.
        good = false;
    } else if (*amplitude != "default") {
        std::optional<int32_t> value = whole_number(*amplitude);
        if (!value || *value > 255) {
            fault(node, "entry-amplitude",
                  "amplitude \"" + *amplitude + "\" is neither 0..255 nor default");
            good = false;
        } else {
            entry.amplitude = *value;
        }
    }
    // good starts as whether ms holds a value and never goes back to true, so ms can be read
    // below.
    if (!good) return std::nullopt;
    entry.duration_ms = static_cast<uint32_t>(*ms);
    return entry;
}

void reader::read_waveform(xmlNode* node, vibration_effect* out) {
    std::vector<xmlNode*> children = child_elements(node);
    if (children.empty()) fault(node, "waveform-content", "holds no entry and no <repeating>");
    for (size_t i = 0; i < children.size(); ++i) {
        xmlNode* child = children[i];
        if (!is(child, "repeating")) {
            if (std::optional<waveform_entry> entry = read_entry(child)) {
                out->entries.push_back(*entry);
            }
            continue;
        }
        // An entry that follows the repeating element is reported here, on the repeating element,
        // and not on the entry: with entry, repeating, entry the test at i = 1 is 2 != 3. When
        // there are two repeating elements, the entries of both end up in the one list.
        if (out->repeats || i + 1 != children.size()) {
            fault(child, "waveform-content", "<repeating> comes once, after every entry");
        }
        // Set even when the element is empty or out of place, so that read_constants still reports
        // a constant that repeats.
        out->repeats = true;
        std::vector<xmlNode*> repeated = child_elements(child);
        if (repeated.empty()) fault(child, "waveform-content", "holds no entry");
        for (xmlNode* entry_node : repeated) {
            if (std::optional<waveform_entry> entry = read_entry(entry_node)) {
                out->repeating.push_back(*entry);
            }
        }
    }
}

// A missing name matches no row and falls through to the same fault as an unknown one, where the
// message tells them apart. In both cases predefined keeps its default.
void reader::read_predefined(xmlNode* node, vibration_effect* out) {
    std::optional<std::string> name = attribute(node, "name");
    for (const named_effect& known : effect_names) {
        if (name && *name == known.name) {
            out->predefined = known.value;
            return;
        }
    }
    fault(node, "predefined-name",
          name ? "name \"" + *name + "\" is not tick, click, heavy_click or double_click"
               : "name is missing");
}

// good gathers the result of each check, and a failed one does not stop those after it, so a
// primitive with a wrong name and a wrong scale gives two faults.
void reader::read_primitive(xmlNode* node, vibration_effect* out) {
    timed_primitive primitive;
    bool good = false;
    std::optional<std::string> name = attribute(node, "name");
    for (const named_primitive& known : primitive_names) {
        if (name && *name == known.name) {
            primitive.primitive = known.value;
            good = true;
        }
    }
    if (!good) {
        fault(node, "primitive-name",
              name ? "name \"" + *name + "\" is not a primitive" : "name is missing");
    }
    // An absent scale keeps the default of timed_primitive, while a bad one drops the primitive.
    // ranged returns none for both, hence the separate test for presence.
    if (attribute(node, "scale")) {
        std::optional<double> scale = ranged(node, "scale", "primitive-scale", 0, 1, false, false);
        // This asks whether scale holds a value, not what the value is, so a scale of 0 is good.
        good = good && scale;
        if (scale) primitive.scale = static_cast<float>(*scale);
    }
    if (attribute(node, "delayMs")) {
        std::optional<int32_t> delay = duration(node, "delayMs", "primitive-delay", false);
        good = good && delay;
        if (delay) primitive.delay_ms = *delay;
    }
    if (std::optional<std::string> type = attribute(node, "delayType")) {
        if (*type == "relative_start_offset") {
            primitive.type = delay_type::relative_start_offset;
        } else if (*type != "pause") {
            fault(node, "primitive-delay-type",
                  "delayType \"" + *type + "\" is neither pause nor relative_start_offset");
            good = false;
        }
    }
    // Both lists grow together, so index i in one is the line of primitive i in the other;
    // sequence_of depends on that when it names lines.
    if (good) {
        out->primitives.push_back(primitive);
        out->primitive_lines.push_back(static_cast<int>(xmlGetLineNo(node)));
    }
}

// Returns whether there is a control point to read, not whether all the children are right. One
// control point among other elements gives true, so the callers must skip those other elements
// again.
bool reader::only_control_points(xmlNode* node, const std::vector<xmlNode*>& children) {
    bool any = false;
    for (xmlNode* child : children) {
        if (is(child, "control-point")) {
            any = true;
        } else {
            fault(child, "envelope-content", "an envelope holds only <control-point>s");
        }
    }
    if (!any) fault(node, "envelope-content", "holds no <control-point>");
    return any;
}

void reader::read_waveform_envelope(xmlNode* node, vibration_effect* out) {
    // An infinite upper end leaves only the test at the low end in force.
    constexpr double any_frequency = INFINITY;
    if (attribute(node, "initialFrequencyHz")) {
        std::optional<double> f = ranged(node, "initialFrequencyHz", "envelope-frequency", 0,
                                         any_frequency, true, false);
        if (f) out->initial_frequency_hz = *f;
    }
    std::vector<xmlNode*> children = child_elements(node);
    if (!only_control_points(node, children)) return;
    for (xmlNode* child : children) {
        if (!is(child, "control-point")) continue;
        // All three attributes are read before the test below, so a point with several bad values
        // gets a fault for each.
        std::optional<double> amplitude =
                ranged(child, "amplitude", "envelope-amplitude", 0, 1, false, true);
        std::optional<double> f =
                ranged(child, "frequencyHz", "envelope-frequency", 0, any_frequency, true, true);
        std::optional<int32_t> ms = duration(child, "durationMs", "envelope-duration", true);
        if (amplitude && f && ms) {
            out->envelope.push_back({*amplitude, *f, static_cast<uint32_t>(*ms)});
        }
    }
}

void reader::read_basic_envelope(xmlNode* node, vibration_effect* out) {
    // A bad value leaves initial_sharpness empty, just as an absent one does; only the fault tells
    // them apart.
    if (attribute(node, "initialSharpness")) {
        out->initial_sharpness =
                ranged(node, "initialSharpness", "basic-sharpness", 0, 1, false, false);
    }
    std::vector<xmlNode*> children = child_elements(node);
    if (!only_control_points(node, children)) return;
    xmlNode* last = nullptr;
    std::optional<double> last_intensity;
    for (xmlNode* child : children) {
        if (!is(child, "control-point")) continue;
        std::optional<double> intensity =
                ranged(child, "intensity", "basic-intensity", 0, 1, false, true);
        std::optional<double> sharpness =
                ranged(child, "sharpness", "basic-sharpness", 0, 1, false, true);
        std::optional<int32_t> ms = duration(child, "durationMs", "envelope-duration", true);
        if (intensity && sharpness && ms) {
            out->basic_envelope.push_back({*intensity, *sharpness, static_cast<uint32_t>(*ms)});
        }
        // Updated for every control point, including one that was left out, so that the rule below
        // is judged on the last point in the file and not on the last one kept.
        last = child;
        last_intensity = intensity;
    }
    // When the last point's intensity is missing or bad, that has its own fault and this rule is
    // skipped. last is set together with last_intensity, so it is not null here.
    if (last_intensity && *last_intensity != 0) {
        fault(last, "basic-last-intensity", "the last control point's intensity must be 0");
    }
}

// A constant with a bad or repeated id is still kept and its effect still read, so the faults
// inside it are found as well.
std::vector<feedback_constant> reader::read_constants(xmlNode* root) {
    std::vector<feedback_constant> constants;
    std::map<int32_t, int> first_line;
    for (xmlNode* child : child_elements(root)) {
        if (!is(child, "constant")) {
            fault(child, "constants-content", "<haptic-feedback-constants> holds only <constant>s");
            continue;
        }
        feedback_constant constant;
        constant.line = static_cast<int>(xmlGetLineNo(child));
        std::optional<int32_t> id = duration(child, "id", "constant-id", false);
        if (id) {
            constant.id = *id;
            auto [seen, fresh] = first_line.emplace(*id, constant.line);
            if (!fresh) {
                fault(child, repeated_id_rule,
                      "id " + std::to_string(*id) + " is also on line " +
                              std::to_string(seen->second) +
                              ": the platform discards the whole file");
            }
        }
        std::vector<xmlNode*> inside = child_elements(child);
        if (inside.size() != 1 ||
            !(is(inside[0], "vibration-effect") || is(inside[0], "vibration-select"))) {
            fault(child, "constant-content",
                  "holds exactly one <vibration-effect> or <vibration-select>");
            // An empty constant is left out of the list. With too many children reading goes on,
            // to find the faults inside them, and the last effect read is the one that stays in
            // constant.effect.
            if (inside.empty()) continue;
        }
        for (xmlNode* effect_node : inside) {
            if (!is(effect_node, "vibration-effect") && !is(effect_node, "vibration-select")) {
                continue;
            }
            constant.effect = read_vibration(effect_node);
            for (const vibration_effect& alternative : constant.effect.alternatives) {
                if (alternative.repeats) {
                    // Added directly because fault would name the element at hand, which may be
                    // the select, while this has to point at the alternative that repeats.
                    findings_->push_back({severity::fault, repeating_effect_rule,
                                          "<vibration-effect>", alternative.line,
                                          "constant " + std::to_string(constant.id) +
                                                  " repeats: the platform discards the whole "
                                                  "file"});
                }
            }
        }
        constants.push_back(std::move(constant));
    }
    return constants;
}

// libxml2's tree needs its own release function. Freeing the parser context does not free the
// document, so each has its own deleter, and every return below releases both.
struct doc_deleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct context_deleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

// Nothing in the result points into the libxml2 tree, which is gone when this returns: names,
// messages and line numbers are copied out while reading.
vibration_document read_vibration_xml(const std::string& text, size_t max_bytes) {
    vibration_document document;
    auto fail = [&](int line, const std::string& message) {
        document.findings.push_back({severity::fault, "xml", "document", line, message});
        return document;
    };
    // Has to come before the parse, where the size is cast to int: a max_bytes within int's range
    // keeps the cast exact.
    if (text.size() > max_bytes) {
        return fail(0, std::to_string(text.size()) + " bytes, more than the " +
                               std::to_string(max_bytes) + " read");
    }
    // No XML_PARSE_NOENT, DTDLOAD or DTDATTR: entities stay unexpanded and no DTD is fetched;
    // NONET refuses the network even if something asks.
    std::unique_ptr<xmlParserCtxt, context_deleter> context(xmlNewParserCtxt());
    if (!context) return fail(0, "no memory to parse");
    std::unique_ptr<xmlDoc, doc_deleter> doc(
            xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr,
                              nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        // The error belongs to the context, so its message is copied into a string while the
        // context is still alive.
        const xmlError* error = xmlCtxtGetLastError(context.get());
        // libxml2 ends its messages with a line break, which the loop below strips to keep the
        // finding on one line.
        std::string message = error && error->message ? error->message : "not well-formed";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return fail(error ? error->line : 0, message);
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    reader in(&document.findings);
    if (!root) return fail(0, "no root element");
    if (is(root, "haptic-feedback-constants")) {
        document.customization = true;
        document.constants = in.read_constants(root);
    } else if (is(root, "vibration-effect") || is(root, "vibration-select")) {
        document.effect = in.read_vibration(root);
    } else {
        // Neither effect nor constants is filled in this case, so the fault is all that the caller
        // has to go by.
        in.fault(root, "root",
                 "the root is <vibration-effect>, <vibration-select> or "
                 "<haptic-feedback-constants>");
    }
    return document;
}

// Returns null for a value without a row, such as the HAL's NOOP, so callers need a fallback like
// the one in name_of.
const char* primitive_xml_name(composite_primitive primitive) {
    for (const named_primitive& known : primitive_names) {
        if (known.value == primitive) return known.name;
    }
    return nullptr;
}

// Both rules are raised in read_constants, so this can be true only for findings on a
// customization file.
bool discards_whole_file(const finding& f) {
    return f.level == severity::fault &&
           (f.rule == repeated_id_rule || f.rule == repeating_effect_rule);
}

std::string primitive_xml_names() {
    std::string text;
    const size_t count = sizeof(primitive_names) / sizeof(primitive_names[0]);
    for (size_t i = 0; i < count; ++i) {
        // The test for the first name comes before the one for the last, so a table with a single
        // row would get no " and ". The eight rows give "low_tick, tick, click, slow_rise,
        // quick_rise, quick_fall, spin and thud".
        text += (i == 0           ? ""
                 : i + 1 == count ? " and "
                                  : ", ") +
                std::string(primitive_names[i].name);
    }
    return text;
}

// Returns null for an effect that has no row in the table.
const char* predefined_xml_name(effect e) {
    for (const named_effect& known : effect_names) {
        if (known.value == e) return known.name;
    }
    return nullptr;
}

}  // namespace inspector
