// Rendering diff's report: the page, JSON or text, the image of the changes, and the count.
#include <stdio.h>

#include "model/printable.h"
#include "output/diff_output.h"
#include "output/diff_plot.h"
#include "output/json_output.h"
#include "output/page_diff.h"
#include "output/page_file.h"
#include "output/render.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// Draws each changed record, A and B overlaid; the line that says so, or empty on failure.
std::string draw_changes(const diff_showing& what, const render_choices& choices,
                         std::string* error) {
    std::vector<record_diff> changes;
    for (const record_change& c : what.report.changes) changes.push_back(c.diff);
    const bool model = choices.model.has_value();
    if (!write_diff_plot(*choices.image, what.a, what.b, changes, error, model)) return "";
    return "wrote " + printable(*choices.image) + " (" + std::to_string(diff_plot_width) + " x " +
           std::to_string(diff_plot_height(changes.size(), model)) + ", " +
           plural(changes.size(), "record", "records") + ")\n";
}

}  // namespace

bool render(const diff_showing& what, output_format format, const render_choices& choices,
            std::string* error) {
    const diff_report& report = what.report;
    std::string wrote;
    switch (format) {
        case output_format::html:
            print_page(diff_page(report, what.a, what.b, report.a.label, report.b.label,
                                 choices.page->files));
            return true;
        case output_format::json:
            fputs(json_text(diff_json(report)).c_str(), stdout);
            if (choices.image && (wrote = draw_changes(what, choices, error)).empty()) return false;
            // With JSON on standard output, the line goes to standard error to keep it whole.
            fputs(wrote.c_str(), stderr);
            return true;
        case output_format::text:
        case output_format::wav:  // not diff's: the table refuses them
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap:
            fputs(diff_text(report, terminal_columns()).c_str(), stdout);
            if (choices.image && (wrote = draw_changes(what, choices, error)).empty()) return false;
            printf("\n%s", wrote.c_str());
            fputs(diff_count_text(report).c_str(), stdout);
            return true;
    }
    return true;
}

}  // namespace inspector
