/*
 * Finds where else a record's samples occur, first in its own set and then in the others, keeping
 * one shared array apart from equal copies. references_text() prints either list.
 */
#include "sharing.h"

#include <string.h>

namespace inspector {

namespace {

bool equal_samples(const effect_stream& a, const effect_stream& b) {
    // The counts must match before memcmp, or it could read past the shorter array.
    return a.sample_count == b.sample_count &&
           memcmp(a.samples, b.samples, a.sample_count * sizeof(a.samples[0])) == 0;
}

void add_matches(const record& rec, const std::vector<record>& records, const std::string& set,
                 sharing* found) {
    for (const record& other : records) {
        if (other.stream == nullptr) continue;
        // An empty set name means the record's own set, where it would match itself; in other sets
        // the same number is a real match.
        if (set.empty() && other.number == rec.number) continue;
        if (other.stream->samples == rec.stream->samples) {
            found->same_array.push_back({set, other.number});
        } else if (equal_samples(*other.stream, *rec.stream)) {
            found->same_samples.push_back({set, other.number});
        }
    }
}

}  // namespace

sharing sharing_of(const record& rec, const served_set& current,
                   const std::vector<const served_set*>& others) {
    sharing found;
    // add_matches() reads through rec.stream, so a missing record returns empty lists here.
    if (rec.stream == nullptr) return found;
    add_matches(rec, current.records, "", &found);
    for (const served_set* other : others) add_matches(rec, other->records, other->asked, &found);
    return found;
}

std::string references_text(const std::vector<reference>& references) {
    std::string text;
    for (const reference& ref : references) {
        // The current set's numbers carry no prefix: 0x8001 there and effect 2 in crisp give
        // "0x8001,crisp:2".
        text += (text.empty() ? "" : ",") + (ref.set.empty() ? "" : ref.set + ":") +
                format_number(ref.number);
    }
    return text.empty() ? "-" : text;
}

}  // namespace inspector
