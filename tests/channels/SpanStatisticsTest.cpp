#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Values = std::vector<double>;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

Values Noise(size_t count, double offset, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Values v(count);
    for (double& e : v)
        e = offset + noise(random);
    return v;
}

// The plain computation, in long doubles, over the samples whose X lies in low … high.
TKSSpanStatistics Reference(const Values& x, const Values& y, double low, double high) {
    TKSSpanStatistics s;
    long double sum = 0, squares = 0;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (!(x[i] >= low && x[i] <= high) || y[i] != y[i])
            continue;
        s.Min = s.Count == 0 ? y[i] : std::min(s.Min, y[i]);
        s.Max = s.Count == 0 ? y[i] : std::max(s.Max, y[i]);
        sum += y[i];
        squares += (long double)y[i] * y[i];
        ++s.Count;
    }
    if (s.Count > 0) {
        s.PeakToPeak = s.Max - s.Min;
        s.Mean = double(sum / s.Count);
        s.Rms = double(std::sqrt(squares / s.Count));
    }
    return s;
}

// Equal, NaN equal to NaN; Mean and Rms within `relative` of the reference.
void ExpectStatistics(const TKSSpanStatistics& got, const TKSSpanStatistics& want, const std::string& name,
                      double relative = 1e-14) {
    const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
    const auto near = [&](double a, double b) {
        return same(a, b) || std::abs(a - b) <= relative * std::abs(b);
    };
    EXPECT_EQ(got.Count, want.Count) << name;
    EXPECT_PRED2(same, got.Min, want.Min) << name;
    EXPECT_PRED2(same, got.Max, want.Max) << name;
    EXPECT_PRED2(same, got.PeakToPeak, want.PeakToPeak) << name;
    EXPECT_PRED2(near, got.Mean, want.Mean) << name;
    EXPECT_PRED2(near, got.Rms, want.Rms) << name;
}

struct Channel {
    TKSStandaloneChannelHost Host;
    TKSChannelStore Store{&Host};
    TKSChannelData& Data = *Store.GetData();
    explicit Channel(uint32_t limit = 0) : Host(limit) {}

    Values X() const { return Copy(Data.GetDataSnapshot()->GetXData()); }
    Values Y() const { return Copy(Data.GetDataSnapshot()->GetYData()); }
    static Values Copy(const IKSRealBuffer& b) { return Values(b->GetRead(), b->GetRead() + b->GetCount()); }
};

// Each case fills a channel and asks for one span; the answer must be the reference's over the
// channel's own X and Y, before a draw set is taken (no pyramids: every block is checked for NaN)
// and after (the pyramids tell the NaN-free blocks).
TEST(SpanStatisticsTest, MatchesAPlainComputation) {
    const Values noise = Noise(100'000, 5.0, 1);
    Values withNaN = noise;
    for (size_t i = 100; i < withNaN.size(); i += 997)
        withNaN[i] = NaN;
    Values sortedX(noise.size()), unsortedX(noise.size());
    for (size_t i = 0; i < sortedX.size(); ++i)
        sortedX[i] = 0.37 * double(i / 3); // runs of equal X: the span's ends take whole runs
    unsortedX = sortedX;
    std::shuffle(unsortedX.begin(), unsortedX.end(), std::mt19937(2));
    Values nanX = unsortedX;
    nanX[5] = nanX[70'000] = NaN;
    const uint32_t count = uint32_t(noise.size());

    struct Case {
        const char* name;
        std::function<void(Channel&)> fill;
        double x0, x1;
        uint32_t limit = 0;
    };
    const Case cases[] = {
        {"index ramp across chunk borders", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, 1234.5,
         70'000.2},
        {"reversed ends", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, 70'000.2, 1234.5},
        {"one sample", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, 32'768, 32'768},
        {"the whole ramp and beyond", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, -Inf, Inf},
        {"span outside the data", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, 2e5, 3e5},
        {"span between two samples", [&](Channel& c) { c.Data.SetYData(noise.data(), count); }, 10.2, 10.8},
        {"ramp that counts on past a size limit",
         [&](Channel& c) {
             c.Data.AddYData(noise.data(), count);
             c.Data.AddYData(noise.data(), 50'000);
         },
         60'000.5, 140'000, 100'000},
        {"NaN samples inside", [&](Channel& c) { c.Data.SetYData(withNaN.data(), count); }, 0, 99'999},
        {"sorted X", [&](Channel& c) { c.Data.SetXYData(sortedX.data(), noise.data(), count); }, 0.37 * 4000,
         0.37 * 30'000},
        {"sorted X, NaN samples",
         [&](Channel& c) { c.Data.SetXYData(sortedX.data(), withNaN.data(), count); }, 0.37 * 20'000, 1e9},
        {"unsorted X", [&](Channel& c) { c.Data.SetXYData(unsortedX.data(), noise.data(), count); },
         0.37 * 4000, 0.37 * 30'000},
        {"unsorted X with NaN X and NaN samples",
         [&](Channel& c) { c.Data.SetXYData(nanX.data(), withNaN.data(), count); }, -1, 1e9},
        {"empty channel", [](Channel&) {}, -Inf, Inf},
    };
    for (const Case& c : cases) {
        Channel channel(c.limit);
        c.fill(channel);
        const TKSSpanStatistics want =
            Reference(channel.X(), channel.Y(), std::min(c.x0, c.x1), std::max(c.x0, c.x1));
        ExpectStatistics(channel.Data.GetSpanStatistics(c.x0, c.x1), want, c.name);
        channel.Store.PopulateDrawBuffers();
        ExpectStatistics(channel.Data.GetSpanStatistics(c.x0, c.x1), want, std::string(c.name) + " (drawn)");
    }
}

TEST(SpanStatisticsTest, EmptyAnswersAreNaN) {
    Channel channel;
    const TKSSpanStatistics none = channel.Data.GetSpanStatistics(0, 10);
    EXPECT_EQ(none.Count, 0u);
    for (const double v : {none.Min, none.Max, none.PeakToPeak, none.Mean, none.Rms})
        EXPECT_TRUE(std::isnan(v));
    const Values y{1, 2, 3};
    channel.Data.SetYData(y.data(), 3);
    EXPECT_EQ(channel.Data.GetSpanStatistics(NaN, 2).Count, 0u) << "a NaN end names no span";
    EXPECT_EQ(channel.Data.GetSpanStatistics(0, 2).Count, 3u);
}

// Gaps break the drawn line, not the data: the statistics are those of the same samples without gaps.
TEST(SpanStatisticsTest, GapsChangeNothing) {
    const Values y = Noise(40'000, -3.0, 3);
    Channel plain, gapped;
    plain.Data.SetYData(y.data(), 40'000);
    gapped.Data.SetYData(y.data(), 10'000);
    gapped.Data.AddYData(y.data() + 10'000, 30'000, true);
    gapped.Store.AddGapAt(25'000);
    ASSERT_EQ(gapped.Store.GetGaps()->GetCount(), 2u);
    ExpectStatistics(gapped.Data.GetSpanStatistics(5'000, 35'000),
                     plain.Data.GetSpanStatistics(5'000, 35'000), "gaps", 0.0);
}

// Infinities are counted (an overrange the source reported); both at once leave no mean.
TEST(SpanStatisticsTest, InfiniteSamplesAreCounted) {
    Values y(1000, 1.0);
    y[300] = Inf;
    Channel channel;
    channel.Data.SetYData(y.data(), 1000);
    const TKSSpanStatistics up = channel.Data.GetSpanStatistics(0, 999);
    EXPECT_EQ(up.Count, 1000u);
    EXPECT_EQ(up.Max, Inf);
    EXPECT_EQ(up.Mean, Inf);
    EXPECT_EQ(up.Rms, Inf);
    EXPECT_EQ(up.PeakToPeak, Inf);
    y[700] = -Inf;
    channel.Data.SetYData(y.data(), 1000);
    channel.Store.PopulateDrawBuffers();
    const TKSSpanStatistics both = channel.Data.GetSpanStatistics(0, 999);
    EXPECT_EQ(both.Min, -Inf);
    EXPECT_EQ(both.Max, Inf);
    EXPECT_TRUE(std::isnan(both.Mean));
    EXPECT_EQ(both.Rms, Inf);
    EXPECT_EQ(channel.Data.GetSpanStatistics(0, 299).Max, 1.0) << "spans without them are untouched";
}

// The mean of 10,000,000 samples far from 0 keeps its digits: a running double sum of them would
// be off by about 1e-13 of the mean, the compensated block sums by far less.
TEST(SpanStatisticsTest, MeanOfTenMillionSamplesIsAccurate) {
    constexpr uint32_t Count = 10'000'000;
    const Values y = Noise(Count, 1e6, 4);
    Values x(Count);
    std::iota(x.begin(), x.end(), 0.0);
    Channel channel;
    channel.Data.SetYData(y.data(), Count);
    ExpectStatistics(channel.Data.GetSpanStatistics(0, Count), Reference(x, y, 0, Count), "10M", 1e-15);
}

// A writer appends blocks while the UI thread takes draw sets (building the pyramids the
// statistics read) and another thread asks for statistics: each answer sees whole blocks.
TEST(SpanStatisticsThreadedTest, ReadsWhileWritersAppend) {
    constexpr uint32_t Block = 500;
    Channel channel;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int b = 0; b < 400; ++b) {
            const Values block(Block, double(b % 7));
            channel.Data.AddYData(block.data(), Block);
        }
        done = true;
    });
    std::thread drawer([&] {
        while (!done)
            channel.Store.PopulateDrawBuffers();
    });
    int reads = 0;
    while (!done || reads == 0) {
        const TKSSpanStatistics s = channel.Data.GetSpanStatistics(0, 1e9);
        EXPECT_EQ(s.Count % Block, 0u);
        if (s.Count > 0) {
            EXPECT_GE(s.Min, 0.0);
            EXPECT_LE(s.Max, 6.0);
        }
        ++reads;
    }
    writer.join();
    drawer.join();
    EXPECT_EQ(channel.Data.GetSpanStatistics(0, 1e9).Count, 400u * Block);
}

} // namespace
