#include <stdio.h>

#include <algorithm>
#include <map>

#include "analysis/analyse.h"
#include "analysis/composition.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/file_identity.h"
#include "loading/profile_sets.h"
#include "loading/serve.h"
#include "model/printable.h"
#include "model/records.h"
#include "output/actuator_report.h"
#include "output/composition_image.h"
#include "output/composition_report.h"
#include "output/json_output.h"
#include "output/output_folder.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/prediction_trace.h"
#include "output/report_header.h"
#include "output/sample_files.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// The file --out holds: named by the set, so that one folder can hold a set's renderings.
std::string output_path(const options& opts, const served_set& set) {
    return *opts.out + "/" + set.file_prefix() + "_composition." + *opts.format;
}

}  // namespace

int run_compose(const options& opts) {
    // The sequence and the output are checked before the library is loaded.
    std::vector<composition_part> parts;
    std::string error;
    if (!parse_sequence(opts.operands, opts.limits, &parts, &error)) {
        return fail(exit_usage, error);
    }
    const std::string format = opts.format.value_or("text");
    if (opts.out && format == "text") {
        return fail(exit_usage, "compose --out writes a file: give --format wav, csv or json");
    }
    if (opts.out && format == "html") {
        return fail(exit_usage,
                    "compose --format html writes the page to standard output: "
                    "leave out --out");
    }
    if (!opts.out && (format == "wav" || format == "csv")) {
        return fail(exit_usage, "compose --format " + format + " needs --out DIR");
    }
    if (opts.out && !prepare_folder(*opts.out, &error)) return fail(exit_output, error);

    std::vector<uint32_t> numbers;
    for (const composition_part& part : parts) {
        if (std::find(numbers.begin(), numbers.end(), part.number) == numbers.end()) {
            numbers.push_back(part.number);
        }
    }
    library_sets served;
    if (!serve({*opts.library, opts.profile, false, numbers, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    fputs(library_output_note(served.library_output).c_str(), stderr);
    const served_set& set = served.shown[0];
    std::map<uint32_t, effect_stream> records;
    for (const record& rec : served.asked) {
        if (rec.served) records[rec.number] = rec.stream();
    }
    composition rendered;
    render_failure why = render_failure::bad_records;
    if (!render_composition(parts, records, &rendered, &error, &why)) {
        if (why == render_failure::too_long) return fail(exit_usage, error);
        return fail(why == render_failure::no_record ? exit_no_record : exit_library,
                    error + " in the set " + set.description);
    }
    composition_report report;
    if (!analyse_composition({served.library, opts.profile, {set.name, set.description}}, parts,
                             std::move(rendered), opts.actuator_model, &report, &error)) {
        return fail(exit_usage, error);
    }
    const effect_stream stream = report.rendered.stream();
    if (format == "html") {
        std::vector<std::pair<std::string, std::string>> rows;
        std::string rows_error;
        if (!profile_sets(served.library, opts.timeout_seconds, &rows, &rows_error)) rows.clear();
        std::vector<page_fact> facts = {{"set", set.description, "set"},
                                        {"sequence", sequence_text(report.parts)}};
        if (report.actuator) {
            facts.push_back({"actuator", actuator_text(report.actuator->model) + ", predicted"});
        }
        page doc;
        doc.header = one_library_header("haptic_inspector compose: " + sequence_text(report.parts),
                                        read_page_files({served.library}), facts, rows, rows_error);
        doc.legend = record_legend(report.actuator.has_value());
        doc.legend.push_back({"", "where a segment starts", "mark"});
        page_section section{"composition", "Composition", {}, {}, {}, ""};
        section.tables.push_back(segment_table(report));
        section.cards.push_back(composition_card(report, set.file_prefix()));
        doc.sections.push_back(std::move(section));
        print_page(doc);
    } else if (opts.out) {
        const std::string path = output_path(opts, set);
        const bool ok =
                format == "wav" ? write_wav(path, stream, &error)
                : format == "csv"
                        ? write_csv(path, stream, &error)
                        : write_file(
                                  path, [&](FILE* file) { write_composition_json(file, report); },
                                  &error);
        if (!ok) return fail(exit_output, error);
        printf("wrote %s (%u samples)\n", printable(path).c_str(), stream.sample_count);
    } else if (format == "json") {
        write_composition_json(stdout, report);
    } else {
        fputs(composition_text(report, opts.no_plot, terminal_columns()).c_str(), stdout);
    }
    if (opts.image) {
        const actuator_prediction* prediction =
                report.actuator ? &report.actuator->prediction : nullptr;
        const std::string title = "composition " + sequence_text(report.parts) + ", set " +
                                  set.file_prefix() +
                                  (prediction ? ", " + actuator_text(report.actuator->model) : "");
        std::optional<acceleration_trace> acceleration;
        if (prediction) acceleration = trace_of(*prediction);
        if (!write_composition_image(*opts.image, title, report.rendered, report.parts,
                                     acceleration ? &*acceleration : nullptr, &error)) {
            return fail(exit_output, error);
        }
        // With JSON on standard output, the line goes to standard error to keep the JSON whole.
        // So too a page's.
        fprintf(opts.out || (format != "json" && format != "html") ? stdout : stderr,
                "wrote %s (%d x %d)\n", printable(*opts.image).c_str(), composition_image_width,
                composition_image_height(prediction != nullptr));
    }
    return exit_ok;
}

}  // namespace inspector
