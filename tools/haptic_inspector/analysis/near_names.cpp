/*
 * Suggests replacements for a mistyped word. did_you_mean phrases the list that near_names
 * returns, and near_names keeps the candidates that tie for the smallest edit_distance within a
 * limit set by the word's length.
 */
#include "analysis/near_names.h"

#include <algorithm>

namespace inspector {

size_t edit_distance(const std::string& a, const std::string& b) {
    // d[i][j]: the edits between a's first i characters and b's first j, three rows kept.
    std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, replace});
            // A swap adds one edit to the distance two rows up and two columns back, so "crsip" to
            // "crisp" costs 1 where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // After both swaps before holds row i-1, last holds row i, and row is the oldest buffer,
        // which the next pass overwrites.
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

std::vector<std::string> near_names(const std::string& word,
                                    const std::vector<std::string>& candidates) {
    if (std::find(candidates.begin(), candidates.end(), word) != candidates.end()) return {};
    const size_t most = word.size() <= 4 ? 1 : 2;
    // One past the limit, so the first candidate within it sets best.
    size_t best = most + 1;
    std::vector<std::string> nearest;
    for (const std::string& candidate : candidates) {
        const size_t distance = edit_distance(word, candidate);
        if (distance > most || distance > best) continue;
        // With distances 2, 1, 1 only the last two candidates stay.
        if (distance < best) nearest.clear();
        best = distance;
        if (std::find(nearest.begin(), nearest.end(), candidate) == nearest.end()) {
            nearest.push_back(candidate);
        }
    }
    return nearest;
}

std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates) {
    const std::vector<std::string> nearest = near_names(word, candidates);
    if (nearest.empty()) return "";
    std::string text = " (did you mean ";
    for (size_t i = 0; i < nearest.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + nearest[i];
    }
    return text + "?)";
}

}  // namespace inspector
