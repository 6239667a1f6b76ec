// How one record differs between two libraries: samples, figures, lobes and sharing.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/actuator_model.h"
#include "analysis/samples.h"
#include "model/served_set.h"

namespace inspector {

// A lobe of A with no equal in B (removed), of B with none in A (added), or one of each of
// the same sign over overlapping samples (moved when its range or peak position changed,
// changed when only its peak value or flat count did).
struct lobe_change {
    enum kind { removed, added, moved, changed } what;
    std::string a;  // describe() of A's lobe, empty for added
    std::string b;  // of B's, empty for removed
};

// One side of a diff: what a library served in the sets compared, each set's asked field
// holding the label it is printed with (the set name asked for with --all, else its name).
struct diff_side {
    std::string path;
    std::vector<served_set> sets;
};

struct record_diff {
    std::string set;
    size_t set_index = 0, record_index = 0;  // where the record is in the compared sets
    uint32_t number = 0;
    bool in_a = false, in_b = false;
    uint32_t count_a = 0, count_b = 0;

    // The rest is filled when the record is in both.
    uint32_t id_a = 0, id_b = 0, rate_a = 0, rate_b = 0;
    // Indices where the samples differ, and those past the shorter record's end.
    size_t differing = 0, first = 0, last = 0;
    std::vector<std::pair<size_t, size_t>> ranges;  // runs of differing indices, ends included
    // The largest |A - B| over the indices both have; 0 when they agree there.
    int largest = 0;
    size_t largest_at = 0;
    int largest_a = 0, largest_b = 0;  // the two samples there
    std::vector<lobe_change> lobes;
    // The other compared records that return the same array ("2", "crisp:5"); empty for none.
    std::vector<std::string> shared_a, shared_b;
    // With an actuator model, its prediction for each side that has the record: worked out
    // once, for the figures and for the image.
    std::optional<actuator_prediction> prediction_a, prediction_b;

    bool differs() const;
    // Whether only the sharing differs: the same record on both sides, on other arrays.
    bool only_sharing() const;
};

// Compares record index of set index in a and b, which hold the same sets and numbers in
// the same order. Sharing is looked for among all the sets given.
record_diff compare_record(const diff_side& a, const diff_side& b, size_t set, size_t index);

// The lobe changes between two records' lobes, in the order of the samples.
std::vector<lobe_change> compare_lobes(const std::vector<lobe>& a, const std::vector<lobe>& b);

}  // namespace inspector
