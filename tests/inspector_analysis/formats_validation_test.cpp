// The vibration formats' validators: a file of every kind that passes, then one row per rule
// that fails it, each at the element and line the finding names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "formats/ahap.h"
#include "formats/effect_support.h"
#include "formats/vibration_xml.h"

namespace inspector {
namespace {

using haptic_hal::composite_primitive;

// Scans for one fault and ignores whatever else the validator reported, so a fixture may trip
// several rules and still pass its row. Passing 0 as the line accepts the fault wherever it was
// placed.
bool has_fault(const std::vector<finding>& findings, const std::string& rule, int line) {
    for (const finding& f : findings) {
        // The level has to be checked along with the name, because one rule can give either a note
        // or a fault: in AHAP a missing Version is a "version" note, while Version 2 is a
        // "version" fault.
        if (f.level == severity::fault && f.rule == rule && (line == 0 || f.line == line)) {
            return true;
        }
    }
    return false;
}

std::string effect_xml(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<vibration-effect>\n" + body + "\n</vibration-effect>\n";
}

// One select holds an alternative of each kind, and the checks index them in document order, so
// moving an alternative in the text means renumbering the checks.
TEST(VibrationXml, ReadsEveryKindIntoTheModel) {
    vibration_document doc = read_vibration_xml(R"(<vibration-select>
  <vibration-effect>
    <primitive-effect name="click" scale="0.6"/>
    <primitive-effect name="tick" delayMs="50" delayType="relative_start_offset"/>
    <primitive-effect name="low_tick" scale="1" delayMs="0" delayType="pause"/>
  </vibration-effect>
  <vibration-effect><predefined-effect name="heavy_click"/></vibration-effect>
  <vibration-effect><waveform-effect>
    <waveform-entry durationMs="10" amplitude="default"/>
    <repeating><waveform-entry durationMs="0" amplitude="255"/></repeating>
  </waveform-effect></vibration-effect>
  <vibration-effect><waveform-envelope-effect initialFrequencyHz="150">
    <control-point amplitude="0.5" frequencyHz="160.5" durationMs="3"/>
  </waveform-envelope-effect></vibration-effect>
  <vibration-effect><basic-envelope-effect initialSharpness="0.2">
    <control-point intensity="1" sharpness="0.4" durationMs="20"/>
    <control-point intensity="0" sharpness="1" durationMs="5"/>
  </basic-envelope-effect></vibration-effect>
</vibration-select>)");
    // Comparing the text rather than calling has_faults makes this stricter: a mere note would
    // also appear in the text and fail the test.
    ASSERT_EQ(findings_text(doc.findings), "");
    const vibration& v = doc.effect;
    ASSERT_TRUE(v.select);
    // The size checks are assertions, not expectations, because the lines after them index the
    // vectors, and going on with too few elements would read past the end.
    ASSERT_EQ(v.alternatives.size(), 5u);

    const std::vector<timed_primitive>& p = v.alternatives[0].primitives;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].primitive, composite_primitive::click);
    EXPECT_FLOAT_EQ(p[0].scale, 0.6f);
    // The file's name "tick" becomes light_tick in the model. The enumerator's own spelling is
    // refused in a file, as the "primitive light_tick" row shows, so the two vocabularies must not
    // be mixed.
    EXPECT_EQ(p[1].primitive, composite_primitive::light_tick);
    // The second primitive has no scale attribute, so this pins the default: an omitted scale
    // means full strength.
    EXPECT_FLOAT_EQ(p[1].scale, 1.0f);
    EXPECT_EQ(p[1].delay_ms, 50);
    EXPECT_EQ(p[1].type, delay_type::relative_start_offset);
    EXPECT_EQ(p[2].primitive, composite_primitive::low_tick);
    EXPECT_EQ(p[2].type, delay_type::pause);

    // The kind says which of the effect's members are meaningful: here the predefined effect, for
    // the next alternative the entries and the repeating part.
    EXPECT_EQ(v.alternatives[1].kind, effect_kind::predefined);
    EXPECT_EQ(v.alternatives[1].predefined, haptic_hal::effect::heavy_click);

    const vibration_effect& w = v.alternatives[2];
    EXPECT_EQ(w.kind, effect_kind::waveform);
    ASSERT_EQ(w.entries.size(), 1u);
    // The word "default" is kept as a marker of its own, not turned into a strength while reading.
    EXPECT_EQ(w.entries[0].amplitude, default_amplitude);
    // Entries inside the repeating element go to their own vector, which is why the lead-in above
    // still counts one. The repeating entry lasts 0 ms and still passes, although a control point
    // of 0 ms is a fault.
    ASSERT_TRUE(w.repeats);
    ASSERT_EQ(w.repeating.size(), 1u);
    EXPECT_EQ(w.repeating[0].amplitude, 255);

    const vibration_effect& e = v.alternatives[3];
    // Exact comparison is fine for 150, which a binary floating-point number holds exactly.
    EXPECT_EQ(e.initial_frequency_hz, 150);
    ASSERT_EQ(e.envelope.size(), 1u);
    EXPECT_DOUBLE_EQ(e.envelope[0].frequency_hz, 160.5);
    EXPECT_EQ(e.envelope[0].duration_ms, 3u);

    const vibration_effect& b = v.alternatives[4];
    // 0.2 has no exact binary form, so this holds only while the field keeps the same double as
    // the literal. Storing it as a float would make the comparison fail.
    EXPECT_EQ(b.initial_sharpness, 0.2);
    ASSERT_EQ(b.basic_envelope.size(), 2u);
    // The closing point must come down to 0, or the effect would break the basic-last-intensity
    // rule and the empty findings text above would not hold.
    EXPECT_EQ(b.basic_envelope[1].intensity, 0);
}

// One broken document and the fault it has to give. The line counts from 1 in the whole document,
// wrapper included, not within the body handed to effect_xml.
struct xml_case {
    const char* name;
    std::string xml;
    const char* rule;
    int line;  // of the finding; 0 for a document without one
};

// Each effect_xml body starts on line 3.
const std::vector<xml_case> xml_cases = {
        {"not well-formed", "<vibration-effect>\n<primitive-effect name=\"click\">\n", "xml", 0},
        {"foreign root", "<vibration>\n</vibration>", "root", 1},
        {"empty effect", effect_xml(""), "effect-content", 2},
        {"two kinds",
         effect_xml("<predefined-effect name=\"tick\"/>\n<primitive-effect name=\"click\"/>"),
         "effect-content", 4},
        {"primitive then another kind",
         effect_xml("<primitive-effect name=\"click\"/>\n<predefined-effect name=\"tick\"/>"),
         "effect-content", 4},
        {"unknown effect", effect_xml("<buzz/>"), "effect-content", 3},
        {"empty select", "<vibration-select>\n</vibration-select>", "select-content", 1},
        {"select of another element",
         "<vibration-select>\n<predefined-effect name=\"tick\"/>\n</vibration-select>",
         "select-content", 2},
        {"empty waveform", effect_xml("<waveform-effect>\n</waveform-effect>"), "waveform-content",
         3},
        {"empty repeating", effect_xml("<waveform-effect>\n<repeating/>\n</waveform-effect>"),
         "waveform-content", 4},
        {"entry after repeating",
         effect_xml("<waveform-effect>\n<repeating><waveform-entry durationMs=\"1\" "
                    "amplitude=\"1\"/></repeating>\n<waveform-entry durationMs=\"1\" "
                    "amplitude=\"1\"/>\n</waveform-effect>"),
         "waveform-content", 4},
        {"negative entry duration",
         effect_xml("<waveform-effect>\n<waveform-entry durationMs=\"-1\" amplitude=\"10\"/>\n"
                    "</waveform-effect>"),
         "entry-duration", 4},
        {"fractional entry duration",
         effect_xml("<waveform-effect><waveform-entry durationMs=\"1.5\" amplitude=\"10\"/>"
                    "</waveform-effect>"),
         "entry-duration", 3},
        {"amplitude above 255",
         effect_xml("<waveform-effect><waveform-entry durationMs=\"1\" amplitude=\"256\"/>"
                    "</waveform-effect>"),
         "entry-amplitude", 3},
        {"amplitude missing",
         effect_xml("<waveform-effect><waveform-entry durationMs=\"1\"/></waveform-effect>"),
         "entry-amplitude", 3},
        {"predefined thud", effect_xml("<predefined-effect name=\"thud\"/>"), "predefined-name", 3},
        {"primitive light_tick", effect_xml("<primitive-effect name=\"light_tick\"/>"),
         "primitive-name", 3},
        {"scale above 1", effect_xml("<primitive-effect name=\"click\" scale=\"1.01\"/>"),
         "primitive-scale", 3},
        {"scale not a number", effect_xml("<primitive-effect name=\"click\" scale=\"half\"/>"),
         "primitive-scale", 3},
        {"negative delay", effect_xml("<primitive-effect name=\"click\" delayMs=\"-5\"/>"),
         "primitive-delay", 3},
        {"empty delay type", effect_xml("<primitive-effect name=\"click\" delayType=\"\"/>"),
         "primitive-delay-type", 3},
        {"other delay type",
         effect_xml("<primitive-effect name=\"click\" delayType=\"relative\"/>"),
         "primitive-delay-type", 3},
        {"envelope without points",
         effect_xml("<waveform-envelope-effect>\n</waveform-envelope-effect>"), "envelope-content",
         3},
        {"negative envelope amplitude",
         effect_xml("<waveform-envelope-effect>\n<control-point amplitude=\"-0.1\" "
                    "frequencyHz=\"100\" durationMs=\"5\"/>\n</waveform-envelope-effect>"),
         "envelope-amplitude", 4},
        {"zero frequency",
         effect_xml("<waveform-envelope-effect><control-point amplitude=\"0.1\" frequencyHz=\"0\" "
                    "durationMs=\"5\"/></waveform-envelope-effect>"),
         "envelope-frequency", 3},
        {"zero initial frequency",
         effect_xml("<waveform-envelope-effect initialFrequencyHz=\"0\"><control-point "
                    "amplitude=\"0.1\" frequencyHz=\"9\" durationMs=\"5\"/>"
                    "</waveform-envelope-effect>"),
         "envelope-frequency", 3},
        {"zero duration",
         effect_xml("<waveform-envelope-effect><control-point amplitude=\"0.1\" "
                    "frequencyHz=\"100\" durationMs=\"0\"/></waveform-envelope-effect>"),
         "envelope-duration", 3},
        {"intensity above 1",
         effect_xml("<basic-envelope-effect><control-point intensity=\"1.2\" sharpness=\"0\" "
                    "durationMs=\"5\"/></basic-envelope-effect>"),
         "basic-intensity", 3},
        {"initial sharpness above 1",
         effect_xml("<basic-envelope-effect initialSharpness=\"2\"><control-point intensity=\"0\" "
                    "sharpness=\"0\" durationMs=\"5\"/></basic-envelope-effect>"),
         "basic-sharpness", 3},
        {"last intensity not 0",
         effect_xml("<basic-envelope-effect>\n<control-point intensity=\"0\" sharpness=\"0\" "
                    "durationMs=\"5\"/>\n<control-point intensity=\"0.5\" sharpness=\"0\" "
                    "durationMs=\"5\"/>\n</basic-envelope-effect>"),
         "basic-last-intensity", 5},
        // Customization files.
        {"constants holding another element",
         "<haptic-feedback-constants>\n<vibration-effect/>\n</haptic-feedback-constants>",
         "constants-content", 2},
        {"constant without id",
         "<haptic-feedback-constants>\n<constant><vibration-effect><predefined-effect "
         "name=\"tick\"/></vibration-effect></constant>\n</haptic-feedback-constants>",
         "constant-id", 2},
        {"constant with two effects",
         "<haptic-feedback-constants>\n<constant id=\"1\">\n<vibration-effect><predefined-effect "
         "name=\"tick\"/></vibration-effect>\n<vibration-effect><predefined-effect "
         "name=\"tick\"/></vibration-effect>\n</constant>\n</haptic-feedback-constants>",
         "constant-content", 2},
        {"repeated id",
         "<haptic-feedback-constants>\n<constant id=\"7\"><vibration-effect><predefined-effect "
         "name=\"tick\"/></vibration-effect></constant>\n<constant id=\"7\"><vibration-effect>"
         "<predefined-effect name=\"click\"/></vibration-effect></constant>\n"
         "</haptic-feedback-constants>",
         "repeated-id", 3},
        {"repeating effect",
         "<haptic-feedback-constants>\n<constant id=\"1\">\n<vibration-select>\n"
         "<vibration-effect><predefined-effect name=\"tick\"/></vibration-effect>\n"
         "<vibration-effect><waveform-effect><repeating><waveform-entry durationMs=\"5\" "
         "amplitude=\"9\"/></repeating></waveform-effect></vibration-effect>\n"
         "</vibration-select>\n</constant>\n</haptic-feedback-constants>",
         "repeating-effect", 5},
};

TEST(VibrationXml, EachRuleFailsItsFixture) {
    for (const xml_case& c : xml_cases) {
        std::vector<finding> findings = read_vibration_xml(c.xml).findings;
        EXPECT_TRUE(has_fault(findings, c.rule, c.line))
                << c.name << ": wanted " << c.rule << " on line " << c.line << ", got\n"
                << findings_text(findings);
    }
}

// Takes its documents from the shared table by rule name, so renaming either rule there without
// changing the filter here would leave the loop with fewer rows and no failure to show for it.
TEST(VibrationXml, WholeFileRulesSayTheFileIsDiscarded) {
    for (const xml_case& c : xml_cases) {
        // Copied into a string so that the comparisons below look at the characters. Comparing the
        // table's pointer with a literal would compare addresses.
        std::string rule = c.rule;
        if (rule != "repeated-id" && rule != "repeating-effect") continue;
        vibration_document doc = read_vibration_xml(c.xml);
        // The document is still marked as a customization file when it has faults, so a caller can
        // tell which kind of file was refused.
        EXPECT_TRUE(doc.customization);
        EXPECT_NE(findings_text(doc.findings).find("discards the whole file"), std::string::npos)
                << c.name;
    }
    // A repeating effect is an app's to play; only the customization file refuses it.
    vibration_document app = read_vibration_xml(effect_xml(
            "<waveform-effect><repeating><waveform-entry durationMs=\"5\" amplitude=\"9\"/>"
            "</repeating></waveform-effect>"));
    // The same repeating waveform that fails inside a constant gives not even a note when it
    // stands alone, so the rule must depend on the surrounding root.
    EXPECT_EQ(findings_text(app.findings), "");
}

// Each part feeds the reader a document whose entities or size it must refuse, and checks which
// rule reports it: "xml" when the parser itself stops, "effect-content" when the text parses but
// the effect holds something not allowed.
TEST(VibrationXml, ReadsSafely) {
    // An external entity is refused, not loaded, and no DTD is fetched.
    vibration_document external = read_vibration_xml(
            "<!DOCTYPE vibration-effect SYSTEM \"http://192.0.2.1/v.dtd\" [\n"
            "<!ENTITY name SYSTEM \"file:///etc/hostname\">\n]>\n"
            "<vibration-effect><primitive-effect name=\"&name;\"/></vibration-effect>");
    EXPECT_TRUE(has_fault(external.findings, "xml", 4)) << findings_text(external.findings);
    // A refused document must leave no half-read effect behind for a caller to play.
    EXPECT_TRUE(external.effect.alternatives.empty());

    // Nor is one in content, which a reader expanding entities would read as the effect.
    char path[] = "/tmp/formats_entity_XXXXXX";
    // mkstemp writes the chosen name over the X characters, so path has to be a writable array,
    // and it holds the real file name from here on.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The file's content would be a valid effect. If the entity were expanded, the document would
    // pass, so the fault expected below is what proves it was not.
    std::string effect = "<predefined-effect name=\"click\"/>";
    // write may store fewer bytes than asked, and a truncated file would weaken the check, so the
    // count has to match. The cast avoids comparing a signed with an unsigned number.
    ASSERT_EQ(write(fd, effect.data(), effect.size()), static_cast<ssize_t>(effect.size()));
    close(fd);
    // path begins with a slash, so joining it to the two slashes of the scheme gives a well-formed
    // file URL with an empty host.
    vibration_document local = read_vibration_xml(
            std::string("<!DOCTYPE vibration-effect [\n<!ENTITY e SYSTEM \"file://") + path +
            "\">\n]>\n<vibration-effect>&e;</vibration-effect>");
    // Removed only after the read: the file must exist while the parser runs, or a failure to open
    // it could pass for a refusal to load it.
    unlink(path);
    EXPECT_TRUE(has_fault(local.findings, "effect-content", 4)) << findings_text(local.findings);

    // Entities that expand tenfold at each level are stopped, not expanded to a gigabyte.
    std::string laughs = "<!DOCTYPE vibration-effect [\n<!ENTITY a0 \"lol\">\n";
    // Each level names the one before it ten times: a1 is ten a0, a2 is a hundred, and a9 is 10^9
    // copies of a three-letter word. The document that asks for this is itself under 1 KB, so a
    // limit on its size would not catch it.
    for (int level = 1; level <= 9; ++level) {
        std::string previous = "&a" + std::to_string(level - 1) + ";";
        std::string ten;
        for (int i = 0; i < 10; ++i) ten += previous;
        laughs += "<!ENTITY a" + std::to_string(level) + " \"" + ten + "\">\n";
    }
    laughs += "]>\n<vibration-effect><primitive-effect name=\"&a9;\"/></vibration-effect>";
    // No line is asked for, since where the parser gives up depends on its own expansion limit.
    EXPECT_TRUE(has_fault(read_vibration_xml(laughs).findings, "xml", 0));

    // The second argument is the largest size accepted, in bytes, and it is inclusive: a document
    // of exactly that length is read, and with the limit one byte lower it is an "xml" fault.
    std::string small = effect_xml("<predefined-effect name=\"tick\"/>");
    EXPECT_FALSE(has_faults(read_vibration_xml(small, small.size()).findings));
    EXPECT_TRUE(has_fault(read_vibration_xml(small, small.size() - 1).findings, "xml", 0));
}

// The alternatives run from the most demanding to the least, so taking away one ability at a time
// should move the choice down the list.
TEST(VibrationSelect, PicksTheFirstAlternativeTheLibraryPlays) {
    vibration_document doc = read_vibration_xml(R"(<vibration-select>
  <vibration-effect><waveform-envelope-effect>
    <control-point amplitude="1" frequencyHz="150" durationMs="20"/>
  </waveform-envelope-effect></vibration-effect>
  <vibration-effect>
    <primitive-effect name="click"/><primitive-effect name="low_tick"/>
  </vibration-effect>
  <vibration-effect><primitive-effect name="click" scale="0.5"/></vibration-effect>
  <vibration-effect><predefined-effect name="double_click"/></vibration-effect>
</vibration-select>)");
    ASSERT_FALSE(has_faults(doc.findings)) << findings_text(doc.findings);
    // The rows below hold pointers into this vector, so doc must stay alive and unchanged until
    // the last comparison.
    const std::vector<vibration_effect>& alternatives = doc.effect.alternatives;
    // Builds a predicate that accepts every effect number except one. The inner lambda copies
    // missing, because it is called after the outer call has returned. With ~0u, none of the
    // numbers used here is excluded.
    auto serves_all_but = [](uint32_t missing) {
        return [missing](uint32_t number) { return number != missing; };
    };
    struct row {
        const char* name;
        effect_supported supported;
        // Null when no alternative can be played.
        const vibration_effect* chosen;
    };
    // Without 0x8008 the pair of click and low tick falls out as a whole, though its click is
    // served, and the lone click is chosen. Without 0x8001 both fall out and the predefined effect
    // remains. The envelope comes first in the file, yet it is passed over until the device is
    // said to support envelopes.
    const row rows[] = {
            {"every primitive", served_by(serves_all_but(~0u)), &alternatives[1]},
            {"no low tick", served_by(serves_all_but(0x8008)), &alternatives[2]},
            {"no click primitive", served_by(serves_all_but(0x8001)), &alternatives[3]},
            {"envelopes on the device", served_by(serves_all_but(~0u), false, true),
             &alternatives[0]},
            {"nothing served", served_by([](uint32_t) { return false; }), nullptr},
    };
    for (const row& r : rows) {
        // Compares addresses, not contents: the selection must point at the alternative inside the
        // document it was given, not at an equal copy.
        EXPECT_EQ(select_effect(doc.effect, r.supported), r.chosen) << r.name;
    }
}

TEST(Ahap, PassesAWellFormedPatternWithNotesForDefaultsAndClamps) {
    std::vector<finding> findings = check_ahap(R"({"Version": 1.0, "Metadata": {"Project": "x"},
        "Pattern": [
          {"Event": {"Time": 0, "EventType": "HapticTransient", "EventParameters": [
              {"ParameterID": "HapticIntensity", "ParameterValue": 1},
              {"ParameterID": "HapticSharpness", "ParameterValue": 0.5}]}},
          {"Event": {"Time": 0.1, "EventType": "HapticContinuous", "EventDuration": 30}},
          {"ParameterCurve": {"ParameterID": "HapticSharpnessControl", "Time": 0.1,
              "ParameterCurveControlPoints": [{"Time": 0, "ParameterValue": -0.2}]}}]})");
    // Nothing is reported for a continuous event of exactly 30 s, the longest allowed, nor for the
    // curve's value of -0.2: a sharpness control may go below 0.
    EXPECT_EQ(findings_text(findings), "");

    // Leaves out Version, Time and EventDuration and gives an intensity of 1.5, one cause for each
    // of the four notes looked for below.
    findings = check_ahap(R"({"Pattern": [{"Event": {"EventType": "HapticContinuous",
        "EventParameters": [{"ParameterID": "HapticIntensity", "ParameterValue": 1.5}]}}]})");
    EXPECT_FALSE(has_faults(findings)) << findings_text(findings);
    std::string notes = findings_text(findings);
    for (const char* rule : {"version", "event-time", "event-duration", "parameter-range"}) {
        // The suffix is how the text marks a note, so finding it after the rule's name also shows
        // that the rule was not raised as a fault.
        EXPECT_NE(notes.find(std::string(rule) + " (note)"), std::string::npos) << rule;
    }
}

// Supplies a valid version and pattern around the item, so a fault can come only from the item
// itself.
std::string ahap_with(const std::string& item) {
    return R"({"Version": 1.0, "Pattern": [)" + item + "]}";
}

TEST(Ahap, EachRuleFailsItsFixture) {
    struct ahap_case {
        const char* name;
        std::string text;
        const char* rule;
    };
    // Several rows sit just past a limit or swap two similar names. 30.001 s fails where 30 passed
    // above. HapticIntensityControl is a curve's parameter and is refused on an event, while
    // HapticIntensity is an event's and is refused on a curve.
    const ahap_case cases[] = {
            {"not JSON", "{\"Version\": 1.0,", "json"},
            {"an array", "[]", "top"},
            {"version 2", R"({"Version": 2, "Pattern": []})", "version"},
            {"version as text", R"({"Version": "1.0", "Pattern": []})", "version"},
            {"no pattern", R"({"Version": 1.0})", "pattern"},
            {"item of neither kind", ahap_with(R"({"Parameter": {}})"), "pattern"},
            {"item of both kinds",
             ahap_with(R"({"Event": {"EventType": "HapticTransient"}, "ParameterCurve": {}})"),
             "pattern"},
            {"event not an object", ahap_with(R"({"Event": 3})"), "event"},
            {"no event type", ahap_with(R"({"Event": {"Time": 0}})"), "event-type"},
            {"other event type", ahap_with(R"({"Event": {"EventType": "AudioCustom"}})"),
             "event-type"},
            {"negative time",
             ahap_with(R"({"Event": {"Time": -1, "EventType": "HapticTransient"}})"), "event-time"},
            {"duration as text",
             ahap_with(R"({"Event": {"EventType": "HapticContinuous", "EventDuration": "1"}})"),
             "event-duration"},
            {"continuous over 30 s",
             ahap_with(R"({"Event": {"EventType": "HapticContinuous", "EventDuration": 30.001}})"),
             "continuous-length"},
            {"parameters not a list",
             ahap_with(R"({"Event": {"EventType": "HapticTransient", "EventParameters": {}}})"),
             "event-parameters"},
            {"other parameter id",
             ahap_with(R"({"Event": {"EventType": "HapticTransient", "EventParameters": [
                 {"ParameterID": "HapticIntensityControl", "ParameterValue": 1}]}})"),
             "parameter-id"},
            {"value as text",
             ahap_with(R"({"Event": {"EventType": "HapticTransient", "EventParameters": [
                 {"ParameterID": "HapticIntensity", "ParameterValue": "1"}]}})"),
             "parameter-value"},
            {"curve not an object", ahap_with(R"({"ParameterCurve": []})"), "curve"},
            {"curve of an event parameter",
             ahap_with(R"({"ParameterCurve": {"ParameterID": "HapticIntensity", "Time": 0,
                 "ParameterCurveControlPoints": [{"Time": 0, "ParameterValue": 1}]}})"),
             "curve-id"},
            {"curve without points",
             ahap_with(R"({"ParameterCurve": {"ParameterID": "HapticIntensityControl",
                 "Time": 0, "ParameterCurveControlPoints": []}})"),
             "curve-points"},
    };
    for (const ahap_case& c : cases) {
        std::vector<finding> findings = check_ahap(c.text);
        // Any line will do here; the tests below check placement.
        EXPECT_TRUE(has_fault(findings, c.rule, 0)) << c.name << ": wanted " << c.rule << ", got\n"
                                                    << findings_text(findings);
    }
    // The size limit works as it does for XML, inclusive and in bytes, but going over it is
    // reported under "json".
    std::string small = R"({"Version": 1.0, "Pattern": []})";
    EXPECT_FALSE(has_faults(check_ahap(small, small.size())));
    EXPECT_TRUE(has_fault(check_ahap(small, small.size() - 1), "json", 0));
}

// A person goes to the line: where the text stops being JSON, on whichever line that is.
TEST(Ahap, TextThatIsNotJsonIsPlacedOnItsLine) {
    const struct {
        std::string text;
        int line;
    } cases[] = {
            {"{\"Version\": 1.0,\n \"Pattern\": [\n  {\"Event\": {\"Time\": 0,}}\n]}\n", 3},
            {"", 1},
            {"\n\n{\"Version\": 1.0 \"Pattern\": []}", 3},
    };
    for (const auto& c : cases) {
        const std::vector<finding> findings = check_ahap(c.text);
        // Text that cannot be parsed gives this one finding and none about its content. It is an
        // assertion because the next lines read the first element.
        ASSERT_EQ(findings.size(), 1u) << c.text;
        EXPECT_EQ(findings[0].rule, "json");
        EXPECT_EQ(findings[0].line, c.line) << c.text << findings_text(findings);
    }
}

// Each finding is placed where its value starts, found by its key path: across lines, on one
// minified line, past strings whose escapes would mislead a scanner that skipped them.
TEST(Ahap, FindingsArePlacedWhereTheirValueStarts) {
    // Lines and columns count from 1, while indexes in the key path count from 0. In the minified
    // text 43 characters come before the -1, hence column 44. The accented row expects 53, where
    // counting bytes would give 55, and a byte order mark takes up no column at all.
    const struct {
        const char* name;
        std::string text;
        const char* rule;
        const char* where;
        int line;
        int column;
    } cases[] = {
            {"pretty-printed, the value a line below its key",
             R"({
  "Version": 1.0,
  "Pattern": [
    {"Event": {"Time": 0, "EventType": "HapticTransient"}},
    {"Event": {"EventType": "HapticContinuous",
               "EventDuration":
                   31}}
  ]
}
)",
             "continuous-length", "Pattern[1].Event.EventDuration", 7, 20},
            {"a note on the object missing a key",
             "{\"Pattern\": [\n  {\"Event\": {\"EventType\": \"HapticTransient\"}},\n"
             "  {\"Event\": {\"EventType\": \"HapticTransient\"}}]}",
             "event-time", "Pattern[1].Event", 3, 13},
            {"minified, the first fault",
             R"({"Version":1.0,"Pattern":[{"Event":{"Time":-1,"EventType":"HapticTransient"}},)"
             R"({"Event":{"EventType":"HapticContinuous","EventDuration":31}}]})",
             "event-time", "Pattern[0].Event.Time", 1, 44},
            {"minified, the second fault",
             R"({"Version":1.0,"Pattern":[{"Event":{"Time":-1,"EventType":"HapticTransient"}},)"
             R"({"Event":{"EventType":"HapticContinuous","EventDuration":31}}]})",
             "continuous-length", "Pattern[1].Event.EventDuration", 1, 136},
            {"after escaped quotes, brackets, \\n and a closing backslash",
             R"({"Metadata": {"Project": "say \"}]\" {\n", "Path": "C:\\"},
 "Version": 2, "Pattern": []})",
             "version", "Version", 2, 13},
            {"through nested arrays",
             R"({"Version": 1.0, "Pattern": [
  {"Event": {"EventType": "HapticTransient"}},
  {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0,
    "ParameterCurveControlPoints": [
      {"Time": 0, "ParameterValue": 0.5},
      {"Time": 0.1, "ParameterValue": 0.2},
      {"Time": -0.2, "ParameterValue": 1}]}}]})",
             "event-time", "Pattern[1].ParameterCurve.ParameterCurveControlPoints[2].Time", 7, 16},
            // nlohmann keeps a repeated key's last value, and the finding is about that one.
            {"a repeated key", "{\"Version\": 2,\n \"Version\": 3, \"Pattern\": []}", "version",
             "Version", 2, 13},
            {"a key written with an escape", R"({"Pattern": [], "Vers\u0069on": "1.0"})", "version",
             "Version", 1, 33},
            {"columns in characters, not bytes",
             R"({"Metadata": {"Project": "héllo wörld"}, "Version": 2, "Pattern": []})", "version",
             "Version", 1, 53},
            {"the whole document", "\n\n  [1]", "top", "document", 3, 3},
            {"after a byte order mark", "\xef\xbb\xbf{\"Version\": 2, \"Pattern\": []}", "version",
             "Version", 1, 13},
            {"lines ending in CRLF", "{\"Pattern\": [],\r\n\"Version\": 2}", "version", "Version",
             2, 12},
            // Nesting past what is indexed is read over, and the values after it still placed.
            {"after deep nesting",
             "{\"Metadata\": " + std::string(100000, '[') + std::string(100000, ']') +
                     ",\n \"Version\": 2, \"Pattern\": []}",
             "version", "Version", 2, 13},
    };
    for (const auto& c : cases) {
        const std::vector<finding> findings = check_ahap(c.text);
        // Points into findings, which outlives it within the same pass of the loop.
        const finding* found = nullptr;
        for (const finding& f : findings) {
            // Matching on the path as well as the rule is needed because a text can break one rule
            // in several places. The severity is not compared, as one of the rows expects a note.
            if (f.rule == c.rule && f.where == c.where) found = &f;
        }
        // The pointer is read next, so a missing finding has to stop here. That ends the whole
        // test, and the rows after it are not tried.
        ASSERT_NE(found, nullptr) << c.name << ": no " << c.rule << " at " << c.where << " in\n"
                                  << findings_text(findings);
        // Line and column are separate expectations, so a wrong position reports both numbers and
        // the loop goes on to the next row.
        EXPECT_EQ(found->line, c.line) << c.name;
        EXPECT_EQ(found->column, c.column) << c.name;
    }
}

}  // namespace
}  // namespace inspector
