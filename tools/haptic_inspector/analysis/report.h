// What one run of the inspector found, worked out once after loading: every figure a command
// prints, for every renderer (text, JSON, images, the review page) to draw from. Nothing on
// the output side computes a figure of its own; it formats what is here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/actuator_model.h"
#include "analysis/composition.h"
#include "analysis/record_diff.h"
#include "analysis/samples.h"
#include "analysis/sharing.h"
#include "analysis/spectrum.h"
#include "model/served_set.h"

namespace inspector {

// What every command's output opens with: the library, the profile value asked, the set.
struct set_heading {
    std::string name;         // a set name; empty when the records are not one set's
    std::string description;  // e.g. crisp (profile "crisp"), already printable
};

struct report_header {
    std::string library;                 // the path as given
    std::optional<std::string> profile;  // the value asked under; none: left unset
    set_heading set;
};

// The figures of a run of samples (a record, a composition or a stretch of one).
struct sample_figures {
    uint32_t sample_count = 0;
    uint32_t rate_hz = 0;
    double duration_ms = 0;
    int peak = 0;  // the largest magnitude
    double rms = 0;
    std::optional<double> dominant_hz;  // none: no varying samples, or no memory for it
    size_t unaffordable_points = 0;     // the transform there was no memory for; 0: none
};

// The actuator's prediction for a drive: its figures, and what a plot of it needs (the
// acceleration, decimated to an envelope for a long drive, the span and the ring's end).
struct actuator_report {
    actuator model;
    actuator_band band;           // where the band energy is counted, within half the drive's rate
    double followed_seconds = 0;  // how long the ring is followed at most
    actuator_prediction prediction;
    const actuator_figures& figures() const { return prediction.figures; }
};

// Which parts the analysis works out beyond the figures and the sharing.
struct analysis_request {
    bool lobes = false;
    bool spectrum = false;  // the bands; the dominant frequency is always there
    std::optional<actuator> model;
};

struct record_report {
    record rec;            // as served, listed under its own number
    uint32_t asked = 0;    // the number asked: rec.number, or e.g. 0x18003 for 0x8003
    bool read_as = false;  // the library answered asked with the record it lists as rec.number
    sample_figures figures;
    sharing shares;
    std::vector<lobe> lobes;
    std::vector<band> bands;
    std::optional<actuator_report> actuator;
};

struct set_report {
    std::string name;         // as served_set
    std::string asked;        // the set name whose profile value was asked; empty for others
    std::string description;  // printable
    std::optional<std::string> profile;  // the value the set was asked under
    std::vector<record_report> records;
};

// One library's sets as list, show, export and plot show them.
struct library_report {
    std::string library;
    std::vector<set_report> sets;
    report_header header(size_t set = 0) const {
        return {library, sets[set].profile, {sets[set].name, sets[set].description}};
    }
};

// A diff: per changed record, its differences and both sides' figures.
struct diff_side_report {
    std::string library;                     // the path as given
    std::optional<std::string> snapshot_of;  // a snapshot: the library it was exported from
    std::vector<set_heading> sets;           // the sets compared, as named on this side
    std::optional<std::string> label;        // what the side is, as the user named it
};

// B's figures against A's in percent (percent_change), when both sides have the record; none
// for a figure where A's is 0 and B's is not, or where a side has none of it.
struct sample_changes {
    std::optional<double> sample_count, duration_ms, peak, rms, dominant_hz;
};
struct actuator_changes {
    std::optional<double> peak, rise_ms, ring_down_ms, residual_fraction, band_energy_fraction;
};

struct record_change {
    record_diff diff;                    // with each side's prediction when a model was given
    std::optional<sample_figures> a, b;  // none on the side without the record
    std::optional<sample_changes> percent;
    std::optional<actuator_changes> actuator_percent;  // with a model
};

struct diff_report {
    diff_side_report a, b;
    std::optional<std::string> profile;  // the value compared under; none: unset or --all
    bool all = false;                    // the five sets, each under its own name
    std::optional<actuator> model;
    std::vector<record_change> changes;  // the records that differ, in order
    size_t compared = 0;                 // records either side has
};

// A composition: the whole and each segment.
struct segment_report {
    composition_segment segment;
    sample_figures figures;
};

struct composition_report {
    report_header header;
    std::vector<composition_part> parts;
    // Read from a vibration XML file: its path, and the primitives the platform drops.
    std::optional<std::string> file;
    std::vector<std::string> dropped;
    composition rendered;
    sample_figures figures;
    std::vector<segment_report> segments;
    std::optional<actuator_report> actuator;
};

}  // namespace inspector
