#include "ChannelTraceFixture.h"
#include "axes/KSAxisMath.h"
#include "channels/KSChannelIntersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The X axis's SampleToScaleRange of a sample X axis: the draw-set position itself.
TKSIntersectionAxes SampleAxes() {
    TKSIntersectionAxes a;
    a.SampleToScaleRange = [](double s) { return s; };
    return a;
}

std::vector<TKSIntersection> Vertical(TestTrace& t, TKSScopeChannelMode mode, double v,
                                      const TKSIntersectionAxes& axes = SampleAxes()) {
    std::vector<TKSIntersection> found;
    KSCalcVIntersections(
        t.View(), mode, axes, v, [&](const TKSIntersection& c) { found.push_back(c); }, t.Scratch);
    return found;
}

// Every crossing with Y = v, or with search those it gives (the drawn ones).
std::vector<TKSIntersection> Horizontal(TestTrace& t, TKSScopeChannelMode mode, double v,
                                        const TKSIntersectionAxes& axes = SampleAxes(),
                                        decltype(&KSCalcHIntersections) search = KSCalcHIntersections) {
    std::vector<TKSIntersection> found;
    search(
        t.View(), mode, axes, v, [&](const TKSIntersection& c) { found.push_back(c); }, t.Scratch);
    return found;
}

// Five periods of 240 samples, amplitude 50, zoomed to X 240 ... 959 on 200 pixels: a reduced trace
// whose window starts at sample 240.
TestTrace Sine() {
    std::vector<double> y(1200);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = 50.0 * std::sin(2 * std::numbers::pi * double(i) / 240);
    TestTrace t = TestTrace::Ramp(y);
    t.Axes = ZoomedAxes({0, 0, 200, 200}, 240, 959);
    t.Plot();
    return t;
}

int32_t ColumnOf(const TestTrace& t, double x) {
    return int32_t(std::lround((x - t.Axes.XMin) * (t.Axes.Rect.Width() - 1) / (t.Axes.XMax - t.Axes.XMin)));
}

// Y = 30 on the sine: at 240 asin(0.6) / 2 pi = 24.58 and 95.42 samples into each period, in order,
// with X the draw-set position and the pixel on the plotted trace.
TEST(ChannelIntersectionsTest, SineCrossingsOfAYValue) {
    TestTrace t = Sine();
    ASSERT_TRUE(t.Cache.GetWindow().IsReduced());
    const uint32_t start = t.Cache.GetWindow().Start;
    ASSERT_EQ(start, 240u);
    const double first = 240 * std::asin(0.6) / (2 * std::numbers::pi);
    std::vector<double> expected;
    for (int period = 1; period <= 3; ++period) {
        expected.push_back(240 * period + first);
        expected.push_back(240 * period + 120 - first);
    }
    const std::vector<TKSIntersection> found = Horizontal(t, cmLine, 30);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(found[k].XValue, expected[k], 0.02) << k;
        EXPECT_DOUBLE_EQ(found[k].XValue, start + found[k].SamplePosition) << k;
        EXPECT_EQ(found[k].YValue, 30.0) << k;
        EXPECT_NEAR(found[k].Pixel.X, ColumnOf(t, expected[k]), 1) << k;
        EXPECT_NEAR(found[k].Pixel.Y, 70, 1) << k;
    }
    EXPECT_EQ(KSGetXPointsAtValue(t.View(), cmLine, SampleAxes(), 30, t.Scratch).size(), expected.size());
}

// X = v on the sine: one crossing, searched near v only; between samples the Y value is interpolated.
TEST(ChannelIntersectionsTest, SineValueAtAnX) {
    TestTrace t = Sine();
    const auto y = [&](double i) { return t.Y[size_t(i)]; };
    struct Case {
        double x;
        std::vector<double> values;
    };
    const Case cases[] = {
        {300.25, {y(300) + (y(301) - y(300)) * 0.25}},
        {300, {y(300)}},
        {900, {y(900)}},
        {100, {}}, // outside the window
        {NaN, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> values =
            KSGetYPointsAtValue(t.View(), cmLine, SampleAxes(), c.x, t.Scratch);
        ASSERT_EQ(values.size(), c.values.size()) << c.x;
        for (size_t k = 0; k < values.size(); ++k)
            EXPECT_DOUBLE_EQ(values[k], c.values[k]) << c.x;
    }
    const std::vector<TKSIntersection> at = Vertical(t, cmLine, 300.25);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0].SamplePosition, 60.25);
    EXPECT_EQ(at[0].XValue, 300.25);
    EXPECT_EQ(at[0].Pixel.X, ColumnOf(t, 300.25));
}

// Steps 0, 10, 20, 30 at X 0 ... 3: a vertical line meets the flat leg at the left sample's height;
// a horizontal line meets the rising leg at the right sample's X. A line trace interpolates both.
TEST(ChannelIntersectionsTest, Steps) {
    struct Case {
        const char* name;
        TKSScopeChannelMode mode;
        bool vertical; // the line crossed: X = v, else Y = v
        double v;
        double position, x, y;
        TPoint pixel;
    };
    const Case cases[] = {
        {"step, X = 1.5", cmStep, true, 1.5, 1.5, 1.5, 10, {2, 90}},
        {"step, Y = 15", cmStep, false, 15, 1.5, 2, 15, {2, 85}},
        {"step, X on a sample", cmStep, true, 2, 2, 2, 20, {2, 80}},
        {"step, Y on a sample", cmStep, false, 20, 2, 2, 20, {2, 80}},
        {"line, X = 1.5", cmLine, true, 1.5, 1.5, 1.5, 15, {2, 85}},
        {"line, Y = 15", cmLine, false, 15, 1.5, 1.5, 15, {2, 85}},
    };
    for (const bool verticalScope : {false, true}) {
        TestTrace t = TestTrace::Ramp({0, 10, 20, 30});
        t.Axes = PixelAxes({0, 0, 200, 200}, verticalScope);
        t.Plot();
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (verticalScope ? " (vertical scope)" : "");
            const std::vector<TKSIntersection> found =
                c.vertical ? Vertical(t, c.mode, c.v) : Horizontal(t, c.mode, c.v);
            ASSERT_EQ(found.size(), 1u) << name;
            EXPECT_DOUBLE_EQ(found[0].SamplePosition, c.position) << name;
            EXPECT_DOUBLE_EQ(found[0].XValue, c.x) << name;
            EXPECT_DOUBLE_EQ(found[0].YValue, c.y) << name;
            const TPoint pixel = verticalScope ? TPoint{c.pixel.Y, c.pixel.X} : c.pixel;
            EXPECT_EQ(found[0].Pixel, pixel) << name;
        }
    }
    TestTrace t = TestTrace::Ramp({0, 10, 20, 30});
    t.Plot();
    EXPECT_EQ(KSGetYPointsAtValue(t.View(), cmStep, SampleAxes(), 0.5, t.Scratch), (std::vector<double>{0}));
}

// No crossing inside a segment that ends at a gap or touches a NaN; a sample equal to the value is a
// crossing of its own, wherever its segments are broken, the trace's last sample included. XY
// traces give the X of the crossing from their samples.
TEST(ChannelIntersectionsTest, GapsAndSamplesOnTheLine) {
    TestTrace t = TestTrace::XY({0, 1, 2, 3, 4, 5}, {0, 10, 0, 10, NaN, 10});
    t.Gaps = {2};
    t.Plot();
    struct Case {
        double y;
        std::vector<double> x;
    };
    const Case cases[] = {
        {5, {0.5, 2.5}}, // not 1.5 (ends at the gap), nor around the NaN
        {10, {1, 3, 5}}, // samples on the line
        {0, {0, 2}},     //
        {NaN, {}},       //
        {11, {}},        //
    };
    for (const Case& c : cases)
        EXPECT_EQ(KSGetXPointsAtValue(t.View(), cmLine, {}, c.y, t.Scratch), c.x) << c.y;
    EXPECT_EQ(KSGetYPointsAtValue(t.View(), cmLine, {}, 1.5, t.Scratch), std::vector<double>{})
        << "X through the gap segment";
    EXPECT_EQ(KSGetYPointsAtValue(t.View(), cmLine, {}, 3.5, t.Scratch), std::vector<double>{})
        << "X through the NaN";
}

// A long trace is searched only where its samples reach the value: crossings on and across the
// borders of the stretches it is searched in, beside NaN and gaps, and on its last sample.
TEST(ChannelIntersectionsTest, LongTraceCrossingsAcrossSearchStretches) {
    std::vector<double> y(100'000, 0.0);
    y[4096] = 10;  // segment 4095 -> 4096 crosses 5 at 4095.5, 4096 -> 4097 at 4096.5
    y[8192] = 5;   // a sample on the line, on a stretch border
    y[12287] = 10; // crossings at 12286.5 and 12287.5
    y[20000] = NaN;
    y[20001] = 10; // only 20001.5: the segment from the NaN is not drawn
    y[30000] = 10; // only 30000.5: the gap breaks 29999 -> 30000
    y.back() = 5;
    TestTrace t = TestTrace::Ramp(y);
    t.Gaps = {30000};
    t.Axes = ZoomedAxes({0, 0, 500, 200}, 0, double(y.size() - 1));
    t.Plot();
    ASSERT_EQ(t.Cache.GetWindow().Start, 0u);
    std::vector<double> positions;
    for (const TKSIntersection& c : Horizontal(t, cmLine, 5))
        positions.push_back(c.SamplePosition);
    EXPECT_EQ(positions, (std::vector<double>{4095.5, 4096.5, 8192, 12286.5, 12287.5, 20001.5, 30000.5,
                                              double(y.size() - 1)}));
}

// Logarithmic axes compare slog values and report slog(v); Y values on a logarithmic axis come from
// the axis at the crossing's pixel.
TEST(ChannelIntersectionsTest, LogarithmicAxes) {
    TKSIntersectionAxes axes = SampleAxes();
    axes.YValueAtPixel = [](int32_t pixel) { return 1000.0 + pixel; };
    const double r = KSSlog(49.5) - 1.0; // slog 9 = 1, slog 99 = 2

    TestTrace logX = TestTrace::XY({0, 9, 99}, {0, 10, 20});
    logX.Axes.XLog = true;
    logX.Plot();
    for (const double v : {9.0, 49.5}) {
        const std::vector<TKSIntersection> found = Vertical(logX, cmLine, v, axes);
        ASSERT_EQ(found.size(), 1u) << v;
        EXPECT_DOUBLE_EQ(found[0].XValue, KSSlog(v)) << v;
        EXPECT_DOUBLE_EQ(found[0].SamplePosition, v == 9.0 ? 1.0 : 1.0 + r) << v;
        EXPECT_EQ(found[0].YValue, 1000.0 + found[0].Pixel.Y) << v;
    }

    TestTrace logY = TestTrace::Ramp({0, 9, 99});
    logY.Axes.YLog = true;
    logY.Plot();
    const std::vector<TKSIntersection> found = Horizontal(logY, cmLine, 49.5, axes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].YValue, KSSlog(49.5));
    EXPECT_DOUBLE_EQ(found[0].XValue, 1.0 + r);
    const std::vector<TKSIntersection> at = Vertical(logY, cmLine, 1.5, axes);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].YValue, 1000.0 + at[0].Pixel.Y);
}

// Nothing plotted, or a draw set taken after the plot: no crossings, nothing read past the arrays.
TEST(ChannelIntersectionsTest, NothingPlotted) {
    TestTrace empty = TestTrace::Ramp({});
    empty.Plot();
    EXPECT_TRUE(Horizontal(empty, cmLine, 0).empty());
    TestTrace t = TestTrace::Ramp({0, 10, 0, 10});
    t.Plot();
    EXPECT_EQ(Horizontal(t, cmLine, 5).size(), 3u);
    t.Data.Count = 2;
    EXPECT_TRUE(Horizontal(t, cmLine, 5).empty());
    EXPECT_TRUE(Vertical(t, cmLine, 0.5).empty());
}

} // namespace

// An M4-reduced sorted XY trace crosses lines exactly where its unreduced plot does: the same
// samples, pixels and values, also outside the zoomed view.
TEST(ChannelIntersectionsTest, ReducedSortedXYCrossesLikeTheUnreducedTrace) {
    std::vector<double> xs, ys;
    for (uint32_t i = 0; i < 20'000; ++i) {
        xs.push_back(i / 40 * 0.5); // 40 samples on each X
        ys.push_back(i % 97 == 0 ? NaN : 50.0 * std::sin(i * 0.013));
    }
    TestTrace full = TestTrace::XY(xs, ys);
    TestTrace reduced = TestTrace::XY(xs, ys);
    full.Axes = reduced.Axes = ZoomedAxes({0, 0, 200, 200}, 20.0, 80.0);
    full.Gaps = reduced.Gaps = {4'000, 9'001};
    full.XSorted = reduced.XSorted = reduced.ReduceXY = true;
    full.Plot();
    reduced.Plot();
    ASSERT_TRUE(reduced.Cache.GetWindow().IsReduced());
    ASSERT_FALSE(full.Cache.GetWindow().IsReduced());
    const auto same = [](const std::vector<TKSIntersection>& a, const std::vector<TKSIntersection>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].Pixel, b[k].Pixel) << k;
            EXPECT_EQ(a[k].SamplePosition, b[k].SamplePosition) << k;
            EXPECT_EQ(a[k].XValue, b[k].XValue) << k;
            EXPECT_EQ(a[k].YValue, b[k].YValue) << k;
        }
    };
    for (double x : {5.0, 30.25, 30.5, 62.1, 240.0}) {
        SCOPED_TRACE(x);
        const std::vector<TKSIntersection> crossings = Vertical(full, cmLine, x);
        EXPECT_FALSE(crossings.empty());
        same(crossings, Vertical(reduced, cmLine, x));
    }
    for (double y : {0.0, 25.0, -49.0}) {
        SCOPED_TRACE(y);
        same(Horizontal(full, cmLine, y, {}), Horizontal(reduced, cmLine, y, {}));
    }
}

namespace {

// A sine of 40 with noise of ±20, on 400 columns: a value inside the noisy band is crossed many
// times in each column it meets. With step, values are multiples of 0.5, so many samples equal one.
TestTrace NoisyTrace(uint32_t count, bool quantised = false) {
    std::vector<double> y(count);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-20.0, 20.0);
    for (uint32_t i = 0; i < count; ++i) {
        y[i] = 40.0 * std::sin(2 * std::numbers::pi * i / 50'000.0) + noise(random);
        if (quantised)
            y[i] = std::round(y[i] * 2) / 2;
    }
    TestTrace t = TestTrace::Ramp(y);
    t.Axes = ZoomedAxes({0, 0, 400, 200}, 0, count - 1);
    return t;
}

struct PixelOrder {
    bool operator()(TPoint a, TPoint b) const { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); }
};
using PixelSet = std::set<TPoint, PixelOrder>;

} // namespace

// The drawn crossings give the exact crossings' distinct pixels: each once where the X pixels follow
// the samples (a ramp, sorted X), with the values of the first exact crossing at that pixel; with
// unsorted X never the same pixel twice in a row.
TEST(ChannelIntersectionsTest, DrawnCrossingsGiveTheExactDistinctPixels) {
    struct Case {
        const char* name;
        std::function<void(TestTrace&)> setUp;
        double v;
        TKSScopeChannelMode mode = cmLine;
        bool oncePerPixel = true;
        bool dense = true; // crossed many times per pixel where reduced
    };
    const auto zoomIn = [](TestTrace& t) { t.Axes = ZoomedAxes({0, 0, 400, 200}, 12'000, 12'300); };
    const auto xy = [](TestTrace& t, bool sorted) {
        t.X.resize(t.Y.size());
        for (size_t i = 0; i < t.X.size(); ++i)
            t.X[i] = sorted ? 0.5 * double(i / 2) : double(i ^ 1); // unsorted: pairs swapped
        t.XSorted = sorted;
        t.Axes = ZoomedAxes({0, 0, 400, 200}, 0, t.X.size() / 2.0);
    };
    const Case cases[] = {
        {"reduced ramp", [](TestTrace&) {}, 20},
        {"reduced ramp, chunked with pyramids", [](TestTrace& t) { t.Chunked = true; }, 20},
        {"ramp not reduced", zoomIn, 40},
        {"gaps",
         [](TestTrace& t) {
             t.Gaps = {1'000, 12'345, 12'346, 60'001};
         },
         20},
        {"NaN samples",
         [](TestTrace& t) {
             for (size_t i = 3; i < t.Y.size(); i += 101)
                 t.Y[i] = NaN;
             t.Chunked = true;
         },
         20},
        {"step mode", [](TestTrace&) {}, 20, cmStep},
        {"step mode, not reduced", zoomIn, 40, cmStep},
        {"value at samples", [](TestTrace& t) { t = NoisyTrace(200'000, true); }, 20},
        {"value outside the data", [](TestTrace&) {}, 75},
        {"spikes across 64-sample block borders, one cut out by gaps",
         [](TestTrace& t) {
             std::fill(t.Y.begin(), t.Y.end(), 0.0);
             for (uint32_t s : {4096u + 64, 8192u + 127, 40'960u + 64 * 20, 81'920u + 64 * 7})
                 t.Y[s] = 10;
             t.Gaps = {81'920 + 64 * 7, 81'920 + 64 * 7 + 1};
         },
         5, cmLine, true, false},
        {"logarithmic Y axis", [](TestTrace& t) { t.Axes.YLog = true; }, 20},
        {"vertical scope",
         [](TestTrace& t) {
             t.Axes = PixelAxes({0, 0, 200, 400}, true);
             t.Axes.XMax = t.Axes.DMax = double(t.Y.size() - 1);
             t.Axes.ScaleX = -399.0 / t.Axes.XMax;
         },
         20},
        {"sorted XY", [&](TestTrace& t) { xy(t, true); }, 20},
        {"sorted XY, M4-reduced", [&](TestTrace& t) { xy(t, true), t.ReduceXY = true; }, 20},
        {"unsorted XY", [&](TestTrace& t) { xy(t, false); }, 20, cmLine, false},
    };
    for (const Case& c : cases) {
        TestTrace t = NoisyTrace(200'000);
        c.setUp(t);
        t.Plot();
        const std::vector<TKSIntersection> exact = Horizontal(t, c.mode, c.v);
        std::map<TPoint, TKSIntersection, PixelOrder> first;
        for (const TKSIntersection& e : exact)
            first.emplace(e.Pixel, e);
        const std::vector<TKSIntersection> drawn =
            Horizontal(t, c.mode, c.v, SampleAxes(), KSCalcDrawnHIntersections);
        PixelSet pixels;
        for (size_t k = 0; k < drawn.size(); ++k) {
            pixels.insert(drawn[k].Pixel);
            if (k > 0) {
                EXPECT_NE(drawn[k].Pixel, drawn[k - 1].Pixel) << c.name << " crossing " << k;
            }
            if (!c.oncePerPixel)
                continue;
            const auto at = first.find(drawn[k].Pixel);
            ASSERT_NE(at, first.end()) << c.name << " crossing " << k;
            EXPECT_EQ(drawn[k].SamplePosition, at->second.SamplePosition) << c.name << " crossing " << k;
            EXPECT_EQ(drawn[k].XValue, at->second.XValue) << c.name;
            EXPECT_EQ(drawn[k].YValue, at->second.YValue) << c.name;
        }
        PixelSet expected;
        for (const auto& [pixel, crossing] : first)
            expected.insert(pixel);
        EXPECT_EQ(pixels, expected) << c.name;
        if (c.oncePerPixel) {
            EXPECT_EQ(drawn.size(), expected.size()) << c.name;
        }
        // Reduced traces cross the value many times per pixel, the others about once.
        const size_t many = !c.dense ? 0 : t.Cache.GetWindow().IsReduced() ? 3 * expected.size() : 10;
        if (c.v == 75) {
            EXPECT_TRUE(exact.empty()) << c.name;
        } else {
            EXPECT_GT(exact.size(), many) << c.name << ": too few crossings to tell";
        }
    }
}

// Every crossing with a horizontal line lies on the line's row, however the rows of the samples
// around it were rounded.
TEST(ChannelIntersectionsTest, HorizontalCrossingsLieOnTheLinesRow) {
    TestTrace t = NoisyTrace(20'000);
    t.Plot();
    for (const double v : {20.0, 20.4, 20.5, -7.25}) {
        const std::vector<TKSIntersection> found = Horizontal(t, cmLine, v);
        ASSERT_FALSE(found.empty()) << v;
        for (const TKSIntersection& c : found)
            ASSERT_EQ(c.Pixel.Y, int32_t(std::nearbyint(100 - v))) << v << " at " << c.SamplePosition;
    }
}
