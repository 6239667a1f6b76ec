// Many threads calling get_effect_stream at once must see exactly the answers of a single
// thread: the calls share nothing but constant data and the property store.
#include <stdint.h>

#include <string>
#include <thread>
#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "effect_stream.h"
#include "lookup_model.h"
#include "probe_numbers.h"
#include "reference_answers.h"
#include "run_together.h"

namespace {

using concurrent::barrier;
using concurrent::run_together;
using concurrent::thread_count;
using lookup_model::profile_default;
using lookup_model::profile_key;
using lookup_model::reference_answers;
using lookup_model::set_for_value;
using lookup_model::set_name;

class concurrency : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lookup_model::collect_reference_answers(&refs_, &error)) << error;
    }

    reference_answers refs_;
};

TEST_F(concurrency, readers_without_a_writer_all_see_the_same_pointers) {
    android::base::SetProperty(profile_key, "velksoft");
    const set_name set = set_for_value(android::base::GetProperty(profile_key, profile_default));
    // Every number of the lower 17 bits: both families with every id, and bit 16 set over them.
    constexpr uint32_t numbers = 0x20000;

    std::vector<uint32_t> wrong(thread_count, 0);
    run_together([&](int t) {
        // Each thread starts elsewhere in the range so that different numbers run at once.
        const uint32_t first = static_cast<uint32_t>(t) * (numbers / thread_count);
        for (uint32_t i = 0; i < numbers; ++i) {
            const uint32_t number = (first + i) % numbers;
            if (get_effect_stream(number) != refs_.expected(set, number)) ++wrong[t];
        }
    });
    for (int t = 0; t < thread_count; ++t) {
        EXPECT_EQ(wrong[t], 0u) << "thread " << t << " of " << thread_count;
    }
}

TEST_F(concurrency, each_phase_sees_the_set_of_the_value_written_before_it) {
    // Host libbase keeps properties in a map without a lock, so a write racing a read would
    // be a data race in the test's stand-in for the property service, not in the library.
    // The property is therefore only written while every reader waits at a barrier; on a
    // device a change that straddles two calls may legitimately give either set.
    const char* const values[] = {"velkdef", "crisp",   "gentle",     "",      "velksoft",
                                  "CRISP",   "gentle ", "velkgentle", "velk",  "velkcrisp",
                                  "crisp",   "crisp",   "fallback",   "gentle"};
    constexpr int phase_count = sizeof(values) / sizeof(values[0]);
    const std::vector<uint32_t> numbers = lookup_model::probe_numbers();

    set_name phase_set = set_name::fallback;
    barrier phase_start(thread_count + 1);
    barrier phase_end(thread_count + 1);
    std::vector<std::vector<uint32_t>> wrong(thread_count, std::vector<uint32_t>(phase_count));

    std::vector<std::thread> readers;
    for (int t = 0; t < thread_count; ++t) {
        readers.emplace_back([&, t] {
            for (int phase = 0; phase < phase_count; ++phase) {
                phase_start.arrive_and_wait();
                for (size_t i = 0; i < numbers.size(); ++i) {
                    const uint32_t number =
                            numbers[(i + static_cast<size_t>(t) * 37) % numbers.size()];
                    if (get_effect_stream(number) != refs_.expected(phase_set, number)) {
                        ++wrong[t][phase];
                    }
                }
                phase_end.arrive_and_wait();
            }
        });
    }
    for (int phase = 0; phase < phase_count; ++phase) {
        // Readers are parked at phase_start here: nothing reads the property while it changes.
        android::base::SetProperty(profile_key, values[phase]);
        phase_set = set_for_value(android::base::GetProperty(profile_key, profile_default));
        phase_start.arrive_and_wait();
        phase_end.arrive_and_wait();
    }
    for (std::thread& reader : readers) reader.join();

    for (int phase = 0; phase < phase_count; ++phase) {
        for (int t = 0; t < thread_count; ++t) {
            EXPECT_EQ(wrong[t][phase], 0u)
                    << "thread " << t << " in the phase with \"" << values[phase] << "\"";
        }
    }
}

}  // namespace
