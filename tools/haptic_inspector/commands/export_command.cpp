#include <algorithm>

#include "analysis/analyse.h"
#include "analysis/record_words.h"
#include "commands/commands.h"
#include "model/records.h"

namespace inspector {

void analyse_export(const options& opts, const loaded& in, command_report* report,
                    command_result* result) {
    const library_sets& served = in.served;
    const bool json = opts.output == output_format::json;
    set_files files;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {json, json, std::nullopt}, &files.report, &result->message)) {
        result->status = exit_usage;
        return;
    }
    // A number the sets do not list (0x8009) is asked as show asks it, after the fifteen.
    const std::vector<uint32_t>& listed = record_numbers();
    const served_set& first = served.shown[0];
    for (size_t i = 0; i < opts.records.size(); ++i) {
        if (std::find(listed.begin(), listed.end(), opts.records[i]) != listed.end()) continue;
        files.report.sets[0].records.emplace_back();
        if (!analyse_record(served.asked[i], opts.records[i], first,
                            other_sets(first, served.every_set), {json, json, std::nullopt},
                            &files.report.sets[0].records.back(), &result->message)) {
            result->status = exit_usage;
            return;
        }
    }
    // With --all, files are named by the set asked for, so that five sets give five names
    // even when the library serves the same records for several.
    for (const served_set& set : served.shown) {
        files.prefixes.push_back(opts.all ? set.asked : set.file_prefix());
    }
    files.only = opts.records;
    // A record named that the set does not serve is "no record", as show says it; a run that
    // writes nothing says so in its status, as show and compose do.
    bool any = false;
    std::string missing;
    for (const set_report& set : files.report.sets) {
        for (const record_report& r : set.records) {
            const bool named =
                    std::find(files.only.begin(), files.only.end(), r.asked) != files.only.end();
            if (!files.only.empty() && !named) continue;
            any |= r.rec.served;
            if (r.rec.served || !named || opts.all) continue;
            std::string error;
            for (const std::string& word : opts.operands) {
                uint32_t number = 0;
                if (!parse_record_word(word, &number, &error) || number != r.asked) continue;
                const std::string canonical = format_number(number);
                missing += (missing.empty() ? "" : ", ") + word +
                           (canonical != word ? " (" + canonical + ")" : "");
                break;
            }
        }
    }
    if (!missing.empty()) {
        result->status = exit_no_record;
        result->message = "no record for " + missing + " in the set " + first.description;
    } else if (!any) {
        result->status = exit_no_record;
        result->message = std::string("wrote nothing: no record ") +
                          (opts.records.empty() ? "" : "asked for ") + "is served in " +
                          (opts.all ? "any set" : "the set " + first.description);
    }
    report->kind = std::move(files);
}

}  // namespace inspector
