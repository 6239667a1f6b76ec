/*
 * Joins the fields unchanged, so the text is one line as long as each field is.
 */
#include "formats/provenance.h"

namespace inspector {

std::string provenance_text(const provenance& from, const char* what_name) {
    return "library " + from.library + ", build-id " + from.build_id + ", set " + from.set + ", " +
           what_name + " " + from.what;
}

}  // namespace inspector
