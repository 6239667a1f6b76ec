#include <stdio.h>
#include <strings.h>

#include <cairo.h>

#include "analysis/analyse.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/serve.h"
#include "model/printable.h"
#include "model/records.h"
#include "output/actuator_report.h"
#include "output/gallery.h"
#include "output/image_file.h"
#include "output/report_header.h"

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
    fputs(library_output_note(served.library_output).c_str(), stderr);
    library_report report;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {false, false, opts.actuator_model}, &report, &error)) {
        return fail(exit_usage, error);
    }
    std::vector<gallery_set> sets;
    for (const set_report& set : report.sets) {
        std::string title = "set " + set.description;
        if (opts.actuator_model) title += ", predicted on " + actuator_text(*opts.actuator_model);
        sets.push_back(gallery_set_of(set, title, opts.actuator_model.has_value()));
    }
    const bool model = opts.actuator_model.has_value();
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
