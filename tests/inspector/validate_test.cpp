// validate as a person runs it: the files they name, good, broken and not files at all, each
// given its verdict in one run; JSON that Python reads; and what validate refuses.
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "inspector_run.h"

namespace {

using json = nlohmann::json;

const std::string see_help = " (see haptic_inspector --help)";

std::string write(const scratch_folder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    return path;
}

struct file_case {
    std::string name;
    std::string text;
    std::string verdict;  // what the file's first line says after "PATH: "
    std::string finding;  // a part of a line under it; empty for none
};

// Each a file a person could hand it: valid ones of each format, and the bad inputs they would
// type by mistake.
std::vector<file_case> file_cases() {
    return {
            {"select.xml",
             "<vibration-select>\n<vibration-effect><predefined-effect name=\"click\"/>"
             "</vibration-effect>\n</vibration-select>\n",
             "vibration XML: valid", ""},
            {"pattern.ahap",
             R"({"Version": 1.0, "Pattern": [{"Event": {"Time": 0, "EventType": "HapticTransient",
             "EventParameters": [{"ParameterID": "HapticIntensity", "ParameterValue": 1.5}]}}]})",
             "AHAP: valid, 1 note",
             "line 2: Pattern[0].Event.EventParameters[0].ParameterValue: parameter-range (note): "
             "1.5 is clamped to 0..1"},
            {"scale.xml",
             "<vibration-effect>\n  <primitive-effect name=\"click\" scale=\"1.5\"/>\n"
             "</vibration-effect>\n",
             "vibration XML: 1 fault",
             "line 2: <primitive-effect>: primitive-scale: scale \"1.5\" is not within 0..1"},
            {"constants.xml",
             "<haptic-feedback-constants>\n<constant id=\"3\"><vibration-effect>"
             "<predefined-effect name=\"tick\"/></vibration-effect></constant>\n"
             "<constant id=\"3\"><vibration-effect><predefined-effect name=\"click\"/>"
             "</vibration-effect></constant>\n</haptic-feedback-constants>\n",
             "haptic feedback customization file: 1 fault: the platform discards the whole file",
             "line 3: <constant>: repeated-id: id 3 is also on line 2"},
            // Only the whole-file rules discard the whole file; another fault is its effect's.
            {"constant.xml",
             "<haptic-feedback-constants>\n<constant id=\"3\"><vibration-effect>"
             "<predefined-effect name=\"pop\"/></vibration-effect></constant>\n"
             "</haptic-feedback-constants>\n",
             "haptic feedback customization file: 1 fault",
             "line 2: <predefined-effect>: predefined-name: name \"pop\" is not tick"},
            {"long.json",
             R"({"Pattern": [{"Event": {"EventType": "HapticContinuous", "EventDuration": 31}}]})",
             "AHAP: 1 fault, 2 notes",
             "line 1: Pattern[0].Event.EventDuration: continuous-length: 31 s is longer"},
            {"empty.xml", "", "vibration XML: 1 fault", "line 1: document: xml: Document is empty"},
            {"notes.txt", "remember to buy milk\n", "vibration XML: 1 fault",
             "line 1: document: xml: Start tag expected"},
            {"binary.xml",
             std::string("\x7f"
                         "ELF\x02\x01\x01\0\0\xff\xfe",
                         11),
             "vibration XML: 1 fault", "line 1: document: xml: Start tag expected"},
            {"huge.xml", "<vibration-effect>" + std::string(1 << 20, ' ') + "</vibration-effect>",
             "vibration XML: 1 fault", "document: size: 1048613 bytes, more than the 1048576 read"},
            // A value a file holds is escaped in the text, never sent to the terminal.
            // (XML refuses C0 controls itself; U+009B, CSI, is a character it takes.)
            {"escape.xml",
             "<vibration-effect><primitive-effect name=\"\xc2\x9b"
             "2J\"/></vibration-effect>",
             "vibration XML: 1 fault",
             "line 1: <primitive-effect>: primitive-name: name \"\\xc2\\x9b2J\" is not a "
             "primitive"},
            {"root.xml", "<vibration/>\n", "vibration XML: 1 fault",
             "line 1: <vibration>: root: the root is"},
    };
}

TEST(validate, gives_each_file_its_verdict_and_fails_for_the_worst) {
    scratch_folder dir;
    std::vector<std::string> args = {"validate"};
    const std::vector<file_case> cases = file_cases();
    for (const file_case& c : cases) args.push_back(write(dir, c.name, c.text));
    // A file that is not there and a directory are not checked: the run fails as usage.
    const std::string missing = dir.path() + "/missing.xml";
    args.push_back(missing);
    args.push_back(dir.path());
    const run_result run = run_inspector(args, "80");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "haptic_inspector: cannot read " + missing +
                               ": No such file or directory; cannot read " + dir.path() +
                               ": it is a directory" + see_help + "\n");
    const std::string& out = run.out;
    for (const file_case& c : cases) {
        const std::string head = dir.path() + "/" + c.name + ": ";
        const size_t at = out.find(head);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << out;
        // The block: its lines up to the next file's.
        const size_t end = out.find("\n" + dir.path() + "/", at);
        std::string block =
                out.substr(at + head.size(),
                           end == std::string::npos ? std::string::npos : end - at - head.size());
        // Joined back from its wrapping at 80 columns.
        std::string joined;
        for (const std::string& line : lines_of(block)) {
            const size_t text = line.find_first_not_of(' ');
            joined += (joined.empty() || line.compare(0, 4, "    ") != 0 ? "\n" : " ") +
                      line.substr(text == std::string::npos ? 0 : text);
        }
        joined += "\n";
        EXPECT_EQ(joined.find("\n" + c.verdict + "\n"), 0u) << c.name << ":" << joined;
        if (!c.finding.empty()) {
            EXPECT_NE(joined.find("\n" + c.finding), std::string::npos) << c.name << ":" << joined;
        }
    }
    for (const std::string& line : lines_of(out)) EXPECT_TRUE(fits_columns(line, 80)) << line;
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);

    // Without the unreadable ones, the status is the faults'; with only valid files, 0.
    args.resize(args.size() - 2);
    EXPECT_EQ(run_inspector(args).status, 1);
    EXPECT_EQ(run_inspector({"validate", args[1], args[2]}).status, 0);
}

TEST(validate, json_names_the_rule_the_element_and_the_line) {
    scratch_folder dir;
    const std::string scale = write(dir, "scale.xml", file_cases()[2].text);
    const std::string binary = write(dir, "b.xml", "<\xff\xfe/>");
    const std::string pattern = write(dir, "long.json", file_cases()[5].text);
    const run_result run = run_inspector({"validate", "--format", "json", scale, binary, pattern});
    EXPECT_EQ(run.status, 1) << run.err;
    // Python's json reads it, a binary file's bytes in its messages and all.
    EXPECT_EQ(read_json(run.out)["files#"], "3");
    const json doc = json::parse(run.out);
    EXPECT_FALSE(doc.at("valid"));
    const json& first = doc.at("files")[0];
    EXPECT_EQ(first.at("format"), "vibration-xml");
    EXPECT_FALSE(first.at("valid"));
    ASSERT_EQ(first.at("findings").size(), 1u);
    EXPECT_EQ(first.at("findings")[0],
              json::parse(R"({"severity": "fault", "rule": "primitive-scale",
                  "where": "<primitive-effect>", "line": 2, "column": null,
                  "message": "scale \"1.5\" is not within 0..1"})"));
    EXPECT_FALSE(doc.at("files")[1].at("valid"));
    // An AHAP finding: its key path, and the line and column its value starts at.
    const json& fault = doc.at("files")[2].at("findings")[2];
    EXPECT_EQ(fault.at("where"), "Pattern[0].Event.EventDuration");
    EXPECT_EQ(fault.at("line"), 1);
    EXPECT_EQ(fault.at("column"), 75);
}

TEST(validate, refuses_what_it_cannot_use) {
    const bad_case cases[] = {
            {{"validate"}, 2, "validate needs a FILE, e.g. effect.xml or pattern.ahap" + see_help},
            {{"validate", "--library", "/x.so", "a.xml"},
             2,
             "validate reads only its files and loads no library" + see_help},
            {{"validate", "a.xml", "--format", "html"}, 2, "..."},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

}  // namespace
