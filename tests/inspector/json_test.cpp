// JSON output read back with Python's json module and compared, field by field, with what
// the library returns in this process: list for every set, show with samples, lobes and
// spectrum, and export's files.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "call_inputs.h"
#include "inspector_run.h"

namespace {

// Adds the quotes but escapes nothing, so text with a quote or backslash must come with its JSON
// escapes already in place.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A missing key adds a failure and gives -1, so the test goes on to its other fields. A value of
// null reads as 0, which is why a figure that must be present is tested for being greater than 0.
double number_of(const std::map<std::string, std::string>& json, const std::string& key) {
    const auto it = json.find(key);
    if (it == json.end()) {
        ADD_FAILURE() << "no " << key;
        return -1;
    }
    return strtod(it->second.c_str(), nullptr);
}

// The flag bit alone decides the family; the rest of the number is the id within it.
std::string family_of(uint32_t number) {
    return number & haptic::primitive_flag ? "primitive" : "effect";
}

// The references of record i of set, each as (set, number), as the library's own pointers and
// samples give them.
void expect_references(const std::map<std::string, std::string>& json, const std::string& at,
                       const std::string& set, size_t i) {
    // Both sides list the references in one fixed order, so they are compared index by index.
    // Working them out sets the profile property once for each listed number of each set, so the
    // caller cannot count on its earlier value.
    const references refs = references_of(set, i);
    for (const auto& [key, list] : {std::pair{"same_array_as", refs.same_array},
                                    std::pair{"same_samples_as", refs.same_samples}}) {
        const std::string prefix = at + "." + key;
        // The count is checked before the items, because at() throws on a key that is not there.
        // The assertion leaves this helper alone, and the calling test continues.
        ASSERT_EQ(json.at(prefix + "#"), std::to_string(list.size())) << prefix;
        for (size_t r = 0; r < list.size(); ++r) {
            const std::string item = prefix + "." + std::to_string(r);
            EXPECT_EQ(json.at(item + ".set"), quoted(list[r].set)) << item;
            EXPECT_EQ(json.at(item + ".number"), std::to_string(list[r].number)) << item;
        }
    }
}

TEST(json, list_gives_every_record_as_the_library_serves_it) {
    struct row {
        std::optional<std::string> profile;
        const char* set;
        const char* description;
    };
    // Profile values are matched by case: "Crisp" names no set and gets the fallback, while
    // "crisp" gets its own. An unset profile gives velkdef, and "velkgentle" gives velksoft. The
    // descriptions carry escaped quotes because read_json hands strings back in their JSON form.
    const row cases[] = {
            {std::nullopt, "velkdef", "velkdef (profile unset)"},
            {"Crisp", "fallback", "fallback (profile \\\"Crisp\\\")"},
            {"velkgentle", "velksoft", "velksoft (profile \\\"velkgentle\\\")"},
            {"crisp", "crisp", "crisp (profile \\\"crisp\\\")"},
            {"gentle", "gentle", "gentle (profile \\\"gentle\\\")"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.set);
        std::vector<std::string> args = {"list", "--format", "json"};
        // Without a profile the option is left off altogether, which is a different case from
        // passing an empty value.
        if (c.profile) args.insert(args.end(), {"--profile", *c.profile});
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = read_json(run.out);
        // The "{}" key holds the number of fields in an object, so an added field fails here. The
        // four are library, profile, set and records.
        EXPECT_EQ(json.at("{}"), "4");
        EXPECT_EQ(json.at("library"), quoted(LIBRARY_PATH));
        EXPECT_EQ(json.at("profile"), c.profile ? quoted(*c.profile) : "null");
        EXPECT_EQ(json.at("set.name"), quoted(c.set));
        EXPECT_EQ(json.at("set.description"), quoted(c.description));
        ASSERT_EQ(json.at("records#"), "15");
        // Asks by the expected set's name, not by the profile passed to the inspector. The run
        // with "velkgentle" is thus held against the records served for "velksoft", and the run
        // with no profile against those for "velkdef".
        const std::vector<const effect_stream*> records = set_under(c.set);
        for (size_t i = 0; i < 15; ++i) {
            const std::string at = "records." + std::to_string(i);
            SCOPED_TRACE(at);
            const uint32_t number = listed_numbers()[i];
            const effect_stream& stream = *records[i];
            // Worked out again here because rms_text rounds to one decimal, while the JSON figure
            // is compared at full precision.
            double sum = 0;
            for (uint32_t k = 0; k < stream.sample_count; ++k)
                sum += stream.samples[k] * stream.samples[k];
            // Every field, and no other.
            EXPECT_EQ(json.at(at + "{}"), "15");
            EXPECT_EQ(json.at(at + ".number"), std::to_string(number));
            EXPECT_EQ(json.at(at + ".family"), quoted(family_of(number)));
            EXPECT_EQ(json.at(at + ".id"), std::to_string(number & haptic::primitive_id_mask));
            EXPECT_EQ(json.at(at + ".served"), "true");
            EXPECT_EQ(json.at(at + ".record_id"), std::to_string(stream.id));
            EXPECT_EQ(json.at(at + ".sample_count"), std::to_string(stream.sample_count));
            EXPECT_EQ(json.at(at + ".rate_hz"), std::to_string(stream.rate_hz));
            // An exact comparison of doubles: the JSON must carry enough digits to read back the
            // same value, and the inspector must reach it by equivalent arithmetic.
            EXPECT_EQ(number_of(json, at + ".duration_ms"),
                      stream.sample_count * 1000.0 / stream.rate_hz);
            EXPECT_EQ(json.at(at + ".peak"), std::to_string(peak_of(stream)));
            EXPECT_EQ(number_of(json, at + ".rms"), sqrt(sum / stream.sample_count));
            // A record of zeros has no dominant frequency, so its field is null. Otherwise the
            // figure lies above 0 and no higher than half the sampling rate, the highest frequency
            // the samples can hold.
            if (peak_of(stream) == 0) {
                EXPECT_EQ(json.at(at + ".dominant_hz"), "null");
            } else {
                EXPECT_GT(number_of(json, at + ".dominant_hz"), 0);
                EXPECT_LE(number_of(json, at + ".dominant_hz"), stream.rate_hz / 2.0);
            }
            expect_references(json, at, c.set, i);
        }
        // Index 9 is the first effect after the nine primitives. Its number is written in decimal,
        // where a primitive's is in hex.
        EXPECT_EQ(json.at("records.9.name"), "\"click\"");
        EXPECT_EQ(json.at("records.9.number_text"), "\"0\"");
        EXPECT_EQ(json.at("records.1.number_text"), "\"0x8001\"");
    }
}

TEST(json, list_marks_numbers_without_a_record) {
    const run_result run = run_inspector(
            {"list", "--format", "json", "--library", KNOWN_RECORDS_LIBRARY, "--profile", "crisp"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = read_json(run.out);
    EXPECT_EQ(json.at("set.name"), "null");  // the same records for every profile
    // Index 1 is 0x8001, for which this library has no record. Its object keeps the six fields
    // that need no samples: number, number_text, family, id, name and served.
    EXPECT_EQ(json.at("records.1{}"), "6");
    EXPECT_EQ(json.at("records.1.served"), "false");
    EXPECT_EQ(json.at("records.1.name"), "\"click\"");
    // Sharing inside a set that has no name of its own gives null as the set, while the number
    // still says which record is meant. Effect 0 shares its array with effect 2 and has equal
    // samples in a separate array with effect 5.
    EXPECT_EQ(json.at("records.9.same_array_as.0.set"), "null");
    EXPECT_EQ(json.at("records.9.same_array_as.0.number"), "2");
    EXPECT_EQ(json.at("records.9.same_samples_as.0.number"), "5");
}

// Lobes in JSON tile the samples: consecutive runs of one sign, each with its peak.
void expect_lobes_tile(const std::map<std::string, std::string>& json,
                       const effect_stream& stream) {
    const size_t count = std::stoul(json.at("lobes#"));
    // The first sample not yet covered by a lobe. Each lobe must begin exactly here, which rules
    // out both gaps and overlaps.
    size_t next = 0;
    for (size_t l = 0; l < count; ++l) {
        const std::string at = "lobes." + std::to_string(l) + ".";
        const size_t first = std::stoul(json.at(at + "first")),
                     last = std::stoul(json.at(at + "last"));
        const int sign = std::stoi(json.at(at + "sign")), peak = std::stoi(json.at(at + "peak"));
        ASSERT_EQ(first, next) << at;
        // Checked before the loop below uses last as an index into the record.
        ASSERT_LT(last, stream.sample_count) << at;
        int largest = 0;
        for (size_t i = first; i <= last; ++i) {
            const int value = stream.samples[i];
            // The expression gives 1, 0 or -1, so a run of zeros is a lobe of its own. Samples 3,
            // 5, 0, -2 make three lobes: 0 to 1 with peak 5, 2 to 2 with peak 0, and 3 to 3 with
            // peak -2.
            ASSERT_EQ((value > 0) - (value < 0), sign) << at << " sample " << i;
            // Compares by size but keeps the signed value, so the peak of a negative lobe is
            // negative.
            if (abs(value) > abs(largest)) largest = value;
        }
        EXPECT_EQ(peak, largest) << at;
        // peak_at counts from the start of the record, not of the lobe. When several samples reach
        // the peak, the position of any one of them passes here.
        EXPECT_EQ(stream.samples[std::stoul(json.at(at + "peak_at"))], peak) << at;
        next = last + 1;
    }
    // The last lobe must end on the last sample. A record without samples passes with no lobes.
    EXPECT_EQ(next, stream.sample_count);
}

TEST(json, show_adds_samples_lobes_and_spectrum) {
    // One effect and one primitive, each under a different set. The numbers stay text because they
    // are also what number_text must give back.
    for (const auto& [profile, number] : {std::pair{"velksoft", "1"}, {"crisp", "0x8003"}}) {
        SCOPED_TRACE(std::string(profile) + " " + number);
        const run_result run =
                run_inspector({"show", number, "--format", "json", "--profile", profile});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = read_json(run.out);
        // Base 0 lets strtoul read "1" as decimal and "0x8003" as hex.
        const effect_stream& stream = *record_under(profile, strtoul(number, nullptr, 0));
        EXPECT_EQ(json.at("number_text"), quoted(number));
        EXPECT_EQ(json.at("set.name"), quoted(profile));
        ASSERT_EQ(json.at("samples#"), std::to_string(stream.sample_count));
        for (uint32_t i = 0; i < stream.sample_count; ++i) {
            ASSERT_EQ(json.at("samples." + std::to_string(i)), std::to_string(stream.samples[i]))
                    << i;
        }
        expect_lobes_tile(json, stream);
        ASSERT_EQ(json.at("spectrum#"), "12");
        EXPECT_EQ(number_of(json, "spectrum.0.from_hz"), 0);
        // Starts far below the levels expected, so the maximum comes from the bands. Levels are
        // relative to the dominant one, so the highest is exactly 0 and the others are negative or
        // equal to it.
        double loudest = -1000;
        for (int b = 0; b < 12; ++b) {
            loudest = std::max(loudest,
                               number_of(json, "spectrum." + std::to_string(b) + ".level_db"));
        }
        EXPECT_EQ(loudest, 0);  // the band of the dominant frequency
    }
}

TEST(json, show_finds_the_tone_under_an_offset) {
    // Effect 4: 60 + 50 sin(150 Hz) + 15 sin(300 Hz) at 24000 Hz; the 300 Hz tone is
    // 20 log10(15 / 50) = -10.5 dB below the 150 Hz one.
    const run_result run =
            run_inspector({"show", "4", "--format", "json", "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = read_json(run.out);
    // The 40 ms record's own spectrum peaks a little aside of the tone, pulled by the other
    // tone's spread; with the offset kept it would peak at 0 Hz.
    EXPECT_NEAR(number_of(json, "dominant_hz"), 150, 1.5);
    // Bands of 500 / 12 Hz: 300 Hz is in band 7.
    EXPECT_EQ(number_of(json, "spectrum.11.to_hz"), 500);
    // A band is 500 / 12 = 41.67 Hz wide and 150 / 41.67 = 3.6, so the 150 Hz tone falls in band
    // 3, the reference for the other levels.
    EXPECT_EQ(number_of(json, "spectrum.3.level_db"), 0);
    // The tolerance of 1 dB leaves room for the spread of the two tones in so short a record.
    EXPECT_NEAR(number_of(json, "spectrum.7.level_db"), -10.5, 1);
}

TEST(json, export_writes_one_file_per_record) {
    scratch_folder dir;
    const run_result run =
            run_inspector({"export", "--format", "json", "--out", dir.path(), "--all"});
    ASSERT_EQ(run.status, 0) << run.err;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file();
    // Five sets of fifteen records. Two records that got the same file name would overwrite each
    // other and lower the count.
    EXPECT_EQ(files, 75u);
    // One file of each set, read back whole.
    for (const char* set : set_names) {
        SCOPED_TRACE(set);
        std::ifstream in(dir.path() + "/" + set + "_effect_1_double_click.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto json = read_json(text.str());
        // The fallback set is asked for with "x", a value that names no set. Wrapping the literal
        // in std::string makes == compare the text; two plain char pointers would be compared by
        // address.
        const effect_stream& stream = *record_under(set == std::string("fallback") ? "x" : set, 1);
        EXPECT_EQ(json.at("set.name"), quoted(set));
        EXPECT_EQ(json.at("number"), "1");
        ASSERT_EQ(json.at("samples#"), std::to_string(stream.sample_count));
        for (uint32_t i = 0; i < stream.sample_count; ++i) {
            ASSERT_EQ(json.at("samples." + std::to_string(i)), std::to_string(stream.samples[i]));
        }
    }
}

TEST(json, text_that_is_not_utf_8_is_replaced_not_fatal) {
    // The byte 0xff cannot occur anywhere in valid UTF-8, so the inspector must deal with it
    // before it can write JSON.
    const run_result run = run_inspector({"list", "--format", "json", "--profile", "bad\xff"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = read_json(run.out);
    // The description is text as the terminal shows it, the byte escaped; the profile field
    // holds the value, with U+FFFD for the byte that JSON text cannot hold.
    EXPECT_EQ(json.at("set.description"), "\"fallback (profile \\\"bad\\\\xff\\\")\"");
    EXPECT_EQ(json.at("profile"), "\"bad\\ufffd\"");
}

// A number without a record gets the object list gives it, "served": false, and status 1.
TEST(json, show_of_a_number_without_a_record) {
    // Both commands get the same library and profile, so the fields they have in common can be
    // compared directly.
    const run_result list = run_inspector(
            {"list", "--format", "json", "--library", KNOWN_RECORDS_LIBRARY, "--profile", "crisp"});
    const run_result show = run_inspector({"show", "0x8001", "--format", "json", "--library",
                                           KNOWN_RECORDS_LIBRARY, "--profile", "crisp"});
    // Status 1 says that the request was understood but there is no such record. The JSON object
    // still goes to standard output, and the reason goes to standard error.
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.err,
              "haptic_inspector: no record for 0x8001 in the set unnamed (profile \"crisp\"; the "
              "same records as fallback, velkdef, velksoft, crisp and gentle)\n");
    const auto listed = read_json(list.out);
    const auto shown = read_json(show.out);
    EXPECT_EQ(shown.at("{}"), "9");  // library, profile, set and the record's six fields
    EXPECT_EQ(shown.at("library"), listed.at("library"));
    EXPECT_EQ(shown.at("profile"), listed.at("profile"));
    EXPECT_EQ(shown.at("set.description"), listed.at("set.description"));
    // show puts the record's fields at the top level, while list nests them under the record's
    // index, here 1 for 0x8001.
    for (const char* field : {"number", "number_text", "family", "id", "name", "served"}) {
        EXPECT_EQ(shown.at(field), listed.at(std::string("records.1.") + field)) << field;
    }
    EXPECT_EQ(shown.at("served"), "false");
}

TEST(json, show_leaves_out_the_parts_asked_to_be_left_out) {
    struct row {
        std::vector<std::string> options;
        bool lobes, spectrum;
    };
    // Lobes and spectrum are on by default, and each option removes its own part alone. The last
    // row adds --no-plot, which must not disturb the JSON.
    const row cases[] = {
            {{}, true, true},
            {{"--no-lobes"}, false, true},
            {{"--no-spectrum"}, true, false},
            {{"--no-lobes", "--no-spectrum", "--no-plot"}, false, false},
    };
    for (const row& c : cases) {
        std::vector<std::string> args = {"show", "3",         "--format",
                                         "json", "--library", KNOWN_RECORDS_LIBRARY};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = read_json(run.out);
        // A map's count is 1 or 0. The "#" key stands for an array's length and is there even for
        // an empty array, so its absence shows that the field was left out and not merely empty.
        EXPECT_EQ(json.count("lobes#"), c.lobes ? 1u : 0u) << run.out.substr(0, 200);
        EXPECT_EQ(json.count("spectrum#"), c.spectrum ? 1u : 0u);
        // The samples stay in the document whichever parts are left out.
        EXPECT_EQ(json.at("samples#"), "320");
    }
}

// Each document names the profile value it was served under: the one given, each set's name
// under export --all, and null when the property was left unset.
TEST(json, documents_name_the_profile_and_keep_the_samples_on_one_line) {
    const auto unset = read_json(run_inspector({"list", "--format", "json"}).out);
    EXPECT_EQ(unset.at("profile"), "null");
    // The value and the set differ on purpose: the document must repeat the profile as given, not
    // the name of the set that it led to.
    const auto given = read_json(
            run_inspector({"show", "1", "--format", "json", "--profile", "velkgentle"}).out);
    EXPECT_EQ(given.at("profile"), "\"velkgentle\"");
    EXPECT_EQ(given.at("set.name"), "\"velksoft\"");

    scratch_folder dir;
    const run_result run =
            run_inspector({"export", "--format", "json", "--out", dir.path(), "--all"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* set : set_names) {
        SCOPED_TRACE(set);
        std::ifstream in(dir.path() + "/" + set + "_effect_1_double_click.json");
        std::stringstream text;
        text << in.rdbuf();
        // Under --all the fallback set's files name "fallback" as their profile, though the direct
        // question below uses "x" to reach the same records.
        EXPECT_EQ(read_json(text.str()).at("profile"), quoted(set));
        // The samples are one line, the rest of the document indented as before.
        const effect_stream& stream = *record_under(set == std::string("fallback") ? "x" : set, 1);
        // Builds the exact line expected: two blanks of indent, values parted by bare commas, and
        // a comma at the end because another field follows. Samples 1, -2, 3 give "samples":
        // [1,-2,3], on one line.
        std::string samples = "  \"samples\": [";
        for (uint32_t i = 0; i < stream.sample_count; ++i) {
            samples += (i == 0 ? "" : ",") + std::to_string(stream.samples[i]);
        }
        samples += "],";
        const std::vector<std::string> lines = lines_of(text.str());
        EXPECT_NE(std::find(lines.begin(), lines.end(), samples), lines.end());
        // Bounds the length of the whole document, so a long array elsewhere in it that took a
        // line per value would show up too.
        EXPECT_LT(lines.size(), 400u);
    }
}

}  // namespace

namespace {

// The format must take exactly one double. Text beyond 63 characters would be cut.
std::string printed(const char* format, double value) {
    char text[64];
    snprintf(text, sizeof(text), format, value);
    return text;
}

// A references list of list's JSON, written as its text table writes it: "0x8001,2,crisp:5".
std::string references_cell(const std::map<std::string, std::string>& json, const std::string& at,
                            const std::string& set) {
    std::string text;
    const size_t count = std::stoul(json.at(at + "#"));
    for (size_t r = 0; r < count; ++r) {
        const std::string item = at + "." + std::to_string(r);
        // Still in its JSON form, with quotes around a name or the bare word null, so it is
        // compared with quoted(set) below.
        const std::string ref_set = json.at(item + ".set");
        const uint32_t number = std::stoul(json.at(item + ".number"));
        char number_text[16];
        snprintf(number_text, sizeof(number_text), number & haptic::primitive_flag ? "0x%x" : "%u",
                 number);
        // The set's name is written only for a reference into another named set. For "crisp" in
        // its quotes, 7 characters, substr(1, 5) gives the bare name, and effect 5 becomes
        // crisp:5.
        text += (text.empty() ? "" : ",") +
                (ref_set == quoted(set) || ref_set == "null"
                         ? std::string()
                         : ref_set.substr(1, ref_set.size() - 2) + ":") +
                number_text;
    }
    return text.empty() ? "-" : text;
}

// A figure of JSON as a text cell prints it: "-" for null, else the value in the format.
std::string cell_of(const std::map<std::string, std::string>& json, const std::string& key,
                    const char* format, double scale = 1, const char* unit = "") {
    const std::string& value = json.at(key);
    // The scale turns a fraction into a percentage before rounding: 0.125 with scale 100, "%.1f"
    // and "%" gives "12.5%". A null gets neither scale nor unit.
    return value == "null" ? "-" : printed(format, std::stod(value) * scale) + unit;
}

}  // namespace

// The text and the JSON of list are drawn from one report: every figure of every record of
// every set, sample figures and the actuator's, is the same number in both, as each prints it.
// One JSON document per set holds both kinds; the text gives them in two tables.
TEST(json, text_and_json_agree_number_for_number) {
    const std::vector<std::string> model = {"--actuator", "f0=170,q=9"};
    for (const char* set : set_names) {
        SCOPED_TRACE(set);
        // The list grows from run to run: first the plain table, then the actuator's table, then
        // JSON with the same actuator. The last run therefore holds the figures of both tables.
        std::vector<std::string> args = {"list", "--profile", set};
        // A width of 400 columns leaves room for long reference lists, so the cells can be
        // compared whole.
        const run_result sample_text = run_inspector(args, std::string("400"));
        args.insert(args.end(), model.begin(), model.end());
        const run_result actuator_text = run_inspector(args, std::string("400"));
        args.insert(args.end(), {"--format", "json"});
        const run_result json_run = run_inspector(args);
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        const auto json = read_json(json_run.out);
        for (const run_result* text : {&sample_text, &actuator_text}) {
            // Tells the two runs apart by address, since the results themselves do not say which
            // table they hold.
            const bool actuator = text == &actuator_text;
            SCOPED_TRACE(actuator ? "actuator table" : "sample table");
            ASSERT_EQ(text->status, 0) << text->err;
            const std::vector<std::string> lines = lines_of(text->out);
            // The index of the line with the column headings, 2 or 3. The rows start one line
            // below it, so the sample table has 2 + 1 + 15 = 18 lines and the actuator's has 19.
            const size_t header = actuator ? 3 : 2;  // set, library, [actuator], the table's
            ASSERT_EQ(lines.size(), header + 1 + 15) << text->out;
            for (size_t i = 0; i < 15; ++i) {
                const std::string at = "records." + std::to_string(i) + ".";
                SCOPED_TRACE(json.at(at + "number_text"));
                std::vector<std::string> want = {json.at(at + "number_text"), json.at(at + "name")};
                // Takes off the JSON quotes, which the table does not print. This must come before
                // the figures are added, as those are bare already.
                for (std::string& cell : want) cell = cell.substr(1, cell.size() - 2);
                const std::string ms = cell_of(json, at + "duration_ms", "%.2f");
                const std::string a = at + "actuator.";
                // In the order of the table's columns, with each format giving the decimals that
                // column prints. The actuator's table has two peaks: the record's own, a whole
                // number, and the modelled one with three decimals.
                const std::vector<std::string> figures =
                        actuator
                                ? std::vector<std::string>{ms,
                                                           json.at(at + "peak"),
                                                           cell_of(json, a + "peak", "%.3f"),
                                                           cell_of(json, a + "rise_ms", "%.2f"),
                                                           cell_of(json, a + "ring_down_ms",
                                                                   "%.2f"),
                                                           cell_of(json, a + "residual_fraction",
                                                                   "%.1f", 100, "%"),
                                                           cell_of(json, a + "band_energy_fraction",
                                                                   "%.1f", 100, "%")}
                                : std::vector<std::string>{
                                          json.at(at + "sample_count"),
                                          ms,
                                          json.at(at + "peak"),
                                          cell_of(json, at + "rms", "%.1f"),
                                          cell_of(json, at + "dominant_hz", "%.0f"),
                                          references_cell(json, at + "same_array_as", set),
                                          references_cell(json, at + "same_samples_as", set)};
                want.insert(want.end(), figures.begin(), figures.end());
                // Comparing the whole vectors also catches a missing or extra column. cells_of
                // splits at two blanks or more, so columns that stood closer together would merge
                // into one cell and fail here.
                EXPECT_EQ(cells_of(lines[header + 1 + i]), want);
            }
        }
    }
}
