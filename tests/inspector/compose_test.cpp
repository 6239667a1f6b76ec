// The compose command against the library's own records, asked for through get_effect_stream
// in this process: every sample of a composition, in JSON and in the WAV file, is the record's
// sample scaled and placed as a HAL plays it. Then its refusals, and --actuator in each
// command's forms.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <android-base/properties.h>

#include <algorithm>

#include <fstream>
#include <string>
#include <vector>

#include "call_inputs.h"
#include "inspector_run.h"
#include "vibrator_adapter.h"

namespace {

// Exit statuses that the refusal tables below expect. Status 1 has a second use: diff also ends
// with it when the two libraries differ, as the actuator test shows, so there it marks a result
// and not a failure.
constexpr int no_record = 1, usage = 2, output_error = 4;
// Ends the usage messages that are spelled out in full below. The no_record and output_error cases
// go without it, since their command line was well formed.
const std::string see_help = " (see haptic_inspector --help)";

// One primitive of the test's sequence: its number, its scale as num / den, the delay before
// it in samples at 24000 Hz.
struct placed {
    // The record's number, by which record_under finds the samples to scale.
    uint32_t number;
    // A fraction and not a float, so that scaled() can work in whole numbers: 0.3 is exactly 3 /
    // 10 here, and a tie such as 5 * 3 / 10 = 1.5 is seen as a tie.
    uint32_t num, den;
    // Silence put in front of this primitive; 0 when it follows the one before directly.
    size_t delay_samples;
};

// Mixes the ways a part can be written: a name with a scale, a bare name, a number in hex, a scale
// of zero, a scale without its leading digit, and delays of 3 ms and of nothing. It must stay in
// step with plan, which is the same sequence worked out by hand.
const std::string sequence = "click:0.5 3ms thud:0.3 light_tick 0x8004:0.7 0ms low_tick:0 spin:.25";
// The 3 ms become 3 * 24 = 72 samples in front of the thud. The 0 ms delay adds nothing, so 0x8008
// has 0 there. The primitive at scale 0 keeps its entry, because it still takes up its full length
// as silence.
const std::vector<placed> plan = {{0x8001, 1, 2, 0},  {0x8002, 3, 10, 72}, {0x8007, 1, 1, 0},
                                  {0x8004, 7, 10, 0}, {0x8008, 0, 1, 0},   {0x8003, 1, 4, 0}};

// Faults a renderer could have, planted in the expectation to show the comparison sees them.
enum class planted { none, truncated, delay_short, order_swapped };

// Scales the magnitude and puts the sign back last, so halves round away from zero on both sides:
// -5 at 1 / 2 gives 2 with remainder 1, the remainder doubled reaches 2, the value becomes 3 and
// the result is -3. Dividing the signed sample and always adding one would treat the two halves of
// a wave differently.
int scaled(int sample, const placed& p, planted fault) {
    const int magnitude = abs(sample);
    int value = magnitude * static_cast<int>(p.num) / static_cast<int>(p.den);
    const int remainder = magnitude * static_cast<int>(p.num) % static_cast<int>(p.den);
    // The comparison 2 * remainder >= den is "at least a half" without leaving whole numbers. The
    // truncated fault skips this step, so the 5 * 3 / 10 above stays 1 where it should be 2.
    if (fault != planted::truncated && 2 * remainder >= static_cast<int>(p.den)) ++value;
    // Keeps the result symmetric: -128 at full scale has the magnitude 128 and comes out as -127.
    value = std::min(value, 127);
    return sample < 0 ? -value : value;
}

struct expectation {
    std::vector<int> samples;
    // Indexes into samples, one for each primitive in playing order, taken after its delay. The
    // delay before primitive k therefore ends at starts[k].
    std::vector<size_t> starts;  // where each primitive starts
};

// Renders parts independently of the inspector, from the library's records: for each part its
// delay as zeros, then its record scaled sample by sample. A planted fault changes one step of
// this and leaves the rest alone. If a record is missing, the test is marked failed and what was
// built so far is returned.
expectation expected_for(const std::string& profile, planted fault = planted::none,
                         const std::vector<placed>& parts = plan) {
    std::vector<placed> order = parts;
    // Needs at least four parts. In plan these two both have a delay of 0, so the swap changes
    // nothing but the order of the two records.
    if (fault == planted::order_swapped) std::swap(order[2], order[3]);
    expectation e;
    for (const placed& p : order) {
        const effect_stream* stream = record_under(profile, p.number);
        EXPECT_NE(stream, nullptr) << profile << " " << p.number;
        // An ASSERT cannot be used in a function that returns a value, so the check above only
        // notes the failure and this line keeps the null pointer from being read.
        if (stream == nullptr) return e;
        // The delays in plan are counted in samples at this rate; at another rate 72 samples would
        // no longer be 3 ms.
        EXPECT_EQ(stream->rate_hz, 24000u);
        size_t delay = p.delay_samples;
        // The test for zero matters because delay is unsigned: one less than 0 would wrap to a
        // huge count of samples to insert.
        if (fault == planted::delay_short && delay > 0) --delay;
        e.samples.insert(e.samples.end(), delay, 0);
        // Must come after the delay is inserted and before the record's samples are added, or the
        // start would point into the silence or past the primitive.
        e.starts.push_back(e.samples.size());
        for (uint32_t i = 0; i < stream->sample_count; ++i) {
            e.samples.push_back(scaled(stream->samples[i], p, fault));
        }
    }
    return e;
}

// Reads the array back from read_json's flat map, where "samples#" holds the count and
// "samples.0", "samples.1" and so on hold the elements. Without the count key the result is empty,
// which a caller's comparison then reports; an element missing below the count makes at() throw.
std::vector<int> json_samples(const std::map<std::string, std::string>& doc) {
    std::vector<int> samples;
    const auto count = doc.find("samples#");
    if (count == doc.end()) return samples;
    for (int i = 0; i < std::stoi(count->second); ++i) {
        samples.push_back(std::stoi(doc.at("samples." + std::to_string(i))));
    }
    return samples;
}

// A WAV file's samples at 24000 Hz, 8-bit PCM.
std::vector<int> wav_samples(const std::string& path) {
    // Zeroed because libsndfile wants the format field to be 0 when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr) return {};
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.samplerate, 24000);
    // The extra slot keeps the buffer from being empty for a file without frames, and the resize
    // below cuts it back to the number of values really read. Frames and values are the same count
    // only for a single channel.
    std::vector<short> values(static_cast<size_t>(info.frames) + 1);
    values.resize(sf_read_short(file, values.data(), values.size()));
    sf_close(file);
    std::vector<int> read(values.begin(), values.end());
    // libsndfile widens an 8-bit sample to 16 bits by centring it on zero and shifting it up by 8
    // bits. The stored byte 131 is read as 3 * 256 = 768, and the division brings back 3. The
    // values are whole multiples of 256, so negative ones lose nothing either.
    for (int& value : read) value /= 256;
    return read;
}

// A CSV file's samples, each line's index checked.
std::vector<int> csv_samples(const std::string& path) {
    // A file that cannot be opened needs no check of its own: the first getline leaves line empty,
    // the heading comparison fails and an empty vector is returned.
    std::ifstream csv(path);
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "index,sample");
    std::vector<int> samples;
    while (std::getline(csv, line)) {
        const size_t comma = line.find(',');
        // The number of samples read so far is the index this line should have, so a line that is
        // skipped, doubled or out of order fails at the place where it happens.
        EXPECT_EQ(line.substr(0, comma), std::to_string(samples.size())) << line;
        // npos + 1 wraps to 0, so without this break a line with no comma would be parsed from its
        // start as if it were a sample.
        if (comma == std::string::npos) break;
        samples.push_back(std::stoi(line.substr(comma + 1)));
    }
    return samples;
}

// Compares the JSON with expected_for in each of the five profiles, then checks that the segments
// describe the same layout, and last that the comparison is able to fail.
TEST(compose, every_sample_is_the_records_scaled_and_placed_in_every_set) {
    for (const std::string profile : {"velkdef", "velksoft", "crisp", "gentle", "other"}) {
        SCOPED_TRACE(profile);
        const run_result run = run_inspector(
                {"compose", "--profile", profile, "--format", "json", "--", sequence});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::map<std::string, std::string> doc = read_json(run.out);
        const expectation e = expected_for(profile);
        EXPECT_EQ(json_samples(doc), e.samples);
        EXPECT_EQ(doc.at("rate_hz"), "24000");
        // The document gives the sequence in one settled form: the bare light_tick gains its scale
        // of 1, 0x8004 appears by name, the 0 ms delay is gone and .25 has its leading zero. The
        // inner quotes are there because read_json leaves a string's JSON quotes on.
        EXPECT_EQ(doc.at("sequence"),
                  "\"click:0.5 3ms thud:0.3 light_tick:1 quick_rise:0.7 low_tick:0 spin:0.25\"");
        // Segments: the one delay, then a segment per primitive, where the samples put it.
        ASSERT_EQ(doc.at("segments#"), "7");
        EXPECT_EQ(doc.at("segments.1.kind"), "\"delay\"");
        EXPECT_EQ(doc.at("segments.1.sample_count"), "72");
        // Compared as text, so the two times must agree in each printed digit and no gap can show
        // between the click and the delay.
        EXPECT_EQ(doc.at("segments.1.start_ms"), doc.at("segments.0.end_ms"));
        // k counts primitives and segment counts rows of the document. The extra step at k == 1
        // passes over the delay in row 1, so the thud is looked up in row 2 and the last
        // primitive, k = 5, in row 6.
        for (size_t k = 0, segment = 0; k < plan.size(); ++k, ++segment) {
            if (k == 1) ++segment;
            const std::string at = "segments." + std::to_string(segment) + ".";
            EXPECT_EQ(doc.at(at + "number"), std::to_string(plan[k].number)) << k;
            EXPECT_EQ(doc.at(at + "first_sample"), std::to_string(e.starts[k])) << k;
        }
    }
    // The comparison sees each way a renderer could go wrong.
    const std::vector<int> served = expected_for("velkdef").samples;
    for (planted fault : {planted::truncated, planted::delay_short, planted::order_swapped}) {
        // If a fault gave the same samples, the records and scales chosen here could not reveal
        // it, and the equalities above would prove less than they seem to. The cast is there
        // because an enum class has no printing of its own.
        EXPECT_NE(expected_for("velkdef", fault).samples, served) << static_cast<int>(fault);
    }
}

// The vibrator HAL adapter, given the same sequence as a HAL receives it (delays in ms, float
// scales), plays exactly the samples compose shows, in every set: what a designer hears in
// compose's WAV is what the device plays.
TEST(compose, the_hal_adapter_plays_the_samples_compose_shows) {
    using haptic_hal::composite_primitive;
    // Must match sequence entry for entry, with 0x8004 given by its name. The floats are not
    // exact: 0.7f lies a little below 7 / 10, so a sample of 5, which is 3.5 at the exact scale,
    // is the kind of value where two ways of rounding would part.
    const std::vector<haptic_hal::composite_entry> entries = {
            {0, composite_primitive::click, 0.5f},   {3, composite_primitive::thud, 0.3f},
            {0, composite_primitive::light_tick, 1}, {0, composite_primitive::quick_rise, 0.7f},
            {0, composite_primitive::low_tick, 0},   {0, composite_primitive::spin, 0.25f},
    };
    // One adapter serves the whole loop, so it has to follow a profile that changes between two
    // calls of compose.
    const haptic_hal::vibrator_adapter hal;
    for (const std::string profile : {"velkdef", "velksoft", "crisp", "gentle", "other"}) {
        SCOPED_TRACE(profile);
        const run_result run = run_inspector(
                {"compose", "--profile", profile, "--format", "json", "--", sequence});
        ASSERT_EQ(run.status, 0) << run.err;
        // The inspector is told the profile by its option, the adapter by this system property, so
        // it has to be set before the adapter composes or the two would render different sets.
        android::base::SetProperty(haptic::profile_key, profile);
        haptic_hal::composition_playback played;
        ASSERT_EQ(hal.compose(entries, &played), haptic_hal::hal_status::ok);
        // Widened to int so that the vector can be compared with the one read from the JSON.
        const std::vector<int> samples(played.samples.begin(), played.samples.end());
        EXPECT_EQ(samples, json_samples(read_json(run.out)));
        EXPECT_EQ(std::to_string(played.rate_hz), read_json(run.out).at("rate_hz"));
    }
}

// One primitive at two scales is two segments with figures of their own: the half-scale
// click is quieter than the whole one, which has the record's own peak.
TEST(compose, each_segment_has_the_figures_of_its_own_scale) {
    // Two primitives without a delay, so the half-scale click is segment 0 and the whole one is
    // segment 1.
    const run_result run = run_inspector(
            {"compose", "--profile", "crisp", "--format", "json", "click:0.5", "click"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::map<std::string, std::string> doc = read_json(run.out);
    ASSERT_EQ(doc.at("segments#"), "2");
    const effect_stream& click = *record_under("crisp", 0x8001);
    EXPECT_EQ(doc.at("segments.1.peak"), std::to_string(peak_of(click)));
    // The same rounding as scaled() at 1 / 2: a peak of 101 gives 51 and a peak of 100 gives 50.
    EXPECT_EQ(doc.at("segments.0.peak"), std::to_string((peak_of(click) + 1) / 2));
    // Turned into numbers first, since as text "9.5" would sort after "10.2".
    EXPECT_LT(std::stod(doc.at("segments.0.rms")), std::stod(doc.at("segments.1.rms")));
}

// Runs one sequence three times, as a WAV file, as a CSV file and as the text summary, and holds
// all three against a single expectation.
TEST(compose, wav_and_csv_files_hold_the_samples_and_the_summary_their_times) {
    scratch_folder dir;
    const expectation e = expected_for("crisp");
    // The sequence as several arguments, as typed without quotes.
    std::vector<std::string> words = {"compose", "--profile", "crisp"};
    // The same parts as sequence, one argument each, so the result must equal the one for the
    // quoted form.
    for (const char* word : {"click:0.5", "3ms", "thud:0.3", "light_tick", "0x8004:0.7", "0ms",
                             "low_tick:0", "spin:.25"}) {
        words.push_back(word);
    }
    // A copy, so that words keeps no format option and can be run again for the CSV file and for
    // the summary.
    std::vector<std::string> to_wav = words;
    to_wav.insert(to_wav.end(), {"--format", "wav", "--out", dir.path()});
    const run_result wav = run_inspector(to_wav);
    ASSERT_EQ(wav.status, 0) << wav.err;
    const std::string path = dir.path() + "/crisp_composition.wav";
    // The count takes in the 72 zeros of the delay as well as the primitives. The folder is the
    // one given; the file's name is made from the profile and the format.
    EXPECT_EQ(wav.out, "wrote " + path + " (" + std::to_string(e.samples.size()) + " samples)\n");
    EXPECT_EQ(wav_samples(path), e.samples);

    std::vector<std::string> to_csv = words;
    to_csv.insert(to_csv.end(), {"--format", "csv", "--out", dir.path()});
    ASSERT_EQ(run_inspector(to_csv).status, 0);
    EXPECT_EQ(csv_samples(dir.path() + "/crisp_composition.csv"), e.samples);

    // The summary: the delay's row, the total and the peak.
    const run_result text = run_inspector(words, "80");
    ASSERT_EQ(text.status, 0) << text.err;
    char delay_start[16], delay_end[16], total[96];
    // starts[1] is where the thud begins, which is where the delay ends; 72 samples earlier is
    // where the delay begins. At 24000 Hz the time in ms is the index divided by 24.
    snprintf(delay_start, sizeof(delay_start), "%.2f", (e.starts[1] - 72) * 1000.0 / 24000);
    snprintf(delay_end, sizeof(delay_end), "%.2f", e.starts[1] * 1000.0 / 24000);
    snprintf(total, sizeof(total), "total:        %.2f ms, %zu samples at 24000 Hz",
             e.samples.size() * 1000.0 / 24000, e.samples.size());
    const std::vector<std::string> delay_row = {delay_start, delay_end, "72", "delay 3 ms"};
    bool found = false;
    // Rows are compared cell by cell, so the table's padding may change without breaking this,
    // while the four values must stand together in one row.
    for (const std::string& row : lines_of(text.out)) found |= cells_of(row) == delay_row;
    EXPECT_TRUE(found) << text.out;
    int peak = 0;
    // The peak is that of the scaled composition, taken on magnitudes, and not the peak of any
    // record at full scale.
    for (int s : e.samples) peak = std::max(peak, abs(s));
    EXPECT_NE(text.out.find(std::string(total) + "\npeak:         " + std::to_string(peak) + "\n"),
              std::string::npos)
            << text.out;
    for (const std::string& row : lines_of(text.out)) EXPECT_TRUE(fits_columns(row, 80)) << row;
}

// Three seconds: more samples than the writers put out at a time.
TEST(compose, a_long_composition_is_whole_in_json_wav_and_csv) {
    // The hand-worked form of the sequence below: 1000 ms is 24000 samples. It is also the longest
    // delay taken without --max-delay-ms, as the refusal of 1001ms further down shows.
    const std::vector<placed> parts = {{0x8001, 1, 1, 0},
                                       {0x8002, 3, 10, 24000},
                                       {0x8001, 1, 2, 24000},
                                       {0x8003, 1, 4, 24000}};
    // Hides the file's own sequence within this test, and starts with the command's name so that
    // options can simply be added at the end.
    const std::vector<std::string> sequence = {"compose", "click",     "1000ms", "thud:0.3",
                                               "1000ms",  "click:0.5", "1000ms", "spin:.25"};
    // No profile is given to the runs below, and with the profile unset the set is velkdef.
    const std::vector<int> e = expected_for("velkdef", planted::none, parts).samples;
    // The three delays alone make 72000 samples. This guards the test's premise: shorter parts
    // would pass without making the writers work in several pieces.
    ASSERT_GT(e.size(), 70000u);
    scratch_folder dir;
    for (const char* format : {"json", "wav", "csv"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = sequence;
        args.insert(args.end(), {"--format", format, "--out", dir.path()});
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // Ends in the dot, so that each format's extension completes it.
    const std::string path = dir.path() + "/velkdef_composition.";
    std::ifstream json(path + "json");
    // Taken whole, since it is compared below both as samples and character for character with
    // standard output. The extra parentheses keep the line from being read as the declaration of a
    // function.
    const std::string text((std::istreambuf_iterator<char>(json)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(json_samples(read_json(text)), e);
    // As on standard output.
    std::vector<std::string> to_stdout = sequence;
    to_stdout.insert(to_stdout.end(), {"--format", "json"});
    EXPECT_EQ(run_inspector(to_stdout).out, text);
    EXPECT_EQ(wav_samples(path + "wav"), e);
    EXPECT_EQ(csv_samples(path + "csv"), e);
}

// A table of command lines with the status and message each must give. The messages quote the part
// as it was typed, so with several parts the user can tell which one was refused.
TEST(compose, refuses_bad_sequences_quoting_the_part_and_naming_the_limit) {
    scratch_folder dir;
    // Shown when nothing resembles the word typed. A near miss such as 'clik' gets a suggestion in
    // place of this list.
    const std::string names =
            "(no-op, click, thud, spin, quick_rise, slow_rise, quick_fall, light_tick, low_tick)";
    std::string hours;  // 200 h of delays: refused before any memory is taken for it
    // 200 * 3600 s is 720000 s, and the clicks add the remaining 3.3 s of the message, about 16.5
    // ms each. That one click is also the 0.02 s by which the next case exceeds 600 s.
    for (int i = 0; i < 200; ++i) hours += "3600000ms click ";
    // Several cases sit just past a limit: 1001ms against 1000, a third primitive against 2, a
    // limit of 0 where 1 is the least. Raising --max-delay-ms to its largest value does not lift
    // the limit on the whole composition, which is why the first two cases are still refused.
    const bad_case cases[] = {
            {{"compose", "--max-delay-ms", "3600000", hours},
             usage,
             "the composition would last 720003.3 s, above the 600 s the inspector renders" +
                     see_help},
            // Just above the limit, with the digits that show it is above: 600 s and a click.
            {{"compose", "--max-delay-ms", "600000", "600000ms", "click"},
             usage,
             "the composition would last 600.02 s, above the 600 s the inspector renders" +
                     see_help},
            {{"compose"},
             usage,
             "compose needs a SEQUENCE, e.g. click:0.6 50ms thud:1.0" + see_help},
            {{"compose", "click:0.6", "clik"},
             usage,
             "unknown primitive in 'clik' (did you mean click?)" + see_help},
            {{"compose", "wobble"}, usage, "unknown primitive in 'wobble' " + names + see_help},
            {{"compose", "click:1.5"}, usage, "scale outside 0..1 in 'click:1.5'" + see_help},
            {{"compose", "click:-0.2"}, usage, "scale outside 0..1 in 'click:-0.2'" + see_help},
            {{"compose", "click:0.6:1"}, usage, "malformed scale in 'click:0.6:1' ..."},
            {{"compose", "5.5ms", "click"}, usage, "malformed delay '5.5ms' ..."},
            {{"compose", "1001ms", "click"},
             usage,
             "delay '1001ms' is above the limit of 1000 ms (--max-delay-ms)" + see_help},
            {{"compose", "--max-delay-ms", "20", "30ms click"},
             usage,
             "delay '30ms' is above the limit of 20 ms (--max-delay-ms)" + see_help},
            {{"compose", "--max-primitives", "2", "click thud spin"},
             usage,
             "more than the limit of 2 primitives (--max-primitives) at 'spin'" + see_help},
            {{"compose", "--max-primitives", "0", "click"},
             usage,
             "not a limit for --max-primitives: '0' (a whole number from 1 to 100000)" + see_help},
            {{"compose", "--max-delay-ms", "-5", "click"},
             usage,
             "not a limit for --max-delay-ms: '-5' ..."},
            {{"compose", "--max-delay-ms", "1e-3", "click"},
             usage,
             "not a limit for --max-delay-ms: '1e-3' (a whole number from 0 to 3600000)" +
                     see_help},
            // The range the message gives is the one taken: 0x8009 is asked for.
            {{"compose", "5"},
             usage,
             "not a primitive's number in '5'; a composition plays primitives, numbers 0x8000 "
             "to 0xffff" +
                     see_help},
            {{"compose", "click", "0x8009"},
             no_record,
             "no record for unknown (0x8009) in the set velkdef (profile unset)"},
            {{"compose", "click", "--format", "wav"},
             usage,
             "compose --format wav needs --out DIR" + see_help},
            {{"compose", "click", "--out", dir.path()},
             usage,
             "compose --out writes a file: give --format wav, csv or json" + see_help},
            {{"compose", "click", "--format", "wav", "--out", "/dev/null/sub"},
             output_error,
             "cannot make output folder /dev/null/sub: Not a directory"},
            {{"compose", "click", "--image", dir.path() + "/c.jpg"},
             usage,
             "unknown image format ..."},
            {{"compose", "click", "--format", "mp3"},
             usage,
             "unknown format 'mp3' (text, json, wav, csv, android-xml or html)" + see_help},
            // Refused as the usage it is, before anything is loaded or written.
            {{"compose", "click", "no_op", "--format", "android-xml", "--out", dir.path()},
             usage,
             "\"no_op\" has no name in vibration XML, whose primitives are low_tick, tick, "
             "click, slow_rise, quick_rise, quick_fall, spin and thud" +
                     see_help},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

// Covers both the parsing of the value and the check that needs a record's sample rate, spread
// over the commands so that each shows the same wording.
TEST(actuator, bad_values_are_refused_by_every_command_that_takes_it) {
    // 12000 Hz is exactly half of 24000 Hz, so that case fixes the bound as a strict one. export
    // closes the table as the command that does not take the option: there even a value of
    // "default" is refused, as an unknown option.
    const bad_case cases[] = {
            {{"show", "1", "--actuator", "f0=abc"},
             usage,
             "bad --actuator part 'f0=abc' (f0 is a number above 0, in Hz)" + see_help},
            {{"list", "--actuator", "q=0"},
             usage,
             "bad --actuator part 'q=0' (q is a number above 0)" + see_help},
            // Exponent form is taken; beyond what a double holds it is refused for what it is.
            {{"list", "--actuator", "q=1e400"},
             usage,
             "bad --actuator part 'q=1e400' (q is too large, above 1.8e308)" + see_help},
            {{"plot", "--out", "x.png", "--actuator", "mass=2"},
             usage,
             "bad --actuator part 'mass=2' (write f0=HZ,q=Q; either may be left out)" + see_help},
            {{"diff", LIBRARY_PATH, LIBRARY_PATH, "--actuator", "f0=150,f0=200"},
             usage,
             "--actuator part 'f0=200' is given twice" + see_help},
            {{"compose", "click", "--actuator", "f0=12000"},
             usage,
             "--actuator f0=12000 is not below half the record's rate of 24000 Hz, where no "
             "sampled drive can reach it" +
                     see_help},
            {{"export", "--format", "wav", "--out", "x", "--actuator", "default"},
             usage,
             "unknown option --actuator for export" + see_help},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

// One record's figures agree in show's JSON, list's JSON, compose's JSON of the primitive
// alone at full scale, and list's table; each command's plot carries the acceleration.
TEST(actuator, figures_agree_across_commands_and_plots_show_the_acceleration) {
    // Shared by all the runs below; figures can be compared between commands only for the same
    // model.
    const std::string model = "f0=180,q=7";
    const auto show = read_json(
            run_inspector({"show", "0x8001", "--format", "json", "--actuator", model}).out);
    const auto list =
            read_json(run_inspector({"list", "--format", "json", "--actuator", model}).out);
    const auto compose = read_json(
            run_inspector({"compose", "click", "--format", "json", "--actuator", model}).out);
    // The members of the actuator object. The count of 7 checked below fails when one is added or
    // removed, as a reminder to extend this list.
    const char* const keys[] = {"f0_hz",
                                "q",
                                "peak",
                                "rise_ms",
                                "ring_down_ms",
                                "residual_fraction",
                                "band_energy_fraction"};
    EXPECT_EQ(show.at("actuator{}"), "7");
    EXPECT_EQ(show.at("actuator.f0_hz"), "180.0");
    EXPECT_EQ(show.at("actuator.q"), "7.0");
    for (const char* key : keys) {
        // show and compose hold the object at the top of their documents, list holds one inside
        // each record. The values are compared as text, so the commands must also agree in how
        // many digits they print.
        const std::string at = std::string("actuator.") + key;
        EXPECT_EQ(show.at(at), list.at("records.1." + at)) << key;  // 0x8001 is listed second
        EXPECT_EQ(show.at(at), compose.at(at)) << key;
    }
    EXPECT_EQ(list.count("records.0.actuator.peak"), 1u);
    EXPECT_EQ(list.count("records.0.peak"), 1u);  // the sample figures stay in JSON

    char peak[32];
    // The JSON carries more digits than the table is expected to show, so the peak is brought to
    // three decimals before it is looked for in the table and in show's text.
    snprintf(peak, sizeof(peak), "%.3f", std::stod(show.at("actuator.peak")));
    const run_result table = run_inspector({"list", "--actuator", model}, "80");
    ASSERT_EQ(table.status, 0) << table.err;
    bool found = false;
    for (const std::string& row : lines_of(table.out)) {
        EXPECT_TRUE(fits_columns(row, 80)) << row;
        const std::vector<std::string> cells = cells_of(row);
        // Finds the record's row by its first cell, then asks for nine cells with the peak in the
        // fifth. A row that wrapped or lost a column fails here even if the number is somewhere in
        // the output.
        if (!cells.empty() && cells[0] == "0x8001") found = cells.size() == 9 && cells[4] == peak;
    }
    EXPECT_TRUE(found) << table.out;

    const run_result text = run_inspector({"show", "0x8001", "--actuator", model}, "80");
    EXPECT_NE(text.out.find("actuator:     f0 180 Hz, Q 7, predicted\naccel peak:   " +
                            std::string(peak)),
              std::string::npos)
            << text.out;
    EXPECT_NE(text.out.find("\npredicted acceleration:\n  +pk|"), std::string::npos);

    scratch_folder dir;
    const std::string gallery = dir.path() + "/gallery.png", sequence = dir.path() + "/seq.png";
    ASSERT_EQ(run_inspector({"plot", "--out", gallery, "--actuator", model}).status, 0);
    EXPECT_EQ(png_size(gallery), std::make_pair(1240, 680));
    ASSERT_EQ(run_inspector({"compose", "click 20ms thud", "--image", sequence}).status, 0);
    // Must be read before the next run, which writes its image to the same path.
    const std::pair<int, int> plain = png_size(sequence);
    ASSERT_EQ(
            run_inspector({"compose", "click 20ms thud", "--image", sequence, "--actuator", model})
                    .status,
            0);
    EXPECT_EQ(plain.first, 1240);
    EXPECT_GT(png_size(sequence).second, plain.second);  // the acceleration's panel below

    // diff: the figures that changed, A -> B, and both accelerations under the samples.
    const std::string changes = dir.path() + "/diff.png";
    const run_result diff = run_inspector({"diff", DIFF_BASE_LIBRARY, DIFF_ONE_SAMPLE_LIBRARY,
                                           "--actuator", model, "--plot", changes});
    // Status 1 is the expected outcome here, since the two libraries differ.
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_NE(diff.out.find("actuator: f0 180 Hz, Q 7, predicted\n"), std::string::npos);
    EXPECT_NE(diff.out.find("\n  accel:    0.0"), std::string::npos) << diff.out;
    EXPECT_EQ(png_size(changes), std::make_pair(1240, 76 + 200 + 110));
}

}  // namespace

namespace {

// One header printer for every command: a path's control bytes are escaped in each command's
// header as docs/inspector.md promises, never written raw; and every JSON document names the
// library, the profile and the set alike.
TEST(header, every_command_escapes_the_library_path_and_names_the_profile) {
    scratch_folder dir;
    // DEL and U+009F, the last C1 control, are escaped; U+00A0 is printable and stays.
    const std::string odd = dir.path() + "/odd\x1b[31m\x7f\u009f\u00a0";
    // Backslashes are doubled, so this is the printed form. Escaping goes by byte: U+009F is the
    // two bytes c2 9f in UTF-8 and so appears as two escapes.
    const std::string shown = dir.path() + "/odd\\x1b[31m\\x7f\\xc2\\x9f\u00a0";
    // A link to the real library, so each command can load it and reaches the point where it
    // prints its header.
    ASSERT_EQ(symlink(LIBRARY_PATH, (odd + ".so").c_str()), 0);
    const std::string library = odd + ".so";
    struct row {
        std::vector<std::string> args;
        std::string line;  // the header's line that names the library
    };
    // diff names its libraries as A and B and so has a line of its own. Its two paths lead to one
    // file, which is why it too ends with status 0 below.
    const row cases[] = {
            {{"list", "--library", library}, "library:      " + shown + ".so"},
            {{"show", "1", "--no-plot", "--library", library}, "library:      " + shown + ".so"},
            {{"compose", "click", "--no-plot", "--library", library},
             "library:      " + shown + ".so"},
            {{"diff", library, LIBRARY_PATH}, "A: " + shown + ".so"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // The width leaves room for the scratch folder's path and its escapes, because the line is
        // compared whole.
        const run_result run = run_inspector(c.args, std::string("400"));
        ASSERT_EQ(run.status, 0) << run.err;
        // Searches all of the output, not just the header, for a raw ESC or DEL. That U+009F is
        // escaped and U+00A0 kept is settled by the exact line below.
        EXPECT_EQ(run.out.find_first_of("\x1b\x7f"), std::string::npos);
        const std::vector<std::string> lines = lines_of(run.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << run.out;
    }
    // The type is spelled out on the first element only; the others are bare braces that take it
    // over.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"show", "1"}, {"compose", "click"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> with = args;
        with.insert(with.end(), {"--format", "json", "--profile", "velkgentle"});
        const run_result run = run_inspector(with);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = read_json(run.out);
        EXPECT_EQ(json.at("library"), std::string("\"") + LIBRARY_PATH + "\"");
        // The profile asked for and the set that serves it have different names here, so a
        // document that printed one in place of the other would fail.
        EXPECT_EQ(json.at("profile"), "\"velkgentle\"");
        EXPECT_EQ(json.at("set.name"), "\"velksoft\"");
    }
}

}  // namespace
