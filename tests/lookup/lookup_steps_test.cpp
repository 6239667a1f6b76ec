// The lookup's pure steps, linked from the library's objects: profile matching with values the
// property store cannot return, and the search of a set by effect number.
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "profile_table.h"
#include "waveform_sets.h"

namespace {

using haptic::waveform_set;

struct profile_case {
    std::string value;
    const waveform_set* set;
};

TEST(waveform_set_for_profile, matches_whole_values_byte_for_byte) {
    using namespace std::string_literals;
    const profile_case cases[] = {
            {"velkdef", &haptic::velkdef_set},
            {"velkcrisp", &haptic::velkdef_set},
            {"velksoft", &haptic::velksoft_set},
            {"velkgentle", &haptic::velksoft_set},
            {"crisp", &haptic::crisp_set},
            {"gentle", &haptic::gentle_set},
            {"", &haptic::fallback_set},
            {"CRISP", &haptic::fallback_set},
            {"Velkdef", &haptic::fallback_set},
            {"velkcrisP", &haptic::fallback_set},
            {"crisp ", &haptic::fallback_set},
            {" crisp", &haptic::fallback_set},
            {"crisp\n", &haptic::fallback_set},
            {"cris", &haptic::fallback_set},
            {"velk", &haptic::fallback_set},
            {"velkcrispy", &haptic::fallback_set},         // as long as "velkgentle"
            {"velkgentlevelksof", &haptic::fallback_set},  // 17 bytes: past the index of lengths
            {"crisp\0x"s, &haptic::fallback_set},          // as long as "velkdef"
            {"cri\0p"s, &haptic::fallback_set},
            {"gentle\0"s, &haptic::fallback_set},
            {"\0"s, &haptic::fallback_set},
            {std::string(4096, 'v'), &haptic::fallback_set},
            {"velkcrisp" + std::string(1000, ' '), &haptic::fallback_set},
    };
    for (const profile_case& c : cases) {
        // In a heap block of exactly its length, so that AddressSanitizer sees any read past it.
        std::unique_ptr<char[]> value(new char[c.value.size()]);
        c.value.copy(value.get(), c.value.size());
        EXPECT_EQ(&haptic::waveform_set_for_profile(std::string_view(value.get(), c.value.size())),
                  c.set)
                << "value \"" << c.value << "\" (" << c.value.size() << " bytes)";
    }
}

// Names are compared a word at a time: a change at any one byte must still miss, and no read may
// leave the value (each value sits in a heap block of its own length, for AddressSanitizer).
TEST(waveform_set_for_profile, misses_a_name_changed_at_any_one_byte) {
    for (size_t i = 0; i < haptic::profile_table_size; ++i) {
        const std::string_view name = haptic::profile_table[i].name;
        std::unique_ptr<char[]> value(new char[name.size()]);
        const std::string_view view(value.get(), name.size());
        name.copy(value.get(), name.size());
        EXPECT_EQ(&haptic::waveform_set_for_profile(view), haptic::profile_table[i].set) << name;
        for (size_t pos = 0; pos < name.size(); ++pos) {
            for (const char flip : {'\x01', '\x20', '\x80'}) {
                value[pos] = static_cast<char>(name[pos] ^ flip);
                EXPECT_EQ(&haptic::waveform_set_for_profile(view), &haptic::fallback_set)
                        << name << " with byte " << pos << " changed";
                value[pos] = name[pos];
            }
        }
    }
}

TEST(waveform_set_for_profile, fallback_set_has_no_name) {
    for (size_t i = 0; i < haptic::profile_table_size; ++i) {
        EXPECT_NE(haptic::profile_table[i].set, &haptic::fallback_set)
                << haptic::profile_table[i].name;
    }
}

// A table whose ids are not their positions, so a search by id differs from indexing.
class find_in_table_test : public testing::Test {
  protected:
    static constexpr int8_t samples[1] = {0};
    const effect_stream table[4] = {
            {2, 1, 24000, samples},
            {0, 1, 24000, samples},
            {2, 1, 24000, samples},
            {7, 1, 24000, samples},
    };
};

TEST_F(find_in_table_test, returns_first_record_with_the_id) {
    EXPECT_EQ(haptic::find_in_table(table, 4, 2), &table[0]);
    EXPECT_EQ(haptic::find_in_table(table, 4, 0), &table[1]);
    EXPECT_EQ(haptic::find_in_table(table, 4, 7), &table[3]);
}

TEST_F(find_in_table_test, returns_null_when_no_record_within_count_has_the_id) {
    EXPECT_EQ(haptic::find_in_table(table, 4, 1), nullptr);
    EXPECT_EQ(haptic::find_in_table(table, 3, 7), nullptr);
    EXPECT_EQ(haptic::find_in_table(table, 0, 2), nullptr);
    EXPECT_EQ(haptic::find_in_table(table, 4, 0xffffffff), nullptr);
}

struct number_case {
    uint32_t number;
    char family;  // 'p' primitive, 'e' effect, 0 for null
    uint32_t index;
};

constexpr number_case number_cases[] = {
        {0x8000, 'p', 0}, {0x8001, 'p', 1},   {0x8008, 'p', 8},
        {0x8009, 0, 0},   {0x18003, 'p', 3},  {0xffff8002, 'p', 2},
        {0xffff, 0, 0},   {0, 'e', 0},        {5, 'e', 5},
        {6, 0, 0},        {0x7fff, 0, 0},     {0x10002, 0, 0},
        {0x10000, 0, 0},  {0xffffffff, 0, 0},
};

const effect_stream* expected_record(const waveform_set& set, const number_case& c) {
    if (c.family == 'p') return &set.primitives[c.index];
    if (c.family == 'e') return &set.effects[c.index];
    return nullptr;
}

TEST(find_effect_stream, splits_number_into_family_and_id) {
    const waveform_set* sets[] = {&haptic::fallback_set, &haptic::velkdef_set,
                                  &haptic::velksoft_set, &haptic::crisp_set, &haptic::gentle_set};
    for (const waveform_set* set : sets) {
        for (const number_case& c : number_cases) {
            EXPECT_EQ(haptic::find_effect_stream(*set, c.number), expected_record(*set, c))
                    << "number 0x" << std::hex << c.number;
        }
    }
}

// Ids in reverse order of position: the search goes by id, over the whole table of the family.
waveform_set reversed_set() {
    static constexpr int8_t samples[1] = {0};
    waveform_set set{};
    for (uint32_t i = 0; i < haptic::primitive_count; ++i) {
        set.primitives[i] = {static_cast<uint32_t>(haptic::primitive_count - 1 - i), 1, 24000,
                             samples};
    }
    for (uint32_t i = 0; i < haptic::effect_count; ++i) {
        set.effects[i] = {static_cast<uint32_t>(haptic::effect_count - 1 - i), 1, 24000, samples};
    }
    return set;
}

TEST(find_effect_stream, searches_by_id_not_position) {
    const waveform_set set = reversed_set();
    EXPECT_EQ(haptic::find_effect_stream(set, 0x8000), &set.primitives[8]);
    EXPECT_EQ(haptic::find_effect_stream(set, 0x8008), &set.primitives[0]);
    EXPECT_EQ(haptic::find_effect_stream(set, 0x18001), &set.primitives[7]);
    EXPECT_EQ(haptic::find_effect_stream(set, 0), &set.effects[5]);
    EXPECT_EQ(haptic::find_effect_stream(set, 5), &set.effects[0]);
    EXPECT_EQ(haptic::find_effect_stream(set, 0x8009), nullptr);
    EXPECT_EQ(haptic::find_effect_stream(set, 6), nullptr);
}

}  // namespace
