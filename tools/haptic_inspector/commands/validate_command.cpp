#include "commands/commands.h"
#include "formats/validation.h"

namespace inspector {

// 0 when every file is valid, 1 when one breaks a rule, 2 when one cannot be read (it was not
// checked, so no verdict on it can be trusted), naming those.
void analyse_validate(const options& opts, const loaded&, command_report* report,
                      command_result* result) {
    validation_report verdicts;
    std::string unreadable;
    for (const std::string& path : opts.operands) {
        verdicts.files.push_back(validate_file(path));
        const file_verdict& verdict = verdicts.files.back();
        if (!verdict.read) {
            unreadable += (unreadable.empty() ? "" : "; ") + verdict.error;
        } else if (!verdict.valid() && result->status == exit_ok) {
            result->status = exit_faults;
        }
    }
    if (!unreadable.empty()) {
        result->status = exit_usage;
        result->message = unreadable;
    }
    report->kind = std::move(verdicts);
}

}  // namespace inspector
