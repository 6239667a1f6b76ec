/*
 * Writes the records of one set, or of every named set, as WAV or CSV files in one folder.
 * run_export gathers the sets first and then hands each present record to one of the two writers,
 * which report failure through error. The first failed write ends the run and leaves the files
 * already written in place. A profile has to be applied before each fetch, because fetch_set is
 * given only the library.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <sndfile.h>

#include <vector>

#include "commands.h"
#include "exit_codes.h"
#include "output_folder.h"
#include "profiles.h"
#include "records.h"

namespace inspector {

namespace {

// WAV has no signed 8-bit PCM; its 8-bit form is unsigned with an offset of 128, which
// libsndfile applies. A 16-bit value s * 256 is stored as the byte s + 128, exactly.
bool write_wav(const std::string& path, const effect_stream& stream, std::string* error) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(stream.rate_hz);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle to ask after a failed open, so the reason is read with a null one.
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<short> values(stream.samples, stream.samples + stream.sample_count);
    // The sample moves into the high byte: 127 becomes 32512 and ends as byte 255, -128 becomes
    // -32768 and ends as 0. Both fit a short, so nothing overflows.
    for (short& value : values) value = static_cast<short>(value * 256);
    const sf_count_t written = sf_write_short(file, values.data(), values.size());
    const bool ok = written == static_cast<sf_count_t>(values.size());
    if (!ok) *error = "cannot write " + path + ": " + sf_strerror(file);
    // The close stands first in the condition so that it runs after a failed write too. In that
    // case the write's message, taken while the handle was still valid, is kept.
    if (sf_close(file) != 0 && ok) {
        *error = "cannot write " + path + ": closing failed";
        return false;
    }
    return ok;
}

bool write_csv(const std::string& path, const effect_stream& stream, std::string* error) {
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    fprintf(file, "index,sample\n");
    for (uint32_t i = 0; i < stream.sample_count; ++i)
        fprintf(file, "%u,%d\n", i, stream.samples[i]);
    // The error flag must be read before fclose, which ends the stream's life; fclose comes first
    // in the next test so that it is called either way.
    const bool failed = ferror(file) != 0;
    if (fclose(file) != 0 || failed) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int run_export(const effect_library& library, const options& opts) {
    std::string error;
    // Done before any record is fetched, so an unusable folder stops the command early.
    if (!prepare_folder(*opts.out, &error)) return fail(exit_output, error);
    const bool wav = *opts.format == "wav";
    std::vector<std::pair<std::string, std::vector<record>>> sets;
    if (opts.all) {
        for (const std::string& name : set_names) {
            // select_set is called for its effect as well as its text: the fetch below takes the
            // set it has selected.
            printf("set: %s\n", select_set(name).description.c_str());
            sets.emplace_back(name, fetch_set(library));
        }
    } else {
        const profile_state profile = apply_profile(opts.profile);
        printf("set: %s\n", profile.description.c_str());
        sets.emplace_back(profile.set_name, fetch_set(library));
    }
    for (const auto& [set_name, records] : sets) {
        for (const record& rec : records) {
            // A number without a record is reported and passed over; it doesn't change the exit
            // status.
            if (rec.stream == nullptr) {
                printf("skipped %s (%s): no record\n", format_number(rec.number).c_str(),
                       platform_name(rec.number).c_str());
                continue;
            }
            // The set's name leads the file name, which keeps equal records of different sets
            // apart in the one folder.
            const std::string path = *opts.out + "/" + set_name + "_" + file_stem(rec.number) +
                                     (wav ? ".wav" : ".csv");
            const bool ok = wav ? write_wav(path, *rec.stream, &error)
                                : write_csv(path, *rec.stream, &error);
            if (!ok) return fail(exit_output, error);
            printf("wrote %s (%u samples)\n", path.c_str(), rec.stream->sample_count);
        }
    }
    return exit_ok;
}

}  // namespace inspector
