/*
 * Turns a page, which is plain data, into one HTML string with its style, script, plots and sounds
 * inline. render_page first walks the whole page for what the cards share: the longest plotted
 * time and the set of card anchors. It then writes the header, the controls and the sections,
 * where card_html calls panel_svg for the plots and table_html or facts_list for the figures.
 * These helpers return finished markup that is only joined, while text to be shown passes through
 * html_text or attr once on its way in.
 */
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <set>

#include "model/printable.h"
#include "output/fixed_decimals.h"
#include "output/page_assets.h"
#include "output/page_model.h"
#include "output/page_scale.h"
#include "output/page_spectrum.h"
#include "output/page_zoom_script.h"
#include "output/trace_scale.h"

namespace inspector {

// Each character is replaced on its own after printable has run, so the ampersand of an entity
// just written is not escaped again. Pass text through once only: a second pass would escape those
// ampersands, and the reader would see the entity's letters in place of the character.
std::string html_text(const std::string& text) {
    std::string out;
    for (const char c : printable(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// The value is escaped here, so callers hand over plain text. The leading space lets calls be
// joined straight after a tag name or another attribute.
std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + html_text(value) + "\"";
}

// A step of 1, 2 or 5 times a power of ten that puts at most eight ticks over span_ms.
double tick_step(double span_ms) {
    // The floor of 1e-9 keeps log10 finite for a span of 0. A span of 100 ms gives rough 12.5 and
    // power 10; 1 * 10 is too small and 2 * 10 is enough, so the step is 20 ms.
    const double rough = std::max(span_ms, 1e-9) / 8;
    const double power = pow(10, floor(log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= rough) return m * power;
    }
    return 10 * power;
}

// Tick labels in ms at round steps over axis_ms, each placed as a share of it; the unit is
// written once, left of the ruler under the amplitude labels, where no tick can reach it.
std::string ticks(const char* css, double axis_ms) {
    const double step = tick_step(axis_ms);
    // Enough decimals to tell neighbouring ticks apart: a step of 0.2 has a -log10 of about 0.7,
    // so one digit. The 1e-9 taken off keeps a step of 0.01, whose logarithm may come out a hair
    // above 2, from getting a third digit.
    const int digits = step >= 1 ? 0 : static_cast<int>(ceil(-log10(step) - 1e-9));
    std::string out = "<div class=\"ticks " + std::string(css) +
                      "\" aria-hidden=\"true\"><span class=\"unit\">ms</span>";
    // Ticks are multiplied out from k instead of summed, so error does not build up, and the slack
    // of 1e-9 keeps the last tick when k * step lands just past axis_ms. An axis of 100 ms gets 0,
    // 20, 40, 60, 80 and 100.
    for (int k = 0; k * step <= axis_ms * (1 + 1e-9); ++k) {
        out += "<i style=\"left:" + fixed_decimals(100 * k * step / axis_ms, 3) + "%\">" +
               fixed_decimals(k * step, digits) + "</i>";
    }
    return out + "</div>";
}

// x in the viewBox's units: the box is span samples wide and starts half a sample left of 0,
// so that the middle of sample i, where sample_x_fraction puts it as in every image the
// inspector draws, is x = i, and a page of every set stays small.
// Rounded to a millionth of a sample, so that rounding noise is not written as -5.55e-17.
std::string x_at(double fraction, double span) {
    // The left edge, fraction 0, comes out as -0.5 and the right edge as span - 0.5, matching the
    // viewBox. In a span of 100, the fraction 0.505 gives 50.
    const double x = round((fraction * span - 0.5) * 1e6) / 1e6;
    char text[32];
    snprintf(text, sizeof(text), "%.15g", x == 0 ? 0.0 : x);
    return text;
}

// One polyline per trace; y = full - v, so the top edge is +full and the bottom one -full.
std::string panel_svg(const page_card& card, const page_panel& panel) {
    const double span = static_cast<double>(std::max<size_t>(card.span, 1));
    // With full at 127 the box is 254 high: the value 127 lies at y 0, zero at 127 and -127 at
    // 254.
    const std::string height = fixed_decimals(2 * panel.full, 6);
    std::string out;
    // An acceleration's axis names its unit and the peak it is scaled to; the page's one
    // scale for strength rewrites the latter.
    if (!panel.unit.empty()) {
        out += "<p class=\"axisname\">" + html_text(panel.axis_label) + " (" +
               html_text(panel.unit) + "), <span class=\"scaled\">" +
               (panel.traces.size() > 1 ? "on the larger peak" : "on its own peak") + "</span></p>";
    }
    out += "<div class=\"panel\"><div class=\"yaxis\" aria-hidden=\"true\"><span>" +
           html_text(panel.top) + "</span><span>0</span><span>" + html_text(panel.bottom) +
           "</span></div>";
    // The traces are named unless the axis names them already ("predicted acceleration").
    std::string described;
    for (const page_trace& trace : panel.traces) {
        if (panel.axis_label.find(trace.label) != std::string::npos) continue;
        described += (described.empty() ? " of " : ", ") + trace.label;
    }
    // With preserveAspectRatio at none the box is stretched on each axis separately, so x goes on
    // counting samples and y amplitude whatever size the element has. data-scale and data-peak are
    // written only for a panel with a peak, the same panels that largest_peak_of looks at.
    out += "<svg class=\"trace\" viewBox=\"-0.5 0 " + fixed_decimals(span, 0) + " " + height +
           "\" preserveAspectRatio=\"none\" tabindex=\"0\"" + attr("role", "img") +
           attr("aria-label",
                panel.axis_label + described +
                        " over time; arrow keys move the readout, + and \u2212 zoom, 0 shows "
                        "it whole") +
           attr("data-full", fixed_decimals(panel.full, 6)) +
           (panel.peak ? attr("data-scale", fixed_decimals(panel.scale, 9)) +
                                 attr("data-peak", fixed_decimals(*panel.peak, 9))
                       : "") +
           ">";
    // Both ends are included, hence last + 1: the range 10 to 19 runs from edge 10 to edge 20 and
    // is 10 samples wide. Its left side is x = 9.5, half a sample before the middle of sample 10.
    for (const auto& [first, last] : panel.shaded) {
        const double from = sample_edge_fraction(first, span) * span;
        const double to = sample_edge_fraction(last + 1, span) * span;
        // Its outline is 2 px wide on screen whatever the box's scale, so one sample of many
        // still shows.
        out += "<rect class=\"shade\" x=\"" + x_at(from / span, span) + "\" y=\"0\" width=\"" +
               fixed_decimals(to - from, 0) + "\" height=\"" + height + "\"/>";
    }
    out += "<line class=\"zero\" x1=\"" + x_at(0, span) + "\" x2=\"" + x_at(1, span) + "\" y1=\"" +
           fixed_decimals(panel.full, 6) + "\" y2=\"" + fixed_decimals(panel.full, 6) + "\"/>";
    // A mark sits on the edge before its sample, not on the sample's middle, so it falls between
    // two points of the trace and lines up with a shaded range that starts at the same sample.
    for (const page_mark& mark : panel.marks) {
        const std::string x = x_at(sample_edge_fraction(mark.at, span), span);
        out += "<line" + attr("class", mark.css.empty() ? "mark" : "mark " + mark.css) + " x1=\"" +
               x + "\" x2=\"" + x + "\" y1=\"0\" y2=\"" + height + "\"/>";
    }
    for (const page_trace& trace : panel.traces) {
        // data-stride and data-unit are left out at their default of 1, so whatever reads the
        // element has to take a missing one as 1.
        out += "<polyline class=\"" + trace.css + "\"" + attr("data-label", trace.label) +
               (trace.stride > 1 ? attr("data-stride", std::to_string(trace.stride)) : "") +
               (trace.unit != 1 ? attr("data-unit", fixed_decimals(trace.unit, 9)) : "") +
               " points=\"";
        // An envelope's value k stands for sample k / per_sample, per_sample = 2 / stride.
        const double per_sample = trace.stride > 1 ? 2.0 / trace.stride : 1;
        // With a stride of 8 there are two values for 8 samples, so per_sample is 0.25 and values
        // 0, 1, 2 and 3 stand at samples 0, 4, 8 and 12. per_sample is a double, so i / per_sample
        // is not an integer division.
        for (size_t i = 0; i < trace.values.size(); ++i) {
            if (i != 0) out += ' ';
            out += x_at(sample_x_fraction(i / per_sample, span), span) + "," +
                   fixed_decimals(panel.full - trace.values[i], trace.digits);
        }
        out += "\"/>";
    }
    out += "<line class=\"cursor\" x1=\"0\" x2=\"0\" y1=\"0\" y2=\"" + height + "\"/></svg></div>";
    return out;
}

// The anchors of the page's cards: a record named elsewhere links only to a card that is there.
using anchor_set = std::set<std::string>;

// Each id whole on its line; a link where its card is on the page.
std::string links_html(const std::vector<page_link>& links, const anchor_set& anchors) {
    std::string out;
    for (const page_link& link : links) {
        if (!out.empty()) out += ", ";
        out += anchors.count(link.anchor) != 0
                       ? "<a class=\"id\"" + attr("href", "#" + link.anchor) + ">" +
                                 html_text(link.text) + "</a>"
                       : "<span class=\"id\">" + html_text(link.text) + "</span>";
    }
    return out;
}

// fact.links, when there are any, take the place of value. The default empty anchors turn each of
// them into plain text, so a caller whose facts may name records has to pass the page's set.
std::string facts_list(const std::vector<page_fact>& facts, const char* css,
                       const anchor_set& anchors = {}) {
    std::string out = "<dl class=\"" + std::string(css) + "\">";
    for (const page_fact& fact : facts) {
        out += "<div><dt>" + html_text(fact.label) + "</dt><dd" +
               (fact.key.empty() ? "" : attr("data-key", fact.key)) + ">" +
               (fact.links.empty() ? html_text(fact.value) : links_html(fact.links, anchors)) +
               "</dd></div>";
    }
    return out + "</dl>";
}

// numeric, row_classes and links may each be shorter than the table, or empty: a missing entry
// means a cell without the n class, a row without a class, or the cell's own text. The bounds are
// tested ahead of each lookup, and that order has to stay.
std::string table_html(const page_table& table, const anchor_set& anchors = {}) {
    std::string out = table.heading.empty()
                              ? ""
                              : "<h3 class=\"table\">" + html_text(table.heading) + "</h3>";
    out += std::string("<div class=\"table\"><table") +
           (table.sortable ? " class=\"sortable\"" : "") + ">";
    if (!table.caption.empty()) out += "<caption>" + html_text(table.caption) + "</caption>";
    out += "<thead><tr>";
    for (size_t c = 0; c < table.head.size(); ++c) {
        const bool numeric = c < table.numeric.size() && table.numeric[c];
        // A sorting header is a button, so that a keyboard reaches and presses it.
        const std::string head = html_text(table.head[c]);
        out += std::string("<th scope=\"col\"") + (numeric ? " class=\"n\"" : "") + ">" +
               (table.sortable ? "<button type=\"button\" class=\"sort\">" + head + "</button>"
                               : head) +
               "</th>";
    }
    out += "</tr></thead><tbody>";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::string css = r < table.row_classes.size() ? table.row_classes[r] : "";
        out += "<tr" + (css.empty() ? "" : attr("class", css)) + ">";
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            const bool numeric = c < table.numeric.size() && table.numeric[c];
            const char* tag = c == 0 ? "th scope=\"row\"" : "td";
            const bool linked = r < table.links.size() && c < table.links[r].size() &&
                                !table.links[r][c].empty();
            out += std::string("<") + tag + (numeric ? " class=\"n\"" : "") + ">" +
                   (linked ? links_html(table.links[r][c], anchors) : html_text(table.rows[r][c])) +
                   (c == 0 ? "</th>" : "</td>");
        }
        out += "</tr>";
    }
    out += "</tbody></table></div>";
    for (const std::string& note : table.notes)
        out += "<p class=\"note\">" + html_text(note) + "</p>";
    return out;
}

std::string card_html(const page_card& card, double longest_ms, const anchor_set& anchors) {
    // For example, 2400 samples at 24000 Hz last 100 ms. A rate of 0 gives a length of 0 without
    // dividing.
    const double span_ms = card.rate_hz == 0 ? 0 : 1000.0 * card.span / card.rate_hz;
    std::string out = "<article class=\"card\"" + attr("id", card.anchor) +
                      attr("aria-labelledby", card.anchor + "-h") + ">";
    if (!card.kicker.empty()) out += "<p class=\"kicker\">" + html_text(card.kicker) + "</p>";
    out += "<h3" + attr("id", card.anchor + "-h") + ">" + html_text(card.heading) + "</h3>";
    // A number without a record ends here, with its id and heading already written, so links to it
    // still land: anchors_of takes in these cards too.
    if (!card.absent.empty()) return out + "<p>" + html_text(card.absent) + "</p></article>";
    if (!card.changes.empty()) {
        out += "<ul class=\"changes\" aria-label=\"Changed ranges\">";
        for (const std::string& c : card.changes) out += "<li>" + html_text(c) + "</li>";
        out += "</ul>";
    }

    // The card's length as a share of the page's longest: 100 ms of 400 ms give 0.25, written as
    // 25.000% and 0.25000. The cap at 1 matters for a card without panels, which longest_ms_of
    // leaves out and which may be longer than the rest.
    const double share = longest_ms > 0 ? std::min(1.0, span_ms / longest_ms) : 1;
    // The place to cut back to below. What is written from here to the readout goes when a card
    // has no panels, so nothing such a card needs may be added in between.
    const size_t plot_at = out.size();
    out += "<div class=\"plot\"" + attr("data-span", std::to_string(card.span)) +
           attr("data-rate", std::to_string(card.rate_hz)) +
           attr("style", "--common:" + fixed_decimals(100 * share, 3) +
                                 "%;--share:" + fixed_decimals(share, 5)) +
           ">";
    if (!card.segments.empty()) {
        out += "<ol class=\"segments\">";
        // s has to be a reference into card.segments: data-i is its index, taken as the distance
        // from the first element, which a copy would make meaningless. A segment of 60 samples
        // from 120 in a span of 240 gets left 50% and width 25%.
        for (const page_span& s : card.segments) {
            const double left = 100.0 * s.first / std::max<size_t>(card.span, 1);
            const double width = 100.0 * s.count / std::max<size_t>(card.span, 1);
            out += "<li" +
                   attr("style", "left:" + fixed_decimals(left, 3) +
                                         "%;width:" + fixed_decimals(width, 3) + "%") +
                   attr("title", s.text) +
                   attr("data-i", std::to_string(&s - card.segments.data())) +
                   attr("data-first", std::to_string(s.first)) +
                   attr("data-count", std::to_string(s.count)) + "><span>" + html_text(s.text) +
                   "</span></li>";
        }
        out += "</ol>";
    }
    for (const page_panel& panel : card.panels) out += panel_svg(card, panel);
    out += ticks("own", span_ms) + ticks("common", longest_ms) + "</div>";
    out += "<p class=\"readout\" aria-live=\"polite\">Point at a trace, or focus it and use the "
           "arrow keys, to read a sample.</p>";
    // A card without traces (show --no-plot) has no plot to read.
    if (card.panels.empty()) out.resize(plot_at);

    if (!card.sounds.empty()) {
        out += "<div class=\"sound\">";
        // There is one counter for each kind: samples, acceleration, samples end in audio-0,
        // accel-0 and audio-1 after the card's anchor. The buttons name their sound by this id in
        // data-audio, so it relies on the anchor being unique in the page.
        size_t played = 0, accelerations = 0;
        for (const page_sound& s : card.sounds) {
            // The samples' sounds keep their ids whether or not an acceleration's is there.
            const std::string id =
                    s.acceleration ? card.anchor + "-accel-" + std::to_string(accelerations++)
                                   : card.anchor + "-audio-" + std::to_string(played++);
            const std::string what = s.label.empty() ? "" : " " + s.label;
            out += "<audio preload=\"auto\"" + attr("id", id) + attr("src", s.uri) +
                   attr("data-samples", std::to_string(s.samples)) +
                   attr("data-rate", std::to_string(s.rate_hz)) + "></audio>";
            if (s.acceleration) {
                // Played as the samples are, each start stopping what played; never repeated.
                out += "<button type=\"button\" class=\"play accel\"" + attr("data-audio", id) +
                       attr("title",
                            "The predicted acceleration as sound, the drive and its "
                            "whole ring-down, normalised to its own peak (the peak "
                            "plays at full scale, \u00b1127)") +
                       ">Play" + html_text(what) + " acceleration</button>";
                continue;
            }
            out += "<button type=\"button\" class=\"play\"" + attr("data-audio", id) + ">Play" +
                   html_text(what) + "</button>";
            out += "<button type=\"button\" class=\"repeat\" aria-pressed=\"false\"" +
                   attr("data-audio", id) + ">Repeat" + html_text(what) + "</button>";
        }
        out += "</div>";
    }
    if (!card.figure_columns.empty()) {
        page_table table;
        table.head = {"figure"};
        table.head.insert(table.head.end(), card.figure_columns.begin(), card.figure_columns.end());
        table.numeric.assign(table.head.size(), true);
        table.numeric[0] = false;
        table.rows = card.figure_rows;
        out += table_html(table);
    }
    if (!card.figures.empty()) out += facts_list(card.figures, "figures");
    // Figures are written without the anchors, so a link placed there would come out as plain
    // text; notes can link to other cards.
    if (!card.notes.empty()) out += facts_list(card.notes, "notes", anchors);
    // The table of bands is built in either case; with a chart it is handed to spectrum_html
    // instead of being added here directly. A chart on a card whose spectrum is empty is not
    // drawn.
    if (!card.spectrum.empty()) {
        page_table table;
        table.caption = "Spectrum: each band's strongest bin, in dB below the strongest";
        table.head = {"from Hz", "to Hz", "dB"};
        table.numeric = {true, true, true};
        table.rows = card.spectrum;
        const std::string bands = table_html(table);
        out += card.spectrum_chart ? spectrum_html(*card.spectrum_chart, bands) : bands;
    }
    if (!card.lobes.empty()) {
        out += "<details class=\"lobes\"><summary>Lobes (" + std::to_string(card.lobes.size()) +
               ")</summary><ul>";
        for (size_t i = 0; i < card.lobes.size(); ++i) {
            // A lobe with its span is focusable, and hover or focus shows the span on the plot.
            std::string span;
            if (i < card.lobe_spans.size()) {
                span = attr("data-first", std::to_string(card.lobe_spans[i].first)) +
                       attr("data-last", std::to_string(card.lobe_spans[i].second)) +
                       " tabindex=\"0\"";
            }
            out += "<li" + span + "><code>" + html_text(card.lobes[i]) + "</code></li>";
        }
        out += "</ul></details>";
    }
    return out + "</article>";
}

std::string header_html(const page_header& header) {
    std::string out = "<header><h1>" + html_text(header.title) + "</h1>";
    for (const page_library& lib : header.libraries) {
        out += "<section class=\"library\"" +
               attr("aria-label", lib.role.empty() ? "library" : "library " + lib.role) + ">";
        out += "<h2>" + html_text(lib.role.empty() ? "Library" : lib.role) +
               (lib.label.empty() ? "" : ": " + html_text(lib.label)) + "</h2>";
        std::vector<page_fact> facts = {{"path", lib.path, "library"}};
        facts.insert(facts.end(), lib.identity.begin(), lib.identity.end());
        out += facts_list(facts, "identity") + "</section>";
    }
    if (!header.facts.empty()) out += facts_list(header.facts, "facts");
    // The rows win over the note: profile_sets_note is written only when there are no rows, and
    // with neither the header says nothing about sets.
    if (!header.profile_sets.empty()) {
        page_table table;
        table.caption = "The set each profile value is served";
        table.head = {"profile value", "set served"};
        for (const page_fact& row : header.profile_sets)
            table.rows.push_back({row.label, row.value});
        out += table_html(table);
    } else if (!header.profile_sets_note.empty()) {
        out += "<p>" + html_text(header.profile_sets_note) + "</p>";
    }
    return out + "<p class=\"made\">" + html_text(header.made) + "</p></header>";
}

// The one test of whether a card has a time axis to share. longest_ms_of and plotted_cards_of both
// use it, so the scale button counts the same cards its length is taken from. The rate test also
// guards the division in longest_ms_of.
bool plotted(const page_card& card) {
    return card.rate_hz != 0 && !card.panels.empty();
}

// Folded cards count as well, so opening them does not change the scale. A page with no plots
// gives 0, for which card_html uses a share of 1.
double longest_ms_of(const page& doc) {
    double longest = 0;
    for (const page_section& section : doc.sections) {
        for (const page_card& card : section.cards) {
            if (plotted(card)) longest = std::max(longest, 1000.0 * card.span / card.rate_hz);
        }
    }
    return longest;
}

size_t plotted_cards_of(const page& doc) {
    size_t count = 0;
    for (const page_section& section : doc.sections) {
        count += std::count_if(section.cards.begin(), section.cards.end(), plotted);
    }
    return count;
}

// Only cards are taken, folded ones and those without a record included. Section anchors are left
// out, so a page_link to a section would be written as plain text.
anchor_set anchors_of(const page& doc) {
    anchor_set anchors;
    for (const page_section& section : doc.sections) {
        for (const page_card& card : section.cards) anchors.insert(card.anchor);
    }
    return anchors;
}

// The largest peak of the page's acceleration panels, where there are two or more to put on
// one scale: 0 when there are not, or none moves anything.
double largest_peak_of(const page& doc) {
    double largest = 0;
    size_t panels = 0;
    for (const page_section& section : doc.sections) {
        for (const page_card& card : section.cards) {
            for (const page_panel& panel : card.panels) {
                // A panel whose peak is 0 still counts towards the two needed: peaks of 0 and 0.4
                // give 0.4, while 0.4 alone gives 0.
                if (!panel.peak) continue;
                largest = std::max(largest, *panel.peak);
                ++panels;
            }
        }
    }
    return panels > 1 ? largest : 0;
}

bool has_sound(const page& doc) {
    for (const page_section& section : doc.sections) {
        for (const page_card& card : section.cards) {
            if (!card.sounds.empty()) return true;
        }
    }
    return false;
}

}  // namespace

std::string render_page(const page& doc) {
    // Both values come from the whole page before any card is written, because a card may link to
    // one that follows it, and its share of the time scale depends on the longest of them all.
    const double longest_ms = longest_ms_of(doc);
    const anchor_set anchors = anchors_of(doc);
    // The policy below allows style and script only inline, and media and images only as data
    // URIs, so a sound or picture given by any other kind of address would not load.
    std::string out =
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            // Nothing may be fetched: the page is one file that works offline, and a mailed
            // copy must not call home.
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "style-src 'unsafe-inline'; script-src 'unsafe-inline'; media-src data:; "
            "img-src data:\">"
            "<title>" +
            html_text(doc.header.title) + "</title><style>" + page_style + page_zoom_style +
            page_scale_style + "</style></head><body>";
    out += "<a class=\"skip\" href=\"#main\">Skip to the records</a>";
    out += header_html(doc.header);
    // The records' index, and the page's controls.
    out += "<nav aria-label=\"Sections\"><ul>";
    for (const page_section& section : doc.sections) {
        out += "<li><a" + attr("href", "#" + section.anchor) + ">" + html_text(section.heading) +
               "</a></li>";
    }
    out += "</ul></nav><main id=\"main\" tabindex=\"-1\">";
    // A page with no plots (check's) has nothing to scale or play, and one with a single plot
    // (show's, compose's) is on its one time scale already.
    std::string controls;
    if (longest_ms > 0 && plotted_cards_of(doc) > 1) {
        controls +=
                "<button type=\"button\" id=\"scale\" aria-pressed=\"false\">One time scale "
                "for every card (" +
                fixed_decimals(longest_ms, 2) + " ms)</button>";
    }
    if (const double peak = largest_peak_of(doc); peak > 0) {
        controls += "<button type=\"button\" id=\"strength\" aria-pressed=\"false\"" +
                    attr("data-peak", fixed_decimals(peak, 9)) + ">One scale for strength (peak " +
                    fixed_decimals(peak, 3) + ")</button>";
    }
    if (has_sound(doc)) {
        controls +=
                "<label class=\"every\">Repeat every <input type=\"number\" id=\"repeat-ms\" "
                "min=\"20\" max=\"10000\" step=\"10\" value=\"500\"> ms</label>";
    }
    // The buttons are gathered first, so that a page with none gets no empty group.
    if (!controls.empty()) {
        out += "<div class=\"controls\" role=\"group\" aria-label=\"Display and playback\">" +
               controls + "</div>";
    }
    if (!doc.legend.empty()) {
        out += "<ul class=\"legend\" aria-label=\"Legend\">";
        // The swatch takes the mark's own class from key, so a mark and its legend entry are
        // styled by the same name. The entry's label is not written.
        for (const page_fact& entry : doc.legend) {
            out += "<li><span" + attr("class", "swatch " + entry.key) + "></span>" +
                   html_text(entry.value) + "</li>";
        }
        out += "</ul>";
    }
    for (const page_section& section : doc.sections) {
        out += "<section class=\"set\"" + attr("id", section.anchor) +
               attr("aria-labelledby", section.anchor + "-h") + "><h2" +
               attr("id", section.anchor + "-h") + ">" + html_text(section.heading) + "</h2>";
        for (const std::string& p : section.paragraphs) out += "<p>" + html_text(p) + "</p>";
        for (const page_table& table : section.tables) {
            out += table.summary.empty()
                           ? table_html(table, anchors)
                           : "<details class=\"table-fold\"><summary>" + html_text(table.summary) +
                                     "</summary>" + table_html(table, anchors) + "</details>";
        }
        // Cards are sorted into two strings as they come, so each group keeps the section's order
        // while the folded ones move below the open ones. card.folded adds 1 or 0 to the count.
        std::string open, folded;
        size_t folded_count = 0;
        for (const page_card& card : section.cards) {
            (card.folded ? folded : open) += card_html(card, longest_ms, anchors);
            folded_count += card.folded;
        }
        out += "<div class=\"cards\">" + open + "</div>";
        if (folded_count != 0) {
            out += "<details class=\"folded\"><summary>" + html_text(section.folded_summary) +
                   "</summary><div class=\"cards\">" + folded + "</div></details>";
        }
        out += "</section>";
    }
    // The header says when and by what the page was made; the footer says what it holds.
    out += "</main><footer><p>A review page of haptic_inspector: one file, asking nothing of "
           "the network.</p></footer><script>";
    // The script stands at the end of the body, so the elements above exist when it runs. The
    // three parts share one script element and run in this order; a syntax error in one would stop
    // them all.
    out += page_script;
    out += page_zoom_script;
    out += page_scale_script;
    out += "</script></body></html>\n";
    return out;
}

}  // namespace inspector
