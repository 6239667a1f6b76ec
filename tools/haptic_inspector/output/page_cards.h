// The review page's parts from what a command has: the header, a record's card, a diff's card,
// a composition's card and check's sections (page_model.h has what each holds).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/check_report.h"
#include "analysis/report.h"
#include "model/file_identity.h"
#include "output/page_model.h"

namespace inspector {

// A library's row of the header: its path and, as loading read the file, size, SHA-256 and
// build-id.
page_library library_of(const identified_file& file, const std::string& role = "",
                        const std::string& label = "");

// "made 2026-12-25 14:05 UTC by haptic_inspector (path, build-id ...)". The time is
// SOURCE_DATE_EPOCH's when it is set, so that a page can be made again byte for byte.
std::string made_text(const identified_file& inspector);

// A record of set as list and show describe it: samples, figures, lobes, sharing, its sound,
// and with a model its predicted acceleration under the samples.
// set names the card's anchor ("velkdef-0x8001"). Without plot, the card has no traces.
page_card record_card(const record_report& report, const std::string& set,
                      const std::string& kicker, bool plot = true);

// A set's records in a sortable table of their figures, each id a link to its card (label
// names the set's cards).
page_table records_table(const set_report& set, const std::string& label);
// Per record, its figures in each set that serves it, one row per set, each a link to that
// set's card; labels[s] names sets[s]'s cards.
std::vector<page_table> across_sets_tables(const std::vector<set_report>& sets,
                                           const std::vector<std::string>& labels);

// A record that differs, A and B overlaid with the differing ranges shaded, A -> B figures
// with the change in percent; or one only a side has; a and b are its records as served.
// Unchanged records (diff.differs() false) come folded.
page_card diff_card(const record_change& change, const record& a, const record& b);

// A record both sides serve alike: its trace, folded away under the changed ones.
page_card unchanged_card(const record& rec, const std::string& set);

// A rendered composition: its segments on one time line, each named, and its acceleration.
page_card composition_card(const composition_report& report, const std::string& set);
// Its segments: where each starts and ends, its figures and what it plays.
page_table segment_table(const composition_report& report);

// A drive as the HAL plays it, with the actuator's answer under its samples when given, on
// the scale of scale (its own peak when 0): feel's settings, drawn as records are.
page_card played_card(const std::string& anchor, const std::string& heading,
                      const std::string& kicker, const effect_stream& stream,
                      const actuator_prediction* prediction, double scale);

// check's rules and faults, a card for each record a fault names (each id of the faults a
// link to it), and its notes as tables.
std::vector<page_section> check_sections(const check_report& report);

// The legend's entries for the marks a page of these kinds draws.
std::vector<page_fact> record_legend(bool actuator);
std::vector<page_fact> diff_legend(bool actuator);

}  // namespace inspector
