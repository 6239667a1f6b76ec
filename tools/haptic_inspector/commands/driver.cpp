/*
 * Runs one command from start to end, guided by its row in the command table. run_command makes
 * the output folder, has load fetch what the row needs into one loaded value, and passes that to
 * the row's analysis. The analysis fills a report and a result; an empty report ends the run with
 * the result's message, and a filled one is rendered with the choices taken from the options. The
 * order matters, since the analyses read fields of loaded that load fills only for their kind of
 * row.
 */
#include "commands/driver.h"

#include <stdio.h>

#include <algorithm>

#include "analysis/check_judgement.h"
#include "analysis/felt_sequence.h"
#include "command_line/command_table.h"
#include "command_line/help.h"
#include "loading/file_identity.h"
#include "loading/make_calls.h"
#include "loading/profile_sets.h"
#include "output/output_folder.h"
#include "output/report_header.h"

namespace inspector {

namespace {

// The numbers a command asks for beyond the fifteen a set lists, in order.
std::vector<uint32_t> numbers_asked(const options& opts) {
    // The named records come first, in their order and with repeats kept, because analyse_export
    // pairs served.asked[i] with opts.records[i]. Numbers from parts and vibrations are added only
    // when new: records 3, 3 and parts 3, 5 give 3, 3, 5.
    std::vector<uint32_t> numbers = opts.records;
    if (opts.number) numbers.push_back(*opts.number);
    const auto add = [&](uint32_t number) {
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            numbers.push_back(number);
        }
    };
    for (const composition_part& part : opts.parts) add(part.number);
    if (opts.vibration) {
        for (uint32_t number : vibration_numbers(*opts.vibration)) add(number);
    }
    return numbers;
}

// Fills only the fields of in that the row's need calls for, then the build id and the page's
// context where the output format wants them. Returns exit_ok, or the status to end with and the
// reason in error.
int load(const command_spec& row, const options& opts, bool page, loaded* in, std::string* error) {
    std::vector<std::string> libraries;
    switch (row.needs) {
        case load_need::nothing:
        case load_need::no_library:
            break;
        case load_need::one_set:
        case load_need::one_record: {
            serve_request request{*opts.library, opts.profile, opts.all, numbers_asked(opts),
                                  opts.timeout_seconds};
            request.only_numbers_shown = row.needs == load_need::one_record;
            // The table is asked for only with a page, since nothing but the page's context takes
            // it from served.
            request.profile_table = page;
            if (!serve(request, &in->served, error)) return exit_library;
            fputs(library_output_note(in->served.library_output).c_str(), stderr);
            libraries = {*opts.library};
            break;
        }
        case load_need::check_calls:
            // The operand, else --library or the library built beside the inspector.
            in->check_library = opts.operands.empty() ? *opts.library : opts.operands[0];
            if (!make_calls(in->check_library, check_plan(), opts.timeout_seconds, &in->calls,
                            error)) {
                return exit_library;
            }
            libraries = {in->check_library};
            break;
        case load_need::two_sides:
            // load_sides picks the status itself: a bad operand is a usage error, a library that
            // fails to load is not.
            if (const int status = load_sides(opts, in, error); status != exit_ok) return status;
            libraries = {opts.operands[0], opts.operands[1]};
            break;
    }
    // A phone's file names the build it came from, so that a designer can tell which one
    // they feel.
    if (opts.output == output_format::android_xml || opts.output == output_format::ahap) {
        file_identity identity;
        // Reads opts.library whatever the row needs, so it must be set when one of these two
        // formats is chosen.
        if (!identify_file(*opts.library, &identity, error)) return exit_library;
        in->build_id = identity.build_id;
    }
    if (!page) return exit_ok;
    in->page.emplace();
    in->page->files = read_page_files(libraries);
    if (row.needs == load_need::check_calls) {
        // The profile rows are an extra on the check page: on failure the run goes on with no rows
        // and the reason kept beside them.
        if (!profile_rows_of(in->calls, &in->page->profile_rows, &in->page->profile_rows_error)) {
            in->page->profile_rows.clear();
        }
    } else {
        // load_sides does not fill served, so a diff page gets the empty defaults here.
        in->page->profile_rows = in->served.profile_rows;
        in->page->profile_rows_error = in->served.profile_rows_error;
    }
    return exit_ok;
}

// Gathers what rendering needs from the options and from what load found; the no_ options are
// turned round into things to draw.
render_choices choices_of(const options& opts, const loaded& in) {
    render_choices choices;
    choices.out = opts.out;
    choices.image = opts.image;
    choices.own_peak = opts.scale == "peak";
    choices.plot = !opts.no_plot;
    choices.lobes = !opts.no_lobes;
    choices.spectrum = !opts.no_spectrum;
    choices.all = opts.all;
    choices.model = opts.actuator_model;
    choices.page = in.page;
    choices.build_id = in.build_id;
    return choices;
}

}  // namespace

int run_command(const options& opts) {
    // The command must name a row in the table: the result of the search is used without a test.
    const command_spec& row = *find_command(opts.command);
    if (row.needs == load_need::nothing) return run_help(opts);
    std::string error;
    // The folder is made before anything is loaded, so that a bad one costs no load.
    if (opts.out && !prepare_folder(*opts.out, &error)) return fail(exit_output, error);
    loaded in;
    const bool page = row.page && opts.output == output_format::html;
    if (const int status = load(row, opts, page, &in, &error); status != exit_ok) {
        return fail(static_cast<exit_code>(status), error);
    }
    command_report report;
    command_result result;
    row.analyse(opts, in, &report, &result);
    // An analysis that leaves the report empty has refused, and its message is the whole outcome.
    if (std::holds_alternative<std::monostate>(report.kind)) {
        return fail(static_cast<exit_code>(result.status), result.message);
    }
    const render_choices choices = choices_of(opts, in);
    const bool written = std::visit(
            [&](const auto& kind) {
                // The visitor has to compile for the empty alternative too, though that case has
                // already returned above.
                if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, std::monostate>) {
                    return true;
                } else {
                    return render(kind, opts.output, choices, &error);
                }
            },
            report.kind);
    if (!written) return fail(exit_output, error);
    // A report can come with a message, as when show finds no record: it is rendered first, and
    // the failure is told after it. A status without a message, such as diff's exit_differ, is
    // returned directly.
    if (!result.message.empty()) return fail(static_cast<exit_code>(result.status), result.message);
    return result.status;
}

}  // namespace inspector
