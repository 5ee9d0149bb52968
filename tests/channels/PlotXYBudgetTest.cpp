// An unreduced XY plot whose line would cost more than the drawing budget (random-order X, every
// segment crossing the view) is thinned to every k-th point; breaks stay where they were, and a
// thinned plot is reused while nothing changes.
#include "ChannelTraceFixture.h"
#include "channels/KSPlotDraw.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

// n samples in random order: the first half in X 0 ... 90, the second in X 110 ... 199 (a gap
// between them), Y anywhere in -90 ... 90, a NaN now and then.
TestTrace Scatter(uint32_t n) {
    std::mt19937 random(n);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xs(n), ys(n);
    for (uint32_t i = 0; i < n; ++i) {
        xs[i] = i < n / 2 ? unit(random) * 90.0 : 110.0 + unit(random) * 89.0;
        ys[i] = unit(random) < 0.001 ? std::numeric_limits<double>::quiet_NaN() : unit(random) * 180.0 - 90.0;
    }
    TestTrace t = TestTrace::XY(xs, ys);
    t.Gaps = {int32_t(n / 2)};
    return t;
}

// Pixels of the trace in columns first ... last - 1.
int32_t TraceIn(const TestTrace& t, int32_t first, int32_t last) {
    QImage image = DKMakeBitmap(t.Axes.Rect.Right, t.Axes.Rect.Bottom);
    image.fill(0xFF000000);
    TDKCanvasImpl canvas(image);
    TKSPlotScratch scratch;
    TKSPlotStyle style;
    KSPlotChannelData(canvas, style, {}, KSPlotPointsOf(t.Cache), {t.Axes.Rect, t.Axes.OffsetY, false},
                      scratch);
    int32_t count = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = first; x < last; ++x)
            count += image.pixel(x, y) != 0xFF000000;
    return count;
}

} // namespace

TEST(PlotXYBudgetTest, OnlyPlotsOverTheBudgetAreThinned) {
    TestTrace small = Scatter(20'000); // about 20,000 x (100 + 40) steps: below the budget
    small.Plot();
    EXPECT_EQ(small.Cache.GetThinning(), 1u);
    EXPECT_EQ(small.Cache.GetPlotY().size(), 20'000u);

    constexpr uint32_t n = 1'000'000; // about 1,000,000 x (100 + 40) steps: 4 x the budget
    TestTrace large = Scatter(n);
    large.Plot();
    const uint32_t k = large.Cache.GetThinning();
    EXPECT_GE(k, 3u);
    EXPECT_LE(k, 5u);
    // Every k-th point, with both points at each break (the gap and about 2 x 1,000 around NaN).
    EXPECT_LE(large.Cache.GetPlotY().size(), n / k + 4'000u);
    EXPECT_TRUE(large.Cache.GetWindow().IsReduced()) << "hit tests map the samples themselves";
    EXPECT_GT(TraceIn(large, 0, 90), 0);
    EXPECT_GT(TraceIn(large, 111, 199), 0);
    EXPECT_EQ(TraceIn(large, 92, 108), 0) << "no line across the gap";
}

// Unchanged inputs reuse the thinned plot; a new Y mapping rebuilds it whole, as its thinning may differ.
TEST(PlotXYBudgetTest, ThinnedPlotIsReusedUntilAnInputChanges) {
    TestTrace t = Scatter(1'000'000);
    t.Plot();
    ASSERT_GT(t.Cache.GetThinning(), 1u);
    const std::vector<int32_t> y = t.Cache.GetPlotY();
    const TKSPlotRebuilt same = t.Cache.Update(t.Data, t.Axes, false);
    EXPECT_FALSE(same.X || same.Y);
    TKSPlotAxes squeezed = t.Axes;
    squeezed.ScaleY = 0.25; // a quarter of the height: each segment a quarter as long across
    const TKSPlotRebuilt rebuilt = t.Cache.Update(t.Data, squeezed, false);
    EXPECT_TRUE(rebuilt.X && rebuilt.Y);
    EXPECT_LT(t.Cache.GetThinning(), 4u);
    EXPECT_NE(t.Cache.GetPlotY(), y);
}
