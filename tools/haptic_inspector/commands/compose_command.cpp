#include <stdio.h>

#include <algorithm>
#include <map>

#include "analysis/analyse.h"
#include "analysis/composition.h"
#include "analysis/records.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/acceleration_text_plot.h"
#include "output/actuator_report.h"
#include "output/composition_image.h"
#include "output/composition_report.h"
#include "output/json_output.h"
#include "output/output_folder.h"
#include "output/report_header.h"
#include "output/sample_files.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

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
    std::optional<actuator_report> actuator;
    if (opts.actuator_model) {
        actuator.emplace();
        if (!analyse_actuator(*opts.actuator_model, rendered.stream(), &*actuator, &error)) {
            return fail(exit_usage, error);
        }
    }
    const actuator_prediction* prediction = actuator ? &actuator->prediction : nullptr;

    nlohmann::ordered_json json;
    if (format == "json") {
        json = {{"library", served.library},
                {"set", set_heading_json({set.name, set.description})}};
        json.update(composition_json(rendered, parts));
        if (actuator) json["actuator"] = actuator_json(*actuator);
    }
    if (opts.out) {
        const std::string path = output_path(opts, set);
        const bool ok = format == "wav"   ? write_wav(path, rendered.stream(), &error)
                        : format == "csv" ? write_text(path, csv_of(rendered.stream()), &error)
                                          : write_text(path, json_text(json), &error);
        if (!ok) return fail(exit_output, error);
        printf("wrote %s (%zu samples)\n", path.c_str(), rendered.samples.size());
    } else if (format == "json") {
        fputs(json_text(json).c_str(), stdout);
    } else {
        const int columns = terminal_columns();
        std::string text = fact_line("set", set.description, columns) +
                           fact_line("library", served.library, columns) +
                           fact_line("sequence", sequence_text(parts), columns) + "\n" +
                           composition_table(rendered, parts, columns);
        if (prediction) {
            text += "\n" + actuator_facts(*actuator, columns);
        }
        if (!opts.no_plot) {
            text += "\n" + (prediction ? plot_drive_and_acceleration(rendered.stream(), *prediction,
                                                                     columns, false)
                                       : plot_in_text(rendered.stream(), columns, false));
        }
        fputs(text.c_str(), stdout);
    }
    if (opts.image) {
        const std::string title = "composition " + sequence_text(parts) + ", set " +
                                  set.file_prefix() +
                                  (prediction ? ", " + actuator_text(*opts.actuator_model) : "");
        if (!write_composition_image(*opts.image, title, rendered, parts, prediction, &error)) {
            return fail(exit_output, error);
        }
        // With JSON on standard output, the line goes to standard error to keep the JSON whole.
        fprintf(opts.out || format != "json" ? stdout : stderr, "wrote %s (%d x %d)\n",
                opts.image->c_str(), composition_image_width,
                composition_image_height(prediction != nullptr));
    }
    return exit_ok;
}

}  // namespace inspector
