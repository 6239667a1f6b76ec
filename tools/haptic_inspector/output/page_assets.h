// The review page's style sheet and script, written into every page (page_assets.cpp).
#pragma once

namespace inspector {

extern const char page_style[];
extern const char page_script[];

}  // namespace inspector
