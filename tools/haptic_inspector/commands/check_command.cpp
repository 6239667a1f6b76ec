#include "analysis/analyse.h"
#include "analysis/check_judgement.h"
#include "analysis/felt_lints.h"
#include "commands/commands.h"

namespace inspector {

void analyse_check(const options& opts, const loaded& in, command_report* report,
                   command_result* result) {
    check_report judged = judge_check(in.check_library, in.calls);
    if (opts.actuator_model) {
        add_felt_notes(&judged, in.calls, *opts.actuator_model, opts.full_scale_g);
        // The records the faults name are drawn as list draws them; one the model cannot run
        // (at a rate it does not take) is drawn without, its fault already told.
        for (named_record& named : judged.named) {
            actuator_report predicted;
            std::string ignored;
            if (analyse_actuator(*opts.actuator_model, named.report.rec.stream(), &predicted,
                                 &ignored)) {
                named.report.actuator = std::move(predicted);
            }
        }
    }
    result->status = judged.passed() ? exit_ok : exit_faults;
    report->kind = std::move(judged);
}

}  // namespace inspector
