// haptic_inspector: lists, shows, exports, plots and compares the waveforms that a haptic effect
// library serves, loading it and calling it as the vibrator service does.

#include <stdio.h>

#include <string>

#include "command_line/command_line.h"
#include "command_line/command_table.h"
#include "command_line/exit_codes.h"
#include "command_line/help.h"
#include "commands/driver.h"
#include "model/printable.h"

namespace inspector {

int fail(exit_code code, const std::string& message) {
    // A message may hold a path or a profile value: one line, whatever they hold.
    fprintf(stderr, "haptic_inspector: %s%s\n", printable(message).c_str(),
            code == exit_usage ? " (see haptic_inspector --help)" : "");
    return code;
}

namespace {

int run(int argc, char** argv) {
    options opts;
    std::string error;
    if (!parse_command_line(argc, argv, HAPTIC_DEFAULT_LIBRARY, &opts, &error)) {
        return fail(exit_usage, error);
    }
    if (opts.help) return run_help(opts);
    if (opts.command.empty()) return fail(exit_usage, "no command given");
    // Usage errors are found before the library is loaded.
    if (!check_usage(&opts, &error)) return fail(exit_usage, error);
    if (const std::optional<std::string> near = near_profile_name(opts)) {
        fprintf(stderr,
                "haptic_inspector: note: profile %s is one edit from the profile name %s; the "
                "library is asked with the value as given\n",
                quoted(*opts.profile).c_str(), quoted(*near).c_str());
    }
    return run_command(opts);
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
