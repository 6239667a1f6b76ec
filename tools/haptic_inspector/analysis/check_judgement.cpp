/*
 * Plans the calls of a library check and judges their answers once they have been made. An answer
 * is found by its group and its place in it: answers[g][c] belongs to plan[g].numbers[c]. The
 * judges gather faults through add_fault; these are then merged, tied to records that can be
 * drawn, and counted into one verdict for each rule. That order matters, since each of these steps
 * reads what the one before left in the report. The notes come last and add no faults.
 */
#include "analysis/check_judgement.h"

#include <algorithm>
#include <map>
#include <set>

#include "analysis/analyse.h"
#include "analysis/check_rules.h"
#include "analysis/samples.h"
#include "model/set_name_list.h"

namespace inspector {

namespace {

// A record holds a pointer: a caller may read it as an aligned struct.
constexpr uint64_t record_alignment = 8;

std::string count_text(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// numbers: the one number the fault is of, or none for the library as a whole.
void add_fault(check_report* report, size_t rule, const std::vector<uint32_t>& numbers,
               const std::string& what, size_t profile) {
    // The same fault seen again only adds its profile, and a later pass under the same profile
    // adds nothing. A new fault starts with one profile, so profiles is never empty, which
    // name_records relies on when it takes the first.
    for (check_fault& fault : report->faults) {
        if (fault.rule == rule && fault.numbers == numbers && fault.what == what) {
            if (std::find(fault.profiles.begin(), fault.profiles.end(), profile) ==
                fault.profiles.end()) {
                fault.profiles.push_back(profile);
            }
            return;
        }
    }
    report->faults.push_back({rule, numbers, what, {profile}, {}});
}

// The array's address is part of the contents: equal samples at another place count as a change.
// The record's own address is not compared here, and judge_stability tests it separately.
bool same_contents(const record& a, const record& b) {
    return a.record_id == b.record_id && a.rate_hz == b.rate_hz && a.padding == b.padding &&
           a.array == b.array && a.samples == b.samples;
}

// Faults of one rule, alike but for their number, seen under the same profiles, become one,
// so that a fault of every record reads as one line; rule by rule, in the order found.
void merge_faults(check_report* report) {
    // The outer loop puts the faults in rule order. "no samples" for 3 and for 5, both under
    // profiles 0 and 1, becomes one fault with numbers 3 and 5. A fault without a number stays on
    // its own, as joining it would hide that it is of the whole library.
    std::vector<check_fault> merged;
    for (size_t rule = 0; rule < check_rules().size(); ++rule) {
        for (const check_fault& fault : report->faults) {
            if (fault.rule != rule) continue;
            auto like = std::find_if(merged.begin(), merged.end(), [&](const check_fault& m) {
                return m.rule == rule && m.what == fault.what && m.profiles == fault.profiles &&
                       !m.numbers.empty() && !fault.numbers.empty();
            });
            if (like == merged.end()) {
                merged.push_back(fault);
            } else {
                // No number can come twice: add_fault has already joined faults with equal rule,
                // number and text. For the same reason merging must wait until the last fault is
                // added, since add_fault looks for an exact list of numbers.
                like->numbers.insert(like->numbers.end(), fault.numbers.begin(),
                                     fault.numbers.end());
            }
        }
    }
    report->faults = merged;
}

// Each served record's own fields and where it lies.
void judge_record(check_report* report, size_t g, const record& rec) {
    // The number goes into the fault's list and not into its text, so that merge_faults can join
    // records with the same trouble.
    const uint32_t number = rec.number;
    if (rec.rate_hz != record_rate_hz) {
        add_fault(report, rule_fields, {number},
                  "a rate of " + std::to_string(rec.rate_hz) + " Hz, not " +
                          std::to_string(record_rate_hz),
                  g);
    }
    if (rec.record_id != family_id(number)) {
        add_fault(report, rule_fields, {number},
                  "id " + std::to_string(rec.record_id) + ", not " +
                          std::to_string(family_id(number)),
                  g);
    }
    if (rec.samples.empty()) add_fault(report, rule_fields, {number}, "no samples", g);
    // Of the values an int8_t can hold, -128 is the only one outside -127..127, so counting it
    // covers the whole range check.
    const size_t minus_128 =
            static_cast<size_t>(std::count(rec.samples.begin(), rec.samples.end(), int8_t{-128}));
    if (minus_128 != 0) {
        add_fault(report, rule_fields, {number},
                  count_text(minus_128, "sample", "samples") + " at -128, outside -127..127", g);
    }

    // Writable by the segments (what stays writable after relocation), or else by the mappings:
    // read-only memory the library made writable again.
    const bool by_segment = rec.record_writable || rec.samples_writable;
    // Either source is enough for a fault. The note about a read-only segment is added only when
    // neither the record nor its samples are writable by segment.
    const bool record_writable = rec.record_writable || rec.record_mapped_writable;
    const bool samples_writable = rec.samples_writable || rec.samples_mapped_writable;
    if (record_writable || samples_writable) {
        const char* what = record_writable && samples_writable ? "the record and its samples"
                           : record_writable                   ? "the record"
                                                               : "the samples";
        add_fault(report, rule_memory, {number},
                  std::string(what) + " in writable memory, not read-only" +
                          (by_segment ? "" : " (a read-only segment made writable)"),
                  g);
    }
    // The remainder is the distance past the last boundary: an address ending in 0x4 gives 4
    // bytes, one ending in 0x8 gives 0 and no fault.
    if (const uint64_t past = rec.address % record_alignment; past != 0) {
        add_fault(report, rule_memory, {number},
                  "the record " + count_text(past, "byte", "bytes") +
                          " past an 8-byte boundary, not aligned",
                  g);
    }
}

// The same call answers the same every time; and what one address holds never changes,
// whichever number returned it.
void judge_stability(check_report* report, const check_calls& calls) {
    // The maps point into calls.answers and keep the earliest answer for each key, because insert
    // leaves an existing entry alone. Later answers are thus compared with the first one, not with
    // the one just before.
    std::map<std::pair<std::optional<std::string>, uint32_t>, const record*> first_answer;
    std::map<uint64_t, const record*> by_address, by_array;
    std::set<uint64_t> reported;
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
            const call_answer& answer = calls.answers[g][c];
            if (!answer.answered || answer.refused) continue;
            const record& rec = answer.rec;
            const record* first =
                    first_answer.insert({{calls.plan[g].profile, rec.number}, &rec}).first->second;
            const char* unlike = nullptr;  // how this call's answer differs from the first
            // Whether both were served is settled first, since an address and contents mean
            // something only when there are two records. Two null answers agree and raise nothing.
            if (first->served != rec.served) {
                unlike = "returned null on one call and a record on another";
            } else if (rec.served && first->address != rec.address) {
                unlike = "returned another address on a later call";
            } else if (rec.served && !same_contents(*first, rec)) {
                unlike = "returned a record whose contents changed between calls";
            }
            if (unlike != nullptr) add_fault(report, rule_stable, {rec.number}, unlike, g);
            // What this call changed is told once, above.
            if (!rec.served || unlike != nullptr) continue;
            const record* holder = by_address.insert({rec.address, &rec}).first->second;
            bool changed = !same_contents(*holder, rec);
            // Two records may share one array with different lengths, so only the common start is
            // compared: 100 and 80 samples are checked over the first 80.
            if (!changed && !rec.samples.empty()) {
                holder = by_array.insert({rec.array, &rec}).first->second;
                const size_t common = std::min(holder->samples.size(), rec.samples.size());
                changed = !std::equal(rec.samples.begin(), rec.samples.begin() + common,
                                      holder->samples.begin());
            }
            if (changed && holder->number == rec.number) {
                // The same number under another profile: a record that changed all the same.
                add_fault(report, rule_stable, {rec.number},
                          "returned a record whose contents changed between calls", g);
            } else if (changed && reported.insert(rec.address).second) {
                add_fault(report, rule_stable, {rec.number},
                          "a record at the address of what " + number_text(holder->number) +
                                  " returned, with other contents (records must not change)",
                          g);
            }
        }
    }
}

// One served answer among the passes is enough here; passes that disagree are for judge_stability.
// A refused record counts as served, because the call did return one. A number with no answered
// call raises no fault, and judge_rules shows it as not checked.
void judge_served(check_report* report, const check_calls& calls) {
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (const required_number& required : required_numbers()) {
            bool asked = false, served = false;
            for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
                const call_answer& answer = calls.answers[g][c];
                if (calls.plan[g].numbers[c] != required.number || !answer.answered) continue;
                asked = true;
                served = served || answer.refused || answer.rec.served;
            }
            if (asked && !served)
                add_fault(report, rule_served, {required.number}, "not served", g);
        }
    }
}

// How much of each rule was judged, and its verdict.
void judge_rules(check_report* report, const check_calls& calls) {
    // A record refused unread is where it lies (memory) and a record served (served), but its
    // fields and contents were never seen.
    size_t answered = 0, read = 0, required_asked = 0, required_answered = 0;
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
            const call_answer& answer = calls.answers[g][c];
            answered += answer.answered;
            // A null answer counts as read too: there was nothing in it left to see.
            read += answer.answered && !answer.refused;
            if (is_required(calls.plan[g].numbers[c])) {
                ++required_asked;
                required_answered += answer.answered;
            }
        }
    }
    // Indexed by rule number, so the order must follow that of the rules, and a new rule needs its
    // count at its own place.
    const size_t checked[] = {report->calls - report->not_made, read, answered, read,
                              required_answered};
    static_assert(rule_served == 4, "one count of checked calls for each rule");
    for (size_t r = 0; r < check_rules().size(); ++r) {
        // The rule on served numbers is measured against the calls for required numbers, the
        // others against all calls.
        rule_result result{r, check_verdict::ok, 0,
                           r == rule_served ? required_asked : report->calls, checked[r]};
        for (const check_fault& fault : report->faults) result.faults += fault.rule == r;
        // A fault outweighs a gap. With 100 calls asked and 90 checked the verdict is not_checked,
        // but a single fault makes it failed. Faults are counted after merging, so one shared by
        // 40 numbers counts as one.
        if (result.faults != 0) {
            result.verdict = check_verdict::failed;
        } else if (result.calls_checked < result.calls_asked) {
            result.verdict = check_verdict::not_checked;
        }
        report->rules.push_back(result);
    }
}

// The first served record of number under group g, if any.
const record* served_under(const check_calls& calls, size_t g, uint32_t number) {
    // With several passes the earliest served answer is returned. The pointer leads into calls and
    // lasts only as long as it does.
    for (size_t c = 0; c < calls.plan[g].numbers.size(); ++c) {
        const call_answer& answer = calls.answers[g][c];
        if (calls.plan[g].numbers[c] == number && answer.answered && !answer.refused &&
            answer.rec.served) {
            return &answer.rec;
        }
    }
    return nullptr;
}

// The group whose profile value is a set's name, where the notes take that set from.
std::optional<size_t> set_group(const check_calls& calls, const std::string& set) {
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        // An unset profile equals no name, so the group asked without a profile is not taken for a
        // set.
        if (calls.plan[g].profile == set) return g;
    }
    return std::nullopt;
}

void take_notes(check_report* report, const check_calls& calls) {
    // Kept in step with report->sets, one entry for each name, so that by_set lines up with the
    // names. A set that no group asked for keeps an empty place.
    std::vector<std::optional<size_t>> sets;
    for (const std::string& name : report->sets) sets.push_back(set_group(calls, name));
    for (uint32_t number : record_numbers()) {
        duration_note duration{number, {}, std::nullopt, std::nullopt};
        // fewest starts at the top and most at 0, so a number served nowhere fails the test most >
        // fewest and gets no length note. Lengths of 80 and 100 give one; the same length
        // everywhere does not.
        length_note length{number, UINT32_MAX, 0, {}};
        for (const std::optional<size_t>& g : sets) {
            const record* rec = g ? served_under(calls, *g, number) : nullptr;
            duration.by_set.push_back(rec != nullptr && rec->rate_hz != 0
                                              ? std::optional<double>(duration_ms(rec->stream()))
                                              : std::nullopt);
            length.by_set.push_back(rec != nullptr ? std::optional<uint32_t>(rec->sample_count())
                                                   : std::nullopt);
        }
        // The extremes are taken over all groups, not only those named after a set.
        for (size_t g = 0; g < calls.plan.size(); ++g) {
            const record* rec = served_under(calls, g, number);
            if (rec == nullptr) continue;
            length.fewest = std::min(length.fewest, rec->sample_count());
            length.most = std::max(length.most, rec->sample_count());
            // A record without a rate still has a length, counted just above, but no duration.
            if (rec->rate_hz == 0) continue;
            const double ms = duration_ms(rec->stream());
            // Only a strictly longer record takes over, so on a tie the first profile is kept.
            if (!duration.longest || ms > *duration.longest) {
                duration.longest = ms;
                duration.longest_profile = g;
            }
        }
        if (is_primitive(number)) report->durations.push_back(duration);
        if (length.most > length.fewest) report->lengths.push_back(length);
    }
    // Each array once, named by the first profile that serves it, the sets' own names first.
    std::vector<size_t> order;
    for (const std::optional<size_t>& g : sets) {
        if (g) order.push_back(*g);
    }
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        if (std::find(order.begin(), order.end(), g) == order.end()) order.push_back(g);
    }
    std::set<std::pair<uint64_t, size_t>> seen;
    for (size_t g : order) {
        for (uint32_t number : record_numbers()) {
            const record* rec = served_under(calls, g, number);
            // Only arrays whose last sample is not zero are listed. The length is part of the key
            // because another length over the same array ends on another sample.
            if (rec == nullptr || rec->samples.empty() || rec->samples.back() == 0 ||
                !seen.insert({rec->array, rec->samples.size()}).second) {
                continue;
            }
            // -128 is counted apart from full scale, which is 127 either way. Samples 127, -127,
            // -128, 4 give a sum of -124, a mean of -31, two at full scale and one at -128, with 4
            // as the last sample.
            long sum = 0;
            size_t full = 0, minus_128 = 0;
            for (int8_t s : rec->samples) {
                sum += s;
                if (s == -128) {
                    ++minus_128;
                } else if (s == 127 || s == -127) {
                    ++full;
                }
            }
            report->edges.push_back({number, g, rec->samples.back(),
                                     static_cast<double>(sum) / rec->samples.size(), full,
                                     minus_128});
        }
    }
}

// The records the faults name, each kept once with its figures so that a page can draw it;
// taken from the calls already made, not asked again.
void name_records(check_report* report, const check_calls& calls) {
    // drawn gets one entry for each number of the fault, in the same order, empty where there is
    // nothing to draw. This must follow merging, which changes the lists of numbers.
    for (check_fault& fault : report->faults) {
        fault.drawn.clear();
        for (uint32_t number : fault.numbers) {
            const size_t g = fault.profiles.front();
            const record* rec = served_under(calls, g, number);
            if (rec == nullptr || rec->rate_hz == 0 || rec->samples.empty()) {
                fault.drawn.push_back(std::nullopt);
                continue;
            }
            // A record named by several faults is found here again by profile and number, so its
            // spectrum and lobes are worked out once.
            auto known = std::find_if(report->named.begin(), report->named.end(),
                                      [&](const named_record& n) {
                                          return n.profile == g && n.report.rec.number == number;
                                      });
            if (known == report->named.end()) {
                named_record named{g, {}};
                named.report.rec = *rec;
                named.report.asked = number;
                named.report.figures = figures_of(rec->stream(), &named.report.bands);
                named.report.lobes = lobes_of(rec->stream());
                report->named.push_back(std::move(named));
                // push_back may move the list's storage and leave known dangling, so it is taken
                // afresh. For the same reason the fault stores a position and not a pointer.
                known = report->named.end() - 1;
            }
            fault.drawn.push_back(static_cast<size_t>(known - report->named.begin()));
        }
    }
}

}  // namespace

// A rule that is only partly checked fails the check as well. The answer has meaning only once the
// rules are filled in, as an empty list would pass.
bool check_report::passed() const {
    return std::all_of(rules.begin(), rules.end(),
                       [](const rule_result& r) { return r.verdict == check_verdict::ok; });
}

std::vector<ask_group> check_plan() {
    const check_questions& asks = check_asks();
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < asks.passes; ++i) {
        // The whole list is repeated, not each number in turn: 1 and 2 in two passes are asked as
        // 1, 2, 1, 2, so other calls come between two calls for the same number.
        numbers.insert(numbers.end(), asks.numbers.begin(), asks.numbers.end());
    }
    std::vector<ask_group> plan;
    for (const std::optional<std::string>& profile : asks.profiles) {
        plan.push_back({profile, numbers});
    }
    return plan;
}

check_report judge_check(const std::string& library, const check_calls& calls) {
    check_report report;
    report.library = library;
    for (const ask_group& group : calls.plan) {
        report.profiles.push_back(group.profile);
        report.calls += group.numbers.size();
    }
    // Read again from check_asks, so the calls must come from a plan built on the same questions
    // for these fields to describe them.
    report.numbers = check_asks().numbers;
    report.passes = check_asks().passes;
    report.not_made = calls.not_made;
    report.loader_runs = calls.runs;
    report.sets = set_names;

    for (const call_fault& fault : calls.faults) {
        std::vector<uint32_t> numbers;
        // A fault tied to a call is put down to the number that call asked for; without a call it
        // is of the library as a whole.
        if (fault.call) numbers.push_back(calls.plan[fault.group].numbers[*fault.call]);
        add_fault(&report, fault.kind == run_fault::refused_record ? rule_memory : rule_calls,
                  numbers, fault.what, fault.group);
    }
    for (size_t g = 0; g < calls.plan.size(); ++g) {
        for (const call_answer& answer : calls.answers[g]) {
            // Only a record that was returned and read has fields to judge. Refused ones already
            // have their memory fault from the loop above.
            if (answer.answered && !answer.refused && answer.rec.served) {
                judge_record(&report, g, answer.rec);
            }
        }
    }
    judge_stability(&report, calls);
    judge_served(&report, calls);
    merge_faults(&report);
    name_records(&report, calls);
    judge_rules(&report, calls);
    take_notes(&report, calls);
    return report;
}

}  // namespace inspector
