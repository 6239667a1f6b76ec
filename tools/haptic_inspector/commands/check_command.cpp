#include <stdio.h>

#include <string>

#include "analysis/check_judgement.h"
#include "analysis/felt_lints.h"
#include "command_line/exit_codes.h"
#include "commands/commands.h"
#include "loading/file_identity.h"
#include "loading/make_calls.h"
#include "loading/profile_sets.h"
#include "output/check_json.h"
#include "output/check_text.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/terminal_plot.h"

namespace inspector {

int run_check(const options& opts) {
    // The operand, else --library or the library built beside the inspector.
    const std::string library = opts.operands.empty() ? *opts.library : opts.operands[0];
    check_calls calls;
    std::string error;
    if (!make_calls(library, check_plan(), opts.timeout_seconds, &calls, &error)) {
        return fail(exit_library, error);
    }
    check_report report = judge_check(library, calls);
    if (opts.actuator_model)
        add_felt_notes(&report, calls, *opts.actuator_model, opts.full_scale_g);
    if (opts.format && *opts.format == "html") {
        std::vector<std::pair<std::string, std::string>> rows;
        std::string rows_error;
        if (!profile_sets(library, opts.timeout_seconds, &rows, &rows_error)) rows.clear();
        page doc;
        doc.header = one_library_header("haptic_inspector check", read_page_files({library}),
                                        {{"verdict", summary_text(report)}}, rows, rows_error);
        doc.sections = check_sections(report);
        print_page(doc);
        return report.passed() ? exit_ok : exit_faults;
    }
    const bool json = opts.format && *opts.format == "json";
    fputs((json ? check_json(report) : check_text(report, terminal_columns())).c_str(), stdout);
    return report.passed() ? exit_ok : exit_faults;
}

}  // namespace inspector
