// Rendering feel's report.
#include <stdio.h>

#include "output/felt_json.h"
#include "output/felt_text.h"
#include "output/json_output.h"
#include "output/render.h"
#include "output/terminal_plot.h"

namespace inspector {

bool render(const felt_report& report, output_format format, const render_choices&, std::string*) {
    switch (format) {
        case output_format::json:
            fputs(json_text(felt_json(report)).c_str(), stdout);
            return true;
        case output_format::text:
        case output_format::html:  // not feel's: the table refuses them
        case output_format::wav:
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap:
            fputs(felt_text(report, terminal_columns()).c_str(), stdout);
            return true;
    }
    return true;
}

}  // namespace inspector
