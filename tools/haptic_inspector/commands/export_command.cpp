#include <stdio.h>

#include <vector>

#include "analysis/records.h"
#include "command_line/exit_codes.h"
#include "command_line/printable.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/json_output.h"
#include "output/output_folder.h"
#include "output/sample_files.h"

namespace inspector {

namespace {

// Writes one set's files, each named after prefix; false (with error) when one fails.
bool export_set(const std::string& library, const options& opts, const served_set& set,
                const std::optional<std::string>& profile, const std::string& prefix,
                const std::vector<served_set>& every_set, std::string* error) {
    const std::string& format = *opts.format;
    const std::vector<const served_set*> others = other_sets(set, every_set);
    printf("set: %s\n", set.description.c_str());
    for (const record& rec : set.records) {
        if (!rec.served) {
            printf("skipped %s (%s): no record\n", format_number(rec.number).c_str(),
                   platform_name(rec.number).c_str());
            continue;
        }
        const std::string path =
                *opts.out + "/" + prefix + "_" + file_stem(rec.number) + "." + format;
        bool ok = false;
        if (format == "wav") {
            ok = write_wav(path, rec.stream(), error);
        } else if (format == "csv") {
            ok = write_text(path, csv_of(rec.stream()), error);
        } else {
            nlohmann::ordered_json out = {{"library", library},
                                          {"profile", profile_json(profile)},
                                          {"set", set_json(set)}};
            out.update(record_json(rec, set, others, every_part));
            ok = write_text(path, json_text(out), error);
        }
        if (!ok) return false;
        printf("wrote %s (%u samples)\n", printable(path).c_str(), rec.sample_count());
    }
    return true;
}

}  // namespace

int run_export(const options& opts) {
    std::string error;
    if (!prepare_folder(*opts.out, &error)) return fail(exit_output, error);
    library_sets served;
    if (!serve({*opts.library, opts.profile, opts.all, {}, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    for (const served_set& set : served.shown) {
        // With --all, files are named by the set asked for, so that five sets give five names
        // even when the library serves the same records for several; each was asked under its
        // name as the profile.
        const std::string prefix = opts.all ? set.asked : set.file_prefix();
        const std::optional<std::string> profile = opts.all ? set.asked : opts.profile;
        if (!export_set(served.library, opts, set, profile, prefix, served.every_set, &error)) {
            return fail(exit_output, error);
        }
    }
    return exit_ok;
}

}  // namespace inspector
