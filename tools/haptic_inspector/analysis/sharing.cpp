/*
 * Finds the other served records that use a record's samples, and writes such references as text.
 * sharing_of passes its own set to add_matches under an empty name and each further set under the
 * name it was asked by.
 */
#include "analysis/sharing.h"

namespace inspector {

namespace {

void add_matches(const record& rec, const std::vector<record>& records, const std::string& set,
                 sharing* found) {
    for (const record& other : records) {
        if (!other.served) continue;
        // Only the record's own set leaves out its number; the same number in another set is a
        // match worth listing.
        if (set.empty() && other.number == rec.number) continue;
        if (other.array == rec.array) {
            // Testing the address first keeps a record out of both lists.
            found->same_array.push_back({set, other.number});
        } else if (other.samples == rec.samples) {
            found->same_samples.push_back({set, other.number});
        }
    }
}

}  // namespace

sharing sharing_of(const record& rec, const served_set& current,
                   const std::vector<const served_set*>& others) {
    sharing found;
    if (!rec.served) return found;
    found.unasked = current.unasked;
    add_matches(rec, current.records, "", &found);
    for (const served_set* other : others) add_matches(rec, other->records, other->asked, &found);
    return found;
}

std::string references_text(const std::vector<reference>& references) {
    std::string text;
    for (const reference& ref : references) {
        text += (text.empty() ? "" : ",") + (ref.set.empty() ? "" : ref.set + ":") +
                format_number(ref.number);
    }
    return text.empty() ? "-" : text;
}

}  // namespace inspector
