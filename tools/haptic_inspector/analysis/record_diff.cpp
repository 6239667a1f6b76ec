#include "analysis/record_diff.h"

#include <stdlib.h>

#include <algorithm>

#include "analysis/sharing.h"
#include "model/records.h"

namespace inspector {

namespace {

// The other compared records that return the same array: this set's first, then the others'
// in their order, as list and show give them.
std::vector<std::string> shared_with(const diff_side& side, size_t set, size_t index) {
    std::vector<const served_set*> others;
    for (size_t s = 0; s < side.sets.size(); ++s) {
        if (s != set) others.push_back(&side.sets[s]);
    }
    std::vector<std::string> names;
    for (const reference& ref :
         sharing_of(side.sets[set].records[index], side.sets[set], others).same_array) {
        names.push_back((ref.set.empty() ? "" : ref.set + ":") + format_number(ref.number));
    }
    return names;
}

bool same_place(const lobe& a, const lobe& b) {
    return a.first == b.first && a.last == b.last && a.peak_at == b.peak_at;
}

bool overlap(const lobe& a, const lobe& b) {
    return a.sign == b.sign && a.first <= b.last && b.first <= a.last;
}

// Pairs the unmatched lobes between two matched ones: each A lobe with the first unpaired B
// lobe of its sign that overlaps it. The changes go out in the order of their first sample.
void pair_gap(const std::vector<lobe>& a, size_t a_begin, size_t a_end, const std::vector<lobe>& b,
              size_t b_begin, size_t b_end, std::vector<lobe_change>* out) {
    std::vector<std::pair<size_t, lobe_change>> gap;
    std::vector<bool> taken(b_end - b_begin, false);
    for (size_t i = a_begin; i < a_end; ++i) {
        size_t j = b_begin;
        while (j < b_end && (taken[j - b_begin] || !overlap(a[i], b[j]))) ++j;
        if (j == b_end) {
            gap.push_back({a[i].first, {lobe_change::removed, describe(a[i]), ""}});
            continue;
        }
        taken[j - b_begin] = true;
        const lobe_change::kind what =
                same_place(a[i], b[j]) ? lobe_change::changed : lobe_change::moved;
        gap.push_back({std::min(a[i].first, b[j].first), {what, describe(a[i]), describe(b[j])}});
    }
    for (size_t j = b_begin; j < b_end; ++j) {
        if (!taken[j - b_begin]) {
            gap.push_back({b[j].first, {lobe_change::added, "", describe(b[j])}});
        }
    }
    // In the order of first samples, ties as found. (Not std::stable_sort: under clang the
    // libstdc++ buffer it uses is a deprecated declaration, an error with -Werror.)
    std::vector<size_t> order(gap.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return gap[x].first != gap[y].first ? gap[x].first < gap[y].first : x < y;
    });
    for (size_t i : order) out->push_back(std::move(gap[i].second));
}

}  // namespace

bool record_diff::differs() const {
    if (in_a != in_b) return true;
    if (!in_a) return false;
    return differing != 0 || count_a != count_b || id_a != id_b || rate_a != rate_b ||
           shared_a != shared_b;
}

bool record_diff::only_sharing() const {
    return in_a && in_b && differing == 0 && count_a == count_b && id_a == id_b &&
           rate_a == rate_b && shared_a != shared_b;
}

std::vector<lobe_change> compare_lobes(const std::vector<lobe>& a, const std::vector<lobe>& b) {
    // Equal lobes are matched as a longest common subsequence; what lies between two matches
    // is paired or reported as added and removed.
    std::vector<std::string> da, db;
    for (const lobe& l : a) da.push_back(describe(l));
    for (const lobe& l : b) db.push_back(describe(l));
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = da[i] == db[j] ? common[i + 1][j + 1] + 1
                                          : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<lobe_change> changes;
    size_t i = 0, j = 0, gap_i = 0, gap_j = 0;
    while (i < n && j < m) {
        if (da[i] == db[j]) {
            pair_gap(a, gap_i, i, b, gap_j, j, &changes);
            gap_i = ++i;
            gap_j = ++j;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    pair_gap(a, gap_i, n, b, gap_j, m, &changes);
    return changes;
}

record_diff compare_record(const diff_side& a, const diff_side& b, size_t set, size_t index) {
    const record& ra = a.sets[set].records[index];
    const record& rb = b.sets[set].records[index];
    record_diff d;
    d.set = a.sets[set].asked;
    d.set_index = set;
    d.record_index = index;
    d.number = ra.number;
    d.in_a = ra.served;
    d.in_b = rb.served;
    d.count_a = static_cast<uint32_t>(ra.samples.size());
    d.count_b = static_cast<uint32_t>(rb.samples.size());
    if (!d.in_a || !d.in_b) return d;

    d.id_a = ra.record_id;
    d.id_b = rb.record_id;
    d.rate_a = ra.rate_hz;
    d.rate_b = rb.rate_hz;
    const size_t common = std::min(ra.samples.size(), rb.samples.size());
    const size_t longest = std::max(ra.samples.size(), rb.samples.size());
    for (size_t i = 0; i < longest; ++i) {
        if (i < common && ra.samples[i] == rb.samples[i]) continue;
        if (i < common) {
            const int delta = abs(ra.samples[i] - rb.samples[i]);
            if (delta > d.largest) {
                d.largest = delta;
                d.largest_at = i;
                d.largest_a = ra.samples[i];
                d.largest_b = rb.samples[i];
            }
        }
        if (d.differing == 0) d.first = i;
        d.last = i;
        ++d.differing;
        if (!d.ranges.empty() && d.ranges.back().second + 1 == i) {
            d.ranges.back().second = i;
        } else {
            d.ranges.push_back({i, i});
        }
    }
    const effect_stream sa = ra.stream(), sb = rb.stream();
    d.lobes = compare_lobes(lobes_of(sa), lobes_of(sb));
    d.shared_a = shared_with(a, set, index);
    d.shared_b = shared_with(b, set, index);
    return d;
}

}  // namespace inspector
