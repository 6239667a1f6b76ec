/*
 * Turns a list of composition parts, taken from the options or from a vibration XML file, into a
 * rendered and analysed composition report. With a file, parts_of_file first converts it using the
 * set's records, and analyse_compose then adds the records that its parts play. render_composition
 * works on those parts and records, and analyse_composition takes its result. A failure at one of
 * these steps sets the status and message and leaves the report empty, which run_command takes as
 * nothing to render.
 */
#include <map>

#include "analysis/analyse.h"
#include "analysis/composition.h"
#include "commands/commands.h"
#include "formats/android_export.h"
#include "formats/vibration_sequence.h"
#include "model/records.h"

namespace inspector {

namespace {

// A vibration XML file's effect as compose's parts, from the records the set serves; false with
// the status and the reason.
bool parts_of_file(const options& opts, const served_set& set,
                   const std::map<uint32_t, effect_stream>& asked, vibration_sequence* sequence,
                   command_result* result) {
    // Starts from the asked records, then lets the set's served ones replace those with the same
    // number, so the file can play a number that the options did not name.
    std::map<uint32_t, effect_stream> records = asked;
    for (const record& rec : set.records) {
        if (rec.served) records[rec.number] = rec.stream();
    }
    sequence_failure why = sequence_failure::usage;
    if (!sequence_of(read_vibration_xml(opts.vibration_text), records, opts.limits, sequence,
                     &result->message, &why)) {
        result->message = *opts.vibration_file + ": " + result->message;
        // A usage failure lies in the request and no_record in what the set serves; a reason other
        // than these two ends as a library failure.
        result->status = why == sequence_failure::usage       ? exit_usage
                         : why == sequence_failure::no_record ? exit_no_record
                                                              : exit_library;
        if (why == sequence_failure::no_record) result->message += " in the set " + set.description;
        return false;
    }
    // A predefined effect has no <primitive-effect> to be written as.
    if (opts.output == output_format::android_xml &&
        !composition_has_xml_names(sequence->parts, &result->message)) {
        result->message = *opts.vibration_file + " plays the <predefined-effect> " +
                          sequence->parts[0].text +
                          ", which --format android-xml, a <primitive-effect> list, cannot hold";
        result->status = exit_usage;
        return false;
    }
    return true;
}

}  // namespace

void analyse_compose(const options& opts, const loaded& in, command_report* report,
                     command_result* result) {
    const served_set& set = in.served.shown[0];
    std::map<uint32_t, effect_stream> records;
    for (const record& rec : in.served.asked) {
        if (rec.served) records[rec.number] = rec.stream();
    }
    vibration_sequence sequence;
    if (opts.vibration_file) {
        if (!parts_of_file(opts, set, records, &sequence, result)) return;
        // Up to here records holds only the asked numbers. The file's parts are known now, so the
        // served records they play are added before rendering.
        for (const composition_part& part : sequence.parts) {
            for (const record& rec : set.records) {
                if (rec.served && rec.number == part.number) records[rec.number] = rec.stream();
            }
        }
    } else {
        sequence.parts = opts.parts;
    }
    composition rendered;
    render_failure why = render_failure::bad_records;
    if (!render_composition(sequence.parts, records, &rendered, &result->message, &why)) {
        result->status = why == render_failure::too_long    ? exit_usage
                         : why == render_failure::no_record ? exit_no_record
                                                            : exit_library;
        // The set is named only when its records are the cause; a composition that is too long
        // gets its message without it.
        if (why != render_failure::too_long) result->message += " in the set " + set.description;
        return;
    }
    composition_report composed;
    if (!analyse_composition({in.served.library, opts.profile, {set.name, set.description}},
                             sequence.parts, std::move(rendered), opts.actuator_model, &composed,
                             &result->message)) {
        result->status = exit_usage;
        return;
    }
    // Filled in after the analysis has succeeded; file is unset when the parts came from the
    // options.
    composed.file = opts.vibration_file;
    composed.dropped = std::move(sequence.dropped);
    report->kind = std::move(composed);
}

}  // namespace inspector
