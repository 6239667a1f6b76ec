// Where else a record's samples are served: the same array, or another array holding the same
// samples, in this set or in another. list, show, export and diff all take sharing from here.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "model/served_set.h"

namespace inspector {

struct reference {
    std::string set;  // empty for the set the record belongs to; else the name it was asked by
    uint32_t number;
};

struct sharing {
    std::vector<reference> same_array;    // records that return this very array
    std::vector<reference> same_samples;  // records with another array of equal samples
    std::string unasked;                  // the records of the set it could not be told for
};

// rec is listed in current under its own number (a record asked for as 0x18003 is compared as
// 0x8003); references to it there are left out. Arrays are told by their address in the
// library, so all the sets must come from one run of the loader (or one snapshot).
sharing sharing_of(const record& rec, const served_set& current,
                   const std::vector<const served_set*>& others);

// "2,crisp:5", or "-" when there are none.
std::string references_text(const std::vector<reference>& references);

}  // namespace inspector
