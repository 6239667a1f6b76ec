// The records each set answers, collected through the library under a profile value known to
// select that set; the model then says which of them (or null) any call must return.
#pragma once

#include <stdint.h>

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
// references: a missing record, a wrong id, or a set that does not look like the one selected.
// Changes the profile property.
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
        set_name seen;
        const uint32_t effect0_length = refs->records[s][primitive_count]->sample_count;
        if (!set_of_effect0_length(effect0_length, &seen) || seen != set) {
            *error = std::string("profile \"") + value_selecting(set) +
                     "\" answered effect 0 with " + std::to_string(effect0_length) +
                     " samples, not the " + to_string(set) + " set's";
            return false;
        }
    }
    return true;
}

}  // namespace lookup_model
