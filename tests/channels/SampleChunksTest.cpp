#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include "KSVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Random values with runs of NaN (some filling whole pyramid blocks), lone NaN and infinities.
std::vector<double> Awkward(uint32_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = value(random);
    for (int k = 0; k < 40; ++k) {
        const uint32_t at = random() % n;
        const uint32_t run = k % 4 == 0 ? 200 : 1;
        for (uint32_t i = at; i < std::min(n, at + run); ++i)
            v[i] = NAN;
    }
    v[random() % n] = Inf;
    v[random() % n] = -Inf;
    return v;
}

// The values as the data set holds them (front dropped, last chunk partly filled) and as a draw set.
struct Chunked {
    TKSSampleSequence Sequence;
    TKSSampleSet Set;
    std::vector<double> Plain; // what the sequence holds, for the plain answers

    Chunked(const std::vector<double>& values, uint32_t dropped) {
        Sequence.Append(values.data(), uint32_t(values.size()));
        Sequence.DropFront(dropped);
        Sequence.ShareInto(Set);
        Plain.assign(values.begin() + dropped, values.end());
    }
};

// Every query through the pyramids answers what a plain pass over the same samples answers, on
// ranges that start and end inside, on and across block and chunk borders.
TEST(SampleChunksTest, PyramidQueriesMatchPlainPasses) {
    const uint32_t n = 3 * ks::ChunkSize + 5000;
    const Chunked c(Awkward(n, 3), 777);
    const TKSSampleView view = c.Set.GetView();
    const uint32_t count = view.GetCount();
    ASSERT_EQ(count, c.Plain.size());
    std::mt19937 random(5);
    for (int k = 0; k < 3000; ++k) {
        uint32_t from = random() % count;
        uint32_t length = k % 3 == 0 ? random() % 200 + 1 : random() % (count - from) + 1;
        if (k % 7 == 0)
            from = (from >> 12) << 12; // aligned to a coarse block
        length = std::min(length, count - from);
        const std::string where = std::to_string(from) + "+" + std::to_string(length);

        double min, max, pmin, pmax;
        EXPECT_EQ(view.MinMax(from, length, min, max), ks::MinMax(c.Plain.data() + from, length, pmin, pmax))
            << where;
        EXPECT_EQ(min, pmin) << where;
        EXPECT_EQ(max, pmax) << where;

        min = max = pmin = pmax = 12345.0;
        EXPECT_EQ(view.FiniteMinMax(from, length, min, max),
                  ks::FiniteMinMax(c.Plain.data() + from, length, pmin, pmax))
            << where;
        EXPECT_EQ(min, pmin) << where;
        EXPECT_EQ(max, pmax) << where;

        std::vector<uint32_t> nans, plainNaNs;
        view.ForEachNaN(from, length, [&](uint32_t i) { nans.push_back(i); });
        for (uint32_t i = from; i < from + length; ++i)
            if (std::isnan(c.Plain[i]))
                plainNaNs.push_back(i);
        EXPECT_EQ(nans, plainNaNs) << where;
    }
}

// A draw set keeps what it took: later appends (into the chunk it copied), drops (of chunks it
// shares) and a clear of the data set leave its samples as they were.
TEST(SampleChunksTest, DrawSetKeepsItsSamplesWhileTheDataSetMovesOn) {
    std::vector<double> values(2 * ks::ChunkSize + 100);
    for (uint32_t i = 0; i < values.size(); ++i)
        values[i] = i;
    TKSSampleSequence data;
    data.Append(values.data(), uint32_t(values.size()));
    TKSSampleSet draw;
    data.ShareInto(draw);

    const std::vector<double> more(ks::ChunkSize, -1.0);
    data.Append(more.data(), uint32_t(more.size()));
    data.DropFront(ks::ChunkSize + 50);
    data.Clear();

    const TKSSampleView view = draw.GetView();
    ASSERT_EQ(view.GetCount(), values.size());
    std::vector<double> copy(view.GetCount());
    view.CopyTo(copy.data(), 0, view.GetCount());
    EXPECT_EQ(copy, values);
    double min, max;
    EXPECT_FALSE(view.MinMax(0, view.GetCount(), min, max));
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, values.back());
}

// A draw set taken again and again from a sliding window (appends of every size, drops, a clear)
// holds the window's samples each time, with pyramids that answer like a plain pass: what it kept
// from the previous take and what it copied anew fit together.
TEST(SampleChunksTest, RepeatedDrawSetsFollowASlidingWindow) {
    std::mt19937 random(9);
    TKSSampleSequence data;
    TKSSampleSet draw;
    std::vector<double> model;
    double next = 0.0;
    for (int step = 0; step < 200; ++step) {
        const uint32_t n = random() % 3 == 0 ? random() % (2 * ks::ChunkSize) : random() % 3000;
        std::vector<double> values(n);
        for (double& v : values)
            v = (random() % 50 == 0) ? NAN : std::sin(next += 0.01) * 100.0;
        data.Append(values.data(), n);
        model.insert(model.end(), values.begin(), values.end());
        const uint32_t drop = random() % 2 == 0 ? random() % (model.size() / 2 + 1) : 0;
        data.DropFront(drop);
        model.erase(model.begin(), model.begin() + drop);
        if (step % 50 == 49) {
            data.Clear();
            model.clear();
        }
        data.ShareInto(draw);

        const TKSSampleView view = draw.GetView();
        ASSERT_EQ(view.GetCount(), model.size()) << step;
        std::vector<double> copy(model.size());
        view.CopyTo(copy.data(), 0, view.GetCount());
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_TRUE(copy[i] == model[i] || (std::isnan(copy[i]) && std::isnan(model[i])))
                << step << " " << i;
        if (model.empty())
            continue;
        double min, max, pmin, pmax;
        const uint32_t from = random() % view.GetCount();
        const uint32_t length = view.GetCount() - from;
        EXPECT_EQ(view.MinMax(from, length, min, max), ks::MinMax(model.data() + from, length, pmin, pmax))
            << step;
        EXPECT_EQ(min, pmin) << step;
        EXPECT_EQ(max, pmax) << step;
    }
}

// The first stage reads column extremes from the pyramids; its plot must equal the plot of the
// same samples read plainly, for zoomed and scrolled windows, NaN and gaps.
TEST(SampleChunksTest, ReducedPlotEqualsThePlainReduction) {
    struct Case {
        const char* Name;
        double First, Last; // the X window, as fractions of the samples
        uint32_t Dropped;   // samples dropped from the front before the draw set is taken
    };
    const Case cases[] = {
        {"whole view", 0.0, 1.0, 0},           {"zoomed", 0.31, 0.37, 0},
        {"scrolled window", 0.0, 1.0, 40'000}, {"zoomed scrolled", 0.5, 0.9, 9},
        {"narrow zoom", 0.2, 0.215, 0},
    };
    const uint32_t n = 5 * ks::ChunkSize + 1234;
    const std::vector<double> values = Awkward(n, 11);
    for (const Case& k : cases) {
        const Chunked c(values, k.Dropped);
        const TKSSampleArray plain(c.Plain.data(), uint32_t(c.Plain.size()));
        const uint32_t count = uint32_t(c.Plain.size());
        const std::vector<int32_t> gaps = {int32_t(count / 7), int32_t(count / 7 + 1), int32_t(count / 3)};

        TKSPlotAxes axes;
        axes.XMin = axes.DMin = k.First * (count - 1);
        axes.XMax = axes.DMax = k.Last * (count - 1);
        axes.ScaleX = -999.0 / (axes.XMax - axes.XMin);
        axes.OffsetX = 999.0 + axes.ScaleX * axes.XMin;
        axes.YMin = -1000.0;
        axes.YMax = 1000.0;
        axes.ScaleY = 0.3;
        axes.Rect = {0, 0, 1000, 600};
        const auto plot = [&](const TKSSampleView& y) {
            TKSPlotData data;
            data.Y = y;
            data.Count = count;
            data.Ramp = true;
            data.Gaps = gaps.data();
            data.GapCount = uint32_t(gaps.size());
            TKSPlotCache cache;
            cache.Update(data, axes, true);
            return cache;
        };
        const TKSPlotCache fast = plot(c.Set.GetView());
        const TKSPlotCache slow = plot(plain.GetView());
        ASSERT_TRUE(fast.GetWindow().IsReduced()) << k.Name;
        EXPECT_EQ(fast.GetPlotX(), slow.GetPlotX()) << k.Name;
        EXPECT_EQ(fast.GetPlotY(), slow.GetPlotY()) << k.Name;
        EXPECT_EQ(fast.GetPlotGaps(), slow.GetPlotGaps()) << k.Name;
    }
}

// Order tracking sees every value that breaks the order and forgets it once it is dropped.
TEST(SampleChunksTest, SequenceKnowsWhetherItsValuesAreSorted) {
    struct Case {
        const char* Name;
        std::vector<double> Values;
        uint32_t Dropped;
        bool Sorted;
    };
    const Case cases[] = {
        {"ascending with repeats", {1, 2, 2, 3}, 0, true},
        {"a descent", {1, 3, 2, 4}, 0, false},
        {"descent dropped", {1, 3, 2, 4}, 2, true},
        {"descent kept with its predecessor", {1, 3, 2, 4}, 1, false},
        {"NaN inside", {1, NAN, 3}, 0, false},
        {"NaN dropped", {1, NAN, 3}, 2, true},
        {"NaN first", {NAN, 1}, 0, false},
        {"infinities in order", {-Inf, 0, Inf}, 0, true},
    };
    for (const Case& k : cases) {
        TKSSampleSequence s(true);
        s.Append(k.Values.data(), uint32_t(k.Values.size()));
        s.DropFront(k.Dropped);
        EXPECT_EQ(s.IsNonDecreasing(), k.Sorted) << k.Name;
    }
    TKSSampleSequence s(true);
    const double first[] = {5.0};
    const double second[] = {4.0};
    s.Append(first, 1);
    s.Append(second, 1);
    EXPECT_FALSE(s.IsNonDecreasing()) << "a descent across two appends";
    s.SetRamp(0.0, 10);
    EXPECT_TRUE(s.IsNonDecreasing()) << "a ramp";
    TKSSampleSequence untracked;
    untracked.Append(first, 1);
    EXPECT_FALSE(untracked.IsNonDecreasing()) << "untracked values never count as sorted";
}

} // namespace
