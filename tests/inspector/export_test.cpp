// The export command: every WAV read back with libsndfile holds exactly the samples the
// library returns, at the record's rate; CSV files hold them as text.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "call_inputs.h"
#include "inspector_run.h"
#include "record_names.h"

namespace {

// The file stem the inspector gives a record, e.g. primitive_4_quick_rise for "quick rise".
std::string stem_of(uint32_t number) {
    const bool primitive = number & haptic::primitive_flag;
    const uint32_t id = primitive ? number & haptic::primitive_id_mask : number;
    std::string stem = std::string(primitive ? "primitive_" : "effect_") + std::to_string(id) +
                       "_" + (primitive ? haptic::primitive_names : haptic::effect_names)[id];
    for (char& c : stem) {
        if (c == ' ' || c == '-') c = '_';
    }
    return stem;
}

// Reads path with libsndfile and compares it with stream, sample for sample.
void expect_wav_holds(const std::string& path, const effect_stream& stream) {
    SCOPED_TRACE(path);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, static_cast<int>(stream.rate_hz));
    EXPECT_EQ(info.frames, static_cast<sf_count_t>(stream.sample_count));
    // 8-bit PCM reads back as the sample times 256.
    std::vector<short> values(stream.sample_count + 1);
    const sf_count_t read = sf_read_short(file, values.data(), values.size());
    sf_close(file);
    ASSERT_EQ(read, static_cast<sf_count_t>(stream.sample_count));
    for (uint32_t i = 0; i < stream.sample_count; ++i) {
        ASSERT_EQ(values[i], stream.samples[i] * 256) << "sample " << i;
    }
}

size_t files_in(const std::string& dir) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        count += entry.is_regular_file();
    return count;
}

TEST(export_wav, all_sets_round_trip_through_libsndfile) {
    scratch_folder dir;
    const std::string out = dir.path() + "/wav";  // made by the inspector
    const run_result run =
            run_inspector({"export", "--format", "wav", "--out", out, "--all"}, std::string("400"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files_in(out), 75u);
    // Each set's line comes just before its files.
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 80u);
    for (size_t s = 0; s < 5; ++s) {
        EXPECT_EQ(lines[s * 16].rfind("set: ", 0), 0u) << lines[s * 16];
        for (size_t i = 1; i < 16; ++i) {
            EXPECT_EQ(lines[s * 16 + i].rfind(
                              "wrote " + out + "/" +
                                      lines[s * 16].substr(5, lines[s * 16].find(' ', 5) - 5) + "_",
                              0),
                      0u)
                    << lines[s * 16 + i];
        }
    }
    // The same profiles, in this process, select the same sets.
    const std::pair<const char*, const char*> sets[] = {{"fallback", "not a profile"},
                                                        {"velkdef", "velkdef"},
                                                        {"velksoft", "velksoft"},
                                                        {"crisp", "crisp"},
                                                        {"gentle", "gentle"}};
    for (const auto& [set, profile] : sets) {
        for (uint32_t number : listed_numbers()) {
            const effect_stream* stream = record_under(profile, number);
            ASSERT_NE(stream, nullptr);
            expect_wav_holds(out + "/" + set + "_" + stem_of(number) + ".wav", *stream);
        }
    }
}

TEST(export_wav, keeps_the_extremes_and_the_records_rate) {
    // Effect 1 of the hand-made library: -127 and 127 at 8000 Hz; no record for most numbers.
    scratch_folder dir;
    const run_result run = run_inspector(
            {"export", "--format", "wav", "--out", dir.path(), "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files_in(dir.path()), 7u);
    const int8_t extremes[] = {-127, 127, -1, 1, 0, 64, -64, 2};
    const effect_stream want = {1, sizeof(extremes), 8000, extremes};
    // The same records for every profile: no set's name fits them.
    expect_wav_holds(dir.path() + "/unnamed_effect_1_double_click.wav", want);
    EXPECT_NE(run.out.find("skipped 0x8001 (click): no record"), std::string::npos) << run.out;
}

TEST(export_csv, files_hold_index_and_sample) {
    scratch_folder dir;
    const run_result run =
            run_inspector({"export", "--format", "csv", "--out", dir.path(), "--profile", "crisp"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_of(run.out).at(0), "set: crisp (profile \"crisp\")");
    EXPECT_EQ(files_in(dir.path()), 15u);
    for (uint32_t number : listed_numbers()) {
        const effect_stream* stream = record_under("crisp", number);
        std::ifstream in(dir.path() + "/crisp_" + stem_of(number) + ".csv");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), stream->sample_count + 1) << number;
        EXPECT_EQ(lines[0], "index,sample");
        for (uint32_t i = 0; i < stream->sample_count; ++i) {
            ASSERT_EQ(lines[i + 1], std::to_string(i) + "," + std::to_string(stream->samples[i]))
                    << number;
        }
    }
}

// Records named as compose names them, or by number, are the only files written, each once,
// in the set's order.
TEST(export_files, writes_only_the_records_named) {
    scratch_folder dir;
    const run_result run = run_inspector({"export", "light_tick", "5", "--format", "csv", "--out",
                                          dir.path(), "--profile", "crisp", "click", "0x8007"},
                                         std::string("400"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = dir.path() + "/crisp_";
    EXPECT_EQ(run.out, "set: crisp (profile \"crisp\")\nwrote " + out +
                               "primitive_1_click.csv (208 samples)\nwrote " + out +
                               "primitive_7_light_tick.csv (208 samples)\nwrote " + out +
                               "effect_5_heavy_click.csv (1549 samples)\n");
    EXPECT_EQ(files_in(dir.path()), 3u);
}

// Any number show takes is asked as show asks it: one with bits the lookup drops is written
// under its own number, one the set does not serve is "no record" with status 1, after the
// others are written.
TEST(export_files, takes_the_numbers_show_takes) {
    scratch_folder dir;
    const run_result run = run_inspector(
            {"export", "0x18001", "32777", "click", "--format", "csv", "--out", dir.path()},
            std::string("400"));
    EXPECT_EQ(run.status, 1);
    const std::string out = dir.path() + "/velkdef_";
    EXPECT_EQ(run.out, "set: velkdef (profile unset)\nwrote " + out +
                               "primitive_1_click.csv (393 samples)\nwrote " + out +
                               "primitive_0x18001.csv (393 samples)\nskipped 0x8009 (unknown): "
                               "no record\n");
    EXPECT_EQ(run.err,
              "haptic_inspector: no record for 32777 (0x8009) in the set velkdef "
              "(profile unset)\n");
    EXPECT_EQ(files_in(dir.path()), 2u);
}

// The output folder is made with its missing parents, as mkdir -p makes it.
TEST(export_files, makes_the_folders_above_the_output_folder) {
    scratch_folder dir;
    const std::string out = dir.path() + "/a/b/c";
    const run_result run =
            run_inspector({"export", "--format", "csv", "--out", out, "--profile", "crisp"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files_in(out), 15u);
}

// A line that would not fit the terminal puts the count under the path, which stays whole.
TEST(export_files, lines_fit_80_columns_with_the_path_whole) {
    scratch_folder dir;
    const std::string out = dir.path() + "/a_folder_whose_name_is_37_characters";
    const run_result run = run_inspector(
            {"export", "click", "--format", "csv", "--out", out, "--profile", "crisp"}, "80");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string path = out + "/crisp_primitive_1_click.csv";
    EXPECT_EQ(run.out, "set: crisp (profile \"crisp\")\nwrote " + path + "\n      (" +
                               std::to_string(record_under("crisp", 0x8001)->sample_count) +
                               " samples)\n");
    for (const std::string& line : lines_of(run.out)) EXPECT_TRUE(fits_columns(line, 80)) << line;
}

// A file that cannot be written whole is removed, so that no file in the folder is cut short:
// the files left are those reported as written.
TEST(export_files, removes_a_file_written_in_part) {
    // The fallback set's first files keep under 2000 bytes, and a later one passes it, in
    // each format; so does what is written to standard output, which the limit holds too.
    for (const char* format : {"wav", "csv", "json"}) {
        SCOPED_TRACE(format);
        scratch_folder dir;
        const run_result run = run_inspector(
                {"export", "--format", format, "--out", dir.path(), "--profile", "none"},
                std::string("400"), 0, 2000);
        EXPECT_EQ(run.status, 4);
        const std::string prefix = "haptic_inspector: cannot write ";
        ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
        const std::string path =
                run.err.substr(prefix.size(), run.err.find(": ", prefix.size()) - prefix.size());
        EXPECT_EQ(run.err, prefix + path + ": File too large\n");
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        const size_t wrote = lines_of(run.out).size() - 1;  // after the set line
        EXPECT_GE(wrote, 1u) << run.out;
        EXPECT_EQ(files_in(dir.path()), wrote) << run.out;
    }
}

}  // namespace
