// The review page of a diff: changed records first, A and B overlaid, the unchanged folded away,
// the sharing changes listed, and each side named by what it is.
#pragma once

#include <optional>
#include <string>

#include "analysis/record_diff.h"
#include "analysis/report.h"
#include "model/file_identity.h"
#include "output/page_model.h"

namespace inspector {

// a and b are the sides as compared (their records give the unchanged cards' traces); labels
// say what each side is beside its path ("HEAD~1 (0123abc)"), when the caller knows; files has
// A's and B's identities.
page diff_page(const diff_report& report, const diff_side& a, const diff_side& b,
               const std::optional<std::string>& label_a, const std::optional<std::string>& label_b,
               const page_files& files);

}  // namespace inspector
