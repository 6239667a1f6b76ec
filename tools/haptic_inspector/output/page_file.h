// Writing a review page: to standard output, as the other formats are.
#pragma once

#include "model/file_identity.h"
#include "output/page_model.h"

namespace inspector {

// The page rendered and written to stdout.
void print_page(const page& doc);

// The header of a page of one library: its identity (files.libraries[0]), the set each profile
// value is served
// (rows from profile_sets, or the reason they are missing), facts, and when it was made.
page_header one_library_header(const std::string& title, const page_files& files,
                               const std::vector<page_fact>& facts,
                               const std::vector<std::pair<std::string, std::string>>& rows,
                               const std::string& rows_error);

}  // namespace inspector
