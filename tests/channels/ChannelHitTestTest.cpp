#include "ChannelTraceFixture.h"
#include "channels/KSChannelHitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Miss = KSNoHitDistance;
const double NaN = std::numeric_limits<double>::quiet_NaN();

TKSTraceStyle Style(TKSScopeChannelMode mode, int32_t width = 1) {
    TKSTraceStyle s;
    s.Mode = mode;
    s.Width = width;
    return s;
}

TKSHitResult Hit(TestTrace& t, double x, double y, const TKSTraceStyle& style) {
    return KSHitTestTrace(t.View(), style, x, y, t.Scratch);
}

// Expected fields of a hit; distance Miss means none of the others are checked.
struct Expected {
    double distance;
    TPoint point = {};
    TKSHitDetectDirection direction = hddBoth;
    double ratio = 0.0;
    int32_t begin = 0, end = 0;
};

void ExpectHit(const TKSHitResult& hit, const Expected& e, const std::string& name) {
    EXPECT_DOUBLE_EQ(hit.Distance, e.distance) << name;
    if (e.distance == Miss)
        return;
    EXPECT_EQ(hit.HitPoint, e.point) << name;
    EXPECT_EQ(hit.Direction, e.direction) << name;
    EXPECT_NEAR(hit.Ratio, e.ratio, 1e-9) << name;
    EXPECT_EQ(hit.BeginIndex, e.begin) << name;
    EXPECT_EQ(hit.EndIndex, e.end) << name;
}

struct Case {
    const char* name;
    TKSTraceStyle style;
    double x, y;
    Expected expected;
};

// A horizontal line on row 100 from column 10 to 50, then up to (50, 80): distance is to the pen's
// edge, (Width + 1) div 2 from the centre, and a hit needs less than 3.
// Two searches of the same samples agree on the hit: distance, segment, point, direction, ratio.
void ExpectSameHit(const TKSHitResult& a, const TKSHitResult& b, const TKSTraceStyle& style, double x,
                   double y) {
    const std::string at =
        "mode " + std::to_string(style.Mode) + " at " + std::to_string(x) + ", " + std::to_string(y);
    EXPECT_EQ(a.Distance, b.Distance) << at;
    EXPECT_EQ(a.BeginIndex, b.BeginIndex) << at;
    EXPECT_EQ(a.EndIndex, b.EndIndex) << at;
    EXPECT_EQ(a.HitPoint, b.HitPoint) << at;
    EXPECT_EQ(a.Direction, b.Direction) << at;
    EXPECT_EQ(a.Ratio, b.Ratio) << at;
}

TEST(ChannelHitTestTest, Lines) {
    TestTrace t = TestTrace::XY({10, 50, 50}, {0, 0, 20});
    t.Plot();
    const TKSTraceStyle thin = Style(cmLine);
    const Case cases[] = {
        {"on the line", thin, 30, 100, {0.0, {30, 100}, hddBoth, 0.5, 0, 1}},
        {"2.5 pixels off a 1-pixel line", thin, 30, 102.5, {1.5, {30, 100}, hddBoth, 0.5, 0, 1}},
        {"3 pixels off", thin, 20, 97, {2.0, {20, 100}, hddBoth, 0.25, 0, 1}},
        {"4 pixels off: distance 3 is no hit", thin, 30, 104, {Miss}},
        {"past the end, within reach", thin, 8, 100, {1.0, {10, 100}, hddBoth, 0.0, 0, 1}},
        {"past the end, out of reach", thin, 6, 100, {Miss}},
        {"second segment", thin, 51, 90, {0.0, {50, 90}, hddBoth, 0.5, 1, 2}},
        {"a 2-pixel pen counts as 1", Style(cmLine, 2), 30, 103.5, {2.5, {30, 100}, hddBoth, 0.5, 0, 1}},
        {"a 9-pixel pen reaches 5 more", Style(cmLine, 9), 30, 107.5, {2.5, {30, 100}, hddBoth, 0.5, 0, 1}},
        {"a 9-pixel pen's edge", Style(cmLine, 9), 30, 108, {Miss}},
        {"outside the trace's bounds", thin, 120, 100, {Miss}},
    };
    for (const Case& c : cases)
        ExpectHit(Hit(t, c.x, c.y, c.style), c.expected, c.name);
}

// Near a corner both segments are within reach; the nearer one wins even when the first one found
// is already within the pen.
TEST(ChannelHitTestTest, NearestSegmentWins) {
    TestTrace t = TestTrace::XY({10, 30, 30}, {0, 0, 20});
    t.Plot();
    ExpectHit(Hit(t, 28.5, 98, Style(cmLine)), {0.5, {30, 98}, hddBoth, 0.1, 1, 2},
              "1.5 from the rising segment");
    ExpectHit(Hit(t, 26, 99, Style(cmLine)), {0.0, {26, 100}, hddBoth, 0.8, 0, 1}, "1 from the flat segment");
}

// Points are tried first, in sample order: the square of half-size r around a sample holds its left
// and top edges but not its right and bottom ones; r is Points.Size (at least 2) when points are
// visible, else 2 for cmPoint and cmStep.
TEST(ChannelHitTestTest, Points) {
    TestTrace t = TestTrace::XY({10, 30, 50}, {0, 10, 0});
    t.Plot();
    TKSTraceStyle visible = Style(cmLine);
    visible.PointsVisible = true;
    visible.PointsSize = 5;
    TKSTraceStyle tiny = Style(cmPoint);
    tiny.PointsVisible = true;
    tiny.PointsSize = 0;
    const Case cases[] = {
        {"Size 5: 4 pixels from a sample", visible, 34, 94, {0.0, {30, 90}, hddBoth, 0.0, 1, 1}},
        {"Size 5: right edge excluded, the line still there",
         visible,
         35,
         92.5,
         {0.0, {35, 92}, hddBoth, 0.25, 1, 2}},
        {"cmPoint: left and top edges", Style(cmPoint), 28, 88, {0.0, {30, 90}, hddBoth, 0.0, 1, 1}},
        {"cmPoint: right edge", Style(cmPoint), 32, 90, {Miss}},
        {"cmPoint: bottom edge", Style(cmPoint), 30, 92, {Miss}},
        {"cmPoint: between samples", Style(cmPoint), 20, 95, {Miss}},
        {"Size 0 counts as 2", tiny, 11, 101, {0.0, {10, 100}, hddBoth, 0.0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectHit(Hit(t, c.x, c.y, c.style), c.expected, c.name);
}

// A step from (10, row 100) to (30, row 80): the leg along X on row 100 to the corner (30, 100), then
// the leg along Y on column 30. On a vertical scope the same, transposed, with the same directions.
TEST(ChannelHitTestTest, Steps) {
    const TKSTraceStyle step = Style(cmStep);
    const Case cases[] = {
        {"corner", step, 30, 100, {0.0, {30, 100}, hddPoint, 0.0, 0, 1}},
        {"corner, 2 pixels up and left", step, 28, 98, {0.0, {30, 100}, hddPoint, 0.0, 0, 1}},
        {"rising leg halfway", step, 31, 90, {1.0, {30, 90}, hddVertical, 0.5, 0, 1}},
        {"flat leg halfway", step, 20, 101, {1.0, {20, 100}, hddHorizontal, 0.5, 0, 1}},
        {"first sample: a point", step, 10, 100, {0.0, {10, 100}, hddBoth, 0.0, 0, 0}},
        {"3 pixels from the flat leg", step, 20, 103, {Miss}},
        {"3 pixels beside the rising leg", step, 33, 90, {Miss}},
    };
    for (const bool vertical : {false, true}) {
        TestTrace t = TestTrace::XY({10, 30}, {0, 20});
        t.Axes = PixelAxes({0, 0, 200, 200}, vertical);
        t.Plot();
        for (const Case& c : cases) {
            Expected e = c.expected;
            e.point = vertical ? TPoint{e.point.Y, e.point.X} : e.point;
            const std::string name = std::string(c.name) + (vertical ? " (vertical)" : "");
            ExpectHit(vertical ? Hit(t, c.y, c.x, c.style) : Hit(t, c.x, c.y, c.style), e, name);
        }
    }
}

// Bars of width 5 from the zero row 100: the sample 30 at row 70 spans columns 18...22, rows 70...100;
// the sample -20 at row 120 spans rows 100...120. Ratio runs from the sample (0) to the zero row (1).
TEST(ChannelHitTestTest, Bars) {
    TestTrace t = TestTrace::XY({20, 60, 100}, {30, -20, 0});
    t.Plot();
    const TKSTraceStyle bar = Style(cmBar, 5);
    TKSTraceStyle bottom = bar;
    bottom.ShadeMode = csmBottom;
    const Case cases[] = {
        {"middle of a bar", bar, 20, 85, {0.0, {20, 85}, hddBoth, 0.5, 0, 0}},
        {"left edge, at the sample", bar, 18, 70, {0.0, {20, 70}, hddBoth, 0.0, 0, 0}},
        {"zero row", bar, 22, 100, {0.0, {20, 100}, hddBoth, 1.0, 0, 0}},
        {"right edge", bar, 23, 85, {Miss}},
        {"above the sample", bar, 20, 69, {Miss}},
        {"below zero: bar hanging down", bar, 60, 110, {0.0, {60, 110}, hddBoth, 0.5, 1, 1}},
        {"value 0: one row", bar, 100, 100, {0.0, {100, 100}, hddBoth, 0.0, 2, 2}},
        {"value 0: nothing below", bar, 100, 101, {Miss}},
        {"csmBottom reaches the view's bottom",
         bottom,
         20,
         150,
         {0.0, {20, 150}, hddBoth, 80.0 / 30.0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectHit(Hit(t, c.x, c.y, c.style), c.expected, c.name);
}

// A segment that ends at a gap, or touches a sample without a value, is never hit; the trace on
// either side still is.
TEST(ChannelHitTestTest, GapSegmentsAreNeverHit) {
    TestTrace t = TestTrace::XY({10, 30, 50, 70, 90, 110}, {0, 0, 0, 0, NaN, 0});
    t.Gaps = {2};
    t.Plot();
    for (const TKSScopeChannelMode mode : {cmLine, cmStep}) {
        const std::string name = mode == cmLine ? "line" : "step";
        EXPECT_EQ(Hit(t, 20, 100, Style(mode)).BeginIndex, 0) << name;
        EXPECT_EQ(Hit(t, 40, 100, Style(mode)).Distance, Miss) << name << ": segment ending at the gap";
        EXPECT_EQ(Hit(t, 60, 100, Style(mode)).BeginIndex, 2) << name;
        EXPECT_EQ(Hit(t, 80, 100, Style(mode)).Distance, Miss) << name << ": segment into a NaN";
        EXPECT_EQ(Hit(t, 100, 100, Style(mode)).Distance, Miss) << name << ": segment out of a NaN";
    }
}

// Bars: rectangles of each shade mode, orientation and highlight, as they are drawn.
TEST(ChannelHitTestTest, BarRectangles) {
    const TRect view{10, 20, 210, 220};
    struct BarCase {
        const char* name;
        TKSChannelShadeMode mode;
        bool vertical, reversed, highlighted;
        int32_t x, y;
        TRect rect;
    };
    // Value 0 lies on row 220 - 100 = 120, or on column 209 - 100 = 109 when vertical.
    const BarCase cases[] = {
        {"zero, above", csmZero, false, false, false, 50, 90, {48, 90, 53, 121}},
        {"zero, below", csmZero, false, false, false, 50, 150, {48, 120, 53, 151}},
        {"zero, value 0: one row", csmZero, false, false, false, 50, 120, {48, 120, 53, 121}},
        {"zero, highlighted", csmZero, false, false, true, 50, 90, {47, 89, 54, 121}},
        {"top", csmTop, false, false, false, 50, 90, {48, 20, 53, 90}},
        {"top, reversed", csmTop, false, true, false, 50, 90, {48, 90, 53, 221}},
        {"bottom", csmBottom, false, false, false, 50, 90, {48, 90, 53, 221}},
        {"bottom, reversed", csmBottom, false, true, false, 50, 90, {48, 20, 53, 90}},
        {"vertical zero, left of it", csmZero, true, false, false, 50, 90, {90, 48, 110, 53}},
        {"vertical zero, right of it", csmZero, true, false, false, 50, 150, {109, 48, 151, 53}},
        {"vertical top", csmTop, true, false, false, 50, 90, {10, 48, 90, 53}},
        {"vertical bottom", csmBottom, true, false, false, 50, 90, {90, 48, 210, 53}},
    };
    for (const BarCase& c : cases) {
        const TKSBarGeometry g = KSBarGeometry(view, 100.0, c.vertical, c.reversed, c.mode, 5, c.highlighted);
        EXPECT_EQ(KSBarRect(g, c.x, c.y), c.rect) << c.name;
    }
}

// The collection: the last channel's result stands unless a lower index is strictly closer; a hit
// at distance 0 ends the search; the collection reports a hit below 3.
TEST(ChannelHitTestTest, CollectionOrder) {
    struct CollectionCase {
        const char* name;
        std::vector<double> distances;
        int32_t index;
        double distance;
        bool hit;
        int calls;
    };
    const CollectionCase cases[] = {
        {"no channels", {}, 0, Miss, false, 0},
        {"equal distances: higher index", {1.0, 1.0, 1.0}, 2, 1.0, true, 3},
        {"strictly closer lower index", {0.5, 1.0, 2.0}, 0, 0.5, true, 3},
        {"distance 0 stops the search", {0.0, 0.0, 5.0}, 1, 0.0, true, 2},
        {"last channel at 0: nothing else tried", {0.0, 0.0}, 1, 0.0, true, 1},
        {"3.0 is no hit", {3.0, Miss}, 0, 3.0, false, 2},
        {"all miss: the last channel's result", {Miss, Miss}, 1, Miss, false, 2},
    };
    for (const CollectionCase& c : cases) {
        int calls = 0;
        const auto channel = [&](int32_t i) {
            ++calls;
            TKSHitResult r;
            r.Distance = c.distances[i];
            r.BeginIndex = 100 + i;
            return r;
        };
        int32_t index = -1;
        TKSHitResult hit;
        EXPECT_EQ(KSHitTestChannels(int32_t(c.distances.size()), channel, index, hit), c.hit) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(hit.Distance, c.distance) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        if (!c.distances.empty()) {
            EXPECT_EQ(hit.BeginIndex, 100 + index) << c.name;
        }
    }
}

// Three real traces, the first (a row) and the last (a column) crossing at (50, 100), the middle one
// elsewhere: at the crossing and at equal distances from both, the last is reported.
TEST(ChannelHitTestTest, HigherIndexWinsOnTheSamePixel) {
    TestTrace traces[] = {TestTrace::XY({0, 100}, {0, 0}), TestTrace::XY({0, 100}, {-50, -30}),
                          TestTrace::XY({50, 50}, {-50, 50})};
    for (TestTrace& t : traces)
        t.Plot();
    struct TieCase {
        double x, y, distance;
        TPoint point;
    };
    for (const TieCase& c : {TieCase{50, 100, 0.0, {50, 100}}, TieCase{52, 102, 1.0, {50, 102}}}) {
        int32_t index = -1;
        TKSHitResult hit;
        ASSERT_TRUE(KSHitTestChannels(
            3, [&](int32_t i) { return Hit(traces[i], c.x, c.y, Style(cmLine)); }, index, hit));
        EXPECT_EQ(index, 2);
        EXPECT_EQ(hit.Distance, c.distance);
        EXPECT_EQ(hit.HitPoint, c.point);
    }
}

// Nothing plotted, a draw set that no longer matches the caches, or a mouse position without a
// number: no hit, and nothing read past the arrays.
TEST(ChannelHitTestTest, NothingToHit) {
    TestTrace empty = TestTrace::Ramp({});
    empty.Plot();
    EXPECT_EQ(Hit(empty, 0, 100, Style(cmBar)).Distance, Miss);

    TestTrace t = TestTrace::Ramp(std::vector<double>(100, 0.0));
    t.Plot();
    EXPECT_EQ(Hit(t, 50, 100, Style(cmBar)).Distance, 0.0);
    EXPECT_EQ(Hit(t, NaN, 100, Style(cmBar)).Distance, Miss);
    t.Data.Count = 50; // a new, shorter draw set taken after the plot
    EXPECT_EQ(Hit(t, 20, 100, Style(cmBar)).Distance, Miss);
}

// Reduced traces are searched near the mouse only. The narrowed search must find exactly what a
// search over every sample finds: the same samples with explicit X are plotted without reduction
// and searched whole.
TEST(ChannelHitTestTest, NarrowedSearchFindsWhatTheFullSearchFinds) {
    constexpr uint32_t n = 200'000;
    constexpr double first = 50'000, last = 149'999;
    const auto signal = [](double i) { return 60.0 * std::sin(i * 6e-5); };
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 3.0);
    std::vector<double> ys(n), xs(n);
    for (uint32_t i = 0; i < n; ++i) {
        ys[i] = signal(i) + noise(random);
        xs[i] = i;
    }
    // Zoomed to X 50,000 ... 149,999 on 400 pixels.
    const TKSPlotAxes axes = ZoomedAxes({0, 0, 400, 200}, first, last);
    TestTrace ramp = TestTrace::Ramp(ys);
    TestTrace xy = TestTrace::XY(xs, ys);
    ramp.Axes = xy.Axes = axes;
    ramp.Gaps = xy.Gaps = {75'000, 75'400, 130'123};
    ramp.Plot();
    xy.Plot();
    ASSERT_TRUE(ramp.Cache.GetWindow().IsReduced());
    ASSERT_FALSE(xy.Cache.GetWindow().IsReduced());

    TKSTraceStyle bars = Style(cmBar, 7);
    TKSTraceStyle points = Style(cmPoint);
    points.PointsVisible = true;
    points.PointsSize = 4;
    const TKSTraceStyle styles[] = {Style(cmLine), Style(cmLine, 7), Style(cmStep), bars, points};
    // Positions near the trace, away from the view's ends (where the explicit-X plot shows samples
    // the zoomed window leaves out).
    std::uniform_real_distribution<double> column(10.0, 389.0), offset(-15.0, 15.0);
    int hits = 0;
    for (int k = 0; k < 100; ++k) {
        const double x = column(random);
        const double y = 100 - signal(first + x / 399 * (last - first)) + offset(random);
        for (const TKSTraceStyle& style : styles) {
            const TKSHitResult a = Hit(ramp, x, y, style);
            const TKSHitResult b = Hit(xy, x, y, style);
            ExpectSameHit(a, b, style, x, y);
            if (::testing::Test::HasFailure())
                return;
            hits += a.Distance < KSHitThreshold;
        }
    }
    EXPECT_GT(hits, 150); // the positions meet the trace often enough to compare real hits
}

// A sorted XY trace, M4-reduced and searched by binary search near the mouse, finds exactly what
// the unreduced trace searched whole finds (the same samples without the sorted flag).
TEST(ChannelHitTestTest, SortedXYSearchFindsWhatTheFullSearchFinds) {
    constexpr uint32_t n = 100'000;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xs(n), ys(n);
    double at = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        at += unit(random) < 0.3 ? 0.0 : unit(random) * 0.004;
        xs[i] = at;
        ys[i] = unit(random) < 0.001 ? NaN : 60.0 * std::sin(at * 0.05) + 10.0 * unit(random);
    }
    TestTrace whole = TestTrace::XY(xs, ys);
    TestTrace sorted = TestTrace::XY(xs, ys);
    whole.Axes = sorted.Axes = ZoomedAxes({0, 0, 400, 200}, 50.0, 150.0);
    whole.Gaps = sorted.Gaps = {31'000, 31'001, 52'345};
    sorted.XSorted = sorted.ReduceXY = true;
    whole.Plot();
    sorted.Plot();
    ASSERT_TRUE(sorted.Cache.GetWindow().IsReduced());
    ASSERT_FALSE(whole.Cache.GetWindow().IsReduced());

    TKSTraceStyle points = Style(cmPoint);
    points.PointsVisible = true;
    points.PointsSize = 4;
    const TKSTraceStyle styles[] = {Style(cmLine), Style(cmLine, 7), Style(cmStep), Style(cmBar, 7), points};
    std::uniform_real_distribution<double> column(-5.0, 405.0), row(20.0, 180.0);
    int hits = 0;
    for (int k = 0; k < 100; ++k) {
        const double x = column(random), y = row(random);
        for (const TKSTraceStyle& style : styles) {
            const TKSHitResult a = Hit(whole, x, y, style);
            const TKSHitResult b = Hit(sorted, x, y, style);
            ExpectSameHit(a, b, style, x, y);
            if (::testing::Test::HasFailure())
                return;
            hits += a.Distance < KSHitThreshold;
        }
    }
    EXPECT_GT(hits, 50) << "the positions meet the trace";
}

} // namespace
