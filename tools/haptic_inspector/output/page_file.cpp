/*
 * Writes a finished page as HTML to standard output, and fills the header for a page about one
 * library. The header is plain data that render_page later turns into markup, so nothing is
 * escaped here.
 */
#include "output/page_file.h"

#include <stdio.h>

#include "output/page_cards.h"

namespace inspector {

void print_page(const page& doc) {
    const std::string html = render_page(doc);
    fwrite(html.data(), 1, html.size(), stdout);
}

page_header one_library_header(const std::string& title, const page_files& files,
                               const std::vector<page_fact>& facts,
                               const std::vector<std::pair<std::string, std::string>>& rows,
                               const std::string& rows_error) {
    page_header header;
    header.title = title;
    header.libraries.push_back(library_of(files.libraries.at(0)));
    header.facts = facts;
    for (const auto& [profile, set] : rows) header.profile_sets.push_back({profile, set});
    // The note is kept beside any rows, but header_html writes it only when there are none.
    if (!rows_error.empty()) {
        header.profile_sets_note =
                "The set each profile value is served could not be asked: " + rows_error;
    }
    header.made = made_text(files.inspector);
    return header;
}

}  // namespace inspector
