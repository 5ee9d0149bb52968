// M4 reduction of sorted XY data: drawn through the second stage it sets exactly the pixels of the
// unreduced trace (random sorted X with repeats, clusters and holes, NaN runs, gaps, zoom, vertical
// and reversed axes), and the cache rebuilds when the reduction is switched.
#include "axes/KSAxisMath.h"
#include "channels/KSPlotDraw.h"
#include "channels/KSPlotM4.h"
#include "channels/KSSampleSequence.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr TAlphaColor Background = 0xFF000000;

struct M4Case {
    const char* Name;
    uint32_t Count;
    double Repeat = 0.0;  // share of samples on the X of the one before
    double Cluster = 0.0; // share of samples a hair (1e-9 of the span) after the one before
    double Hole = 0.0;    // share of samples after a jump of a twentieth of the span
    double NaNRun = 0.0;  // share of samples that start a run of 1 ... 40 NaN
    uint32_t Gaps = 0;
    double ZoomFirst = 0.0, ZoomLast = 1.0; // the X window as shares of the data's X span
    bool Vertical = false;
    bool ReversedX = false;
    bool LogY = false;
    bool Extremes = false; // some samples far outside the Y range, some infinite
    bool Reduces = true;   // the M4 points are fewer than the samples
};

// A draw set held in chunks with their pyramids, as a channel's is.
struct SortedDrawSet {
    TKSSampleSequence XSequence{true};
    TKSSampleSequence YSequence;
    TKSSampleSet XSet, YSet;
    std::vector<int32_t> Gaps;
    TKSPlotData Data;

    explicit SortedDrawSet(const M4Case& c) {
        std::mt19937 random(c.Count * 7 + 11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> x(c.Count), y(c.Count);
        double at = 0.0, level = 0.0;
        uint32_t nans = 0;
        for (uint32_t i = 0; i < c.Count; ++i) {
            const double r = unit(random);
            if (r < c.Repeat) {
            } else if (r < c.Repeat + c.Cluster) {
                at += 1e-9;
            } else if (r < c.Repeat + c.Cluster + c.Hole) {
                at += 50.0;
            } else {
                at += unit(random) * 2000.0 / c.Count;
            }
            x[i] = at;
            level = std::clamp(level + (unit(random) - 0.5) * 20.0, -90.0, 90.0);
            y[i] = level + (unit(random) < 0.01 ? (unit(random) - 0.5) * 150.0 : 0.0);
            if (c.Extremes && unit(random) < 0.002)
                y[i] = unit(random) < 0.5 ? -1e30 : Inf;
            if (nans == 0 && unit(random) < c.NaNRun)
                nans = 1 + uint32_t(unit(random) * 40);
            if (nans > 0) {
                y[i] = NaN;
                --nans;
            }
        }
        for (uint32_t k = 0; k < c.Gaps; ++k)
            Gaps.push_back(int32_t(unit(random) * c.Count));
        if (c.Gaps > 0)
            Gaps.insert(Gaps.end(), {0, int32_t(c.Count - 1), Gaps.front()}); // ends and a repeat, unordered
        XSequence.Append(x.data(), c.Count);
        YSequence.Append(y.data(), c.Count);
        XSequence.ShareInto(XSet);
        YSequence.ShareInto(YSet);
        Data.Y = YSet.GetView();
        Data.Count = c.Count;
        Data.X = XSet.GetView();
        Data.XCount = c.Count;
        Data.XSorted = XSequence.IsNonDecreasing();
        Data.Gaps = Gaps.data();
        Data.GapCount = uint32_t(Gaps.size());
    }
};

// Maps [min, max] onto length pixels: an X axis grows with X unless reversed, Y grows upwards.
std::pair<double, double> ScaleInfo(double min, double max, double length, bool growing) {
    if (growing)
        std::tie(min, max) = std::pair(-max, -min);
    const double scale = length / (max - min);
    return {-scale * min, growing ? -scale : scale};
}

TKSPlotAxes Axes(const M4Case& c, double xmin, double xmax) {
    TKSPlotAxes a;
    a.Rect = {7, 4, 7 + 301, 4 + 157};
    a.Vertical = c.Vertical;
    const double span = xmax - xmin;
    a.XMin = a.DMin = xmin + c.ZoomFirst * span;
    a.XMax = a.DMax = xmin + c.ZoomLast * span;
    a.YLog = c.LogY;
    a.YMin = c.LogY ? KSSlog(-100.0) : -100.0;
    a.YMax = c.LogY ? KSSlog(100.0) : 100.0;
    const int32_t along = c.Vertical ? a.Rect.Height() : a.Rect.Width();
    const int32_t across = c.Vertical ? a.Rect.Width() : a.Rect.Height();
    std::tie(a.OffsetX, a.ScaleX) = ScaleInfo(a.XMin, a.XMax, along, !c.ReversedX);
    std::tie(a.OffsetY, a.ScaleY) = ScaleInfo(a.YMin, a.YMax, across, false);
    return a;
}

// The cache's points drawn as a channel draws them: 1-pixel opaque line, clipped to the data view,
// which on a vertical scope holds one row more than the mapped range.
QImage Draw(const TKSPlotCache& cache, const TKSPlotAxes& axes) {
    QImage image = DKMakeBitmap(axes.Rect.Right + 12, axes.Rect.Bottom + 12);
    image.fill(Background);
    TDKCanvasImpl canvas(image);
    canvas.IntersectClipRect(axes.Vertical
                                 ? TRect{axes.Rect.Left, axes.Rect.Top, axes.Rect.Right, axes.Rect.Bottom + 1}
                                 : axes.Rect);
    TKSPlotStyle style;
    style.Color = 0xFFFF0000;
    TKSPlotScratch scratch;
    KSPlotChannelData(canvas, style, TKSPlotPass{}, KSPlotPointsOf(cache),
                      {axes.Rect, axes.OffsetY, axes.Vertical}, scratch);
    return image;
}

// Every pixel equal; otherwise the count of differing pixels and the first of them.
::testing::AssertionResult SamePixels(const QImage& expected, const QImage& actual) {
    int32_t differing = 0;
    std::string first;
    for (int32_t y = 0; y < expected.height(); ++y)
        for (int32_t x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first at " << first;
}

int32_t CountTrace(const QImage& image) {
    int32_t count = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != Background;
    return count;
}

} // namespace

TEST(PlotM4Test, ReducedTraceDrawsTheUnreducedPixels) {
    const M4Case cases[] = {
        {"Dense", 200'000},
        {"RepeatsClustersHoles", 150'000, 0.3, 0.2, 0.0005},
        {"NaNRunsAndGaps", 120'000, 0.1, 0.05, 0.0, 0.002, 300},
        {"GapsEverywhere", 20'000, 0.2, 0.0, 0.0, 0.0, 8'000},
        {"ZoomedIn", 300'000, 0.05, 0.05, 0.0, 0.001, 50, 0.41, 0.43},
        {"ZoomedPastTheData", 100'000, 0.0, 0.0, 0.0, 0.0, 10, -0.7, 0.2},
        {"ZoomedBesideTheData", 50'000, 0.0, 0.0, 0.0, 0.0, 0, 1.5, 2.5},
        {"VerticalScope", 150'000, 0.2, 0.1, 0.0005, 0.001, 40, 0.0, 1.0, true},
        {"VerticalZoomed", 150'000, 0.0, 0.1, 0.0, 0.001, 40, 0.3, 0.35, true},
        {"ReversedXAxis", 100'000, 0.1, 0.1, 0.0, 0.001, 20, 0.2, 0.9, false, true},
        {"LogYAndExtremes", 100'000, 0.1, 0.0, 0.0, 0.001, 20, 0.0, 1.0, false, false, true, true},
        {"FewSamples", 40, 0.2, 0.0, 0.0, 0.0, 3, 0.0, 1.0, false, false, false, false, false},
        {"FewPerColumn", 1'500, 0.2, 0.0, 0.0, 0.01, 10},
        {"OneChunkAndABit", ks::ChunkSize + 77, 0.5, 0.0, 0.0, 0.0005, 5},
    };
    for (const M4Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SortedDrawSet set(c);
        ASSERT_TRUE(set.Data.XSorted);
        const TKSPlotAxes axes = Axes(c, set.XSet.GetView()[0], set.XSet.GetView()[c.Count - 1]);
        TKSPlotCache full, m4;
        full.Update(set.Data, axes, true);
        m4.Update(set.Data, axes, true, true);
        ASSERT_FALSE(full.GetWindow().IsReduced());
        EXPECT_EQ(m4.GetWindow().IsReduced(), c.Reduces) << m4.GetPlotY().size() << " points";
        const QImage expected = Draw(full, axes);
        if (c.ZoomFirst < 1.0) {
            EXPECT_GT(CountTrace(expected), 0) << "the trace crosses the view";
        }
        EXPECT_TRUE(SamePixels(expected, Draw(m4, axes)));
    }
}

// Switching the reduction on or off rebuilds the X part with the same axes and draw set.
TEST(PlotM4Test, SwitchingTheReductionRebuilds) {
    const M4Case c{"Switch", 50'000};
    const SortedDrawSet set(c);
    const TKSPlotAxes axes = Axes(c, 0.0, set.XSet.GetView()[c.Count - 1]);
    TKSPlotCache cache;
    cache.Update(set.Data, axes, true, true);
    ASSERT_TRUE(cache.GetWindow().IsReduced());
    EXPECT_FALSE(cache.Update(set.Data, axes, false, true).X) << "unchanged inputs reuse the cache";
    EXPECT_TRUE(cache.Update(set.Data, axes, false, false).X);
    EXPECT_EQ(cache.GetPlotY().size(), c.Count);
    EXPECT_TRUE(cache.Update(set.Data, axes, false, true).X);
    EXPECT_TRUE(cache.GetWindow().IsReduced());
}

// Only sorted X on a linear X axis is reduced; a ramp keeps its own reduction.
TEST(PlotM4Test, AppliesToSortedXOnALinearAxisOnly) {
    const M4Case c{"Applies", 100};
    const SortedDrawSet set(c);
    const TKSPlotAxes axes = Axes(c, 0.0, 10.0);
    EXPECT_TRUE(KSPlotM4Applies(set.Data, axes));
    TKSPlotData unsorted = set.Data;
    unsorted.XSorted = false;
    EXPECT_FALSE(KSPlotM4Applies(unsorted, axes));
    TKSPlotData ramp = set.Data;
    ramp.Ramp = true;
    EXPECT_FALSE(KSPlotM4Applies(ramp, axes));
    TKSPlotAxes log = axes;
    log.XLog = true;
    EXPECT_FALSE(KSPlotM4Applies(set.Data, log));
}

// The passes a channel's zones draw in a colour of their own, or with points of their own, show the
// samples M4 leaves out (the channel's own settings are checked through a scope: ScopeM4Test).
TEST(PlotM4Test, ZonePassesAreNotReducible) {
    TKSPlotStyle line;
    line.Color = 0xFF00FF00;
    ASSERT_TRUE(KSPlotLineReducible(line, TKSPlotPass{}, {}));
    EXPECT_FALSE(KSPlotLineReducible(line, {false, true, 0xFF0000FF, 0}, {}));
    TKSPlotHooks zonePoints;
    zonePoints.PointsAt = [](uint32_t) -> const TKSPlotPointsStyle* { return nullptr; };
    EXPECT_FALSE(KSPlotLineReducible(line, TKSPlotPass{}, zonePoints));
}
