// Rendering compose's report: the page, a file in --out, JSON or text, and the image beside.
// A long composition's samples are written in pieces, never held again as JSON or text.
#include <stdio.h>

#include "formats/android_export.h"
#include "model/printable.h"
#include "output/actuator_report.h"
#include "output/composition_image.h"
#include "output/composition_report.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/prediction_trace.h"
#include "output/render.h"
#include "output/sample_files.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

void print_composition_page(const composition_report& report, const page_context& context,
                            const std::string& prefix) {
    std::vector<page_fact> facts = {{"set", report.header.set.description, "set"},
                                    {"sequence", sequence_text(report.parts)}};
    if (report.actuator) {
        facts.push_back({"actuator", actuator_text(report.actuator->model) + ", predicted"});
    }
    page doc;
    doc.header = one_library_header("haptic_inspector compose: " + sequence_text(report.parts),
                                    context.files, facts, context.profile_rows,
                                    context.profile_rows_error);
    doc.legend = record_legend(report.actuator.has_value());
    doc.legend.push_back({"", "where a segment starts", "mark"});
    page_section section{"composition", "Composition", {}, {}, {}, ""};
    section.tables.push_back(segment_table(report));
    section.cards.push_back(composition_card(report, prefix));
    doc.sections.push_back(std::move(section));
    print_page(doc);
}

// The composition's <primitive-effect> list, into path, or on stdout when path is empty.
bool write_composition_xml(const std::string& path, const composition_report& report,
                           const std::string& build_id, std::string* error) {
    const provenance from{report.header.library, build_id, report.header.set.name,
                          sequence_text(report.parts)};
    std::string xml;
    if (!composition_vibration_xml(report.parts, from, &xml, error)) return false;
    if (!path.empty()) return write_text(path, xml, error);
    fputs(xml.c_str(), stdout);
    return true;
}

}  // namespace

bool render(const composition_report& report, output_format format, const render_choices& choices,
            std::string* error) {
    // Files are named by the set, so that one folder can hold a set's renderings.
    const std::string prefix = report.header.set.name.empty() ? "unnamed" : report.header.set.name;
    const effect_stream stream = report.rendered.stream();
    if (choices.out) {
        bool ok = false;
        std::string path = *choices.out + "/" + prefix + "_composition.";
        switch (format) {
            case output_format::wav:
                ok = write_wav(path += "wav", stream, error);
                break;
            case output_format::csv:
                ok = write_csv(path += "csv", stream, error);
                break;
            case output_format::android_xml:
                ok = write_composition_xml(path += "xml", report, choices.build_id, error);
                break;
            case output_format::ahap:  // not compose's: the table refuses it
            case output_format::json:
            case output_format::text:  // not with --out: the table refuses them
            case output_format::html:
                ok = write_file(
                        path += "json", [&](FILE* file) { write_composition_json(file, report); },
                        error);
                break;
        }
        if (!ok) return false;
        printf("wrote %s (%u samples)\n", printable(path).c_str(), stream.sample_count);
    } else {
        switch (format) {
            case output_format::html:
                print_composition_page(report, *choices.page, prefix);
                break;
            case output_format::json:
                write_composition_json(stdout, report);
                break;
            case output_format::android_xml:
                if (!write_composition_xml("", report, choices.build_id, error)) return false;
                break;
            case output_format::ahap:  // not compose's: the table refuses it
            case output_format::text:
            case output_format::wav:  // these need --out: the table says so
            case output_format::csv:
                fputs(composition_text(report, !choices.plot, terminal_columns()).c_str(), stdout);
                break;
        }
    }
    if (!choices.image) return true;
    const actuator_prediction* prediction =
            report.actuator ? &report.actuator->prediction : nullptr;
    const std::string title = "composition " + sequence_text(report.parts) + ", set " + prefix +
                              (prediction ? ", " + actuator_text(report.actuator->model) : "");
    std::optional<acceleration_trace> acceleration;
    if (prediction) acceleration = trace_of(*prediction);
    if (!write_composition_image(*choices.image, title, report.rendered, report.parts,
                                 acceleration ? &*acceleration : nullptr, error)) {
        return false;
    }
    // With JSON or a page on standard output, the line goes to standard error to keep it whole.
    const bool whole =
            !choices.out && (format == output_format::json || format == output_format::html);
    fprintf(whole ? stderr : stdout, "wrote %s (%d x %d)\n", printable(*choices.image).c_str(),
            composition_image_width, composition_image_height(prediction != nullptr));
    return true;
}

}  // namespace inspector
