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
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// "wrote PATH (112 samples)", or the count under the path when the line would not fit: the
// path is never cut.
std::string wrote_text(const std::string& path, uint32_t samples) {
    const std::string lead = "wrote " + printable(path);
    const std::string count = "(" + std::to_string(samples) + " samples)";
    if (static_cast<int>(lead.size() + 1 + count.size()) <= terminal_columns()) {
        return lead + " " + count + "\n";
    }
    return lead + "\n      " + count + "\n";
}

// Writes one set's files, each named after prefix, counting them in written; false (with
// error) when one fails.
bool export_set(const library_report& report, size_t index, const options& opts,
                const std::string& prefix, size_t* written, std::string* error) {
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
        fputs(wrote_text(path, rec.sample_count()).c_str(), stdout);
        ++*written;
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
    size_t written = 0;
    for (size_t s = 0; s < report.sets.size(); ++s) {
        // With --all, files are named by the set asked for, so that five sets give five names
        // even when the library serves the same records for several.
        const served_set& set = served.shown[s];
        const std::string prefix = opts.all ? set.asked : set.file_prefix();
        if (!export_set(report, s, opts, prefix, &written, &error)) {
            return fail(exit_output, error);
        }
    }
    // As show and compose do, a run that found no record to give says so in its status.
    if (written == 0) {
        return fail(exit_no_record,
                    std::string("wrote nothing: no record ") +
                            (opts.records.empty() ? "" : "asked for ") + "is served in " +
                            (opts.all ? "any set" : "the set " + served.shown[0].description));
    }
    return exit_ok;
}

}  // namespace inspector
