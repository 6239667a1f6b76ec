/*
 * Turns the inspector's reports into the cards, tables and sections of a page, as data rather than
 * markup. A card builder settles the card's span, adds panels and figures, then the notes that
 * depend on the panels, and last the sounds. The order matters, since the acceleration panel is
 * cut at the span and the envelope note reads the strides of panels already added. Tables and
 * cards are built apart and meet through their anchors, so both sides have to derive an anchor
 * from the same set label and record number.
 */
#include "output/page_cards.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>

#include "analysis/check_rules.h"
#include "model/records.h"
#include "output/actuator_report.h"
#include "output/check_text.h"
#include "output/composition_report.h"
#include "output/diff_output.h"
#include "output/fixed_decimals.h"
#include "output/page_audio.h"
#include "output/record_text.h"
#include "output/trace_envelope.h"

namespace inspector {

namespace {

// The figures as list prints them, each with its JSON key, so a reader can match them.
std::vector<page_fact> sample_facts(const sample_figures& f) {
    // The dominant frequency has to stay last: composition_card drops it with pop_back.
    return {{"samples", std::to_string(f.sample_count), "sample_count"},
            {"ms", ms_text(f.duration_ms), "duration_ms"},
            {"peak", std::to_string(f.peak), "peak"},
            {"rms", rms_text(f.rms), "rms"},
            {"dominant Hz", dominant_text(f), "dominant_hz"}};
}

// One fact for each row of actuator_figure_table, in the table's order. Column heads and cells are
// both made from this list, which is what keeps them aligned.
std::vector<page_fact> actuator_facts_of(const actuator_report& report) {
    std::vector<page_fact> facts;
    for (const actuator_figure& figure : actuator_figure_table) {
        facts.push_back({figure.header, figure_cell(figure, report.figures()),
                         std::string("actuator.") + figure.json_key});
    }
    return facts;
}

// The scale is fixed at 127 rather than taken from the samples, so a quiet record looks quiet and
// a second stream's trace can be laid over the first. The css name does more than style the trace:
// note_envelopes picks out sample traces by it.
page_panel samples_panel(const effect_stream& stream, const std::string& label,
                         const std::string& css) {
    page_panel panel;
    panel.axis_label = "amplitude";
    panel.full = 127;
    panel.top = "127";
    panel.bottom = "\u2212127";
    trace_envelope shown =
            envelope_of({stream.samples, nullptr, stream.sample_count}, 1, page_trace_values);
    panel.traces.push_back({label, css, std::move(shown.values), 0, shown.stride});
    return panel;
}

// The acceleration on the scale of a peak, its own unless given (its level depends on the
// device's drive, its shape does not), with a mark where the ring-down ends. It is drawn in
// thousandths of that peak: whole numbers keep a long ring's page small.
page_panel acceleration_panel(const actuator_prediction& prediction, size_t span, double scale = 0,
                              const std::string& ring_css = "ring") {
    page_panel panel;
    panel.axis_label = "predicted acceleration";
    // A drive that moves nothing has no peak to scale to: its axis reads 0, not a made-up 1.
    const double peak = scale > 0 ? scale : prediction.figures.peak;
    // Reached with a scale of 0 when none was given or when both sides of a diff have a peak of 0.
    // Dividing by 1 keeps values that are all 0 finite, and as peak was taken beforehand, the
    // labels still read 0.
    if (scale <= 0) scale = peak > 0 ? peak : 1;
    panel.full = 1000;
    panel.scale = scale;
    panel.peak = peak;
    panel.unit = acceleration_unit();
    panel.top = fixed_decimals(peak, 3);
    panel.bottom = peak > 0 ? "\u2212" + fixed_decimals(peak, 3) : fixed_decimals(peak, 3);
    // Past the span nothing is drawn; an envelope keeps two values per stride samples.
    const size_t per = prediction.stride > 1 ? 2 : 1;
    // The span is rounded up to whole columns. A span of 1000 at stride 64 gives 16 columns, so 32
    // values, two for each column; at stride 1 it is one value per sample.
    const size_t count = std::min(prediction.acceleration.size(),
                                  (span + prediction.stride - 1) / prediction.stride * per);
    trace_envelope shown = envelope_of({nullptr, prediction.acceleration.data(), count},
                                       prediction.stride, page_trace_values);
    // With a scale of 0.5, a value of 0.25 is stored as 500. The trace's unit, 0.5 / 1000, turns
    // it back into 0.25, so unit and scale have to change together.
    for (double& value : shown.values) value = round(value / scale * 1000);
    page_trace trace{"acceleration", "accel", std::move(shown.values), 0, shown.stride};
    trace.unit = scale / 1000;
    panel.traces.push_back(std::move(trace));
    if (prediction.ring_down_end) panel.marks.push_back({*prediction.ring_down_end, ring_css});
    return panel;
}

// B - A per sample under a diff's overlay, on the scale of its largest change so that a change
// of a few steps shows; a sample past one side's end counts as 0 there, as it plays.
page_panel difference_panel(const effect_stream& a, const effect_stream& b, size_t span) {
    // The span has to cover the longer stream, or the end of that stream would be left out of the
    // difference.
    std::vector<double> delta(span);
    double largest = 0;
    for (size_t i = 0; i < span; ++i) {
        // Widened to int because the difference of two 8-bit samples can reach 255 either way,
        // which also is why this panel does not use the 127 scale.
        const int va = i < a.sample_count ? a.samples[i] : 0;
        const int vb = i < b.sample_count ? b.samples[i] : 0;
        delta[i] = vb - va;
        largest = std::max(largest, fabs(delta[i]));
    }
    page_panel panel;
    panel.axis_label = "B \u2212 A";
    // At least 1, so that two equal streams give a flat line on a scale of 1 and not a scale of 0.
    panel.full = std::max(largest, 1.0);
    panel.top = fixed_decimals(panel.full, 0);
    panel.bottom = "\u2212" + panel.top;
    trace_envelope shown = envelope_of({nullptr, delta.data(), span}, 1, page_trace_values);
    panel.traces.push_back({"B \u2212 A", "delta", std::move(shown.values), 0, shown.stride});
    return panel;
}

// Says so under a card whose traces show columns of samples rather than every one.
void note_envelopes(page_card* card) {
    size_t stride = 1;
    for (const page_panel& panel : card->panels) {
        for (const page_trace& trace : panel.traces) {
            // The names are compared whole, so a diff's "accel a" and "accel b" do not count, nor
            // does "delta". The note speaks of samples, while an acceleration may already come in
            // columns of its own. A and B can differ in length and so in stride; the larger one is
            // reported.
            if (trace.css == "samples" || trace.css == "a" || trace.css == "b") {
                stride = std::max(stride, trace.stride);
            }
        }
    }
    if (stride == 1) return;
    card->notes.push_back(
            {"trace", "each mark spans " + std::to_string(stride) +
                              " samples, drawn as their lowest and highest value, so every peak "
                              "shows; --format wav, csv and json give every sample"});
}

// The sound of stream, or where there is too much of it for the page, a note that says where it
// is instead.
void add_sound(page_card* card, const std::string& label, const effect_stream& stream) {
    // The limit holds for each stream by itself, so a diff's card can carry A and B at full
    // length, and their accelerations besides. A stream of exactly the limit is still put in the
    // page.
    if (stream.sample_count <= page_sound_samples) {
        card->sounds.push_back({label, wav_data_uri(stream), stream.sample_count, stream.rate_hz});
        return;
    }
    card->notes.push_back({label.empty() ? "sound" : "sound " + label,
                           "not in the page: " + std::to_string(stream.sample_count) +
                                   " samples are more than the " +
                                   std::to_string(page_sound_samples) +
                                   " a page plays; --format wav writes them to a file"});
}

// The predicted acceleration as sound, from the values the card's panel is drawn from and as far
// as it draws them: the drive and its ring-down (until below 10% of the peak, and a twentieth
// more), not the quiet tail the model follows on, which would make a page of every set twice
// the size for nothing heard. Normalised to its own peak, so that a weak record's ring is heard
// as clearly as a strong one's. A prediction kept in columns (longer than an analysis keeps
// sample by sample) has no samples to play; one that never moves, no sound.
void add_acceleration_sound(page_card* card, const std::string& label,
                            const actuator_prediction& prediction, uint32_t rate_hz) {
    const std::string what = label.empty() ? "acceleration sound" : label + " acceleration sound";
    // A stride above 1 means the values are column extremes and not successive samples; played at
    // rate_hz they would be neither the right length nor the right pitch.
    if (prediction.stride > 1 || prediction.acceleration.size() > page_sound_samples) {
        card->notes.push_back({what, "not in the page: the model's " +
                                             std::to_string(prediction.followed) +
                                             " samples are kept as each column's lowest and "
                                             "highest value, for the plot, which do not play"});
        return;
    }
    // The same cut as the panel's when the card's span is the prediction's own, so that what is
    // heard ends where the drawing does.
    const size_t count = std::min(prediction.acceleration.size(), prediction.span);
    std::vector<int8_t> sound =
            normalised_sound(prediction.acceleration.data(), count, prediction.figures.peak);
    if (sound.empty()) return;
    // The stream only points into sound, so the URI has to be built while that vector is alive and
    // unchanged.
    effect_stream stream{0, static_cast<uint32_t>(sound.size()), rate_hz, sound.data()};
    page_sound s{label, wav_data_uri(stream), sound.size(), rate_hz};
    // Tells this sound from the record's own samples, which add_sound puts on the card under the
    // same label.
    s.acceleration = true;
    card->sounds.push_back(std::move(s));
}

// Every link and every card id is made here, so a change of form reaches both at once. Within one
// page the labels have to differ from set to set, or two cards would share an id. An empty set
// falls back to "record".
std::string anchor_of(const std::string& set, uint32_t number) {
    return (set.empty() ? "record" : set) + "-" + format_number(number);
}

// A change as signed text with one decimal, 0 for none at that precision.
std::string signed_text(double change, const char* unit) {
    // The zero test is made on the printed text, after rounding: 0.04 and -0.04 print as "+0.0"
    // and "-0.0", and both become a plain 0 with the unit. 4.5 stays "+4.5".
    char text[32];
    snprintf(text, sizeof(text), "%+.1f", change);
    const std::string digits = text;
    if (digits == "+0.0" || digits == "-0.0") return std::string("0") + unit;
    return digits + unit;
}

// A change in percent as the report has it: none where A's figure is 0 and B's is not.
std::string change_text(const std::optional<double>& change) {
    return change ? signed_text(*change, "%") : "-";
}

// A figure that is itself a share changes in points: 26.5% to 31.0% is +4.5 pts, where its
// relative change (+17.2%) would read as a share.
std::string figure_change_text(const actuator_figure& figure, const actuator_figures& a,
                               const actuator_figures& b, const std::optional<double>& relative) {
    // A scale of 100 is what marks a figure as a share. Its values are fractions, so 0.265 and
    // 0.310 differ by 0.045, which is shown as 4.5 points. Where either side has no value there is
    // no difference to give, hence the dash.
    if (figure.scale != 100) return change_text(relative);
    const std::optional<double> va = figure.value(a), vb = figure.value(b);
    if (!va || !vb) return "-";
    return signed_text(100 * (*vb - *va), " pts");
}

// The records a sharing list names, each a link to its card (in set, unless it names another).
page_fact references_fact(const std::string& label, const std::vector<reference>& refs,
                          const std::string& set) {
    page_fact fact{label, references_text(refs)};
    for (const reference& ref : refs) {
        // A reference with an empty set means a record of the set in hand: its link shows the bare
        // number, but its anchor still needs the set's name. One that names a set shows it before
        // the number and links to that set's card.
        fact.links.push_back({(ref.set.empty() ? "" : ref.set + ":") + format_number(ref.number),
                              anchor_of(ref.set.empty() ? set : ref.set, ref.number)});
    }
    return fact;
}

// The start of a sample in ms. 1000.0 makes the division a floating one: sample 12 at 24000 Hz is
// "0.500", where integers would give 0.
std::string ms_of(size_t sample, uint32_t rate_hz) {
    return fixed_decimals(1000.0 * sample / rate_hz, 3);
}

// A changed range in samples and in ms, from the start of its first sample to the end of its
// last.
std::string range_text(size_t first, size_t last, uint32_t rate_hz) {
    const std::string samples =
            first == last ? "sample " + std::to_string(first)
                          : "samples " + std::to_string(first) + "\u2013" + std::to_string(last);
    // last is part of the range, so its end is the start of the sample after it. Samples 24 to 47
    // at 24000 Hz run from 1.000 to 2.000 ms.
    return samples + " (" + ms_of(first, rate_hz) + "\u2013" + ms_of(last + 1, rate_hz) + " ms)";
}

// A figure's row of a diff: label, A, B and the change in percent.
std::vector<std::string> diff_row(const std::string& label, const std::string& a,
                                  const std::string& b, const std::optional<double>& change) {
    return {label, a, b, change_text(change)};
}

}  // namespace

page_library library_of(const identified_file& file, const std::string& role,
                        const std::string& label) {
    page_library lib{role, label, file.path, {}};
    // A file that could not be identified still gets its entry, with the error in place of size,
    // hash and build-id, so the page shows which library it was and why nothing more is known.
    if (!file.identity) {
        lib.identity.push_back({"identity", file.error});
        return lib;
    }
    const file_identity& id = *file.identity;
    lib.identity = {{"size", std::to_string(id.size) + " bytes"},
                    {"SHA-256", id.sha256},
                    {"build-id", id.build_id.empty() ? "none" : id.build_id}};
    return lib;
}

std::string made_text(const identified_file& inspector) {
    time_t now = time(nullptr);
    // SOURCE_DATE_EPOCH, the usual variable for reproducible output, replaces the clock so that
    // the same run can give the same line again. The time is broken down as UTC for the same
    // reason: the machine's time zone has no part in it.
    if (const char* epoch = getenv("SOURCE_DATE_EPOCH")) now = strtoll(epoch, nullptr, 10);
    struct tm utc;
    gmtime_r(&now, &utc);
    char when[64];
    strftime(when, sizeof(when), "%Y-%m-%d %H:%M UTC", &utc);
    std::string which = inspector.path;
    if (inspector.identity && !inspector.identity->build_id.empty()) {
        which += ", build-id " + inspector.identity->build_id;
    }
    return std::string("Made ") + when + " by haptic_inspector (" + which + ").";
}

namespace {

// The spectrum's bands, as text show lists them, with the actuator's f0, its band and its
// response over them.
page_spectrum spectrum_of_record(const record_report& r) {
    // The bands must not be empty when there is an actuator, as the response is laid out up to the
    // last band's end. record_card checks this before it calls.
    page_spectrum chart;
    for (const band& b : r.bands) chart.bands.push_back({b.from_hz, b.to_hz, b.level_db});
    chart.dominant_hz = r.figures.dominant_hz;
    chart.dominant = dominant_text(r.figures);
    chart.range_db = spectrum_range_db;
    if (r.actuator) {
        chart.f0_hz = r.actuator->model.f0_hz;
        chart.band_low_hz = r.actuator->band.low_hz;
        chart.band_high_hz = r.actuator->band.high_hz;
        chart.actuator = actuator_text(r.actuator->model) + ", band " + band_text(r.actuator->band);
        // Points over the bands, and closer ones within a few half-power widths (f0 / Q) of
        // f0, so that the resonance's peak is drawn round and the page stays small.
        const actuator& model = r.actuator->model;
        const double top = r.bands.back().to_hz;
        std::vector<double> at;
        // Even steps up to the top: bands that end at 800 Hz get a point every 25 Hz. These alone
        // could step over a narrow resonance.
        for (int k = 1; k <= 32; ++k) at.push_back(top * k / 32);
        // Thirteen points, a quarter of a half-power width apart. With f0 at 150 Hz and a Q of 15
        // they are 2.5 Hz apart, from 135 to 165 Hz, and the middle one falls on f0 itself.
        for (int k = -6; k <= 6; ++k) at.push_back(model.f0_hz * (1 + k / (4 * model.q)));
        // The two runs overlap, and the curve has to go from low to high frequency.
        std::sort(at.begin(), at.end());
        for (double hz : at) {
            // With a Q of 1.5 or less the lowest of the close points reach 0 Hz or below, and an
            // f0 near the top puts some past the last band; neither kind belongs on the chart.
            if (hz > 0 && hz <= top) chart.response.push_back({hz, response_db(model, hz)});
        }
    }
    return chart;
}

}  // namespace

// With plot false the card has no panels, and so no envelope note either, but it keeps its
// figures, lobes, spectrum and sounds.
page_card record_card(const record_report& r, const std::string& set, const std::string& kicker,
                      bool plot) {
    page_card card;
    card.anchor = anchor_of(set, r.rec.number);
    card.heading = format_number(r.rec.number) + " " + platform_name(r.rec.number);
    card.kicker = kicker;
    // Returns before the stream and the figures are read: a record that is not served has only its
    // anchor, heading, kicker and this sentence, so links to it still find a card.
    if (!r.rec.served) {
        card.absent = "No record: the library returns null for this number.";
        return card;
    }
    const effect_stream stream = r.rec.stream();
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    if (plot) card.panels.push_back(samples_panel(stream, "samples", "samples"));
    card.figures = sample_facts(r.figures);
    if (r.actuator) {
        // The ring-down can outlast the samples: 1000 samples with a prediction span of 1400 make
        // a card of 1400. This has to come before the panel, which drops what lies past the span
        // it is given.
        card.span = std::max(card.span, r.actuator->prediction.span);
        if (plot) card.panels.push_back(acceleration_panel(r.actuator->prediction, card.span));
        for (page_fact& fact : actuator_facts_of(*r.actuator)) card.figures.push_back(fact);
    }
    // An assignment, which replaces whatever notes there are. The envelope note and the notes on
    // sounds left out are appended, so they have to come later.
    card.notes = {references_fact("same array", r.shares.same_array, set),
                  references_fact("same samples", r.shares.same_samples, set)};
    for (const lobe& l : r.lobes) {
        card.lobes.push_back(describe(l));
        // Kept in step with card.lobes: the same index gives a lobe's text and its samples.
        card.lobe_spans.push_back({l.first, l.last});
    }
    for (const band& b : r.bands) {
        card.spectrum.push_back({fixed_decimals(b.from_hz, 0), fixed_decimals(b.to_hz, 0),
                                 fixed_decimals(b.level_db, 1)});
    }
    if (!r.bands.empty()) card.spectrum_chart = spectrum_of_record(r);
    note_envelopes(&card);
    add_sound(&card, "", stream);
    if (r.actuator) add_acceleration_sound(&card, "", r.actuator->prediction, stream.rate_hz);
    return card;
}

namespace {

// A record's figures as its card gives them, in one row: samples, ms, peak, rms, dominant Hz
// and, with a model, the actuator's.
std::vector<page_fact> row_facts(const record_report& r) {
    // Used for the head as well as for the rows of a table, so the columns agree as long as the
    // table's records are alike in having an actuator model or not.
    std::vector<page_fact> facts = sample_facts(r.figures);
    if (r.actuator) {
        for (page_fact& fact : actuator_facts_of(*r.actuator)) facts.push_back(fact);
    }
    return facts;
}

// model_row supplies the column labels and nothing else; its values do not enter the table until
// it is added as a row like the others.
page_table figures_table(const std::string& caption, const std::string& first,
                         const record_report& model_row) {
    page_table table;
    table.caption = caption;
    table.head = {first, "name"};
    for (const page_fact& fact : row_facts(model_row)) table.head.push_back(fact.label);
    // Sized from the head, so it has to follow the last column added to it. The first two columns
    // hold names and are set back to text.
    table.numeric.assign(table.head.size(), true);
    table.numeric[0] = table.numeric[1] = false;
    table.sortable = true;
    return table;
}

void add_row(page_table* table, const std::string& text, const page_link& link,
             const record_report& r) {
    std::vector<std::string> row = {text, platform_name(r.rec.number)};
    for (const page_fact& fact : row_facts(r)) row.push_back(fact.value);
    table->rows.push_back(row);
    // One entry for each row, so rows and links have to grow together. The link belongs to the
    // first cell, and its text is the same as that cell's.
    table->links.push_back({{link}});
}

}  // namespace

page_table records_table(const set_report& set, const std::string& label) {
    // The first served record stands for all when the head is made. A set that serves none gives
    // an empty table.
    const record_report* first = nullptr;
    for (const record_report& r : set.records) {
        if (r.rec.served && first == nullptr) first = &r;
    }
    if (first == nullptr) return {};
    page_table table = figures_table("The records of " + label, "record", *first);
    // Folded, so that the cards come first.
    table.summary = "The records of " + label + " in a table";
    for (const record_report& r : set.records) {
        if (!r.rec.served) continue;
        const std::string id = format_number(r.rec.number);
        // The label given here has to be the set name the cards were built with, or the links lead
        // nowhere.
        add_row(&table, id, {id, anchor_of(label, r.rec.number)}, r);
    }
    return table;
}

std::vector<page_table> across_sets_tables(const std::vector<set_report>& sets,
                                           const std::vector<std::string>& labels) {
    std::vector<page_table> tables;
    if (sets.empty()) return tables;
    // The first set's records decide which numbers get a table and in what order. labels runs
    // parallel to sets: labels[s] names sets[s] both in the row and in the link's anchor.
    for (size_t k = 0; k < sets[0].records.size(); ++k) {
        const uint32_t number = sets[0].records[k].rec.number;
        page_table table;
        for (size_t s = 0; s < sets.size(); ++s) {
            // Matched by number and not by position, so the sets need not list their records in
            // the same order.
            for (const record_report& r : sets[s].records) {
                if (r.rec.number != number || !r.rec.served) continue;
                // An empty head means that no set so far has served this number. The first that
                // does gives the columns, so a number that is served nowhere ends with no rows and
                // is left out below.
                if (table.head.empty()) {
                    table = figures_table(
                            format_number(number) + " " + platform_name(number) + " in each set",
                            "set", r);
                }
                add_row(&table, labels[s], {labels[s], anchor_of(labels[s], number)}, r);
            }
        }
        if (!table.rows.empty()) tables.push_back(std::move(table));
    }
    return tables;
}

// change carries the comparison, a and b the records themselves. Three cases are settled in turn:
// served by neither side, by one, and by both; the first two return early with a sentence in place
// of panels, figures and sounds.
page_card diff_card(const record_change& change, const record& a, const record& b) {
    const record_diff& d = change.diff;
    page_card card;
    card.anchor = anchor_of(d.set, d.number);
    card.heading = format_number(d.number) + " " + platform_name(d.number);
    card.kicker = d.set;
    // Cards without a difference start closed, so those that changed stand out.
    card.folded = !d.differs();
    if (!d.in_a && !d.in_b) {
        card.absent = "Served by neither side.";
        return card;
    }
    if (!d.in_a || !d.in_b) {
        const record& only = d.in_a ? a : b;
        card.absent = std::string("Only in ") + (d.in_a ? "A" : "B") + " (" +
                      std::to_string(only.sample_count()) + " samples).";
        return card;
    }
    const effect_stream sa = a.stream(), sb = b.stream();
    card.rate_hz = sa.rate_hz;
    // The longer side sets the span, so that the end of neither is cut off. It has to be known
    // before the difference panel, which sizes its array by it.
    card.span = std::max(sa.sample_count, sb.sample_count);
    page_panel panel = samples_panel(sa, "A", "a");
    // B's panel is built for its one trace and then dropped. The trace fits A's panel because
    // samples_panel gives both the same fixed scale.
    panel.traces.push_back(samples_panel(sb, "B", "b").traces[0]);
    panel.shaded = d.ranges;
    card.panels.push_back(panel);
    // Built before the predictions widen the span below, so the difference covers the samples and
    // not the ring-down, where both sides would count as 0.
    card.panels.push_back(difference_panel(sa, sb, card.span));
    for (const auto& [first, last] : d.ranges) {
        // Times here and in the notes below go by A's rate. Where the two rates differ, a note of
        // its own says so.
        card.changes.push_back(range_text(first, last, sa.rate_hz));
    }
    card.figure_columns = {"A", "B", "change"};
    // The early returns leave only records that both sides serve; for these change.a and change.b
    // have to be filled, as they are read without a test.
    const sample_figures& fa = *change.a;
    const sample_figures& fb = *change.b;
    // Without percentages an empty set of changes stands in, and each row then shows a dash in its
    // last column.
    const sample_changes percent = change.percent.value_or(sample_changes{});
    card.figure_rows = {
            diff_row("samples", std::to_string(fa.sample_count), std::to_string(fb.sample_count),
                     percent.sample_count),
            diff_row("ms", ms_text(fa.duration_ms), ms_text(fb.duration_ms), percent.duration_ms),
            diff_row("peak", std::to_string(fa.peak), std::to_string(fb.peak), percent.peak),
            diff_row("rms", rms_text(fa.rms), rms_text(fb.rms), percent.rms)};
    // The shared panel and the actuator rows need both predictions. With one side alone neither is
    // made, though that side's acceleration sound is still added below.
    if (d.prediction_a && d.prediction_b) {
        const actuator_prediction& pa = *d.prediction_a;
        const actuator_prediction& pb = *d.prediction_b;
        card.span = std::max({card.span, pa.span, pb.span});
        // One scale for both, the larger peak, so that their levels compare.
        const double scale = std::max(pa.figures.peak, pb.figures.peak);
        // Both calls get the widened span and the same scale, so the axis names the larger peak.
        // With peaks of 0.2 and 0.5, A's curve reaches 400 of the panel's 1000 and B's all of it.
        // The equal scales also give both traces the same unit, which is what lets B's move into
        // A's panel.
        page_panel accel = acceleration_panel(pa, card.span, scale, "ring a");
        page_panel accel_b = acceleration_panel(pb, card.span, scale, "ring b");
        accel.traces[0].label = "A acceleration";
        // The side is added to the css name so that A and B can be told apart, while "accel" still
        // marks the trace as an acceleration.
        accel.traces[0].css = "accel a";
        accel_b.traces[0].label = "B acceleration";
        accel_b.traces[0].css = "accel b";
        accel.traces.push_back(accel_b.traces[0]);
        accel.marks.insert(accel.marks.end(), accel_b.marks.begin(), accel_b.marks.end());
        card.panels.push_back(accel);
        const actuator_changes percent_a = change.actuator_percent.value_or(actuator_changes{});
        // Each table row holds a pointer to its member of the changes, so the label, both values
        // and the change come from the same entry and a figure added to the table appears here
        // without further code.
        for (const actuator_figure& figure : actuator_figure_table) {
            card.figure_rows.push_back(
                    {figure.header, figure_cell(figure, pa.figures),
                     figure_cell(figure, pb.figures),
                     figure_change_text(figure, pa.figures, pb.figures, percent_a.*figure.change)});
        }
    }
    std::string differ = "none";
    if (d.differing == 1) {
        differ = "1 sample, at " + std::to_string(d.first) + " (" + ms_of(d.first, sa.rate_hz) +
                 " ms)";
    }
    // last is included, so the time runs to the start of the sample after it. At 24000 Hz, first
    // 24 and last 47 read as 1.000 to 2.000 ms.
    if (d.differing > 1) {
        differ = std::to_string(d.differing) + " samples, first " + std::to_string(d.first) +
                 ", last " + std::to_string(d.last) + " (" + ms_of(d.first, sa.rate_hz) + "\u2013" +
                 ms_of(d.last + 1, sa.rate_hz) + " ms)";
    }
    card.notes.push_back({"differ", differ});
    if (d.largest != 0) {
        card.notes.push_back({"largest", "|delta| " + std::to_string(d.largest) + " at " +
                                                 std::to_string(d.largest_at) + " (" +
                                                 std::to_string(d.largest_a) + " \u2192 " +
                                                 std::to_string(d.largest_b) + ")"});
    }
    if (d.rate_a != d.rate_b) {
        card.notes.push_back(
                {"rate", std::to_string(d.rate_a) + " \u2192 " + std::to_string(d.rate_b) + " Hz"});
    }
    // Left out where the sharing is the same on both sides. An empty list is written as a dash, so
    // that a record which stopped sharing reads as a list on A's side and "-" on B's.
    if (d.shared_a != d.shared_b) {
        auto list = [](const std::vector<std::string>& refs) {
            std::string text;
            for (const std::string& r : refs) text += (text.empty() ? "" : ",") + r;
            return text.empty() ? std::string("-") : text;
        };
        card.notes.push_back(
                {"sharing", "A: " + list(d.shared_a) + " \u2192 B: " + list(d.shared_b)});
    }
    // Indexed by lobe_change's what, so the words have to stay in the order of its enumerators; a
    // new one needs its word here.
    static const char* const what[] = {"removed", "added", "moved", "changed"};
    for (const lobe_change& c : d.lobes) {
        // A removed lobe has a text on A's side alone and an added one on B's alone. The other
        // kinds show both, with an arrow between them.
        const std::string text = c.what == lobe_change::removed ? c.a
                                 : c.what == lobe_change::added ? c.b
                                                                : c.a + " \u2192 " + c.b;
        card.lobes.push_back(std::string(what[c.what]) + " " + text);
    }
    note_envelopes(&card);
    add_sound(&card, "A", sa);
    // Each side's acceleration is brought to its own peak, so the two sounds let one compare the
    // shape of the ring but not its strength. For that there is the panel, where both share a
    // scale.
    if (d.prediction_a) add_acceleration_sound(&card, "A", *d.prediction_a, sa.rate_hz);
    add_sound(&card, "B", sb);
    if (d.prediction_b) add_acceleration_sound(&card, "B", *d.prediction_b, sb.rate_hz);
    return card;
}

// One trace and one sound stand for both sides, so the caller has to have found the record equal
// in A and B; nothing is compared here.
page_card unchanged_card(const record& rec, const std::string& set) {
    page_card card;
    card.anchor = anchor_of(set, rec.number);
    card.heading = format_number(rec.number) + " " + platform_name(rec.number);
    card.kicker = set;
    card.folded = true;
    const effect_stream stream = rec.stream();
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    // The trace keeps the css name "samples" under its own label, so the envelope note below still
    // counts it.
    card.panels.push_back(samples_panel(stream, "A and B", "samples"));
    card.notes.push_back(
            {"samples", std::to_string(stream.sample_count) + ", the same in A and B"});
    note_envelopes(&card);
    add_sound(&card, "", stream);
    return card;
}

page_card composition_card(const composition_report& report, const std::string& set) {
    page_card card;
    // A fixed id, which allows one composition card on a page.
    card.anchor = "composition";
    card.heading = sequence_text(report.parts);
    card.kicker = "composition, set " + set;
    const effect_stream stream = report.rendered.stream();
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    page_panel samples = samples_panel(stream, "samples", "samples");
    for (const segment_report& s : report.segments) {
        const composition_segment& segment = s.segment;
        const composition_part& part = report.parts[segment.part];
        // A pause has no part to name, so its wording comes from segment_text; a played part is
        // named with its scale.
        const std::string text =
                segment.delay ? segment_text(segment, report.parts)
                              : platform_name(part.number) + " \u00d7" + scale_text(part);
        card.segments.push_back({segment.first, segment.count, text});
        // A mark at each segment's start but the first, where it would fall on the panel's left
        // edge.
        if (segment.first != 0) samples.marks.push_back({segment.first, ""});
    }
    // The panel is copied into the card, so the marks have to be in it by now.
    card.panels.push_back(samples);
    // The actuator's figures are appended further down, so the last fact has to be taken off
    // before that, while it still is the dominant frequency.
    card.figures = sample_facts(report.figures);
    card.figures.pop_back();  // a sequence's dominant Hz says little
    if (report.actuator) {
        // As on a record's card, the span is widened before the acceleration panel is cut to it;
        // the last part may ring on after the sequence ends.
        card.span = std::max(card.span, report.actuator->prediction.span);
        card.panels.push_back(acceleration_panel(report.actuator->prediction, card.span));
        for (page_fact& fact : actuator_facts_of(*report.actuator)) card.figures.push_back(fact);
    }
    note_envelopes(&card);
    add_sound(&card, "", stream);
    if (report.actuator) {
        add_acceleration_sound(&card, "", report.actuator->prediction, stream.rate_hz);
    }
    return card;
}

page_table segment_table(const composition_report& report) {
    page_table table;
    table.caption = "Segments";
    table.head = {"segment", "from ms", "to ms", "samples", "peak", "rms", "plays"};
    table.numeric = {false, true, true, true, true, true, false};
    const double rate = report.rendered.rate_hz;
    for (size_t i = 0; i < report.segments.size(); ++i) {
        const segment_report& s = report.segments[i];
        // Segments are counted from 1 for the reader. The end is the start of the sample after the
        // segment's last: first 2400 with 1200 samples at 24000 Hz runs from 100 to 150 ms, and a
        // segment that follows directly starts at that same 150.
        table.rows.push_back({std::to_string(i + 1), ms_text(s.segment.first * 1000.0 / rate),
                              ms_text((s.segment.first + s.segment.count) * 1000.0 / rate),
                              std::to_string(s.figures.sample_count),
                              std::to_string(s.figures.peak), rms_text(s.figures.rms),
                              segment_text(s.segment, report.parts)});
    }
    return table;
}

namespace {

// A card of check's is named as a set's card is on list's page, by the profile it was asked
// under in place of the set: the value where it is a plain word, else its place in the plan,
// so that an odd value ("gentle\n", bytes that are not UTF-8) never reaches an id.
std::string named_anchor(const check_report& report, const named_record& n) {
    const std::optional<std::string>& profile = report.profiles[n.profile];
    // Lowercase ASCII letters and digits alone count as plain; an empty value does not, and
    // neither does "Gentle" with its capital.
    const bool plain = profile && !profile->empty() &&
                       std::all_of(profile->begin(), profile->end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                       });
    // A plain word holds no hyphen, so it cannot equal "profile-unset" or a numbered label such as
    // "profile-2", and the three kinds cannot take each other's ids.
    const std::string label = !profile ? "profile-unset"
                              : plain  ? *profile
                                       : "profile-" + std::to_string(n.profile);
    return anchor_of(label, n.report.rec.number);
}

}  // namespace

// Gives the sections in page order: the rules with their results, the faults, the records these
// name if there are any, and the durations with the notes. Fault entries link to record cards, and
// both get their anchors from named_anchor.
std::vector<page_section> check_sections(const check_report& report) {
    page_section rules{"rules", "Rules", {}, {}, {}, ""};
    page_table table;
    table.caption = "What a vibrator HAL relies on";
    table.head = {"rule", "holds when", "result"};
    for (const rule_result& result : report.rules) {
        const check_rule& rule = check_rules()[result.rule];
        std::string verdict = verdict_text(result.verdict);
        // A count of faults comes before the count of calls: a rule that failed shows how often,
        // and one that was not fully checked shows how far it got, as in "3 of 10 calls checked".
        if (result.faults != 0) {
            verdict += ": " + std::to_string(result.faults) +
                       (result.faults == 1 ? " fault" : " faults");
        } else if (result.verdict == check_verdict::not_checked) {
            verdict += ": " + std::to_string(result.calls_checked) + " of " +
                       std::to_string(result.calls_asked) + " calls checked";
        }
        table.rows.push_back({rule.id, rule.text, verdict});
        // Anything but ok takes the fault class, a rule that was not checked included, so an
        // unfinished check does not look like a pass.
        table.row_classes.push_back(result.verdict == check_verdict::ok ? "pass" : "fault");
    }
    rules.tables.push_back(table);
    rules.paragraphs.push_back(
            std::to_string(report.numbers.size()) + " numbers under " +
            std::to_string(report.profiles.size()) + " profiles, " + std::to_string(report.passes) +
            " times each: " + std::to_string(report.calls) + " calls in " +
            plural(report.loader_runs, "run", "runs") + " of the loader" +
            (report.not_made != 0 ? "; " + std::to_string(report.not_made) +
                                            " calls were not made after calls that ended the "
                                            "loader."
                                  : "."));
    // rules is copied into the list here, so whatever is to appear in it has to be added before
    // this.
    std::vector<page_section> sections = {rules};

    page_section faults{"faults", "Faults", {}, {}, {}, ""};
    if (report.faults.empty()) faults.paragraphs.push_back("None.");
    if (!report.faults.empty()) {
        page_table list;
        list.head = {"rule", "fault", "records"};
        for (const check_fault& f : report.faults) {
            // Each record a link to its card; one with no record to draw stays text, as what
            // the fault says tells why.
            std::vector<page_link> records;
            for (size_t i = 0; i < f.numbers.size(); ++i) {
                // drawn runs parallel to numbers and holds an index into report.named, where the
                // record has a card. Without one the link's anchor is empty and the number shows
                // as text.
                const std::optional<size_t>& drawn = f.drawn[i];
                records.push_back({format_number(f.numbers[i]),
                                   drawn ? named_anchor(report, report.named[*drawn]) : ""});
            }
            // The third cell's own text stays blank where there are records, since the links below
            // supply it; a fault that names none gets a dash.
            list.rows.push_back(
                    {check_rules()[f.rule].id, fault_text(report, f), records.empty() ? "-" : ""});
            // A list of links for each cell of the row: none for the rule and the fault's text,
            // the records for the third.
            list.links.push_back({{}, {}, records});
            list.row_classes.push_back("fault");
        }
        faults.tables.push_back(list);
    }
    sections.push_back(faults);

    if (!report.named.empty()) {
        page_section records{"records", "Records the faults name", {}, {}, {}, ""};
        records.paragraphs.push_back(
                "Each as the first call under the first profile of its fault returned it.");
        for (const named_record& n : report.named) {
            // The empty set gives the card an anchor that would be the same for one number under
            // two profiles. It is replaced on the next line by the one the fault's links use.
            page_card card = record_card(n.report, "", profile_text(report.profiles[n.profile]));
            card.anchor = named_anchor(report, n);
            // check does not look for what records share: no "none" that was never looked for.
            card.notes.erase(std::remove_if(card.notes.begin(), card.notes.end(),
                                            [](const page_fact& fact) {
                                                // These labels have to match the ones record_card
                                                // gives its two sharing notes. Other notes, such as
                                                // those on the trace or on a sound left out, stay.
                                                return fact.label == "same array" ||
                                                       fact.label == "same samples";
                                            }),
                             card.notes.end());
            records.cards.push_back(card);
        }
        sections.push_back(records);
    }

    page_section notes{"durations", "Durations and notes", {}, {}, {}, ""};
    page_table durations;
    durations.caption = "Primitive durations in ms (a HAL reports the longest)";
    durations.head = {"number", "name"};
    // One column for each set, between the name and the longest. Each row fills them from by_set,
    // which therefore has to hold one entry per set in the order of report.sets, empty where there
    // is no duration.
    durations.head.insert(durations.head.end(), report.sets.begin(), report.sets.end());
    durations.head.push_back("longest");
    durations.numeric.assign(durations.head.size(), true);
    durations.numeric[0] = durations.numeric[1] = false;
    for (const duration_note& d : report.durations) {
        std::vector<std::string> row = {format_number(d.number), platform_name(d.number)};
        for (const std::optional<double>& ms : d.by_set) row.push_back(ms ? ms_text(*ms) : "-");
        row.push_back(d.longest ? ms_text(*d.longest) : "-");
        durations.rows.push_back(row);
    }
    notes.tables.push_back(durations);
    if (!report.lengths.empty()) {
        page_table lengths;
        lengths.caption = "Lengths that change with the profile (samples)";
        lengths.head = {"number", "name", "fewest", "most"};
        // Here the sets come last, after the fewest and the most, and the rows below follow that
        // order.
        lengths.head.insert(lengths.head.end(), report.sets.begin(), report.sets.end());
        lengths.numeric.assign(lengths.head.size(), true);
        lengths.numeric[0] = lengths.numeric[1] = false;
        for (const length_note& l : report.lengths) {
            std::vector<std::string> row = {format_number(l.number), platform_name(l.number),
                                            std::to_string(l.fewest), std::to_string(l.most)};
            for (const auto& n : l.by_set) row.push_back(n ? std::to_string(*n) : "-");
            lengths.rows.push_back(row);
        }
        notes.tables.push_back(lengths);
    }
    if (!report.edges.empty()) {
        page_table edges;
        edges.caption = "Records that do not end at zero";
        edges.head = {"number", "name", "profile", "last", "mean", "at \u00b1127", "at \u2212128"};
        edges.numeric = {false, false, false, true, true, true, true};
        for (const edge_note& e : report.edges) {
            const std::optional<std::string>& profile = report.profiles[e.profile];
            // The value is put in quotes so that an empty profile, shown as a pair of quotes, can
            // be told from one that was not set at all.
            edges.rows.push_back({format_number(e.number), platform_name(e.number),
                                  profile ? "\"" + *profile + "\"" : "unset",
                                  std::to_string(e.last), fixed_decimals(e.mean, 2),
                                  std::to_string(e.full_scale), std::to_string(e.at_minus_128)});
        }
        notes.tables.push_back(edges);
    }
    sections.push_back(notes);
    return sections;
}

// prediction may be null, which leaves out the acceleration's panel and sound. scale goes on to
// acceleration_panel, where 0 or less means the prediction's own peak; cards given the same scale
// above 0 can be compared by height. The sound does not follow it and stays normalised to its own
// peak.
page_card played_card(const std::string& anchor, const std::string& heading,
                      const std::string& kicker, const effect_stream& stream,
                      const actuator_prediction* prediction, double scale) {
    page_card card;
    card.anchor = anchor;
    card.heading = heading;
    card.kicker = kicker;
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    card.panels.push_back(samples_panel(stream, "samples", "samples"));
    if (prediction) {
        // Widened first, since the panel on the next line is cut at this span.
        card.span = std::max(card.span, prediction->span);
        card.panels.push_back(acceleration_panel(*prediction, card.span, scale));
    }
    note_envelopes(&card);
    add_sound(&card, "", stream);
    if (prediction) add_acceleration_sound(&card, "", *prediction, stream.rate_hz);
    return card;
}

// The third field, which holds a JSON key in sample_facts, here carries the css names of what the
// entry explains. They have to match those that samples_panel and acceleration_panel give their
// traces and marks, or the legend shows another style than the plot.
std::vector<page_fact> record_legend(bool with_actuator) {
    std::vector<page_fact> legend = {{"", "samples, on the \u2212127..127 scale", "samples"}};
    if (with_actuator) {
        legend.push_back({"", "predicted acceleration, on the scale its axis names", "accel"});
        legend.push_back({"", "where the ring-down ends (below 10% of the peak from there on)",
                          "mark ring"});
    }
    return legend;
}

// The names follow diff_card: "a" and "b" for the samples, "delta" for the difference, and the
// same side letters after "accel" and "ring". The actuator entries are asked for by the caller,
// since the legend does not look at the cards.
std::vector<page_fact> diff_legend(bool with_actuator) {
    std::vector<page_fact> legend = {
            {"", "A", "a"},
            {"", "B", "b"},
            {"", "samples that differ", "shade"},
            {"", "B \u2212 A, under the overlay, on the scale of the largest change", "delta"}};
    if (with_actuator) {
        legend.push_back(
                {"", "A's predicted acceleration, on the scale of the larger peak", "accel a"});
        legend.push_back({"", "B's predicted acceleration", "accel b"});
        legend.push_back({"", "where A's ring-down ends", "mark ring a"});
        legend.push_back({"", "where B's ring-down ends", "mark ring b"});
    }
    return legend;
}

}  // namespace inspector
