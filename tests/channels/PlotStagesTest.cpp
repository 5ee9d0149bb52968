#include "channels/KSPlotStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

namespace {

constexpr double MaxDouble = 1.7976931348623157e308;

// Scale info as the axes give it: an X axis maps reversed (so that pixels grow with X), a Y axis not.
std::pair<double, double> ScaleInfo(double min, double max, double length, bool reversed) {
    if (reversed)
        std::tie(min, max) = std::pair(-max, -min);
    const double range = max - min;
    if (range == 0)
        return {length * 0.5, 1.0};
    const double scale = length / range;
    return {-scale * min, reversed ? -scale : scale};
}

// Axes of a sample X axis (data units = scale units) over xmin ... xmax and a linear Y axis.
TKSPlotAxes Axes(double xmin, double xmax, double ymin, double ymax, TRect rect = {0, 0, 500, 300},
                 bool vertical = false) {
    TKSPlotAxes a;
    a.XMin = a.DMin = xmin;
    a.XMax = a.DMax = xmax;
    a.YMin = ymin;
    a.YMax = ymax;
    a.Rect = rect;
    a.Vertical = vertical;
    const int32_t along = vertical ? rect.Height() : rect.Width();
    const int32_t across = vertical ? rect.Width() : rect.Height();
    std::tie(a.OffsetX, a.ScaleX) = ScaleInfo(xmin, xmax, along, true);
    std::tie(a.OffsetY, a.ScaleY) = ScaleInfo(ymin, ymax, across, false);
    return a;
}

// A draw set: Y with either the index ramp or explicit X, and a gap list.
struct DrawSet {
    std::vector<double> Y;
    std::vector<double> X; // empty: X is the ramp 0, 1, 2, ...
    std::vector<int32_t> Gaps;
    mutable std::deque<TKSSampleArray> Views; // every view handed out lives as long as the set

    TKSPlotData Data() const {
        const TKSSampleArray& y = Views.emplace_back(Y.data(), uint32_t(Y.size()));
        const TKSSampleArray& x = Views.emplace_back(X.data(), uint32_t(X.size()));
        TKSPlotData d;
        d.Y = y.GetView();
        d.Count = uint32_t(Y.size());
        d.X = X.empty() ? TKSSampleView() : x.GetView();
        d.XCount = uint32_t(X.size());
        d.Ramp = X.empty();
        d.Gaps = Gaps.data();
        d.GapCount = uint32_t(Gaps.size());
        return d;
    }
};

DrawSet RandomRamp(uint32_t n, double amplitude = 900.0, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-amplitude, amplitude);
    DrawSet set;
    set.Y.resize(n);
    for (double& y : set.Y)
        y = value(random);
    return set;
}

TKSPlotCache Plot(const DrawSet& set, const TKSPlotAxes& axes) {
    TKSPlotCache cache;
    cache.Update(set.Data(), axes, true);
    return cache;
}

int32_t Row(double y, const TKSPlotAxes& axes) {
    int32_t row;
    double scratch;
    KSMapYPixels(&y, 1, axes, &row, &scratch);
    return row;
}

TEST(PlotStagesTest, WindowDataWidthAndOutputSize) {
    struct Case {
        const char* name;
        uint32_t n;
        bool ramp, xlog;
        double dmin, dmax, xdmin, xdmax;
        int32_t width;
        uint32_t start, count, points;
    };
    const Case cases[] = {
        {"1,000,000 Y-only samples: two points per column", 1'000'000, true, false, 0, 999'999, 0, 999'999,
         500, 0, 1'000'000, 1000},
        {"1,008 samples: one point each", 1008, true, false, 0, 1007, 0, 1007, 500, 0, 1008, 1008},
        {"1,009 samples: reduced", 1009, true, false, 0, 1008, 0, 1008, 500, 0, 1009, 1000},
        {"zoomed to 100...199 of 1,000", 1000, true, false, 100, 199, 0, 999, 500, 96, 107, 107},
        {"XY data never reduced", 1'000'000, false, false, 0, 999'999, 0, 999'999, 500, 0, 1'000'000,
         1'000'000},
        {"log X never reduced", 1'000'000, true, true, 0, 999'999, 0, 999'999, 500, 0, 1'000'000, 1'000'000},
        {"data cover half the view", 100'000, true, false, 0, 199'999, 0, 99'999, 250, 0, 100'000, 500},
        {"view right of the data: only the margin", 1000, true, false, 2000, 2999, 0, 999, 0, 996, 4, 4},
        {"one sample, view around it", 1, true, false, -1, 1, 0, 0, 0, 0, 1, 1},
        {"one sample, view right of it", 1, true, false, 5, 7, 0, 0, 0, 0, 1, 1},
    };
    for (const Case& k : cases) {
        const int32_t d = KSPlotDataWidth(500, k.dmin, k.dmax, k.xdmin, k.xdmax);
        const TKSPlotWindow w = KSPlotWindow(k.n, k.ramp, k.xlog, d, k.dmin, k.dmax, k.xdmin, k.xdmax);
        EXPECT_EQ(d, k.width) << k.name;
        EXPECT_EQ(w.Start, k.start) << k.name;
        EXPECT_EQ(w.Count, k.count) << k.name;
        EXPECT_EQ(w.OutputSize, k.points) << k.name;
    }
}

// Each column j covers samples ((j * n) div D) - 1 ... ((j + 1) * n) div D - 1 and plots its minimum
// then its maximum at x = j.
TEST(PlotStagesTest, ReducesAMillionSamplesToMinThenMaxOfEachColumn) {
    const DrawSet set = RandomRamp(1'000'000);
    const TKSPlotAxes axes = Axes(0, 999'999, -1000, 1000);
    const TKSPlotCache cache = Plot(set, axes);
    ASSERT_EQ(cache.GetPlotY().size(), 1000u);
    EXPECT_TRUE(cache.GetPlotGaps().empty());
    for (int32_t j = 0; j < 500; ++j) {
        const uint32_t first = j == 0 ? 0 : uint32_t(j * 1'000'000ull / 500 - 1);
        const uint32_t last = uint32_t((j + 1) * 1'000'000ull / 500 - 1);
        const auto [min, max] = std::minmax_element(set.Y.begin() + first, set.Y.begin() + last + 1);
        ASSERT_EQ(cache.GetPlotX()[2 * j], j);
        ASSERT_EQ(cache.GetPlotX()[2 * j + 1], j);
        ASSERT_EQ(cache.GetPlotY()[2 * j], Row(*min, axes)) << "column " << j;
        ASSERT_EQ(cache.GetPlotY()[2 * j + 1], Row(*max, axes)) << "column " << j;
    }
    const TKSPlotBounds& b = cache.GetBounds();
    EXPECT_EQ(std::tie(b.MinX, b.MaxX), std::tuple(0, 499));
    EXPECT_EQ(b.MinY, *std::min_element(cache.GetPlotY().begin(), cache.GetPlotY().end()));
    EXPECT_EQ(b.MaxY, *std::max_element(cache.GetPlotY().begin(), cache.GetPlotY().end()));
}

// X axis 0 ... 999 over 500 pixels, Y axis -1000 ... 1000 over 300 pixels, in both orientations.
TEST(PlotStagesTest, MapsSamplesToPixelsHorizontallyAndVertically) {
    struct Case {
        const char* name;
        TRect rect;
        bool vertical;
        TPoint first, last, middle; // samples 0 (y 0), 999 (y 1000), 500 (y -1000)
    };
    const Case cases[] = {
        {"horizontal", {10, 20, 510, 320}, false, {9, 170}, {509, 20}, {259, 320}},
        {"vertical", {10, 20, 310, 520}, true, {19, 159}, {519, 9}, {269, 309}},
    };
    DrawSet set;
    set.Y.assign(1000, 0.0);
    set.Y[999] = 1000;
    set.Y[500] = -1000;
    for (const Case& k : cases) {
        const TKSPlotCache cache = Plot(set, Axes(0, 999, -1000, 1000, k.rect, k.vertical));
        ASSERT_EQ(cache.GetPlotX().size(), 1000u) << k.name;
        const auto point = [&](size_t i) { return TPoint{cache.GetPlotX()[i], cache.GetPlotY()[i]}; };
        EXPECT_EQ(point(0), k.first) << k.name;
        EXPECT_EQ(point(999), k.last) << k.name;
        EXPECT_EQ(point(500), k.middle) << k.name;
    }
}

// The window is only an optimisation: a zoomed ramp plots exactly as the pre-sliced samples do.
TEST(PlotStagesTest, ZoomedRampPlotsLikeThePreSlicedSamples) {
    const DrawSet whole = RandomRamp(1000);
    const TKSPlotAxes axes = Axes(100, 199, -1000, 1000);
    const TKSPlotCache zoomed = Plot(whole, axes);
    ASSERT_EQ(zoomed.GetWindow().Start, 96u);
    ASSERT_EQ(zoomed.GetWindow().Count, 107u);

    DrawSet slice;
    for (uint32_t i = 96; i < 96 + 107; ++i) {
        slice.X.push_back(i);
        slice.Y.push_back(whole.Y[i]);
    }
    const TKSPlotCache sliced = Plot(slice, axes);
    EXPECT_EQ(zoomed.GetPlotX(), sliced.GetPlotX());
    EXPECT_EQ(zoomed.GetPlotY(), sliced.GetPlotY());
}

TEST(PlotStagesTest, GapsOfUnreducedPlotsArePointIndicesInTheWindow) {
    DrawSet set = RandomRamp(1000);
    set.Gaps = {50};
    EXPECT_EQ(Plot(set, Axes(0, 999, -1000, 1000)).GetPlotGaps(), std::vector<int32_t>{50});

    // Window 96 ... 202: a gap at its first sample breaks nothing inside it.
    set.Gaps = {50, 96, 100, 202, 300};
    EXPECT_EQ(Plot(set, Axes(100, 199, -1000, 1000)).GetPlotGaps(), (std::vector<int32_t>{4, 106}));
}

TEST(PlotStagesTest, NaNSamplesHaveNoPixelAndBreakTheLineOnBothSides) {
    const TKSPlotAxes axes = Axes(0, 999, -1000, 1000);
    DrawSet set;
    set.Y.assign(1000, 500.0);
    set.Y[1] = -500.0;
    for (uint32_t i : {0u, 10u, 11u, 999u})
        set.Y[i] = NAN;
    set.Gaps = {11, 400};
    const TKSPlotCache cache = Plot(set, axes);
    EXPECT_EQ(cache.GetPlotGaps(), (std::vector<int32_t>{1, 10, 11, 12, 400, 999}));
    for (uint32_t i : {0u, 10u, 11u, 999u}) {
        EXPECT_EQ(cache.GetPlotY()[i], KSNoPixel) << i;
        EXPECT_FALSE(cache.HasPoint(i)) << i;
    }
    const TKSPlotBounds& b = cache.GetBounds();
    EXPECT_EQ(std::tie(b.MinX, b.MaxX, b.MinY, b.MaxY),
              std::tuple(cache.GetPlotX()[1], cache.GetPlotX()[998], Row(500, axes), Row(-500, axes)));

    // Explicit X: a NaN X and the samples past X's own count have no position either.
    DrawSet xy;
    xy.Y.assign(20, 0.0);
    for (int i = 0; i < 17; ++i)
        xy.X.push_back(i);
    xy.X[5] = NAN;
    const TKSPlotCache xyCache = Plot(xy, Axes(0, 19, -1, 1));
    EXPECT_EQ(xyCache.GetPlotGaps(), (std::vector<int32_t>{5, 6, 17, 18, 19}));
    for (uint32_t i : {5u, 17u, 18u, 19u})
        EXPECT_FALSE(xyCache.HasPoint(i)) << i;
    EXPECT_TRUE(xyCache.HasPoint(16));
}

// A step from level 0 to level 10 at the gap: the reduced trace breaks between two neighbouring
// columns, and no column mixes samples from both sides of the gap.
TEST(PlotStagesTest, AGapInAReducedTraceBreaksBetweenTheColumnsBesideIt) {
    struct Case {
        int32_t gap;
        int32_t plotGap; // first point of the column right of the break
    };
    // 100,000 samples over 100 columns: column j holds samples 1000 j - 1 ... 1000 (j + 1) - 1.
    const Case cases[] = {
        {50'010, 100}, // near the left border of column 50
        {50'500, 102}, // nearer its right border
        {300, 2},      // in the first column, which has only a right border
        {99'900, 198}, // in the last column, which has only a left border
        {51'999, 104}, // on the sample two columns share
    };
    const TKSPlotAxes axes = Axes(0, 99'999, -20, 20, {0, 0, 100, 300});
    for (const Case& k : cases) {
        DrawSet set;
        set.Y.assign(100'000, 0.0);
        std::fill(set.Y.begin() + k.gap, set.Y.end(), 10.0);
        set.Gaps = {k.gap};
        const TKSPlotCache cache = Plot(set, axes);
        ASSERT_EQ(cache.GetPlotY().size(), 200u);
        ASSERT_EQ(cache.GetPlotGaps(), std::vector<int32_t>{k.plotGap}) << "gap " << k.gap;
        EXPECT_EQ(cache.GetPlotX()[k.plotGap], cache.GetPlotX()[k.plotGap - 1] + 1) << "gap " << k.gap;
        for (int32_t i = 0; i < 200; ++i)
            ASSERT_EQ(cache.GetPlotY()[i], Row(i < k.plotGap ? 0.0 : 10.0, axes))
                << "gap " << k.gap << ", point " << i;
    }
}

// Random gap sets, dense ones included: the columns still tile the window in order, every break
// sits at a gap, a border moves at most one column, and a gap is left inside a column only when
// neither of its column's borders was free.
TEST(PlotStagesTest, ColumnLayoutHoldsItsInvariantsForAnyGaps) {
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        const uint32_t count = 100 + random() % 5000;
        const int32_t columns = 1 + int32_t(random() % ((count - 9) / 2));
        std::vector<int32_t> gaps(random() % (round % 4 == 0 ? count : 30));
        for (int32_t& g : gaps)
            g = int32_t(random() % (count + 2)) - 1;
        std::sort(gaps.begin(), gaps.end());
        std::vector<uint32_t> first(columns), last(columns);
        KSPlotColumns(count, columns, gaps.data(), uint32_t(gaps.size()), first.data(), last.data());

        const auto border = [&](int64_t k) { return int64_t(uint64_t(k) * count / columns) - 1; };
        const auto split = [&](int32_t k) { return first[k] != last[k - 1]; };
        ASSERT_EQ(first[0], 0u);
        ASSERT_EQ(last[columns - 1], count - 1);
        for (int32_t j = 0; j < columns; ++j) {
            ASSERT_LE(first[j], last[j]) << "round " << round << ", column " << j;
            if (j == 0)
                continue;
            ASSERT_TRUE(first[j] == last[j - 1] || first[j] == last[j - 1] + 1) << "round " << round;
            if (split(j)) {
                ASSERT_TRUE(std::binary_search(gaps.begin(), gaps.end(), int32_t(first[j])))
                    << "round " << round;
                ASSERT_GT(int64_t(first[j]), border(j - 1)) << "round " << round;
                ASSERT_LE(int64_t(first[j]), border(j + 1)) << "round " << round;
            }
        }
        for (int32_t g : gaps) {
            if (g < 1 || g >= int32_t(count))
                continue;
            int32_t j = 0;
            while (j + 1 < columns && border(j + 1) < g)
                ++j;
            const bool broken =
                (j > 0 && first[j] == uint32_t(g)) || (j + 1 < columns && first[j + 1] == uint32_t(g));
            if (broken)
                continue;
            const bool rightFree = j + 1 < columns && !split(j + 1);
            const bool leftFree = j > 0 && !split(j) && (j + 1 == columns || !split(j + 1));
            ASSERT_FALSE(rightFree || leftFree) << "round " << round << ", gap " << g << " left inside";
        }
    }
}

TEST(PlotStagesTest, NaNInAReducedTraceIsSkippedAndBreaksTheTrace) {
    const TKSPlotAxes axes = Axes(0, 99'999, -20, 20, {0, 0, 100, 300});
    DrawSet set;
    set.Y.assign(100'000, 0.0);
    set.Y[50'500] = NAN;
    std::fill(set.Y.begin() + 70'000, set.Y.begin() + 73'000, NAN);
    const TKSPlotCache cache = Plot(set, axes);
    const auto& y = cache.GetPlotY();
    ASSERT_EQ(y.size(), 200u);

    // The lone NaN splits column 50 from 51; the run leaves columns 70 ... 73 without a number.
    const auto& gaps = cache.GetPlotGaps();
    EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), 102));
    for (int32_t i = 0; i < 200; ++i) {
        const bool inRun = i >= 140 && i < 148;
        ASSERT_EQ(y[i], inRun ? KSNoPixel : Row(0.0, axes)) << "point " << i;
    }
    EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), 140));
    EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), 148));
    EXPECT_EQ(cache.GetBounds().MinY, Row(0.0, axes));
}

// +-max double, +-infinity: clamped to +-10,000,000 rows, so pixel differences never overflow.
TEST(PlotStagesTest, ExtremeValuesClampWithoutOverflow) {
    struct Case {
        const char* name;
        TKSPlotAxes axes;
    };
    const Case cases[] = {
        {"linear, ScaleY > 1", Axes(0, 5, -1, 1)},
        {"linear, ScaleY < 1", Axes(0, 5, -1e6, 1e6)},
    };
    DrawSet set;
    set.Y = {-MaxDouble, MaxDouble, -INFINITY, INFINITY, 0.0, 1.0};
    for (const Case& k : cases) {
        const std::vector<int32_t> y = Plot(set, k.axes).GetPlotY();
        EXPECT_EQ(y[0], KSPixelLimit) << k.name;
        EXPECT_EQ(y[1], -KSPixelLimit) << k.name;
        EXPECT_EQ(y[2], KSPixelLimit) << k.name;
        EXPECT_EQ(y[3], -KSPixelLimit) << k.name;
    }
    TKSPlotAxes log = Axes(0, 5, -1000, 1000);
    log.YLog = true;
    std::tie(log.OffsetY, log.ScaleY) = ScaleInfo(-std::log10(1001.0), std::log10(1001.0), 300, false);
    const std::vector<int32_t> logY = Plot(set, log).GetPlotY();
    EXPECT_LT(logY[0], KSPixelLimit); // slog(max double) is about 308: finite rows
    EXPECT_GT(logY[1], -KSPixelLimit);
    EXPECT_EQ(logY[4], 150);

    // In a reduced trace the extremes are a column's minimum and maximum.
    DrawSet reduced;
    reduced.Y.assign(10'000, 0.0);
    reduced.Y[5000] = MaxDouble;
    reduced.Y[5001] = -MaxDouble;
    const TKSPlotCache cache = Plot(reduced, Axes(0, 9999, -1, 1, {0, 0, 100, 300}));
    EXPECT_EQ(cache.GetBounds().MinY, -KSPixelLimit);
    EXPECT_EQ(cache.GetBounds().MaxY, KSPixelLimit);
    EXPECT_TRUE(cache.GetPlotGaps().empty());
}

TEST(PlotStagesTest, CacheRebuildsOnlyWhatItsKeySaysChanged) {
    const DrawSet set = RandomRamp(100'000);
    const TKSPlotData data = set.Data();
    TKSPlotAxes axes = Axes(0, 99'999, -1000, 1000);
    TKSPlotCache cache;
    const auto rebuilt = [&](bool renewed) {
        const TKSPlotRebuilt r = cache.Update(data, axes, renewed);
        return std::pair(r.X, r.Y);
    };
    EXPECT_EQ(rebuilt(true), std::pair(true, true));
    EXPECT_EQ(rebuilt(false), std::pair(false, false));
    EXPECT_EQ(rebuilt(true), std::pair(true, true)) << "a new draw set";

    // A new Y range remaps the kept column values: the same pixels as a fresh plot.
    axes = Axes(0, 99'999, -500, 500);
    EXPECT_EQ(rebuilt(false), std::pair(false, true));
    EXPECT_EQ(cache.GetPlotY(), Plot(set, axes).GetPlotY());

    axes = Axes(100, 50'000, -500, 500);
    EXPECT_EQ(rebuilt(false), std::pair(true, true)) << "zoom";
    EXPECT_EQ(cache.GetPlotX(), Plot(set, axes).GetPlotX());

    cache.Invalidate();
    EXPECT_EQ(rebuilt(false), std::pair(true, true)) << "invalidated";

    DrawSet empty;
    EXPECT_EQ(cache.Update(empty.Data(), axes, true).X, false);
    EXPECT_TRUE(cache.GetPlotX().empty());
    EXPECT_TRUE(cache.GetBounds().IsEmpty());
}

} // namespace
