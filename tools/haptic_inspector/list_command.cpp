/*
 * Prints a table with one row for each record of the selected set, giving its measures and the
 * records it shares with. All sets are gathered in one map before printing, because shared_with
 * compares a record against them.
 */
#include <stdio.h>

#include <map>

#include "commands.h"
#include "exit_codes.h"
#include "profiles.h"
#include "records.h"
#include "samples.h"

namespace inspector {

int run_list(const effect_library& library, const options& opts) {
    const profile_state profile = apply_profile(opts.profile);
    std::map<std::string, std::vector<record>> sets;
    // fetch_set is given no profile, so it must run while the one just applied is in force, before
    // the other sets are fetched.
    sets[profile.set_name] = fetch_set(library);
    fetch_other_sets(library, &sets);

    printf("set: %s\n", profile.description.c_str());
    printf("library: %s\n", library.path().c_str());
    // Columns are at least two blanks apart; names hold single blanks.
    printf("%-8s  %-9s  %-12s  %7s  %8s  %4s  %5s  %s\n", "number", "family", "name", "samples",
           "ms", "peak", "rms", "shared with");
    for (const record& rec : sets[profile.set_name]) {
        printf("%-8s  %-9s  %-12s  ", format_number(rec.number).c_str(), family_name(rec.number),
               platform_name(rec.number).c_str());
        // Keeps the row but stops before the measures, which would dereference the null stream.
        if (rec.stream == nullptr) {
            printf("no record\n");
            continue;
        }
        printf("%7u  %8.2f  %4d  %5.1f  %s\n", rec.stream->sample_count, duration_ms(*rec.stream),
               peak_magnitude(*rec.stream), rms(*rec.stream),
               shared_with(rec, profile.set_name, sets).c_str());
    }
    return exit_ok;
}

}  // namespace inspector
