/*
 * Gets as many of a plan's calls answered as it can from a library that may crash or hang, by
 * running the loader again on what is left. Each pass turns the pending groups into a smaller
 * plan, runs it, and files the answers and faults under the original plan's indices. It then drops
 * the calls already answered, the one that ended the run and those ruled out by that ending. The
 * loop stops once a run gets through its steps or nothing is pending.
 */
#include "loading/make_calls.h"
#include "loading/loader_run.h"

#include <algorithm>

namespace inspector {

namespace {

// What is left of one group of the plan: its index and the calls not made yet.
struct pending_group {
    // Indexes plan, calls->answers and ends, and stays the same while the group's place in pending
    // shifts.
    size_t group;
    // Positions in plan[group].numbers, in ascending order; they lead from a run's shorter list
    // back to the original call.
    std::vector<size_t> calls;
};

// The fault's message without "library PATH " and, for a call, without where it was: check
// says where itself, once for all the profiles a fault was seen under.
std::string what_of(const run_fault& fault, const loader_run& run, bool at_call) {
    std::string text = fault.message;
    const std::string prefix = "library " + run.library + " ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    if (at_call) {
        const std::string place = place_text(run, *fault.step);
        const size_t at = text.find(place);
        if (at != std::string::npos) text.erase(at, place.size());
    }
    return text;
}

}  // namespace

bool make_calls(const std::string& library, const std::vector<ask_group>& plan, double timeout,
                check_calls* calls, std::string* error) {
    calls->plan = plan;
    // Shaped like the plan, so an answer has the same two indices as its call whichever run it
    // came from.
    calls->answers.assign(plan.size(), {});
    std::vector<pending_group> pending;
    for (size_t g = 0; g < plan.size(); ++g) {
        calls->answers[g].resize(plan[g].numbers.size());
        pending_group p{g, {}};
        for (size_t c = 0; c < plan[g].numbers.size(); ++c) p.calls.push_back(c);
        pending.push_back(p);
    }
    // Ends per group of the plan, kept outside the loop because they add up over several runs.
    std::vector<size_t> ends(plan.size(), 0);
    size_t time_outs = 0;
    while (!pending.empty()) {
        std::vector<ask_group> asked;
        for (const pending_group& p : pending) {
            ask_group group{plan[p.group].profile, {}};
            for (size_t c : p.calls) group.numbers.push_back(plan[p.group].numbers[c]);
            asked.push_back(group);
        }
        loader_run run;
        if (!run_loader(library, asked, timeout, &run, error)) return false;
        ++calls->runs;
        // A failed load gives up even on a later run, when some answers have already been stored.
        if (run.load_error || !run.loaded) {
            *error = run.load_error ? *run.load_error
                                    : run.ended.value_or("library " + library + " did not load");
            if (calls->runs > 1) *error += " (when loaded again after a call that ended it)";
            return false;
        }

        for (size_t i = 0; i < run.answers.size(); ++i) {
            const step_place& place = run.steps[i];
            if (place.call < 0) continue;
            // place.group and place.call count within this run's reduced plan, so both go through
            // pending to reach the original indices. If p.calls is {1, 3}, place.call 1 is call 3
            // of the plan.
            const pending_group& p = pending[place.group];
            call_answer& answer = calls->answers[p.group][p.calls[place.call]];
            answer.answered = true;
            answer.rec = run.answers[i].rec;
            answer.refused = run.answers[i].refusal != 0;
            if (answer.rec.served && !answer.refused) {
                // Addresses become offsets from this run's base, since another run may load the
                // library elsewhere. A zero array stays zero, so that it still reads as none.
                answer.rec.address -= run.base;
                if (answer.rec.array != 0) answer.rec.array -= run.base;
            }
        }
        for (const run_fault& fault : faults_of(run)) {
            const bool in_plan = fault.step && *fault.step < run.steps.size();
            // A fault without a step inside the plan, such as one at loading, goes to the first
            // pending group with no call.
            const step_place place = in_plan ? run.steps[*fault.step] : step_place{0, -1};
            const bool at_call = in_plan && place.call >= 0;
            const pending_group& p = pending[in_plan ? place.group : 0];
            calls->faults.push_back(
                    {fault.what, p.group,
                     at_call ? std::optional<size_t>(p.calls[place.call]) : std::nullopt,
                     what_of(fault, run, at_call)});
        }

        // Go on after the step that ended the loader, if one did.
        const size_t next = run.answers.size();
        if (!run.ended || next >= run.steps.size()) break;
        const step_place place = run.steps[next];
        // The groups before this one were answered in full. This must come after the answers and
        // faults are filed, as those index the old pending.
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(place.group));
        pending_group& current = pending.front();
        const size_t g = current.group;
        // A profile step cannot fail by itself; whatever ended it, its group is skipped.
        bool drop_group = place.call < 0;
        if (!drop_group) {
            const uint32_t number = plan[g].numbers[current.calls[place.call]];
            std::vector<size_t> rest;
            // Starts past the call that ended the run, which has its fault and is not counted in
            // not_made. With numbers A, B, A, C and an end at the first A, the second A is counted
            // as not made and B and C stay.
            for (size_t c = static_cast<size_t>(place.call) + 1; c < current.calls.size(); ++c) {
                if (plan[g].numbers[current.calls[c]] == number) {
                    ++calls->not_made;
                } else {
                    rest.push_back(current.calls[c]);
                }
            }
            current.calls = rest;
            if (run.timed_out) ++time_outs;
            // A time-out drops the group at once and, by short circuit, adds nothing to ends.
            drop_group = run.timed_out || ++ends[g] >= 3;
        }
        if (drop_group) {
            calls->not_made += current.calls.size();
            // Emptied here so that the sum after a second time-out does not count these calls
            // twice.
            current.calls.clear();
        }
        if (time_outs >= 2) {
            for (const pending_group& p : pending) calls->not_made += p.calls.size();
            pending.clear();
        }
        // Emptied groups must go, or the next run would set their profile and ask nothing. As the
        // call that ended the run is gone too, pending shrinks with each pass and the loop ends.
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [](const pending_group& p) { return p.calls.empty(); }),
                      pending.end());
    }
    return true;
}

}  // namespace inspector
