// The report's actuator figures as the renderers print them, and the bounded prediction a
// report keeps: the one table of figures names each figure's own value, a decimated prediction
// has the figures of the whole one, and the edge figures print as given and within the rate.
#include <math.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analyse.h"
#include "model/records.h"
#include "output/acceleration_text_plot.h"
#include "output/actuator_report.h"

namespace {

using inspector::actuator;
using inspector::actuator_prediction;

constexpr double rate = 24000;

// cycles of a sine at hz, rounded to samples, as a record holds it.
std::vector<int8_t> burst(double hz, double cycles) {
    std::vector<int8_t> samples(static_cast<size_t>(round(cycles * rate / hz)));
    for (size_t n = 0; n < samples.size(); ++n) {
        samples[n] = static_cast<int8_t>(round(127 * sin(2 * M_PI * hz * n / rate)));
    }
    return samples;
}

effect_stream stream_of(const std::vector<int8_t>& samples) {
    return {0, static_cast<uint32_t>(samples.size()), static_cast<uint32_t>(rate), samples.data()};
}

// Each row of the table reads its own figure, under its own key, in its own cell: a prediction
// whose five figures all differ tells a swapped row.
TEST(report, each_actuator_figure_is_printed_from_its_own_value) {
    inspector::actuator_report report;
    report.model = actuator{150, 11};
    report.prediction.figures = {0.5, 2.25, 31.5, 0.125, 0.75};
    const nlohmann::ordered_json json = inspector::actuator_json(report);
    struct row {
        const char* key;
        double value;
        const char* cell;
    };
    const row rows[] = {{"peak", 0.5, "0.500"},
                        {"rise_ms", 2.25, "2.25"},
                        {"ring_down_ms", 31.5, "31.50"},
                        {"residual_fraction", 0.125, "12.5%"},
                        {"band_energy_fraction", 0.75, "75.0%"}};
    ASSERT_EQ(inspector::actuator_figure_table.size(), std::size(rows));
    EXPECT_EQ(json.size(), 2 + std::size(rows));  // f0_hz and q, then the figures
    for (size_t i = 0; i < std::size(rows); ++i) {
        const inspector::actuator_figure& figure = inspector::actuator_figure_table[i];
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(std::string(figure.json_key), rows[i].key);
        EXPECT_EQ(json.at(rows[i].key).get<double>(), rows[i].value);
        EXPECT_EQ(inspector::figure_cell(figure, report.prediction.figures), rows[i].cell);
    }
    // diff's change of each figure, under the figure's own key.
    const nlohmann::ordered_json changes =
            inspector::actuator_changes_json({0.5, 2.25, 31.5, 0.125, 0.75});
    for (const row& r : rows) EXPECT_EQ(changes.at(r.key).get<double>(), r.value) << r.key;
    report.prediction.figures.ring_down_ms.reset();
    EXPECT_TRUE(inspector::actuator_json(report).at("ring_down_ms").is_null());
    EXPECT_EQ(
            inspector::figure_cell(inspector::actuator_figure_table[2], report.prediction.figures),
            "-");
}

// A prediction kept as an envelope has the figures of the one kept whole, and its envelope
// holds the whole one's extremes; the residual share is that of the whole acceleration after
// the drive. At f0 = 1 Hz the ring takes seconds to fall: it is followed to the end, so the
// residual is known.
TEST(report, a_decimated_prediction_keeps_the_figures_and_the_extremes) {
    struct row {
        const char* what;
        actuator model;
        std::vector<int8_t> drive;
    };
    const row rows[] = {
            {"3 cycles at f0", {150, 11}, burst(150, 3)},
            {"3 cycles at f0 = 1 Hz", {1, 11}, burst(1, 3)},
            {"a long drive", {170, 9}, burst(170, 600)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const effect_stream drive = stream_of(r.drive);
        const actuator_prediction whole = inspector::predict_actuator(r.model, drive);
        const actuator_prediction kept = inspector::predict_actuator(r.model, drive, 1000);
        ASSERT_EQ(whole.stride, 1u);
        ASSERT_GT(kept.stride, 1u);
        EXPECT_LE(kept.acceleration.size(), 1002u);
        ASSERT_TRUE(whole.figures.residual_fraction);
        for (auto figure :
             {&inspector::actuator_figures::rise_ms, &inspector::actuator_figures::ring_down_ms,
              &inspector::actuator_figures::residual_fraction,
              &inspector::actuator_figures::band_energy_fraction}) {
            EXPECT_EQ(kept.figures.*figure, whole.figures.*figure);
        }
        EXPECT_EQ(kept.figures.peak, whole.figures.peak);
        EXPECT_EQ(kept.span, whole.span);
        EXPECT_EQ(kept.ring_end, whole.ring_end);
        double low = 0, high = 0, after = 0, total = 0;
        size_t last = 0;
        for (size_t n = 0; n < r.drive.size(); ++n) {
            if (r.drive[n] != 0) last = n;
        }
        for (size_t n = 0; n < whole.acceleration.size(); ++n) {
            const double a = whole.acceleration[n];
            total += a * a;
            if (n > last) after += a * a;
        }
        for (double a : kept.acceleration) {
            low = std::min(low, a);
            high = std::max(high, a);
        }
        EXPECT_NEAR(*whole.figures.residual_fraction, after / total, 1e-12);
        EXPECT_EQ(std::max(-low, high), whole.figures.peak);
    }
}

TEST(report, edge_figures_print_as_given_and_within_half_the_rate) {
    EXPECT_EQ(inspector::actuator_text({11999.99999, 11}), "f0 11999.99999 Hz, Q 11");
    EXPECT_EQ(inspector::actuator_text({150, 0.0001}), "f0 150 Hz, Q 0.0001");
    struct row {
        actuator model;
        const char* band;
    };
    const row rows[] = {
            {{150, 11}, "143-157 Hz"},
            {{1, 11}, "0.95-1.05 Hz"},             // was "1-1 Hz"
            {{150, 1e6}, "149.9999-150.0001 Hz"},  // a very narrow band
            {{150, 0.0001}, "0-12000 Hz"},         // was "0-750150 Hz"
    };
    for (const row& r : rows) {
        EXPECT_EQ(inspector::band_text(inspector::band_of(r.model, rate)), r.band) << r.band;
    }
}

}  // namespace

// A file is named by the record's family, id and name; a number without a name by the first
// two, and one the lookup reads through dropped bits by the whole number, so that its file is
// never taken for the listed record's.
TEST(report, file_stems_tell_every_number_apart) {
    const std::pair<uint32_t, const char*> cases[] = {
            {0x8001, "primitive_1_click"},
            {0x8007, "primitive_7_light_tick"},
            {5, "effect_5_heavy_click"},
            {0x8009, "primitive_9"},
            {6, "effect_6"},
            {0x18003, "primitive_0x18003"},
    };
    for (const auto& [number, stem] : cases) EXPECT_EQ(inspector::file_stem(number), stem);
}

// A loud burst, a gap the ring falls quiet in, then a quiet echo: the ring-down that the
// figures measure ends at the echo's end, well after the ring first fell below 10%. The text
// plot's zero line (and the images, which read the same trace) must end there, as the page's
// line does, not where the ring first fell quiet.
TEST(report, the_text_plot_ends_the_ring_down_where_its_figure_does) {
    std::vector<int8_t> samples = burst(150, 4);
    samples.resize(samples.size() + 2400, 0);
    for (int8_t s : burst(150, 20)) samples.push_back(static_cast<int8_t>(s / 40));
    const effect_stream stream = stream_of(samples);
    const actuator_prediction p = inspector::predict_actuator(actuator{150, 11}, stream);
    ASSERT_TRUE(p.ring_end && p.ring_down_end);
    const size_t span = std::max<size_t>(p.span, samples.size());
    constexpr int columns = 86;  // 80 columns of plot after the gutter
    ASSERT_GT((double(*p.ring_down_end) - double(*p.ring_end)) * 80.0 / span, 8)
            << "the fixture tells them apart";

    const std::string text = inspector::plot_drive_and_acceleration(stream, p, columns, false);
    const size_t accel = text.find("predicted acceleration:\n");
    const size_t zero = text.find("    0|", accel);
    ASSERT_NE(zero, std::string::npos) << text;
    const std::string row = text.substr(zero + 6, text.find('\n', zero) - zero - 6);
    const double last_hash = static_cast<double>(row.rfind('#'));
    EXPECT_NEAR(last_hash, *p.ring_down_end * 80.0 / span, 1.5) << row;
}
