// The records each set answers, collected through the library under a profile value known to
// select that set; the model then says which of them (or null) any call must return.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <string>

#include <android-base/properties.h>

#include "effect_stream.h"
#include "lookup_model.h"

namespace lookup_model {

struct reference_answers {
    const effect_stream* records[set_count][record_count] = {};

    const effect_stream* expected(set_name set, uint32_t number) const {
        const expected_record r = expect(number);
        return r.found ? records[static_cast<int>(set)][slot_of(r)] : nullptr;
    }
};

// Fills *refs, or returns false with *error saying why the library's answers can't serve as
// references: a missing record, a wrong id, or two sets that answer with the same records (a
// set is told by the records its own profile value returns, not by its waveforms). Changes the
// profile property.
inline bool collect_reference_answers(reference_answers* refs, std::string* error) {
    for (int s = 0; s < set_count; ++s) {
        const set_name set = static_cast<set_name>(s);
        android::base::SetProperty(profile_key, value_selecting(set));
        for (int slot = 0; slot < record_count; ++slot) {
            const uint32_t number = number_of_slot(slot);
            const effect_stream* record = get_effect_stream(number);
            if (record == nullptr || record->id != expect(number).id) {
                *error = std::string("no record with the right id for number ") +
                         std::to_string(number) + " in the " + to_string(set) + " set";
                return false;
            }
            refs->records[s][slot] = record;
        }
        for (int other = 0; other < s; ++other) {
            if (std::equal(refs->records[s], refs->records[s] + record_count,
                           refs->records[other])) {
                *error = std::string("profiles \"") + value_selecting(set) + "\" and \"" +
                         value_selecting(static_cast<set_name>(other)) +
                         "\" answer with the same records";
                return false;
            }
        }
    }
    return true;
}

}  // namespace lookup_model
