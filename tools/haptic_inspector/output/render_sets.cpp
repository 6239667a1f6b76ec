// Rendering list's, plot's and export's reports: one library's sets.
#include <stdio.h>

#include <algorithm>

#include <cairo.h>

#include "formats/ahap_export.h"
#include "formats/android_export.h"
#include "model/printable.h"
#include "model/records.h"
#include "output/actuator_report.h"
#include "output/gallery.h"
#include "output/image_file.h"
#include "output/json_output.h"
#include "output/page_cards.h"
#include "output/page_file.h"
#include "output/record_text.h"
#include "output/render.h"
#include "output/report_header.h"
#include "output/sample_files.h"
#include "output/terminal_plot.h"

namespace inspector {

namespace {

// The review page: one card per record of each set shown.
void print_list_page(const library_report& report, const render_choices& choices) {
    // Html needs both a page context and at least one set, as the first set is read below without
    // a test.
    const page_context& context = *choices.page;
    std::vector<page_fact> facts;
    // With every set on the page no single description fits the header, so each section carries
    // its own instead.
    if (!choices.all) facts.push_back({"set", report.sets[0].description, "set"});
    const set_report& first = report.sets[0];
    // The test for an empty list has to come before records[0] is touched.
    if (choices.model && !first.records.empty() && first.records[0].actuator) {
        facts.push_back({"actuator", actuator_text(*choices.model) +
                                             ", predicted; band energy within " +
                                             band_text(first.records[0].actuator->band)});
    }
    page doc;
    const std::string shown = choices.all          ? "every set"
                              : first.name.empty() ? "unnamed"
                                                   : first.name;
    doc.header = one_library_header("haptic_inspector list: " + shown, context.files, facts,
                                    context.profile_rows, context.profile_rows_error);
    doc.legend = record_legend(choices.model.has_value());
    std::vector<std::string> labels;
    for (const set_report& set : report.sets) {
        // The name the user asked by wins over the set's own name, and "unnamed" stands in when
        // both are empty. The label then serves as the section's id, its title and the mark on its
        // cards.
        const std::string label = !set.asked.empty() ? set.asked
                                  : set.name.empty() ? "unnamed"
                                                     : set.name;
        // Added for every set, even one without records, so that labels[i] belongs to
        // report.sets[i] when both go to the table across the sets.
        labels.push_back(label);
        page_section section{label, "Set " + label, {}, {}, {}, ""};
        if (choices.all) section.paragraphs.push_back(set.description);
        // The table lives as long as this if, so it can be moved into the section; a table without
        // rows is dropped.
        if (page_table table = records_table(set, label); !table.rows.empty()) {
            section.tables.push_back(std::move(table));
        }
        for (const record_report& r : set.records) {
            section.cards.push_back(record_card(r, label, label));
        }
        doc.sections.push_back(std::move(section));
    }
    // Comes after the loop because it needs the labels of all sets.
    if (choices.all) {
        page_section across{"across", "Each record across the sets", {}, {}, {}, ""};
        across.tables = across_sets_tables(report.sets, labels);
        doc.sections.push_back(std::move(across));
    }
    print_page(doc);
}

// The formats that break out share "json" with the JSON case, which matches the export's switch
// below, where the same three write a JSON file.
const char* extension_of(output_format format) {
    switch (format) {
        case output_format::wav:
            return "wav";
        case output_format::csv:
            return "csv";
        case output_format::android_xml:
            return "xml";
        case output_format::ahap:
            return "ahap";
        case output_format::json:
        case output_format::text:  // not export's: the table refuses them
        case output_format::html:
            break;
    }
    return "json";
}

// "wrote PATH (112 samples)", or the count under the path when the line would not fit: the
// path is never cut.
std::string wrote_text(const std::string& path, uint32_t samples) {
    // The fit is judged on the printable form of the path, the one that is shown. With 80 columns,
    // a lead of 60 and "(112 samples)" make 74 and stay on one line; a lead of 70 makes 84, so the
    // count moves below.
    const std::string lead = "wrote " + printable(path);
    const std::string count = "(" + std::to_string(samples) + " samples)";
    if (static_cast<int>(lead.size() + 1 + count.size()) <= terminal_columns()) {
        return lead + " " + count + "\n";
    }
    return lead + "\n      " + count + "\n";
}

}  // namespace

// Nothing here sets an error. Html and text take any number of sets from one up, while JSON
// describes the first alone.
bool render(const set_listing& what, output_format format, const render_choices& choices,
            std::string*) {
    const library_report& report = what.report;
    switch (format) {
        case output_format::html:
            print_list_page(report, choices);
            return true;
        case output_format::json: {
            // One set: the table refuses --all with JSON.
            const set_report& set = report.sets[0];
            nlohmann::ordered_json document = header_json(report.header());
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            for (const record_report& r : set.records) {
                records.push_back(record_json(r, set.name, list_parts));
            }
            document["records"] = records;
            fputs(json_text(document).c_str(), stdout);
            return true;
        }
        case output_format::text:
        case output_format::wav:  // not list's: the table refuses them
        case output_format::csv:
        case output_format::android_xml:
        case output_format::ahap: {
            // With --all, each set's header and table in turn, a blank line between them.
            const int columns = terminal_columns();
            for (size_t s = 0; s < report.sets.size(); ++s) {
                if (s != 0) fputs("\n", stdout);
                fputs(header_text(header_lines(report.header(s)), columns, header_layout::facts)
                              .c_str(),
                      stdout);
                const set_report& shown = report.sets[s];
                // The choice of model, not the records, decides which table is printed, and it
                // holds for all the sets alike.
                fputs((choices.model ? actuator_table(shown, columns)
                                     : record_table(shown, columns))
                              .c_str(),
                      stdout);
            }
            return true;
        }
    }
    return true;
}

// Draws all sets into one image at choices.image, which must be set. Titles are built here because
// the model's name belongs to the choices and not to the set.
bool render(const set_gallery& what, output_format, const render_choices& choices,
            std::string* error) {
    // The image's extension is its format.
    const bool model = choices.model.has_value();
    std::vector<gallery_set> sets;
    for (const set_report& set : what.report.sets) {
        std::string title = "set " + set.description;
        if (model) title += ", predicted on " + actuator_text(*choices.model);
        sets.push_back(gallery_set_of(set, title, model));
    }
    const std::string& path = *choices.image;
    // Sets stack downwards in blocks of equal height, taller with predictions, so three sets need
    // three times the height of one. The drawing has to use the same heights.
    const int height = (model ? gallery_set_height_with_predictions : gallery_set_height) *
                       static_cast<int>(sets.size());
    if (!write_image(
                path, gallery_width, height,
                [&](cairo_t* cr) { draw_gallery(cr, sets, choices.own_peak); }, error)) {
        return false;
    }
    // Printed only once the image is written, with "1 set" but "2 sets".
    printf("wrote %s (%d x %d, %zu set%s)\n", printable(path).c_str(), gallery_width, height,
           sets.size(), sets.size() == 1 ? "" : "s");
    return true;
}

// Needs choices.out, and a prefix for each set at the same index. Files are written one by one,
// and each is reported as soon as it is done.
bool render(const set_files& what, output_format format, const render_choices& choices,
            std::string* error) {
    for (size_t s = 0; s < what.report.sets.size(); ++s) {
        const set_report& set = what.report.sets[s];
        const report_header header = what.report.header(s);
        fputs(header_text({header_lines(header)[0]}, 0, header_layout::compact).c_str(), stdout);
        for (const record_report& r : set.records) {
            const record& rec = r.rec;
            // This filter stands before the test for a served record, so a "skipped" line appears
            // only for numbers the user wanted.
            if (!what.only.empty() &&
                std::find(what.only.begin(), what.only.end(), r.asked) == what.only.end()) {
                continue;
            }
            // A missing record is told and passed over; it does not make the export fail.
            if (!rec.served) {
                printf("skipped %s (%s): no record\n", format_number(r.asked).c_str(),
                       platform_name(r.asked).c_str());
                continue;
            }
            // The prefix is what keeps the same record of two sets apart in one folder, so two
            // sets with equal prefixes would get the same path.
            const std::string path = *choices.out + "/" + what.prefixes[s] + "_" +
                                     file_stem(r.asked) + "." + extension_of(format);
            // Built for each record, though only the android-xml and ahap cases use it.
            const provenance from{header.library, choices.build_id, what.prefixes[s],
                                  format_number(r.asked) + " " + platform_name(r.asked)};
            // Starts false, so the loop goes on only after a writer has reported success.
            bool ok = false;
            switch (format) {
                case output_format::wav:
                    ok = write_wav(path, rec.stream(), error);
                    break;
                case output_format::csv:
                    ok = write_text(path, csv_of(rec.stream()), error);
                    break;
                case output_format::android_xml:
                    ok = write_text(path, record_vibration_xml(rec.stream(), from), error);
                    break;
                case output_format::ahap:
                    ok = write_text(path, record_ahap(rec.stream(), from), error);
                    break;
                case output_format::json:
                case output_format::text:  // not export's: the table refuses them
                case output_format::html: {
                    nlohmann::ordered_json out = header_json(header);
                    // The JSON holds the set's own name, which may be empty, while the file's name
                    // uses the prefix.
                    out.update(record_json(r, set.name, every_part));
                    ok = write_text(path, json_text(out), error);
                    break;
                }
            }
            // The first failure ends the whole export. Files written before it stay in the folder,
            // as nothing here removes them.
            if (!ok) return false;
            fputs(wrote_text(path, rec.sample_count()).c_str(), stdout);
        }
    }
    return true;
}

}  // namespace inspector
