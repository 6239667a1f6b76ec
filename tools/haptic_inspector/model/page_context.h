// What a review page shows beside a report, read by loading with everything else: the files'
// identities and the set each profile value a device is likely to hold is served.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/file_identity.h"

namespace inspector {

struct page_context {
    page_files files;
    // (profile as the library reads it, set served); empty with the reason when not asked.
    std::vector<std::pair<std::string, std::string>> profile_rows;
    std::string profile_rows_error;
};

}  // namespace inspector
