#include "analysis/check_judgement.h"
#include "commands/commands.h"

namespace inspector {

void analyse_check(const options&, const loaded& in, command_report* report,
                   command_result* result) {
    check_report judged = judge_check(in.check_library, in.calls);
    result->status = judged.passed() ? exit_ok : exit_faults;
    report->kind = std::move(judged);
}

}  // namespace inspector
