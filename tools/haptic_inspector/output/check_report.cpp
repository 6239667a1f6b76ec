/*
 * Asks a library for the same numbers repeatedly under many profile values and judges the answers
 * by five rules. check_library plans one group of calls per profile, has make_calls carry them
 * out, and turns failed calls and unfit records into faults. The plan and answers stay in
 * report->calls, where answers[g][c] belongs to plan[g].numbers[c], and a group index stands for a
 * profile throughout. Faults are merged only after the judges have run, since merging compares
 * their full lists of groups. The notes come last and add no faults.
 */
#include "output/check_report.h"

#include <stdio.h>

#include <algorithm>
#include <map>
#include <set>

#include "analysis/samples.h"
#include "loading/served_sets.h"

namespace inspector {

namespace {

// These are positions in the table check_rules() returns, so both must keep the same order; a
// fault stores only the index.
enum rule_index : size_t { rule_calls, rule_fields, rule_memory, rule_stable, rule_served };

// The rate is also spelled out in judge_record's message and in the text of the fields rule, so a
// new value has to be written there too.
constexpr uint32_t expected_rate = 24000;
// Three passes under the eighteen profiles put each entry of asked_numbers into the plan 54 times.
// The stable rule needs at least two passes to have anything to compare.
constexpr size_t passes = 3;

// The profile names a library of this interface knows, the property unset, and values that
// must reach the fallback set: the set name, which is no profile value, case and blank
// variants, prefixes, a line end, bytes that are not UTF-8 and an empty value.
std::vector<std::optional<std::string>> asked_profiles() {
    // nullopt is the unset property and "" a property set to nothing; they are asked as separate
    // cases. take_notes finds a set only through an entry here that equals its name, so dropping
    // such an entry empties that set's column.
    return {std::nullopt, "velkdef",  "velkcrisp", "velksoft",   "velkgentle", "crisp",
            "gentle",     "fallback", "",          "Crisp",      "CRISP",      "crisp ",
            " crisp",     "cris",     "velk",      "velkcrispy", "gentle\n",   "\xff\xfe"};
}

// The fifteen numbers the README gives, then numbers that name nothing or name a record
// through bits the lookup drops.
std::vector<uint32_t> asked_numbers() {
    std::vector<uint32_t> numbers = record_numbers();
    numbers.insert(numbers.end(), {6, 7, 0x7fff, 0x8009, 0x800f, 0xffff, 0x10000, 0x10002, 0x18003,
                                   0x7fffffff, 0x80000000, 0xffffffff});
    return numbers;
}

// What every HAL must play: the five primitives it must support, and the six effects.
const std::vector<uint32_t> required_numbers = {0x8001, 0x8007, 0x8004, 0x8005, 0x8006, 0,
                                                1,      2,      3,      4,      5};

// numbers: the one number the fault is of, or none for the library as a whole.
void add_fault(check_report* report, size_t rule, const std::vector<uint32_t>& numbers,
               const std::string& what, size_t group) {
    // A fault seen again, as in a later pass, only adds its group, and each group is added once.
    // profiles_text relies on that when it compares the number of groups with the size of the
    // plan.
    for (check_fault& fault : report->faults) {
        if (fault.rule == rule && fault.numbers == numbers && fault.what == what) {
            if (std::find(fault.groups.begin(), fault.groups.end(), group) == fault.groups.end()) {
                fault.groups.push_back(group);
            }
            return;
        }
    }
    report->faults.push_back({rule, numbers, what, {group}});
}

// The number and the record's own address are left out, because the callers also compare records
// that different numbers returned. array is compared as an address, so equal samples at another
// place count as a change.
bool same_contents(const record& a, const record& b) {
    return a.record_id == b.record_id && a.rate_hz == b.rate_hz && a.padding == b.padding &&
           a.array == b.array && a.samples == b.samples;
}

// Faults of one rule, alike but for their number, seen under the same profiles, become one,
// so that a fault of every record reads as one line; rule by rule, in the order found.
void merge_faults(check_report* report) {
    std::vector<check_fault> merged;
    // Going through the rules on the outside sorts the merged list by rule and keeps the order
    // found within each.
    for (size_t rule = 0; rule < check_rules().size(); ++rule) {
        for (const check_fault& fault : report->faults) {
            if (fault.rule != rule) continue;
            // "no samples" for 1 and for 2, both under groups 0 and 3, becomes one fault with the
            // numbers 1 and 2. Groups are compared as lists, order included. A fault without
            // numbers concerns the whole library and is never joined, as it would then read as a
            // fault of certain numbers.
            auto like = std::find_if(merged.begin(), merged.end(), [&](const check_fault& m) {
                return m.rule == rule && m.what == fault.what && m.groups == fault.groups &&
                       !m.numbers.empty() && !fault.numbers.empty();
            });
            if (like == merged.end()) {
                merged.push_back(fault);
            } else {
                like->numbers.insert(like->numbers.end(), fault.numbers.begin(),
                                     fault.numbers.end());
            }
        }
    }
    report->faults = merged;
}

// Each served record's own fields and where it lies.
void judge_record(check_report* report, size_t g, const record& rec) {
    const uint32_t number = rec.number;
    if (rec.rate_hz != expected_rate) {
        add_fault(report, rule_fields, {number},
                  "a rate of " + std::to_string(rec.rate_hz) + " Hz, not 24000", g);
    }
    if (rec.record_id != family_id(number)) {
        add_fault(report, rule_fields, {number},
                  "id " + std::to_string(rec.record_id) + ", not " +
                          std::to_string(family_id(number)),
                  g);
    }
    if (rec.samples.empty()) add_fault(report, rule_fields, {number}, "no samples", g);
    // By the segments, or else by the mappings: read-only memory the library made writable.
    const bool by_segment = rec.record_writable || rec.samples_writable;
    // One source decides for both flags. Once either the record or its samples lies in a writable
    // segment, the mapping flags are set aside for the two, so the note about a segment made
    // writable appears only when neither segment was.
    const bool record_writable = by_segment ? rec.record_writable : rec.record_mapped_writable;
    const bool samples_writable = by_segment ? rec.samples_writable : rec.samples_mapped_writable;
    if (record_writable || samples_writable) {
        const char* what = record_writable && samples_writable ? "the record and its samples"
                           : record_writable                   ? "the record"
                                                               : "the samples";
        add_fault(report, rule_memory, {number},
                  std::string(what) + " in writable memory, not read-only" +
                          (by_segment ? "" : " (a read-only segment made writable)"),
                  g);
    }
}

// The same call answers the same every time; and what one address holds never changes,
// whichever number returned it.
void judge_stability(check_report* report) {
    const check_calls& calls = report->calls;
    // The key holds the profile as well as the number, because another profile may rightly give
    // another record. The two maps by address span all groups instead. The pointers lead into
    // report->calls, which must not change while they are in use; add_fault touches only
    // report->faults.
    std::map<std::pair<std::optional<std::string>, uint32_t>, const record*> first_answer;
    std::map<uint64_t, const record*> by_address, by_array;
    std::set<uint64_t> reported;
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
            const call_answer& answer = calls.answers[g][c];
            if (!answer.answered || answer.refused) continue;
            const record& rec = answer.rec;
            // insert leaves an existing entry alone, so first is the earliest answer to this call.
            // On the first pass it is rec itself, and the comparisons below find nothing.
            const record* first =
                    first_answer.insert({{calls.plan[g].profile, rec.number}, &rec}).first->second;
            // At most one of these is reported per answer. Contents are compared only when the
            // address is the same, since another address is a fault already.
            if (first->served != rec.served) {
                add_fault(report, rule_stable, {rec.number},
                          "returned null on one call and a record on another", g);
            } else if (rec.served && first->address != rec.address) {
                add_fault(report, rule_stable, {rec.number},
                          "returned another address on a later call", g);
            } else if (rec.served && !same_contents(*first, rec)) {
                add_fault(report, rule_stable, {rec.number},
                          "returned a record whose contents changed between calls", g);
            }
            if (!rec.served) continue;
            const record* holder = by_address.insert({rec.address, &rec}).first->second;
            bool changed = !same_contents(*holder, rec);
            // Two records at different addresses may share one sample array with different
            // lengths. Only the stretch both cover can be compared: for lengths of 100 and 80, the
            // first 80 samples.
            if (!changed && !rec.samples.empty()) {
                holder = by_array.insert({rec.array, &rec}).first->second;
                const size_t common = std::min(holder->samples.size(), rec.samples.size());
                changed = !std::equal(rec.samples.begin(), rec.samples.begin() + common,
                                      holder->samples.begin());
            }
            // Each address is reported once over the whole run, however many passes and profiles
            // show the change.
            if (changed && reported.insert(rec.address).second) {
                add_fault(report, rule_stable, {rec.number},
                          "a record at the address of what " + number_text(holder->number) +
                                  " returned, with other contents (records must not change)",
                          g);
            }
        }
    }
}

void judge_served(check_report* report) {
    const check_calls& calls = report->calls;
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (uint32_t number : required_numbers) {
            bool asked = false, served = false;
            for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
                const call_answer& answer = calls.answers[g][c];
                if (calls.plan[g].numbers[c] != number || !answer.answered) continue;
                // A number with no answered call stays unasked and gets no fault here, so a call
                // that failed is not also listed as not served.
                asked = true;
                // One served answer among the passes is enough. A refused record counts as served,
                // because check_library already files it under the memory rule.
                served = served || answer.refused || answer.rec.served;
            }
            if (asked && !served) add_fault(report, rule_served, {number}, "not served", g);
        }
    }
}

// The first served record of number under group g, if any.
const record* served_under(const check_calls& calls, size_t g, uint32_t number) {
    // Earlier passes come first in the numbers, so this is the earliest record served. The pointer
    // leads into calls and is good only while the answers stay unchanged.
    for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
        const call_answer& answer = calls.answers[g][c];
        if (calls.plan[g].numbers[c] == number && answer.answered && !answer.refused &&
            answer.rec.served) {
            return &answer.rec;
        }
    }
    return nullptr;
}

void take_notes(check_report* report) {
    const check_calls& calls = report->calls;
    std::vector<std::optional<size_t>> sets;
    // A set that no asked profile names keeps its place as nullopt, so the by_set lists stay in
    // step with set_names.
    for (const std::string& name : set_names) sets.push_back(set_group(*report, name));
    for (uint32_t number : record_numbers()) {
        duration_note duration{number, {}, std::nullopt, std::nullopt};
        // The extremes start crossed. If no group serves the number, most stays 0 and fewest
        // UINT32_MAX, and the test for differing lengths below fails as it should.
        length_note length{number, UINT32_MAX, 0, {}};
        for (const std::optional<size_t>& g : sets) {
            const record* rec = g ? served_under(calls, *g, number) : nullptr;
            duration.by_set.push_back(rec != nullptr && rec->rate_hz != 0
                                              ? std::optional<double>(duration_ms(rec->stream()))
                                              : std::nullopt);
            length.by_set.push_back(rec != nullptr ? std::optional<uint32_t>(rec->sample_count())
                                                   : std::nullopt);
        }
        for (size_t g = 0; g < calls.plan.size(); ++g) {
            const record* rec = served_under(calls, g, number);
            if (rec == nullptr) continue;
            length.fewest = std::min(length.fewest, rec->sample_count());
            length.most = std::max(length.most, rec->sample_count());
            if (rec->rate_hz == 0) continue;
            const double ms = duration_ms(rec->stream());
            // The strict comparison keeps the first group in plan order when several tie for
            // longest.
            if (!duration.longest || ms > *duration.longest) {
                duration.longest = ms;
                duration.longest_group = g;
            }
        }
        if (is_primitive(number)) report->durations.push_back(duration);
        // Counts of 480 and 720 give a note; 480 under every profile that serves the number gives
        // none.
        if (length.most > length.fewest) report->lengths.push_back(length);
    }
    // Each array once, named by the first profile that serves it, the sets' own names first.
    std::vector<size_t> order;
    for (const std::optional<size_t>& g : sets) {
        if (g) order.push_back(*g);
    }
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        // The remaining groups follow in plan order, and one already placed as a set is not
        // repeated.
        if (std::find(order.begin(), order.end(), g) == order.end()) order.push_back(g);
    }
    std::set<std::pair<uint64_t, size_t>> seen;
    for (size_t g : order) {
        for (uint32_t number : record_numbers()) {
            const record* rec = served_under(calls, g, number);
            // The empty test must precede back(), which has no meaning on an empty vector. The
            // length is part of the key, so an array served with two lengths can be noted twice,
            // as each length has its own last sample.
            if (rec == nullptr || rec->samples.empty() || rec->samples.back() == 0 ||
                !seen.insert({rec->array, rec->samples.size()}).second) {
                continue;
            }
            long sum = 0;
            size_t full = 0;
            for (int8_t s : rec->samples) {
                sum += s;
                if (s >= 127 || s <= -127) ++full;
            }
            // Samples 127, -128, 40 and 1 sum to 40, a mean of 10, with two at full scale. The
            // cast comes before the division because size() is unsigned and would turn a negative
            // sum into a huge number.
            report->edges.push_back({number, g, rec->samples.back(),
                                     static_cast<double>(sum) / rec->samples.size(), full});
        }
    }
}

}  // namespace

const std::vector<check_rule>& check_rules() {
    // The table is built on the first call and lives until exit, so references to its rows stay
    // good.
    static const std::vector<check_rule> rules = {
            {"calls", "every call returns, without a crash, a hang, an exit or output"},
            {"fields", "every record has the 24000 Hz rate, its id at its position and samples"},
            {"memory", "every record and its samples lie in the library's read-only memory"},
            {"stable", "the same call gives the same pointer and the same samples every time"},
            {"served",
             "the five primitives every HAL supports and the six effects are served "
             "in every set"},
    };
    return rules;
}

std::string number_text(uint32_t number) {
    // platform_name answers "unknown" for a number it has no name for; such a number is written
    // alone, without brackets.
    const std::string name = platform_name(number);
    return format_number(number) + (name == "unknown" ? "" : " (" + name + ")");
}

std::string profile_label(const std::optional<std::string>& profile) {
    return profile ? quoted(*profile) : "unset";
}

std::string profiles_text(const check_report& report, const std::vector<size_t>& groups) {
    const std::vector<ask_group>& plan = report.calls.plan;
    // This comes before the test for every profile, so a plan of a single group still names its
    // profile.
    if (groups.size() == 1) {
        const std::optional<std::string>& profile = plan[groups[0]].profile;
        return profile ? "under profile " + quoted(*profile) : "with the profile unset";
    }
    if (groups.size() == plan.size()) return "under every profile asked";
    std::string text = "under " + std::to_string(groups.size()) + " profiles: ";
    for (size_t i = 0; i < groups.size(); ++i) {
        text += (i == 0 ? "" : ", ") + profile_label(plan[groups[i]].profile);
    }
    return text;
}

std::optional<size_t> set_group(const check_report& report, const std::string& set) {
    const std::vector<ask_group>& plan = report.calls.plan;
    for (size_t g = 0; g < plan.size(); ++g) {
        // An unset profile never equals a string, so the unset group cannot be taken for a set,
        // whatever the set's name.
        if (plan[g].profile == set) return g;
    }
    return std::nullopt;
}

bool check_library(const std::string& library, double timeout, check_report* report,
                   std::string* error) {
    report->library = library;
    report->passes = passes;
    std::vector<uint32_t> numbers;
    // The passes are laid end to end, not each number three times in a row, so the other numbers
    // are asked between two calls for the same one. That gives a record the chance to change in
    // between.
    for (size_t i = 0; i < passes; ++i) {
        const std::vector<uint32_t> once = asked_numbers();
        numbers.insert(numbers.end(), once.begin(), once.end());
    }
    std::vector<ask_group> plan;
    for (const std::optional<std::string>& profile : asked_profiles()) {
        plan.push_back({profile, numbers});
    }
    // false means that the calls could not be carried out, with the reason in error. Faults of the
    // library itself still return true and are found in the report.
    if (!make_calls(library, plan, timeout, &report->calls, error)) return false;

    const check_calls& calls = report->calls;
    for (const call_fault& fault : calls.faults) {
        std::vector<uint32_t> numbers;
        // A fault tied to no single call leaves numbers empty, which add_fault takes as the
        // library as a whole.
        if (fault.call) numbers.push_back(calls.plan[fault.group].numbers[*fault.call]);
        add_fault(report, fault.kind == run_fault::refused_record ? rule_memory : rule_calls,
                  numbers, fault.what, fault.group);
    }
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (const call_answer& answer : calls.answers[g]) {
            if (answer.answered && !answer.refused && answer.rec.served) {
                judge_record(report, g, answer.rec);
            }
        }
    }
    judge_stability(report);
    judge_served(report);
    merge_faults(report);
    take_notes(report);
    return true;
}

}  // namespace inspector
