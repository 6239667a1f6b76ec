// Rendering show's report: one record.
#include <stdio.h>

#include "model/records.h"
#include "output/actuator_report.h"
#include "output/json_output.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/record_text.h"
#include "output/render.h"
#include "output/report_header.h"
#include "output/terminal_plot.h"

namespace inspector {

bool render(const record_showing& what, output_format format, const render_choices& choices,
            std::string*) {
    const record_report& report = what.report;
    const report_header& header = what.header;
    // A number without a record is a valid answer, not a failed rendering: the result is true, and
    // text and html print nothing at all. This test must stay ahead of the switch, whose cases
    // take a served record for granted.
    if (!report.rec.served) {
        // JSON readers get list's object for a number without a record; the status says it too.
        if (format == output_format::json) {
            nlohmann::ordered_json out = header_json(header);
            // Merges the record's keys into the header's object, so the reader gets one flat
            // object instead of two nested ones.
            out.update(record_json(report, header.set.name, list_parts));
            fputs(json_text(out).c_str(), stdout);
        }
        return true;
    }
    switch (format) {
        case output_format::html: {
            // Only html reads the page context, and it must be set by then.
            const page_context& context = *choices.page;
            std::vector<page_fact> facts = {{"set", header.set.description, "set"}};
            if (report.actuator) {
                facts.push_back({"actuator", actuator_text(report.actuator->model) +
                                                     ", predicted; band energy within " +
                                                     band_text(report.actuator->band)});
            }
            // A set may have no name, but the title and the card both need a word to show.
            const std::string name = header.set.name.empty() ? "unnamed" : header.set.name;
            page doc;
            doc.header = one_library_header("haptic_inspector show " + format_number(report.asked) +
                                                    " " + platform_name(report.asked) + ": " + name,
                                            context.files, facts, context.profile_rows,
                                            context.profile_rows_error);
            doc.legend = record_legend(report.actuator.has_value());
            page_section section{"record", "Record", {}, {}, {}, ""};
            section.cards.push_back(record_card(report, name, name, choices.plot));
            // The one card shows its spectrum; a list's cards keep theirs folded.
            if (section.cards.back().spectrum_chart)
                section.cards.back().spectrum_chart->open = true;
            doc.sections.push_back(std::move(section));
            print_page(doc);
            return true;
        }
        case output_format::json: {
            nlohmann::ordered_json out = header_json(header);
            // The lobes and spectrum choices reach the JSON through this list, where lobes come
            // before the spectrum; the plot choice has no part in it.
            out.update(
                    record_json(report, header.set.name, {true, choices.lobes, choices.spectrum}));
            // Set after the merge on purpose: the number asked for replaces whatever the record
            // put under these keys, which can differ when the library read the number as another.
            out["number"] = report.asked;
            out["number_text"] = format_number(report.asked);
            fputs(json_text(out).c_str(), stdout);
            return true;
        }
        case output_format::text:
        case output_format::wav:  // not show's: the table refuses them
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap:
            // The four values fill shown_parts by position, with the spectrum before the lobes,
            // the reverse of the JSON case. All are bool, so a swapped pair would compile without
            // a word.
            fputs(record_text(header, report,
                              {choices.plot, choices.own_peak, choices.spectrum, choices.lobes},
                              terminal_columns())
                          .c_str(),
                  stdout);
            return true;
    }
    return true;
}

}  // namespace inspector
