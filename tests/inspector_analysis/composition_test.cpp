// Compositions: the sequence parser's good and bad inputs, and the renderer's scaling,
// rounding and placement on hand-made records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/composition.h"

namespace {

using inspector::composition;
using inspector::composition_limits;
using inspector::composition_part;

// Parses words that should be good. EXPECT_TRUE prints the parser's error but does not stop the
// test, so after a failed parse the caller gets whatever parts were filled in. Callers that index
// the result check its size with ASSERT first, or rely on a fixed good sequence.
std::vector<composition_part> parsed(const std::vector<std::string>& words,
                                     const composition_limits& limits = {}) {
    std::vector<composition_part> parts;
    std::string error;
    EXPECT_TRUE(inspector::parse_sequence(words, limits, &parts, &error)) << error;
    return parts;
}

TEST(composition, parses_names_numbers_scales_and_delays) {
    // Words are split again at spaces, and a delay may stand in a word of its own: "0ms" joins the
    // 0x8006 that follows it. The eleven words thus hold nine primitives, with four delays
    // attached to the primitives after them.
    const std::vector<composition_part> parts =
            parsed({"click:0.6 50ms thud:1.0", "light_tick:0.3", "0ms", "0x8006:.25", "32770",
                    "1000ms", "no-op:0", "no_op:1", "1.5e1ms", "thud:2.5E-1", "spin:1e-9"});
    ASSERT_EQ(parts.size(), 9u);
    // Hexadecimal and decimal numbers both work, as 32770 is 0x8002, and no-op and no_op both give
    // 0x8000.
    const uint32_t numbers[] = {0x8001, 0x8002, 0x8007, 0x8006, 0x8002,
                                0x8000, 0x8000, 0x8002, 0x8003};
    // A primitive without a written delay has 0, the same as one after "0ms". An exponent is
    // accepted when the result is whole: 1.5e1ms is 15.
    const uint32_t delays[] = {0, 50, 0, 0, 0, 1000, 0, 15, 0};
    // A primitive written without a scale, such as 32770, plays at 1.
    const double scales[] = {0.6, 1, 0.3, 0.25, 1, 0, 1, 0.25, 1e-9};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].number, numbers[i]) << i;
        EXPECT_EQ(parts[i].delay_ms, delays[i]) << i;
        EXPECT_DOUBLE_EQ(parts[i].scale(), scales[i]) << i;
    }
    // The part keeps its text as written, while sequence_text below prints a normal form: numbers
    // become names, 1.0 becomes 1, a zero delay is dropped and 1e-9 is written out in plain
    // decimals.
    EXPECT_EQ(parts[0].text, "click:0.6");
    EXPECT_EQ(inspector::sequence_text(parts),
              "click:0.6 50ms thud:1 light_tick:0.3 quick_fall:0.25 thud:1 1000ms no-op:0 "
              "no-op:1 15ms thud:0.25 spin:0.000000001");
    // At the limits given, not the usual ones.
    EXPECT_EQ(parsed({"5ms click click"}, {5, 2}).size(), 2u);
}

TEST(composition, refuses_bad_sequences_quoting_the_part) {
    struct row {
        std::vector<std::string> words;
        std::string message;
        // Rows that leave this out run at the usual limits. In a row's braces the longest delay
        // comes first, then the count of primitives: {50, 256} refuses 51ms, and {1000, 2} refuses
        // a third primitive.
        composition_limits limits = {};
    };
    // The whole list ends the message when no known name is close. A near miss such as clik or
    // Click gets one suggestion instead.
    const std::string names =
            "(no-op, click, thud, spin, quick_rise, slow_rise, quick_fall, light_tick, low_tick)";
    // Each message quotes the single token refused, not the whole word: "light tick:0.3" splits at
    // the space and fails at 'light'. Control bytes are quoted escaped, so ESC shows as \x1b.
    // 0x18001 is refused although its low 16 bits are click's number, and 1e-17 counts as 17
    // decimals, one more than allowed.
    const std::vector<row> rows = {
            {{}, "empty sequence (write primitives such as click:0.6 50ms thud:1)"},
            {{" \t"}, "empty sequence (write primitives such as click:0.6 50ms thud:1)"},
            {{"click:0.6", "clik:0.6"}, "unknown primitive in 'clik:0.6' (did you mean click?)"},
            {{"wobble"}, "unknown primitive in 'wobble' " + names},
            {{"double_click"},
             "unknown primitive in 'double_click': double click is an effect, and a composition "
             "plays primitives " +
                     names},
            {{"light tick:0.3"}, "unknown primitive in 'light' " + names},
            {{"Click"}, "unknown primitive in 'Click' (did you mean click?)"},
            {{":0.5"}, "unknown primitive in ':0.5' " + names},
            {{"click\x1b[2J"}, "unknown primitive in 'click\\x1b[2J' " + names},
            {{"click:1.5"}, "scale outside 0..1 in 'click:1.5'"},
            {{"click:1.0001"}, "scale outside 0..1 in 'click:1.0001'"},
            {{"click:2"}, "scale outside 0..1 in 'click:2'"},
            {{"click:-0.1"}, "scale outside 0..1 in 'click:-0.1'"},
            {{"click:"}, "malformed scale in 'click:' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:."}, "malformed scale in 'click:.' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:0.6.1"}, "malformed scale in 'click:0.6.1' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:1e1"}, "scale outside 0..1 in 'click:1e1'"},
            {{"click:1e-17"}, "scale with more than 16 decimals in 'click:1e-17'"},
            {{"click:1e"}, "malformed scale in 'click:1e' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:0,5"}, "malformed scale in 'click:0,5' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:0.6:1"}, "malformed scale in 'click:0.6:1' (a number from 0 to 1, e.g. 0.6)"},
            {{"click:0.12345678901234567"},
             "scale with more than 16 decimals in 'click:0.12345678901234567'"},
            {{"12.5ms", "click"}, "malformed delay '12.5ms' (whole milliseconds, e.g. 50ms)"},
            {{"-5ms", "click"}, "malformed delay '-5ms' (whole milliseconds, e.g. 50ms)"},
            {{"1001ms", "click"}, "delay '1001ms' is above the limit of 1000 ms (--max-delay-ms)"},
            {{"99999999999999999999ms", "click"},
             "delay '99999999999999999999ms' is above the limit of 1000 ms (--max-delay-ms)"},
            {{"51ms", "click"},
             "delay '51ms' is above the limit of 50 ms (--max-delay-ms)",
             {50, 256}},
            {{"50ms 20ms click"},
             "two delays in a row, '50ms' and '20ms' (one delay goes before each primitive)"},
            {{"click 50ms"}, "delay '50ms' at the end; a delay goes before a primitive"},
            {{"click", "50", "ms", "thud"}, "delay written apart in '50 ms'; write '50ms'"},
            {{"click", "thud", "spin"},
             "more than the limit of 2 primitives (--max-primitives) at 'spin'",
             {1000, 2}},
            {{"5:0.5"},
             "not a primitive's number in '5:0.5'; a composition plays primitives, numbers "
             "0x8000 to 0xffff"},
            {{"0x18001"},
             "not a primitive's number in '0x18001'; a composition plays primitives, numbers "
             "0x8000 to 0xffff"},
            {{"0x80zz"}, "malformed number in '0x80zz'"},
            {{"99999999999"}, "malformed number in '99999999999'"},
    };
    for (const row& r : rows) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::vector<composition_part> parts;
        std::string error;
        EXPECT_FALSE(inspector::parse_sequence(r.words, r.limits, &parts, &error)) << r.message;
        EXPECT_EQ(error, r.message);
    }
    // The usual count limit, 256.
    std::vector<std::string> many(256, "light_tick");
    EXPECT_EQ(parsed(many).size(), 256u);
    // A different name from the other 256, so the message proves that the part quoted is the one
    // past the limit.
    many.push_back("thud");
    std::vector<composition_part> parts;
    std::string error;
    EXPECT_FALSE(inspector::parse_sequence(many, {}, &parts, &error));
    EXPECT_EQ(error, "more than the limit of 256 primitives (--max-primitives) at 'thud'");
}

TEST(composition, scales_each_sample_exactly_rounding_half_away_from_zero) {
    struct row {
        // Kept as text and put through the parser, so the scale under test is the decimal as
        // written and not a double already rounded.
        const char* scale;
        int sample;
        int expected;
    };
    // Ties go away from zero: 0.5 * 5 is 2.5 and gives 3, where rounding half to even would give
    // 2. In the -128 rows, 0.999 gives -127.872, which rounds to -128 and must be held at -127.
    // 0.99 gives -126.72, so -127; limiting the sample to -127 before scaling would give -125.73
    // and the wrong -126.
    for (const row& r : {
                 row{"0.5", 5, 3},
                 row{"0.5", -5, -3},
                 row{"0.5", 3, 2},
                 row{"0.5", -3, -2},
                 row{"0.5", 1, 1},
                 row{"0.5", -1, -1},
                 row{"0.5", 127, 64},
                 // 0.7 * 45 is 31.5 exactly, though 0.7 * 45 in binary is 31.499999999999996.
                 row{"0.7", 45, 32},
                 row{"0.7", -45, -32},
                 row{"0.29", 50, 15},
                 row{"0.6", 100, 60},
                 row{"0.6", -99, -59},
                 row{"1", 127, 127},
                 row{"1", -127, -127},
                 row{"0", -127, 0},
                 row{"0.0000000000000001", 127, 0},
                 // -128 is no sample a record should hold; it is kept to -127.
                 row{"1", -128, -127},
                 row{"0.999", -128, -127},
                 row{"0.99", -128, -127},
         }) {
        const std::vector<composition_part> parts = parsed({std::string("click:") + r.scale});
        EXPECT_EQ(inspector::scaled_sample(static_cast<int8_t>(r.sample), parts[0]), r.expected)
                << r.sample << " at " << r.scale;
    }
}

// The stream points into the vector and copies nothing, so the vector must outlive it and must not
// be resized; never pass a temporary. The id is 1 for each record, even those filed under 0x8002,
// so the tests depend on the map's key to find a record.
effect_stream stream_of(const std::vector<int8_t>& samples, uint32_t rate_hz) {
    return {1, static_cast<uint32_t>(samples.size()), rate_hz, samples.data()};
}

TEST(composition, places_each_delay_and_primitive_one_after_another) {
    const std::vector<int8_t> click = {10, -20, 127, -127};
    const std::vector<int8_t> thud = {3, 0, -3};
    const std::map<uint32_t, effect_stream> records = {{0x8001, stream_of(click, 24000)},
                                                       {0x8002, stream_of(thud, 24000)}};
    composition c;
    std::string error;
    ASSERT_TRUE(inspector::render_composition(parsed({"1ms click:0.5 thud 2ms click:0.1"}), records,
                                              &c, &error))
            << error;
    // 1 ms at 24000 Hz is 24 samples of silence.
    std::vector<int8_t> expected(24, 0);
    // click at 0.5: 127 gives 63.5, which rounds to 64, and -127 gives -64.
    expected.insert(expected.end(), {5, -10, 64, -64});
    expected.insert(expected.end(), {3, 0, -3});
    // A count and a value: 48 zeros, for 2 ms.
    expected.insert(expected.end(), 48, 0);
    // click at 0.1: 127 gives 12.7, so 13.
    expected.insert(expected.end(), {1, -2, 13, -13});
    EXPECT_EQ(c.samples, expected);
    EXPECT_EQ(c.rate_hz, 24000u);
    struct seg {
        // Index of the primitive in the parsed sequence. A delay's segment carries the index of
        // the primitive it precedes.
        size_t part;
        bool delay;
        size_t first, count;
    };
    // Each segment starts where the one before ends, up to 79 + 4 = 83 samples in all. thud has no
    // delay and so no empty segment, which makes five segments for three primitives.
    const seg segments[] = {{0, true, 0, 24},
                            {0, false, 24, 4},
                            {1, false, 28, 3},
                            {2, true, 31, 48},
                            {2, false, 79, 4}};
    ASSERT_EQ(c.segments.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(c.segments[i].part, segments[i].part) << i;
        EXPECT_EQ(c.segments[i].delay, segments[i].delay) << i;
        EXPECT_EQ(c.segments[i].first, segments[i].first) << i;
        EXPECT_EQ(c.segments[i].count, segments[i].count) << i;
    }
    // A delay is whole samples at the records' rate, to the nearest: at 44100 Hz 1 ms is 44
    // (44.1) and 7 ms is 309 (308.7), so truncating would be one short.
    const std::map<uint32_t, effect_stream> at_44k = {{0x8001, stream_of(click, 44100)}};
    // Renders into the composition used above, so the sizes below hold only if the earlier samples
    // and segments are replaced and not added to.
    ASSERT_TRUE(inspector::render_composition(parsed({"1ms click 7ms click"}), at_44k, &c, &error));
    EXPECT_EQ(c.samples.size(), 44 + 4 + 309 + 4u);
    // Segment 2 is the second delay, after the first delay's 44 samples and click's 4, which are
    // the 48 in the next check.
    EXPECT_EQ(c.segments[2].count, 309u);
    EXPECT_EQ(c.segments[3].first, 48 + 309u);
}

TEST(composition, refuses_a_missing_record_and_rates_that_differ_or_are_zero) {
    // Shared by the records of each row, whose streams point into it, so it is declared before
    // them and outlives them.
    const std::vector<int8_t> samples = {1, 2};
    struct row {
        std::map<uint32_t, effect_stream> records;
        const char* message;
    };
    // In the last row the rates differ as well, 24000 and 0, yet the message must be the one about
    // the zero rate.
    const std::vector<row> rows = {
            {{{0x8001, stream_of(samples, 24000)}}, "no record for thud (0x8002)"},
            {{{0x8001, stream_of(samples, 24000)}, {0x8002, stream_of(samples, 22050)}},
             "the records' rates differ: click (0x8001) at 24000 Hz, thud (0x8002) at 22050 Hz; "
             "a HAL plays one rate"},
            {{{0x8001, stream_of(samples, 24000)}, {0x8002, stream_of(samples, 0)}},
             "thud (0x8002) has a rate of 0 Hz; its samples cannot be placed in time"},
    };
    for (const row& r : rows) {
        composition c;
        std::string error;
        EXPECT_FALSE(inspector::render_composition(parsed({"click 5ms thud click"}), r.records, &c,
                                                   &error));
        EXPECT_EQ(error, r.message);
    }
}

}  // namespace
