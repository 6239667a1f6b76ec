// The review page's scale for strength and its sortable tables: their style and script,
// written into every page after the page's own (page_scale_script.cpp).
#pragma once

namespace inspector {

extern const char page_scale_style[];
extern const char page_scale_script[];

}  // namespace inspector
