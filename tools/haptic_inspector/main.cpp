// haptic_inspector: lists, shows, exports, plots and compares the waveforms that a haptic effect
// library serves, loading it and calling it as the vibrator service does.

#include <stdio.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "exit_codes.h"
#include "help.h"

namespace inspector {

int fail(exit_code code, const std::string& message) {
    fprintf(stderr, "haptic_inspector: %s%s\n", message.c_str(),
            code == exit_usage ? " (see haptic_inspector --help)" : "");
    return code;
}

namespace {

// Whether value is one of choices; otherwise says which are.
bool check_choice(const std::string& option, const std::optional<std::string>& value,
                  const std::vector<std::string>& choices, std::string* error) {
    if (!value) return true;
    for (const std::string& choice : choices) {
        if (*value == choice) return true;
    }
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    }
    *error = "unknown " + option + " '" + *value + "' (" + list + ")";
    return false;
}

// Usage errors are found before the library is loaded.
bool check_usage(const options& opts, uint32_t* number, std::string* error) {
    if (opts.all && opts.profile) {
        *error = "--profile and --all exclude each other";
        return false;
    }
    if (opts.command == "list" || opts.command == "show") {
        if (!check_choice("format", opts.format, {"text", "json"}, error)) return false;
    }
    if (opts.command == "show") {
        if (opts.operands.empty()) {
            *error = "show needs a NUMBER";
            return false;
        }
        return parse_number(opts.operands[0], number, error);
    }
    if (opts.command == "export") {
        if (!opts.format) {
            *error = "export needs --format wav, csv or json";
            return false;
        }
        if (!check_choice("format", opts.format, {"wav", "csv", "json"}, error)) return false;
    }
    if (opts.command == "diff") {
        if (opts.operands.size() != 2) {
            *error = "diff needs two libraries, A and B";
            return false;
        }
        if (opts.library_given) {
            *error = "diff takes its two libraries as operands, not --library";
            return false;
        }
        if (opts.plot && !is_plot_file(*opts.plot)) {
            *error = "unknown image format for '" + *opts.plot + "' (name a .png or .svg file)";
            return false;
        }
    }
    if (opts.command == "export" || opts.command == "plot") {
        if (!opts.out) {
            *error = opts.command + " needs --out";
            return false;
        }
    }
    if (opts.command == "plot") {
        if (!check_choice("scale", opts.scale, {"full", "peak"}, error)) return false;
        if (!is_plot_file(*opts.out)) {
            *error = "unknown image format for '" + *opts.out + "' (name a .png or .svg file)";
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    options opts;
    std::string error;
    if (!parse_command_line(argc, argv, HAPTIC_DEFAULT_LIBRARY, &opts, &error)) {
        return fail(exit_usage, error);
    }
    if (opts.command == "help" || opts.help) {
        const std::string topic =
                opts.command == "help" && !opts.operands.empty() ? opts.operands[0] : opts.command;
        if (topic != "" && topic != "help" && help_text(topic) == help_text("")) {
            return fail(exit_usage, "unknown command '" + topic + "'");
        }
        fputs(help_text(topic).c_str(), stdout);
        return exit_ok;
    }
    if (opts.command.empty()) return fail(exit_usage, "no command given");

    uint32_t number = 0;
    if (!check_usage(opts, &number, &error)) return fail(exit_usage, error);

    if (opts.command == "diff") return run_diff(opts);
    if (opts.command == "list") return run_list(opts);
    if (opts.command == "show") return run_show(opts, number, opts.operands[0]);
    if (opts.command == "export") return run_export(opts);
    return run_plot(opts);
}

}  // namespace

}  // namespace inspector

int main(int argc, char** argv) {
    const int status = inspector::run(argc, argv);
    // A closed or full stdout must not pass for success.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "haptic_inspector: cannot write to standard output\n");
        return inspector::exit_output;
    }
    return status;
}
