/*
 * Turns the answers gathered by check into notes on what is felt, one set at a time. The records
 * of a set are collected into a map, an adapter is built over them, and analyse_felt plays each
 * standard vibration through it. Its figures then yield notes for a long ring, a long pulse and a
 * weak LOW setting, appended to the report with the record's number and the set's index.
 */
#include "analysis/felt_lints.h"

#include <map>

#include "analysis/felt_report.h"
#include "analysis/records_adapter.h"

namespace inspector {

void add_felt_notes(check_report* report, const check_calls& calls, const actuator& model,
                    std::optional<double> full_scale_g) {
    const felt_request request{{}, intensity::medium, model, full_scale_g};
    report->felt_f0_hz = model.f0_hz;
    report->felt_q = model.q;
    report->felt_g = request.g();
    report->felt_g_given = full_scale_g.has_value();
    for (size_t s = 0; s < report->sets.size(); ++s) {
        std::map<uint32_t, effect_stream> records;
        for (size_t g = 0; g < calls.plan.size(); ++g) {
            if (calls.plan[g].profile != report->sets[s]) continue;
            for (const call_answer& answer : calls.answers[g]) {
                // A record without a rate is a fault of its own, and plays nothing.
                if (answer.answered && !answer.refused && answer.rec.served &&
                    answer.rec.rate_hz != 0 && records.count(answer.rec.number) == 0) {
                    // The first usable answer for a number wins; later ones for the same set are
                    // ignored. The stream points at samples it does not own.
                    records[answer.rec.number] = answer.rec.stream();
                }
            }
        }
        if (records.empty()) continue;
        const records_adapter hal(records);
        for (const felt_vibration& vibration : set_vibrations()) {
            felt_record felt;
            std::string unused;  // a rate the model cannot run at leaves the record unjudged
            if (!analyse_felt(request, hal.adapter(), vibration, &felt, &unused) ||
                !felt.reference) {
                continue;
            }
            const uint32_t number =
                    vibration.effect
                            ? static_cast<uint32_t>(*vibration.effect)
                            : primitive_flag |
                                      static_cast<uint32_t>(vibration.primitives[0].primitive);
            const felt_figures& at_default = felt.settings[*felt.reference].figures;
            // The ring is long when it outlasts the drive itself: 15 ms of ring after a 12 ms
            // drive is noted, after a 20 ms drive it is not.
            if (at_default.ring_after_ms && *at_default.ring_after_ms > at_default.drive_ms) {
                report->felt.push_back(
                        {felt_lint::long_ring, number, s, *at_default.ring_after_ms});
            }
            // A record of the set is one effect or one primitive: one pulse at most.
            for (const felt_pulse& pulse : felt.long_pulses) {
                report->felt.push_back({felt_lint::long_pulse, number, s, pulse.pulse_ms});
            }
            // Index 1 is LOW in every_intensity. A row can be below usable with no sensation
            // level, when no frequency was found; it gets no note, as there is no figure to give.
            const felt_setting& low = felt.settings[1];
            if (low.below_usable && low.figures.sensation_level_db) {
                report->felt.push_back({felt_lint::below_usable_at_low, number, s,
                                        *low.figures.sensation_level_db});
            }
        }
    }
}

}  // namespace inspector
