/*
 * Prints one record in full: its identity and figures, who shares its samples, a text plot and its
 * lobes. The profile is applied before the record is fetched, because the library answers for the
 * profile in force.
 */
#include <stdio.h>

#include <map>

#include "commands.h"
#include "exit_codes.h"
#include "profiles.h"
#include "records.h"
#include "samples.h"
#include "terminal_plot.h"

namespace inspector {

int run_show(const effect_library& library, const options& opts, uint32_t number) {
    const profile_state profile = apply_profile(opts.profile);
    const record rec{number, library.get(number)};
    if (rec.stream == nullptr) {
        return fail(exit_no_record, "no record for " + format_number(number) + " in the set " +
                                            profile.description);
    }
    // Taken now, before the other sets are fetched for sharing.
    std::map<std::string, std::vector<record>> sets;
    sets[profile.set_name] = fetch_set(library);
    fetch_other_sets(library, &sets);

    // Refers to the record fetched before the other sets, so its memory must stay valid and
    // unchanged while they are fetched.
    const effect_stream& stream = *rec.stream;
    // Shows the number as it was given: 0x18003 stays 0x18003, though its name is that of 0x8003.
    printf("number:       %s\n", format_number(number).c_str());
    printf("family:       %s\n", family_name(number));
    printf("name:         %s\n", platform_name(number).c_str());
    printf("record id:    %u\n", stream.id);
    printf("set:          %s\n", profile.description.c_str());
    printf("samples:      %u\n", stream.sample_count);
    printf("rate:         %u Hz\n", stream.rate_hz);
    printf("duration:     %.2f ms\n", duration_ms(stream));
    printf("peak:         %d\n", peak_magnitude(stream));
    printf("rms:          %.1f\n", rms(stream));
    // 0x18003 answers as 0x8003 does: compare under the number the set lists it by.
    const record listed{is_primitive(number) ? primitive_flag | family_id(number) : number,
                        rec.stream};
    // The number is now in listed form: 0x18003 & 0x7fff is 3, and with the flag 0x8003. The set
    // name is the key its records were stored under above.
    printf("shared with:  %s\n", shared_with(listed, profile.set_name, sets).c_str());
    // The plot already ends in a newline, so the one added here leaves a blank line before the
    // lobes.
    printf("\n%s\n", plot_in_text(stream, terminal_columns()).c_str());
    const std::vector<lobe> lobes = lobes_of(stream);
    printf("lobes: peak at its first position (range, samples that hold the peak):\n");
    for (const lobe& l : lobes) printf("  %s\n", describe(l).c_str());
    return exit_ok;
}

}  // namespace inspector
