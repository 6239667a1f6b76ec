// Rendering feel's one report: text, JSON or the review page.
#include <stdio.h>

#include "output/felt_json.h"
#include "output/felt_text.h"
#include "output/json_output.h"
#include "output/page_felt.h"
#include "output/page_file.h"
#include "output/render.h"
#include "output/terminal_plot.h"

namespace inspector {

// One report, one write to standard output: each format builds its full text first, then prints
// it. Nothing here sets an error, and the result is true throughout.
bool render(const felt_report& report, output_format format, const render_choices& choices,
            std::string*) {
    switch (format) {
        case output_format::json:
            fputs(json_text(felt_json(report)).c_str(), stdout);
            return true;
        case output_format::html:
            // Needs choices.page to be set; the other formats never look at it.
            print_page(felt_page(report, *choices.page));
            return true;
        case output_format::text:
        case output_format::wav:  // not feel's: the table refuses them
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap:
            fputs(felt_text(report, terminal_columns()).c_str(), stdout);
            return true;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return true;
}

}  // namespace inspector
