// The review page's zoom and close reading of its traces: a style sheet and a script written
// into every page after the page's own (page_assets.h), with which they share nothing but the
// markup and the readout.
#pragma once

namespace inspector {

extern const char page_zoom_style[];
extern const char page_zoom_script[];

}  // namespace inspector
