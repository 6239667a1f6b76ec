// compose FILE.xml: a vibration XML file played as the platform hands it to a HAL built on the
// adapter, through the same rendering as a sequence written on the command line.
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "inspector_run.h"
#include "vibrator_adapter.h"

namespace {

using json = nlohmann::json;

// Exit statuses: 2 for a file or command line that compose cannot take, 1 for a file that is well
// formed but asks for a record the library does not have.
constexpr int no_record = 1, usage = 2;
const std::string see_help = " (see haptic_inspector --help)";

// Writes text unchanged, so an element's line in a message is counted from the first character
// passed here. Returns the path, ready to be an argument to compose.
std::string write(const scratch_folder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    FILE* file = fopen(path.c_str(), "w");
    fputs(text.c_str(), file);
    fclose(file);
    return path;
}

// Puts the command and the JSON format in front, so args may end in "--" and a sequence. A run
// that fails is recorded and gives an empty object; a caller's at() then throws and ends its test,
// unless the caller looks at empty() first.
json compose_json(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"compose", "--format", "json"};
    all.insert(all.end(), args.begin(), args.end());
    const run_result run = run_inspector(all);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? json::parse(run.out) : json::object();
}

// Every name the XML has, each with a pause written both ways (left out, and delayType="pause")
// and scales of one to seven decimals, against the same sequence typed: the same samples and
// segments in every set.
TEST(compose_xml, plays_as_the_same_sequence_on_the_command_line_in_every_set) {
    scratch_folder dir;
    // The text starts right after the opening parenthesis because an XML declaration must be the
    // very first thing in a file. A delayMs belongs in front of its own primitive, and the thud,
    // which has no scale, plays at full scale.
    const std::string file = write(dir, "all.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<vibration-effect>
    <primitive-effect name="click" scale="0.6"/>
    <primitive-effect name="thud" delayMs="50"/>
    <primitive-effect name="tick" scale="0.3" delayMs="7" delayType="pause"/>
    <primitive-effect name="low_tick" scale="0.25"/>
    <primitive-effect name="slow_rise" scale="0.7"/>
    <primitive-effect name="quick_rise" scale="1" delayMs="1"/>
    <primitive-effect name="quick_fall" scale="0.1234567"/>
    <primitive-effect name="spin" scale="0"/>
</vibration-effect>
)");
    // The file above written by hand as a sequence. Each delay becomes a part in front of its
    // primitive, and the XML's tick is light_tick here. The scale with seven decimals must come
    // through both readers as the same value.
    const std::vector<std::string> typed = {
            "click:0.6",     "50ms",          "thud", "7ms",          "light_tick:0.3",
            "low_tick:0.25", "slow_rise:0.7", "1ms",  "quick_rise:1", "quick_fall:0.1234567",
            "spin:0"};
    for (const std::string profile : {"velkdef", "velksoft", "crisp", "gentle", "other"}) {
        SCOPED_TRACE(profile);
        const json from_file = compose_json({"--profile", profile, file});
        std::vector<std::string> args = {"--profile", profile, "--"};
        args.insert(args.end(), typed.begin(), typed.end());
        const json from_line = compose_json(args);
        // Stops here if the typed run failed, since the lookups below would throw on an empty
        // object.
        ASSERT_FALSE(from_line.empty());
        EXPECT_EQ(from_file.at("samples"), from_line.at("samples"));
        EXPECT_EQ(from_file.at("segments"), from_line.at("segments"));
        // Both ways end in the same printed sequence, so it does not tell where the composition
        // came from; the "file" member does that.
        EXPECT_EQ(from_file.at("sequence"), from_line.at("sequence"));
        EXPECT_EQ(from_file.at("file"), file);
        // The list is there even when nothing was dropped, as an empty array.
        EXPECT_EQ(from_file.at("dropped"), json::array());
    }
}

// A select whose first effect the adapter cannot play (an envelope) plays the next; its
// offsets count from the previous primitive's start, with the durations the adapter reports: a
// tick 10 ms after the click's start would start inside it and is dropped, and the thud 25 ms
// after the tick's start still counts from it.
TEST(compose_xml, start_offsets_become_pauses_and_a_primitive_inside_the_one_before_is_dropped) {
    scratch_folder dir;
    const std::string file = write(dir, "offsets.xml", R"(<vibration-select>
  <vibration-effect>
    <waveform-envelope-effect>
      <control-point amplitude="0.5" frequencyHz="150" durationMs="20"/>
    </waveform-envelope-effect>
  </vibration-effect>
  <vibration-effect>
    <primitive-effect name="click" delayMs="100" delayType="relative_start_offset"/>
    <primitive-effect name="tick" scale="0.5" delayMs="10" delayType="relative_start_offset"/>
    <primitive-effect name="thud" scale="0.7" delayMs="25" delayType="relative_start_offset"/>
  </vibration-effect>
</vibration-select>
)");
    // Asked of the adapter and not written as a number, because the expected pause depends on how
    // long the click lasts.
    int32_t click_ms = 0;
    ASSERT_EQ(haptic_hal::vibrator_adapter().get_primitive_duration(
                      haptic_hal::composite_primitive::click, &click_ms),
              haptic_hal::hal_status::ok);
    // These two bounds are what the test rests on. The tick is due at 10 ms, so the click must
    // last longer for the tick to fall inside it; the thud is due at 10 + 25 = 35 ms, so the click
    // must be over by then for the thud to be kept.
    ASSERT_GT(click_ms, 10);
    ASSERT_LE(click_ms, 35);
    const json doc = compose_json({"--profile", "crisp", file});
    // The first offset counts from the start of the composition and becomes a plain 100 ms pause.
    // The thud's pause is what is left between the click's end and 35 ms: a click of 17 ms would
    // leave 18 ms.
    EXPECT_EQ(doc.at("sequence"), "100ms click:1 " + std::to_string(35 - click_ms) + "ms thud:0.7");
    EXPECT_EQ(doc.at("dropped"),
              json::array({"tick (line 9): would start before click (line 8) ends"}));
}

// The library is asked what it serves: the known-records stand-in serves no click, so the
// select plays its <predefined-effect>, effect 2's record at full scale.
TEST(compose_xml, a_select_plays_the_first_effect_the_library_serves) {
    // The two names come from different lists: a predefined effect called tick is the library's
    // effect 2, while a primitive called tick is light_tick. The click comes first in the file, so
    // playing the tick shows that the choice depends on the library and not on the file alone.
    scratch_folder dir;
    const std::string file = write(dir, "select.xml", R"(<vibration-select>
  <vibration-effect><primitive-effect name="click"/></vibration-effect>
  <vibration-effect><predefined-effect name="tick"/></vibration-effect>
</vibration-select>
)");
    const json doc = compose_json({"--library", KNOWN_RECORDS_LIBRARY, file});
    // A predefined effect has no form among the typed parts, so the document names it by number
    // and name, without a scale.
    EXPECT_EQ(doc.at("sequence"), "effect 2 (tick)");
    EXPECT_EQ(doc.at("samples"), json::parse("[0, 1, 3, 3, -2, -5, -5, 0, 0, 4]"));
}

// heavy_click is looked up as record 5, and its samples must come through unchanged: a predefined
// effect carries no scale and no delay.
TEST(compose_xml, a_predefined_effect_plays_its_record) {
    scratch_folder dir;
    const std::string file = write(
            dir, "heavy.xml",
            "<vibration-effect><predefined-effect name=\"heavy_click\"/></vibration-effect>\n");
    const json doc = compose_json({"--profile", "gentle", file});
    const effect_stream& heavy = *record_under("gentle", 5);
    // Copied into ints so that the JSON array is built from numbers of the same kind as those
    // parsed from the document.
    EXPECT_EQ(doc.at("samples"),
              json(std::vector<int>(heavy.samples, heavy.samples + heavy.sample_count)));
}

// The first files each hold something compose cannot play. The last two, click and heavy, are
// valid, and are refused for what the rest of the command line asks of them.
TEST(compose_xml, refuses_what_the_adapter_cannot_play_naming_the_element_and_line) {
    scratch_folder dir;
    const std::string wave = write(dir, "wave.xml",
                                   "<vibration-effect>\n  <waveform-effect>\n    <waveform-entry "
                                   "durationMs=\"5\" amplitude=\"9\"/>\n  </waveform-effect>\n"
                                   "</vibration-effect>\n");
    const std::string basic =
            write(dir, "basic.xml",
                  "<vibration-select><vibration-effect>\n<basic-envelope-effect><control-point "
                  "intensity=\"0\" sharpness=\"0.5\" durationMs=\"9\"/></basic-envelope-effect>"
                  "</vibration-effect></vibration-select>\n");
    const std::string broken =
            write(dir, "broken.xml",
                  "<vibration-effect>\n<primitive-effect name=\"click\" delayType=\"later\"/>\n"
                  "<primitive-effect name=\"pop\"/>\n</vibration-effect>\n");
    const std::string constants = write(
            dir, "constants.xml",
            "<haptic-feedback-constants><constant id=\"1\"><vibration-effect><predefined-effect "
            "name=\"tick\"/></vibration-effect></constant></haptic-feedback-constants>\n");
    const std::string click = write(dir, "click.xml",
                                    "<vibration-effect><primitive-effect name=\"click\"/>"
                                    "</vibration-effect>\n");
    const std::string heavy = write(dir, "heavy.xml",
                                    "<vibration-effect><predefined-effect name=\"heavy_click\"/>"
                                    "</vibration-effect>\n");
    // The part of the message that both unplayable elements share; the element's name and line go
    // in front of it.
    const std::string drive =
            "plays on the actuator's own drive, which the HAL adapter does not give: compose "
            "plays <primitive-effect>s and <predefined-effect>s";
    // The expected text starts with the file's path where the file itself is at fault, and with
    // the command where the arguments are. The last case has status 1 and no pointer to the help:
    // the file and the command line are in order, and only the library lacks the record.
    const bad_case cases[] = {
            {{"compose", wave}, usage, wave + " line 2: <waveform-effect> " + drive + see_help},
            {{"compose", basic},
             usage,
             basic + " line 2: <basic-envelope-effect> " + drive +
                     ", and the <vibration-select> lists none" + see_help},
            {{"compose", broken},
             usage,
             broken +
                     " line 2: <primitive-effect>: primitive-delay-type: delayType \"later\" is "
                     "neither pause nor relative_start_offset (and 1 more: haptic_inspector "
                     "validate lists them)" +
                     see_help},
            {{"compose", constants},
             usage,
             constants +
                     " is a haptic feedback customization file, which holds an effect per "
                     "constant: compose plays one <vibration-effect> or <vibration-select>" +
                     see_help},
            {{"compose", dir.path() + "/none.xml"},
             usage,
             "cannot read " + dir.path() + "/none.xml: No such file or directory" + see_help},
            {{"compose", "click", click},
             usage,
             "compose takes a SEQUENCE or one vibration XML file, not both" + see_help},
            {{"compose", "--format", "android-xml", heavy},
             usage,
             heavy +
                     " plays the <predefined-effect> heavy_click, which --format android-xml, a "
                     "<primitive-effect> list, cannot hold" +
                     see_help},
            {{"compose", "--library", KNOWN_RECORDS_LIBRARY, click},
             no_record,
             click + ": no record for click (0x8001) in the set ..."},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

}  // namespace
