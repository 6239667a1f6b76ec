#include "output/page_cards.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "analysis/records.h"
#include "analysis/samples.h"
#include "analysis/sharing.h"
#include "analysis/spectrum.h"
#include "loading/file_identity.h"
#include "loading/served_sets.h"
#include "output/actuator_report.h"
#include "output/composition_report.h"
#include "output/page_audio.h"

namespace inspector {

namespace {

std::string fixed(double value, int digits) {
    char text[48];
    snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

// The JSON keys of the actuator's figures, in the order of actuator_headers and figure_cells.
const char* const actuator_keys[] = {"actuator.peak", "actuator.rise_ms", "actuator.ring_down_ms",
                                     "actuator.residual_fraction",
                                     "actuator.band_energy_fraction"};

std::vector<page_fact> sample_figures(const effect_stream& stream) {
    return {{"samples", std::to_string(stream.sample_count), "sample_count"},
            {"ms", fixed(duration_ms(stream), 2), "duration_ms"},
            {"peak", std::to_string(peak_magnitude(stream)), "peak"},
            {"rms", fixed(rms(stream), 1), "rms"},
            {"dominant Hz", dominant_text(stream), "dominant_hz"}};
}

std::vector<page_fact> actuator_figures_of(const actuator_figures& figures) {
    std::vector<page_fact> facts;
    const std::vector<std::string> cells = figure_cells(figures);
    for (size_t i = 0; i < cells.size(); ++i) {
        facts.push_back({actuator_headers[i], cells[i], actuator_keys[i]});
    }
    return facts;
}

page_panel samples_panel(const effect_stream& stream, const std::string& label,
                         const std::string& css) {
    page_panel panel;
    panel.axis_label = "amplitude";
    panel.full = 127;
    panel.top = "127";
    panel.bottom = "\u2212127";
    panel.traces.push_back({label, css, std::vector<double>(stream.samples,
                                                            stream.samples + stream.sample_count)});
    return panel;
}

// The acceleration on a scale of its own peak (its level depends on the device's drive, its
// shape does not), with a mark where the ring-down ends.
page_panel acceleration_panel(const actuator_prediction& prediction, size_t span) {
    page_panel panel;
    panel.axis_label = "predicted acceleration";
    const double peak = prediction.figures.peak > 0 ? prediction.figures.peak : 1;
    panel.full = peak;
    panel.top = fixed(peak, 3);
    panel.bottom = "\u2212" + fixed(peak, 3);
    const size_t count = std::min(span, prediction.acceleration.size());
    panel.traces.push_back({"acceleration", "accel",
                            std::vector<double>(prediction.acceleration.begin(),
                                                prediction.acceleration.begin() + count),
                            4});
    if (prediction.ring_end) panel.marks.push_back(*prediction.ring_end);
    return panel;
}

std::string anchor_of(const std::string& set, uint32_t number) {
    return (set.empty() ? "record" : set) + "-" + format_number(number);
}

std::string percent_change(double a, double b) {
    if (a == b) return "0%";
    if (a == 0) return "new";
    char text[32];
    snprintf(text, sizeof(text), "%+.1f%%", 100 * (b - a) / a);
    return text;
}

// A figure's row of a diff: label, A, B and the change in percent.
std::vector<std::string> diff_row(const std::string& label, double a, double b, int digits) {
    return {label, fixed(a, digits), fixed(b, digits), percent_change(a, b)};
}

std::string self_path() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "haptic_inspector";
}

}  // namespace

page_library library_of(const std::string& path, const std::string& role,
                        const std::string& label) {
    page_library lib{role, label, path, {}};
    file_identity id;
    std::string error;
    if (!identify_file(path, &id, &error)) {
        lib.identity.push_back({"identity", error});
        return lib;
    }
    lib.identity = {{"size", std::to_string(id.size) + " bytes"},
                    {"SHA-256", id.sha256},
                    {"build-id", id.build_id.empty() ? "none" : id.build_id}};
    return lib;
}

std::string made_text() {
    time_t now = time(nullptr);
    if (const char* epoch = getenv("SOURCE_DATE_EPOCH")) now = strtoll(epoch, nullptr, 10);
    struct tm utc;
    gmtime_r(&now, &utc);
    char when[64];
    strftime(when, sizeof(when), "%Y-%m-%d %H:%M UTC", &utc);
    const std::string path = self_path();
    file_identity id;
    std::string error;
    std::string which = path;
    if (identify_file(path, &id, &error) && !id.build_id.empty()) {
        which += ", build-id " + id.build_id;
    }
    return std::string("Made ") + when + " by haptic_inspector (" + which + ").";
}

page_card record_card(const record& rec, const served_set& set,
                      const std::vector<const served_set*>& others,
                      const std::optional<actuator>& model, const std::string& kicker) {
    page_card card;
    card.anchor = anchor_of(set.asked.empty() ? set.file_prefix() : set.asked, rec.number);
    card.heading = format_number(rec.number) + " " + platform_name(rec.number);
    card.kicker = kicker;
    if (!rec.served) {
        card.absent = "No record: the library returns null for this number.";
        return card;
    }
    const effect_stream stream = rec.stream();
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    card.panels.push_back(samples_panel(stream, "samples", "samples"));
    card.figures = sample_figures(stream);
    if (model) {
        const actuator_prediction prediction = predict_actuator(*model, stream);
        card.span = std::max(card.span, plotted_span(prediction));
        card.panels.push_back(acceleration_panel(prediction, card.span));
        for (page_fact& fact : actuator_figures_of(prediction.figures)) {
            card.figures.push_back(std::move(fact));
        }
    }
    const sharing shares = sharing_of(rec, set, others);
    card.notes = {{"same array", references_text(shares.same_array)},
                  {"same samples", references_text(shares.same_samples)}};
    for (const lobe& l : lobes_of(stream)) card.lobes.push_back(describe(l));
    card.sounds.push_back({"", wav_data_uri(stream), stream.sample_count, stream.rate_hz});
    return card;
}

page_card diff_card(const record_diff& d, const record& a, const record& b,
                    const std::optional<actuator>& model) {
    page_card card;
    card.anchor = anchor_of(d.set, d.number);
    card.heading = format_number(d.number) + " " + platform_name(d.number);
    card.kicker = d.set;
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
    card.span = std::max(sa.sample_count, sb.sample_count);
    page_panel panel = samples_panel(sa, "A", "a");
    panel.traces.push_back(samples_panel(sb, "B", "b").traces[0]);
    panel.shaded = d.ranges;
    card.panels.push_back(panel);
    card.figure_columns = {"A", "B", "change"};
    card.figure_rows = {diff_row("samples", d.count_a, d.count_b, 0),
                        diff_row("ms", duration_ms(sa), duration_ms(sb), 2),
                        diff_row("peak", d.peak_a, d.peak_b, 0),
                        diff_row("rms", d.rms_a, d.rms_b, 1)};
    if (model) {
        const actuator_prediction pa = predict_actuator(*model, sa);
        const actuator_prediction pb = predict_actuator(*model, sb);
        card.span = std::max({card.span, plotted_span(pa), plotted_span(pb)});
        page_panel accel = acceleration_panel(pa, card.span);
        accel.traces[0].label = "A acceleration";
        accel.traces[0].css = "accel a";
        page_panel accel_b = acceleration_panel(pb, card.span);
        // One scale for both, the larger peak, so that their levels compare.
        accel.full = std::max(accel.full, accel_b.full);
        accel.top = fixed(accel.full, 3);
        accel.bottom = "\u2212" + accel.top;
        accel_b.traces[0].label = "B acceleration";
        accel_b.traces[0].css = "accel b";
        accel.traces.push_back(accel_b.traces[0]);
        accel.marks.insert(accel.marks.end(), accel_b.marks.begin(), accel_b.marks.end());
        card.panels.push_back(accel);
        const std::vector<std::string> from = figure_cells(pa.figures);
        const std::vector<std::string> to = figure_cells(pb.figures);
        for (size_t i = 0; i < from.size(); ++i) {
            const double x = atof(from[i].c_str()), y = atof(to[i].c_str());
            card.figure_rows.push_back({actuator_headers[i], from[i], to[i],
                                        from[i] == "-" || to[i] == "-" ? "-" : percent_change(x, y)});
        }
    }
    std::string differ = "none";
    if (d.differing == 1) differ = "1 sample, at " + std::to_string(d.first);
    if (d.differing > 1) {
        differ = std::to_string(d.differing) + " samples, first " + std::to_string(d.first) +
                 ", last " + std::to_string(d.last);
    }
    card.notes.push_back({"differ", differ});
    if (d.largest != 0) {
        card.notes.push_back({"largest", "|delta| " + std::to_string(d.largest) + " at " +
                                                 std::to_string(d.largest_at) + " (" +
                                                 std::to_string(d.largest_a) + " \u2192 " +
                                                 std::to_string(d.largest_b) + ")"});
    }
    if (d.rate_a != d.rate_b) {
        card.notes.push_back({"rate", std::to_string(d.rate_a) + " \u2192 " +
                                              std::to_string(d.rate_b) + " Hz"});
    }
    if (d.shared_a != d.shared_b) {
        auto list = [](const std::vector<std::string>& refs) {
            std::string text;
            for (const std::string& r : refs) text += (text.empty() ? "" : ",") + r;
            return text.empty() ? std::string("-") : text;
        };
        card.notes.push_back({"sharing", "A: " + list(d.shared_a) + " \u2192 B: " +
                                                 list(d.shared_b)});
    }
    static const char* const what[] = {"removed", "added", "moved", "changed"};
    for (const lobe_change& c : d.lobes) {
        const std::string text =
                c.what == lobe_change::removed ? c.a
                : c.what == lobe_change::added ? c.b
                                               : c.a + " \u2192 " + c.b;
        card.lobes.push_back(std::string(what[c.what]) + " " + text);
    }
    card.sounds = {{"A", wav_data_uri(sa), sa.sample_count, sa.rate_hz},
                   {"B", wav_data_uri(sb), sb.sample_count, sb.rate_hz}};
    return card;
}

page_card composition_card(const composition& rendered, const std::vector<composition_part>& parts,
                           const std::optional<actuator>& model, const std::string& set) {
    page_card card;
    card.anchor = "composition";
    card.heading = sequence_text(parts);
    card.kicker = "composition, set " + set;
    const effect_stream stream = rendered.stream();
    card.rate_hz = stream.rate_hz;
    card.span = stream.sample_count;
    page_panel samples = samples_panel(stream, "samples", "samples");
    for (const composition_segment& s : rendered.segments) {
        std::string text = segment_text(s, parts);
        if (!s.delay) {
            text = platform_name(parts[s.part].number) + " \u00d7" + scale_text(parts[s.part]);
        }
        card.segments.push_back({s.first, s.count, text});
        if (s.first != 0) samples.marks.push_back(s.first);
    }
    card.panels.push_back(samples);
    card.figures = sample_figures(stream);
    card.figures.erase(card.figures.begin() + 4);  // a sequence's dominant Hz says little
    if (model) {
        const actuator_prediction prediction = predict_actuator(*model, stream);
        card.span = std::max(card.span, plotted_span(prediction));
        card.panels.push_back(acceleration_panel(prediction, card.span));
        for (page_fact& fact : actuator_figures_of(prediction.figures)) {
            card.figures.push_back(std::move(fact));
        }
    }
    card.sounds.push_back({"", wav_data_uri(stream), stream.sample_count, stream.rate_hz});
    return card;
}

std::vector<page_section> check_sections(const check_report& report) {
    page_section rules{"rules", "Rules", {}, {}, {}, ""};
    page_table table;
    table.caption = "What a vibrator HAL relies on";
    table.head = {"rule", "holds when", "result"};
    for (size_t r = 0; r < check_rules().size(); ++r) {
        size_t faults = 0;
        for (const check_fault& f : report.faults) faults += f.rule == r;
        table.rows.push_back({check_rules()[r].id, check_rules()[r].text,
                              faults == 0 ? "ok" : "FAIL: " + std::to_string(faults) +
                                                           (faults == 1 ? " fault" : " faults")});
        table.row_classes.push_back(faults == 0 ? "pass" : "fault");
    }
    rules.tables.push_back(table);
    if (report.calls.not_made != 0) {
        rules.paragraphs.push_back(std::to_string(report.calls.not_made) +
                                   " calls were not made after calls that ended the loader.");
    }
    std::vector<page_section> sections = {rules};

    page_section faults{"faults", "Faults", {}, {}, {}, ""};
    if (report.faults.empty()) faults.paragraphs.push_back("None.");
    if (!report.faults.empty()) {
        page_table list;
        list.head = {"rule", "numbers", "what", "seen"};
        for (const check_fault& f : report.faults) {
            std::string numbers = f.numbers.empty() ? "the library" : "";
            for (uint32_t n : f.numbers) numbers += (numbers.empty() ? "" : ", ") + number_text(n);
            list.rows.push_back({check_rules()[f.rule].id, numbers, f.what,
                                 f.numbers.empty() ? "while loading" : profiles_text(report, f.groups)});
            list.row_classes.push_back("fault");
        }
        faults.tables.push_back(list);
    }
    sections.push_back(faults);

    page_section notes{"durations", "Durations and notes", {}, {}, {}, ""};
    page_table durations;
    durations.caption = "Primitive durations in ms (a HAL reports the longest)";
    durations.head = {"number", "name"};
    durations.head.insert(durations.head.end(), set_names.begin(), set_names.end());
    durations.head.push_back("longest");
    durations.numeric.assign(durations.head.size(), true);
    durations.numeric[0] = durations.numeric[1] = false;
    for (const duration_note& d : report.durations) {
        std::vector<std::string> row = {format_number(d.number), platform_name(d.number)};
        for (const std::optional<double>& ms : d.by_set) row.push_back(ms ? fixed(*ms, 2) : "-");
        row.push_back(d.longest ? fixed(*d.longest, 2) : "-");
        durations.rows.push_back(row);
    }
    notes.tables.push_back(durations);
    if (!report.lengths.empty()) {
        page_table lengths;
        lengths.caption = "Lengths that change with the profile (samples)";
        lengths.head = {"number", "fewest", "most"};
        lengths.head.insert(lengths.head.end(), set_names.begin(), set_names.end());
        lengths.numeric.assign(lengths.head.size(), true);
        lengths.numeric[0] = false;
        for (const length_note& l : report.lengths) {
            std::vector<std::string> row = {number_text(l.number), std::to_string(l.fewest),
                                            std::to_string(l.most)};
            for (const auto& n : l.by_set) row.push_back(n ? std::to_string(*n) : "-");
            lengths.rows.push_back(row);
        }
        notes.tables.push_back(lengths);
    }
    if (!report.edges.empty()) {
        page_table edges;
        edges.caption = "Records that do not end at zero";
        edges.head = {"record", "profile", "last", "mean", "at \u00b1127"};
        edges.numeric = {false, false, true, true, true};
        for (const edge_note& e : report.edges) {
            edges.rows.push_back({number_text(e.number),
                                  profile_label(report.calls.plan[e.group].profile),
                                  std::to_string(e.last), fixed(e.mean, 2),
                                  std::to_string(e.full_scale)});
        }
        notes.tables.push_back(edges);
    }
    sections.push_back(notes);
    return sections;
}

std::vector<page_fact> record_legend(bool with_actuator) {
    std::vector<page_fact> legend = {{"", "samples, on the \u2212127..127 scale", "samples"}};
    if (with_actuator) {
        legend.push_back({"", "predicted acceleration, on the scale of its peak", "accel"});
        legend.push_back({"", "where the ring-down ends (below 10% of the peak from there on)",
                          "mark"});
    }
    return legend;
}

std::vector<page_fact> diff_legend(bool with_actuator) {
    std::vector<page_fact> legend = {{"", "A", "a"},
                                     {"", "B", "b"},
                                     {"", "samples that differ", "shade"}};
    if (with_actuator) {
        legend.push_back({"", "where a ring-down ends", "mark"});
    }
    return legend;
}

}  // namespace inspector
