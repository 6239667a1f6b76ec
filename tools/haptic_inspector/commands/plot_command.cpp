/*
 * Analyses the sets shown into a gallery for the renderer to draw, and tells by its ending whether
 * a path is an image file that plot can write.
 */
#include <strings.h>

#include "analysis/analyse.h"
#include "commands/commands.h"

namespace inspector {

namespace {

// The size test comes first: with a text shorter than the suffix, the subtraction would wrap and
// point outside it.
bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

}  // namespace

bool is_plot_file(const std::string& path) {
    return ends_with(path, ".png") || ends_with(path, ".svg");
}

void analyse_plot(const options& opts, const loaded& in, command_report* report,
                  command_result* result) {
    const library_sets& served = in.served;
    set_gallery gallery;
    if (!analyse_sets(served.library, served.shown, opts.profile, opts.all, served.every_set,
                      {false, false, opts.actuator_model}, &gallery.report, &result->message)) {
        result->status = exit_usage;
        return;
    }
    report->kind = std::move(gallery);
}

}  // namespace inspector
