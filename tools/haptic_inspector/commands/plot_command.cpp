#include <stdio.h>
#include <strings.h>

#include <cairo.h>

#include "analysis/actuator_model.h"
#include "analysis/records.h"
#include "analysis/samples.h"
#include "command_line/exit_codes.h"
#include "command_line/printable.h"
#include "commands/commands.h"
#include "loading/served_sets.h"
#include "output/actuator_report.h"
#include "output/gallery.h"
#include "output/image_file.h"
#include "output/prediction_trace.h"

namespace inspector {

namespace {

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

}  // namespace

bool is_plot_file(const std::string& path) {
    return ends_with(path, ".png") || ends_with(path, ".svg");
}

int run_plot(const options& opts) {
    library_sets served;
    std::string error;
    if (!serve({*opts.library, opts.profile, opts.all, {}, opts.timeout_seconds}, &served,
               &error)) {
        return fail(exit_library, error);
    }
    const std::optional<actuator>& model = opts.actuator_model;
    // The predictions first, all of them, so that the gallery's views of them stay valid.
    std::vector<std::vector<actuator_prediction>> predictions(served.shown.size());
    for (size_t s = 0; model && s < served.shown.size(); ++s) {
        for (const record& rec : served.shown[s].records) {
            if (rec.served && !check_actuator_rate(*model, rec.rate_hz, &error)) {
                return fail(exit_usage, error);
            }
            predictions[s].push_back(rec.served ? predict_actuator(*model, rec.stream())
                                                : actuator_prediction{});
        }
    }
    std::vector<gallery_set> sets;
    for (size_t s = 0; s < served.shown.size(); ++s) {
        const served_set& set = served.shown[s];
        sets.push_back({"set " + set.description, {}, model.has_value()});
        if (model) sets.back().title += ", predicted on " + actuator_text(*model);
        for (size_t i = 0; i < set.records.size(); ++i) {
            const record& rec = set.records[i];
            gallery_record cell;
            cell.number = rec.number;
            cell.served = rec.served;
            if (rec.served) {
                cell.samples = {rec.samples.data(), nullptr, rec.samples.size()};
                cell.rate_hz = rec.rate_hz;
                cell.peak = peak_magnitude(rec.stream());
                if (model) cell.acceleration = trace_of(predictions[s][i]);
            }
            sets.back().records.push_back(cell);
        }
    }
    const std::string& path = *opts.image;
    const int height = (model ? gallery_set_height_with_predictions : gallery_set_height) *
                       static_cast<int>(sets.size());
    const bool own_peak = opts.scale == "peak";
    if (!write_image(
                path, gallery_width, height, [&](cairo_t* cr) { draw_gallery(cr, sets, own_peak); },
                &error)) {
        return fail(exit_output, error);
    }
    printf("wrote %s (%d x %d, %zu set%s)\n", printable(path).c_str(), gallery_width, height,
           sets.size(), sets.size() == 1 ? "" : "s");
    return exit_ok;
}

}  // namespace inspector
