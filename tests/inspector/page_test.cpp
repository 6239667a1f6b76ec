// The review page as a file, without a browser (the browser tests are tests/page/): each
// command's page is one whole HTML document that names nothing outside itself, with one card per
// record, and text from outside (a path) written as text, never as markup. These run under the
// sanitizers and valgrind with the rest of the inspector's tests.
#include <math.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

size_t count_of(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

struct page_case {
    std::vector<std::string> args;
    int status;
    size_t cards;
};

TEST(Page, EachCommandWritesOneSelfContainedDocument) {
    const std::vector<page_case> cases = {
            {{"list", "--format", "html"}, 0, 15},
            {{"list", "--all", "--format", "html"}, 0, 75},
            {{"show", "0x8001", "--format", "html", "--actuator", "default"}, 0, 1},
            {{"compose", "click:0.6", "50ms", "thud", "--format", "html"}, 0, 1},
            {{"diff", DIFF_BASE_LIBRARY, DIFF_ONE_SAMPLE_LIBRARY, "--format", "html"}, 1, 4},
            {{"check", LIBRARY_PATH, "--format", "html"}, 0, 0},
            // a card for each record a fault names (0x8003, 0x18003 and 1), linked from it;
            // and a record with no samples to read, named as text with no card
            {{"check", fault_libraries.at("minus_128"), "--format", "html"}, 1, 3},
            {{"check", fault_libraries.at("null_click_samples"), "--format", "html"}, 1, 0},
            // a card for each setting that plays, OFF among them
            {{"feel", "click:0.6", "50ms", "thud", "--bypass", "--format", "html"}, 0, 4},
    };
    for (const page_case& c : cases) {
        const run_result run = run_inspector(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
        EXPECT_EQ(run.out.substr(run.out.size() - 8), "</html>\n");
        EXPECT_EQ(count_of(run.out, "<article class=\"card\""), c.cards);
        // Every reference stays inside the page: an anchor or a data URI.
        const std::regex reference("(src|href)=\"([^\"]*)\"");
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), reference), end; it != end;
             ++it) {
            const std::string target = (*it)[2];
            EXPECT_TRUE(target.rfind("#", 0) == 0 || target.rfind("data:", 0) == 0) << target;
            // A link to a record reaches its card: an id is linked only where the page has it.
            if (target.rfind("#", 0) == 0) {
                EXPECT_NE(run.out.find("id=\"" + target.substr(1) + "\""), std::string::npos)
                        << target;
            }
        }
        EXPECT_EQ(count_of(run.out, "<script>"), 1u);
    }
}

TEST(Page, PathsAreWrittenAsTextNotMarkup) {
    scratch_folder folder;
    const std::string odd = folder.path() + "/a<b>&\"c'\x1b.so";
    ASSERT_EQ(symlink(LIBRARY_PATH, odd.c_str()), 0);
    const run_result run = run_inspector({"list", "--library", odd, "--format", "html"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("a&lt;b&gt;&amp;&quot;c&#39;\\x1b.so"), std::string::npos);
    EXPECT_EQ(run.out.find("a<b>"), std::string::npos);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// A trace of the page as drawn: each point's x in samples and its value, and the samples each
// column of an envelope spans (1: every sample).
struct drawn_trace {
    std::vector<std::pair<double, double>> points;
    size_t stride = 1;
};

drawn_trace trace_in(const std::string& page, const std::string& css, double full) {
    drawn_trace trace;
    // Found by hand: std::regex recurses per character, and a trace is thousands of points.
    const size_t start = page.find("<polyline class=\"" + css + "\"");
    if (start == std::string::npos) return trace;
    const std::string element = page.substr(start, page.find("/>", start) - start);
    const size_t stride = element.find("data-stride=\"");
    if (stride != std::string::npos) trace.stride = std::stoul(element.substr(stride + 13));
    const size_t points = element.find("points=\"") + 8;
    const std::string list = element.substr(points, element.find('"', points) - points);
    for (const char* at = list.c_str(); *at != '\0';) {
        char* end = nullptr;
        const double x = strtod(at, &end);
        const double y = strtod(end + 1, &end);
        trace.points.push_back({x, full - y});  // y is full - value
        at = *end == ' ' ? end + 1 : end;
    }
    return trace;
}

// The samples of a composition, as its JSON gives them.
std::vector<int> composition_samples(const std::vector<std::string>& sequence) {
    std::vector<std::string> args = {"compose", "--format", "json"};
    args.insert(args.end(), sequence.begin(), sequence.end());
    const run_result run = run_inspector(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::map<std::string, std::string> doc = read_json(run.out);
    std::vector<int> samples;
    for (int i = 0; i < std::stoi(doc.at("samples#")); ++i) {
        samples.push_back(std::stoi(doc.at("samples." + std::to_string(i))));
    }
    return samples;
}

// Each column's lowest and highest sample, the last column holding what is left, at the x
// where the page puts a column's values.
std::vector<std::pair<double, double>> envelope(const std::vector<int>& samples, size_t stride) {
    std::vector<std::pair<double, double>> points;
    for (size_t first = 0; first < samples.size(); first += stride) {
        const auto begin = samples.begin() + first;
        const auto end = samples.begin() + std::min(samples.size(), first + stride);
        const auto [low, high] = std::minmax_element(begin, end);
        points.push_back({static_cast<double>(first), *low});
        points.push_back({first + stride / 2.0, *high});
    }
    return points;
}

TEST(Page, ALongTraceIsEachColumnsLowestAndHighestSampleAndSaysSo) {
    // 2.05 s: more samples than a trace keeps, the loudest click in the last, short column.
    const std::vector<std::string> sequence = {"thud:0.3", "1000ms", "click:0.5", "1000ms",
                                               "click"};
    const std::vector<int> samples = composition_samples(sequence);
    std::vector<std::string> args = {"compose", "--format", "html", "--actuator", "default"};
    args.insert(args.end(), sequence.begin(), sequence.end());
    const run_result run = run_inspector(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const drawn_trace drawn = trace_in(run.out, "samples", 127);
    ASSERT_GT(drawn.stride, 1u);
    ASSERT_NE(samples.size() % drawn.stride, 0u);
    EXPECT_LE(drawn.points.size(), 8192u);
    const std::vector<std::pair<double, double>> want = envelope(samples, drawn.stride);
    ASSERT_EQ(drawn.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_NEAR(drawn.points[i].first, want[i].first, 0.5) << i;
        ASSERT_EQ(drawn.points[i].second, want[i].second) << i;
    }
    // The acceleration, in thousandths of its peak, still reaches it.
    const drawn_trace acceleration = trace_in(run.out, "accel", 1000);
    ASSERT_GT(acceleration.stride, 1u);
    double peak = 0;
    for (const auto& [x, value] : acceleration.points) peak = std::max(peak, fabs(value));
    EXPECT_EQ(peak, 1000);
    EXPECT_NE(run.out.find("each mark spans " + std::to_string(drawn.stride) + " samples"),
              std::string::npos);
    // The sound is the composition's own, every sample, and beside it the acceleration's: a
    // prediction this long is still kept sample by sample.
    EXPECT_EQ(count_of(run.out, "<audio"), 2u);
    EXPECT_EQ(count_of(run.out, "class=\"play accel\""), 1u);
    EXPECT_NE(run.out.find("data-samples=\"" + std::to_string(samples.size()) + "\""),
              std::string::npos);

    // A record's trace keeps every sample.
    const run_result record = run_inspector({"show", "0x8001", "--format", "html"});
    ASSERT_EQ(record.status, 0) << record.err;
    EXPECT_EQ(trace_in(record.out, "samples", 127).stride, 1u);
    EXPECT_EQ(record.out.find("each mark spans"), std::string::npos);
}

TEST(Page, ASoundTooLongForThePageIsLeftToItsWavFile) {
    // 90.5 s of clicks a second apart.
    std::vector<std::string> args = {"compose", "--format", "html", "click"};
    for (int i = 0; i < 89; ++i) args.insert(args.end(), {"1000ms", "click"});
    const run_result run = run_inspector(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "<audio"), 0u);
    EXPECT_EQ(count_of(run.out, "button type=\"button\" class=\"play\""), 0u);
    EXPECT_NE(run.out.find("not in the page: 2171370 samples are more than the 2097152 a page "
                           "plays; --format wav writes them to a file"),
              std::string::npos);
}

struct acceleration_sound_case {
    std::vector<std::string> args;
    int status;
    size_t sounds;  // acceleration sounds, each with its button
};

// The acceleration plays where a card draws it and something moves: never without --actuator,
// not for a no-op, on both sides of a diff; played, never repeated, on its own peak.
TEST(Page, TheAccelerationPlaysWhereACardDrawsIt) {
    const std::vector<acceleration_sound_case> cases = {
            {{"list", "--format", "html"}, 0, 0},
            // every record but the no-op
            {{"list", "--format", "html", "--actuator", "default"}, 0, 14},
            {{"show", "0x8000", "--format", "html", "--actuator", "default"}, 0, 0},
            {{"compose", "click:0.6", "50ms", "thud", "--format", "html", "--actuator", "default"},
             0,
             1},
            // the changed record, A and B
            {{"diff", DIFF_BASE_LIBRARY, DIFF_ONE_SAMPLE_LIBRARY, "--format", "html", "--actuator",
              "default"},
             1,
             2},
    };
    const std::regex sound(
            "<audio preload=\"auto\" id=\"([^\"]*-accel-\\d+)\" src=\"data:audio/wav;base64,"
            "UklGR[^\"]+\"[^>]*></audio><button type=\"button\" class=\"play accel\" "
            "data-audio=\"([^\"]*)\" title=\"[^\"]*normalised to its own peak[^\"]*\">Play "
            "(A |B )?acceleration</button>");
    for (const acceleration_sound_case& c : cases) {
        const run_result run = run_inspector(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.status, c.status) << run.err;
        size_t found = 0;
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), sound), end; it != end; ++it) {
            EXPECT_EQ((*it)[1], (*it)[2]);
            ++found;
        }
        EXPECT_EQ(found, c.sounds);
        EXPECT_EQ(count_of(run.out, "class=\"play accel\""), c.sounds);
        // Repeat stays the samples': one per samples' sound.
        EXPECT_EQ(count_of(run.out, "class=\"repeat\""), count_of(run.out, "class=\"play\""));
    }
}

TEST(Page, AnAccelerationKeptInColumnsIsNotPlayed) {
    // 3.0 s: more than an analysis keeps sample by sample.
    const run_result run =
            run_inspector({"compose", "click", "1000ms", "click", "1000ms", "click", "1000ms",
                           "click", "--format", "html", "--actuator", "default"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "class=\"play\""), 1u);
    EXPECT_EQ(count_of(run.out, "class=\"play accel\""), 0u);
    EXPECT_NE(run.out.find("acceleration sound"), std::string::npos);
    EXPECT_NE(run.out.find("samples are kept as each column&#39;s lowest and highest value"),
              std::string::npos);
}

}  // namespace
