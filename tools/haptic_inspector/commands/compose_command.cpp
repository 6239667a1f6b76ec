#include <map>

#include "analysis/analyse.h"
#include "analysis/composition.h"
#include "commands/commands.h"
#include "model/records.h"

namespace inspector {

void analyse_compose(const options& opts, const loaded& in, command_report* report,
                     command_result* result) {
    const served_set& set = in.served.shown[0];
    std::map<uint32_t, effect_stream> records;
    for (const record& rec : in.served.asked) {
        if (rec.served) records[rec.number] = rec.stream();
    }
    composition rendered;
    render_failure why = render_failure::bad_records;
    if (!render_composition(opts.parts, records, &rendered, &result->message, &why)) {
        result->status = why == render_failure::too_long    ? exit_usage
                         : why == render_failure::no_record ? exit_no_record
                                                            : exit_library;
        if (why != render_failure::too_long) result->message += " in the set " + set.description;
        return;
    }
    composition_report composed;
    if (!analyse_composition({in.served.library, opts.profile, {set.name, set.description}},
                             opts.parts, std::move(rendered), opts.actuator_model, &composed,
                             &result->message)) {
        result->status = exit_usage;
        return;
    }
    report->kind = std::move(composed);
}

}  // namespace inspector
