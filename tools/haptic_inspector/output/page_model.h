// What a review page shows, as plain data: the header, and sections of cards, each card a record
// (or a composition) with its plots, figures, lobes, sharing and sound. The commands fill it from
// what they analysed; page_html.cpp writes it as one self-contained HTML file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace inspector {

// A record named in the text of another: a link to its card where the page has that card.
struct page_link {
    std::string text;    // "0x8001", "crisp:0x8001"
    std::string anchor;  // the card's element id
};

struct page_fact {
    std::string label;
    std::string value;
    std::string key;  // the JSON report's name for the figure, where it has one ("rms")
    std::vector<page_link> links;  // when set, the value is these records, in place of value

    page_fact(std::string l, std::string v, std::string k = "")
        : label(std::move(l)), value(std::move(v)), key(std::move(k)) {}
};

// A library as the header names it: a path, and what the reader may compare a copy with.
struct page_library {
    std::string role;   // "" for a page of one library, else "A" or "B"
    std::string label;  // what it is: "HEAD~1 (0123abc)", "a snapshot of /path/lib.so"
    std::string path;
    std::vector<page_fact> identity;  // size, SHA-256, build-id; or why they are missing
};

struct page_header {
    std::string title;  // the page's heading, e.g. "haptic_inspector list: velkdef"
    std::vector<page_library> libraries;
    std::vector<page_fact> facts;         // set, profile, actuator, sequence
    std::vector<page_fact> profile_sets;  // profile value -> the set served
    std::string profile_sets_note;        // said instead when they could not be asked
    std::string made;                     // when and with which inspector
};

// One run of values drawn on the card's time axis. y of value v is full - v in a box 2 * full
// high, so +full is the top edge and -full the bottom one.
struct page_trace {
    std::string label;  // "samples", "A", "B", "acceleration"
    std::string css;    // "samples", "a", "b", "accel"
    std::vector<double> values;
    int digits = 0;     // decimals written: 0 for samples
    size_t stride = 1;  // above 1: values are each stride samples' lowest and highest
    double unit = 1;    // what one of the values' units stands for (the readout's factor)
};

// A vertical line before sample at: a segment's start, where a ring-down ends.
struct page_mark {
    size_t at;
    std::string css;  // "" for a segment's start; "ring", "ring a", "ring b"
};

// A panel: traces over one amplitude axis, on the card's time axis.
struct page_panel {
    std::string axis_label;   // "amplitude", "acceleration (of its peak)"
    double full = 127;        // the top edge's value
    std::string top, bottom;  // the labels of the top and bottom edges
    std::vector<page_trace> traces;
    std::vector<std::pair<size_t, size_t>> shaded;  // sample ranges, ends included
    std::vector<page_mark> marks;
    // An acceleration's: what its top edge stands for (full is drawn as this) and the peak its
    // axis reads (0 for a drive that moves nothing), so that the page can put every such panel
    // on its largest peak; and the unit the values are in.
    double scale = 0;
    std::optional<double> peak;
    std::string unit;
};

// A record's spectrum as text show gives it, with the actuator's response over it.
struct page_band {
    double from_hz, to_hz, level_db;
};
struct page_spectrum {
    std::vector<page_band> bands;
    std::optional<double> dominant_hz;
    std::string dominant;  // as the figures write it
    double range_db = 60;  // how far below the strongest the chart reaches
    // With an actuator: f0, the band its energy is counted in, and its response (Hz, dB
    // relative to f0) at points over the bands.
    std::optional<double> f0_hz;
    double band_low_hz = 0, band_high_hz = 0;
    std::string actuator;  // "f0 150 Hz, Q 11, band 143-157 Hz"
    std::vector<std::pair<double, double>> response;
    bool open = false;  // shown, not folded behind its summary
};

// A named stretch of the time axis, drawn above the panels (a composition's segments).
struct page_span {
    size_t first, count;
    std::string text;
};

struct page_sound {
    std::string label;  // "A", "B", or "" for a record's one sound
    std::string uri;    // the WAV data URI
    size_t samples = 0;
    uint32_t rate_hz = 0;
    // The predicted acceleration's sound rather than the samples': played, never repeated.
    bool acceleration = false;
};

struct page_card {
    std::string anchor;  // the element id, unique in the page
    std::string heading;
    std::string kicker;  // the set, above the heading
    std::string absent;  // set for a number without a record: what is said instead
    uint32_t rate_hz = 0;
    size_t span = 0;  // the samples the time axis covers
    std::vector<page_span> segments;
    std::vector<page_panel> panels;
    std::vector<page_fact> figures;
    std::vector<std::string> figure_columns;            // a diff's: "A", "B", "change"
    std::vector<std::vector<std::string>> figure_rows;  // label then one cell per column
    std::vector<std::string> changes;  // a diff's changed ranges, listed above the plot
    std::vector<std::string> lobes;
    std::vector<std::pair<size_t, size_t>> lobe_spans;  // per lobe, its samples (ends included)
    std::vector<std::vector<std::string>> spectrum;     // per band: from Hz, to Hz, level dB
    std::optional<page_spectrum> spectrum_chart;
    std::vector<page_fact> notes;  // sharing, and what changed in it
    std::vector<page_sound> sounds;
    bool folded = false;  // drawn closed, under a summary (a diff's unchanged records)
};

struct page_table {
    std::string heading;  // above the table, where a long one wraps on a narrow screen
    std::string caption;
    std::vector<std::string> head;
    std::vector<bool> numeric;  // per column: right-aligned
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row_classes;  // per row, e.g. "fault"; may be empty
    std::vector<std::string> notes;        // under the table, one paragraph each
    // Per row, per cell: when set, the cell is these records, in place of its text.
    std::vector<std::vector<std::vector<page_link>>> links;
    bool sortable = false;  // its column headers sort the rows
    std::string summary;    // when set, the table is folded away under this
};

struct page_section {
    std::string anchor;
    std::string heading;
    std::vector<std::string> paragraphs;
    std::vector<page_table> tables;
    std::vector<page_card> cards;
    std::string folded_summary;  // the summary of the folded cards, when there are any
};

struct page {
    page_header header;
    std::vector<page_fact> legend;  // what the marks mean: key, the mark's class; value, its text
    std::vector<page_section> sections;
};

// The whole page: one HTML file with its style, script, images and sounds inside, asking
// nothing of the network.
std::string render_page(const page& doc);

// Text made safe inside HTML, for element content and quoted attribute values alike.
std::string html_text(const std::string& text);

}  // namespace inspector
