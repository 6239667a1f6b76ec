#include <stdio.h>

#include <algorithm>
#include <vector>

#include "analysis/analyse.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/serve.h"
#include "model/printable.h"
#include "model/records.h"
#include "output/json_output.h"
#include "output/output_folder.h"
#include "output/report_header.h"
#include "output/sample_files.h"

namespace inspector {

namespace {

// Writes one set's files, each named after prefix; false (with error) when one fails.
bool export_set(const library_report& report, size_t index, const options& opts,
                const std::string& prefix, std::string* error) {
    const std::string& format = *opts.format;
    const set_report& set = report.sets[index];
    const report_header header = report.header(index);
    fputs(header_text({header_lines(header)[0]}, 0, header_layout::compact).c_str(), stdout);
    for (const record_report& r : set.records) {
        const record& rec = r.rec;
        if (!opts.records.empty() &&
            std::find(opts.records.begin(), opts.records.end(), rec.number) == opts.records.end()) {
            continue;
        }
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
            nlohmann::ordered_json out = header_json(header);
            out.update(record_json(r, set.name, every_part));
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
    fputs(library_output_note(served.library_output).c_str(), stderr);
    library_report report;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {*opts.format == "json", *opts.format == "json", std::nullopt}, &report,
                      &error)) {
        return fail(exit_usage, error);
    }
    for (size_t s = 0; s < report.sets.size(); ++s) {
        // With --all, files are named by the set asked for, so that five sets give five names
        // even when the library serves the same records for several.
        const served_set& set = served.shown[s];
        const std::string prefix = opts.all ? set.asked : set.file_prefix();
        if (!export_set(report, s, opts, prefix, &error)) return fail(exit_output, error);
    }
    return exit_ok;
}

}  // namespace inspector
