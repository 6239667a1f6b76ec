// The one place a report meets its format: render(report, format, ...) writes what the
// command prints or the files it writes, once the report is whole. Each kind of report has
// one switch over the formats.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/check_report.h"
#include "analysis/felt_report.h"
#include "analysis/output_format.h"
#include "analysis/report.h"
#include "formats/validation.h"
#include "model/page_context.h"

namespace inspector {

// What the command line asks of the output beyond its format.
struct render_choices {
    std::optional<std::string> out;    // the folder files are written into
    std::optional<std::string> image;  // an image to draw (plot's, or one beside the output)
    bool own_peak = false;             // plots on each record's own peak, not full scale
    bool plot = true, lobes = true, spectrum = true;
    bool all = false;  // every set, each under its own name
    std::optional<actuator> model;
    std::optional<page_context> page;  // with --format html
    // The library's build-id, for the provenance of android-xml and ahap files; empty when it
    // has none.
    std::string build_id;
};

// list: the sets' tables, list's JSON or a page of cards.
struct set_listing {
    library_report report;
};
// plot: a gallery image of the sets.
struct set_gallery {
    library_report report;
};
// export: one file per record, into the folder, named by prefixes[s] for set s; only the
// numbers in only (empty: every record).
struct set_files {
    library_report report;
    std::vector<std::string> prefixes;
    std::vector<uint32_t> only;
};
// show: one record; a record not served gives list's object in JSON, and nothing else.
struct record_showing {
    report_header header;
    record_report report;
};
// diff: the report, and the sides compared for the plots of a page or an image.
struct diff_showing {
    diff_report report;
    diff_side a, b;
};

// Each returns false, with error, when output cannot be written.
bool render(const set_listing& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const set_gallery& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const set_files& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const record_showing& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const composition_report& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const diff_showing& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const check_report& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const felt_report& what, output_format format, const render_choices& choices,
            std::string* error);
bool render(const validation_report& what, output_format format, const render_choices& choices,
            std::string* error);

}  // namespace inspector
