// Rendering check's report.
#include <stdio.h>

#include <algorithm>

#include "output/check_json.h"
#include "output/check_text.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/render.h"
#include "output/terminal_plot.h"

namespace inspector {

// Writes the whole report to standard output and returns true in every case, so the error
// parameter has no name. A verdict that fails the check is still a successful rendering.
bool render(const check_report& report, output_format format, const render_choices& choices,
            std::string*) {
    switch (format) {
        case output_format::html: {
            // The page context is read without a test, so the caller must have filled it in before
            // asking for html.
            const page_context& context = *choices.page;
            page doc;
            doc.header = one_library_header("haptic_inspector check", context.files,
                                            {{"verdict", summary_text(report)}},
                                            context.profile_rows, context.profile_rows_error);
            doc.sections = check_sections(report);
            // The legend explains the plots of named records, so a report without them gets none.
            // One record with a prediction is enough for the legend to cover the actuator too.
            if (!report.named.empty()) {
                doc.legend = record_legend(std::any_of(
                        report.named.begin(), report.named.end(),
                        [](const named_record& n) { return n.report.actuator.has_value(); }));
            }
            print_page(doc);
            return true;
        }
        case output_format::json:
            fputs(check_json(report).c_str(), stdout);
            return true;
        case output_format::text:
        case output_format::wav:  // not check's: the table refuses them
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap:
            fputs(check_text(report, terminal_columns()).c_str(), stdout);
            return true;
    }
    return true;
}

}  // namespace inspector
